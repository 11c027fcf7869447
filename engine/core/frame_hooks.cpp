#include "engine/core/frame_hooks.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Hook {
  FrameHooks::Id id;
  FramePhase phase;
  std::function<void()> fn;
};

std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;
  return hooks;
}
FrameHooks::Id g_next_id = 1;

}  // namespace

FrameHooks::Id FrameHooks::Add(FramePhase phase, std::function<void()> hook) {
  Id id = g_next_id++;
  Hooks().push_back({id, phase, std::move(hook)});
  return id;
}

void FrameHooks::Remove(Id id) {
  auto& hooks = Hooks();
  for (auto& h : hooks)
    if (h.id == id) h.fn = nullptr;
}

void FrameHooks::Run(FramePhase phase) {
  // Hooks added while running wait for the next frame; removed ones are skipped.
  size_t count = Hooks().size();
  for (size_t i = 0; i < count; ++i) {
    if (Hooks()[i].phase != phase || !Hooks()[i].fn) continue;
    auto fn = Hooks()[i].fn;
    try {
      fn();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception in a frame hook: ") + e.what());
    } catch (...) {
      Debug::LogError("Exception in a frame hook");
    }
  }
  auto& hooks = Hooks();
  std::erase_if(hooks, [](const Hook& h) { return !h.fn; });
}

void FrameHooks::Clear() { Hooks().clear(); }

}  // namespace engine
