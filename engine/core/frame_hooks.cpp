#include "engine/core/frame_hooks.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr size_t kPhases = static_cast<size_t>(FramePhase::FrameEnd) + 1;

struct Hook {
  FrameHooks::Id id;
  std::function<void()> fn;
  bool removed = false;
};

struct Table {
  std::array<std::vector<Hook>, kPhases> by_phase;
  // Added while a phase runs: they join their phase once it is over, so a
  // hook added during its own phase waits for the next frame.
  std::vector<std::pair<FramePhase, Hook>> added;
  int running = 0;
  bool any_removed = false;
  FrameHooks::Id next_id = 1;
};

Table& TheTable() {
  static Table table;
  return table;
}

std::vector<Hook>& Phase(Table& t, FramePhase phase) {
  return t.by_phase[static_cast<size_t>(phase)];
}

// Outside a run: drops removed hooks and lets the added ones join.
void Settle(Table& t) {
  if (t.any_removed) {
    for (auto& hooks : t.by_phase) std::erase_if(hooks, [](const Hook& h) { return h.removed; });
    std::erase_if(t.added, [](const auto& entry) { return entry.second.removed; });
    t.any_removed = false;
  }
  for (auto& [phase, hook] : t.added) Phase(t, phase).push_back(std::move(hook));
  t.added.clear();
}

}  // namespace

FrameHooks::Id FrameHooks::Add(FramePhase phase, std::function<void()> hook) {
  Table& t = TheTable();
  Id id = t.next_id++;
  if (t.running > 0)
    t.added.push_back({phase, Hook{id, std::move(hook)}});
  else
    Phase(t, phase).push_back({id, std::move(hook)});
  return id;
}

void FrameHooks::Remove(Id id) {
  Table& t = TheTable();
  // Marked, not erased: the hook may be the one running now.
  for (auto& hooks : t.by_phase)
    for (auto& h : hooks)
      if (h.id == id) h.removed = t.any_removed = true;
  for (auto& [phase, h] : t.added)
    if (h.id == id) h.removed = t.any_removed = true;
  if (t.running == 0) Settle(t);
}

void FrameHooks::Run(FramePhase phase) {
  Table& t = TheTable();
  ++t.running;
  auto& hooks = Phase(t, phase);
  for (size_t i = 0; i < hooks.size(); ++i) {
    if (hooks[i].removed) continue;
    try {
      hooks[i].fn();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception in a frame hook: ") + e.what());
    } catch (...) {
      Debug::LogError("Exception in a frame hook");
    }
  }
  if (--t.running == 0 && (t.any_removed || !t.added.empty())) Settle(t);
}

void FrameHooks::Clear() {
  Table& t = TheTable();
  for (auto& hooks : t.by_phase)
    for (auto& h : hooks) h.removed = true;
  for (auto& entry : t.added) entry.second.removed = true;
  t.any_removed = true;
  if (t.running == 0) Settle(t);
}

}  // namespace engine
