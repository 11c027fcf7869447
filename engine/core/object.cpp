/*
 * Gives every object, copies included, its own Life and the next id.
 */
#include "engine/core/object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> g_next_id{1};
}

Object::Object() : life_(std::make_shared<Life>()), id_(g_next_id++) {}
Object::Object(const Object&) : Object() {}
Object::~Object() { life_->alive = false; }

}  // namespace engine
