/*
 * Remembers references copied during a clone and redirects those whose target was cloned too:
 * Record and Map fill the tables, then Apply uses them.
 */
#include "engine/core/clone_context.h"

namespace engine::detail {
namespace {
thread_local CloneContext* g_active = nullptr;
}

CloneContext* CloneContext::Active() { return g_active; }
void CloneContext::SetActive(CloneContext* context) { g_active = context; }

void CloneContext::Record(void* ref, const Object* old_target, Rebind rebind) {
  fixups_[ref] = Fixup{old_target, rebind};
}
void CloneContext::Forget(void* ref) { fixups_.erase(ref); }
void CloneContext::Map(const Object* original, Object* copy) { copies_[original] = copy; }

void CloneContext::Apply() {
  for (auto& [ref, fixup] : fixups_) {
    auto it = copies_.find(fixup.old_target);
    // A target without a copy lies outside the cloned objects, so its reference stays as it is.
    if (it != copies_.end()) fixup.rebind(ref, it->second);
  }
  fixups_.clear();
}

}  // namespace engine::detail
