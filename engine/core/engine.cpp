/*
 * Runs the frame loop and owns the parts it drives. Step takes one frame through a fixed sequence
 * of phases, while RunUntil and RunRealtime call it repeatedly and check their condition before
 * each frame. The free functions at the end reach the parts through the current engine, which the
 * constructor sets and the destructor clears.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include "engine/core/async.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

}  // namespace

// objects_ receives a reference to scenes_ before that member is constructed, so its constructor
// may only keep the reference, not call through it.
Engine::Engine()
    : objects_(scenes_, routines_), scenes_(objects_), instantiation_(objects_, scenes_) {
  if (g_current) Debug::LogError("A second Engine was created; the newest one is now current");
  g_current = this;
}

Engine::~Engine() {
  // Routines and suspended async methods go first, so no frame resumes into
  // an object that is being freed; then every object reads dead before any
  // is freed.
  routines_.Clear();
  detail::AsyncRegistry::DropAll();
  scenes_.MarkAllDead();
  instantiation_.MarkAllDead();
  // Destroying an older engine must leave a newer current one in place.
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("No engine is running");
  return *g_current;
}

bool Engine::HasCurrent() {
  return g_current != nullptr;
}

void Engine::LogException(const char* what, const Component* component) {
  // An Update hook of a Door on an object named Gate gives "Door.Update on 'Gate'".
  std::string where =
      component ? component->TypeName() + "." + what + " on '" + component->name() + "'" : what;
  try {
    // Rethrowing the exception in flight recovers its type; outside a catch block this would
    // terminate the program.
    throw;
  } catch (const std::exception& e) {
    Debug::LogError("Exception in " + where + ": " + e.what());
  } catch (...) {
    Debug::LogError("Exception in " + where);
  }
}

void Engine::Step(float dt) {
  Time::Advance(dt);
  FrameHooks::Run(FramePhase::AfterTime);
  FrameHooks::Run(FramePhase::Input);
  MainThread::Drain();
  objects_.RunStarts();
  FrameHooks::Run(FramePhase::Physics);
  objects_.RunUpdates();
  FrameHooks::Run(FramePhase::Tweens);
  routines_.ResumeDue();
  objects_.RunLateUpdates();
  FrameHooks::Run(FramePhase::Render);
  routines_.ResumeEndOfFrame();
  objects_.ProcessDestroys();
  scenes_.ProcessSceneOps();
  FrameHooks::Run(FramePhase::FrameEnd);
}

int Engine::RunUntil(const std::function<bool()>& pred, int max_frames, float dt) {
  // The bound is inclusive so the last step is followed by a check: max_frames 2 allows two steps
  // and three checks.
  for (int frame = 0; frame <= max_frames; ++frame) {
    bool done = false;
    // A predicate that throws leaves done false, which counts as not holding yet.
    Guard("RunUntil predicate", nullptr, [&] { done = pred(); });
    if (done) return frame;
    if (frame < max_frames) Step(dt);
  }
  return -1;
}

long Engine::RunRealtime(const std::function<bool()>& stop, int fps, float max_dt) {
  using Clock = std::chrono::steady_clock;
  // Rates below 1 are raised to 1, which keeps the division valid; 60 gives a period of about 16.7
  // ms.
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / std::max(1, fps)));
  auto last = Clock::now();
  auto next = last + period;
  long frames = 0;
  for (;;) {
    bool done = false;
    Guard("RunRealtime stop condition", nullptr, [&] { done = stop(); });
    if (done) return frames;
    std::this_thread::sleep_until(next);
    auto now = Clock::now();
    // After a long stall game time falls behind the wall clock: a 0.5 s gap with max_dt 0.1
    // advances 0.1 s.
    float dt = std::min(max_dt, std::chrono::duration<float>(now - last).count());
    last = now;
    next += period;
    if (next < now) next = now + period;  // fell behind: do not try to catch up
    Step(dt);
    ++frames;
  }
}

// ---------------------------------------------------------------- the static face

void Destroy(GameObject& object, float delay_seconds) {
  Engine::Current().Objects().Destroy(&object, delay_seconds);
}
void Destroy(Component& component) {
  Engine::Current().Objects().Destroy(&component);
}
void DontDestroyOnLoad(GameObject& object) {
  Engine::Current().Scenes().DontDestroyOnLoad(&object);
}

GameObject& Instantiate(const GameObject& original, Transform* parent, bool world_position_stays) {
  return Engine::Current().Instantiation().Instantiate(original, parent, world_position_stays);
}

GameObject& Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  GameObject& copy = Engine::Current().Instantiation().Instantiate(original, parent, false);
  copy.transform().SetPositionAndRotation(position, rotation);
  return copy;
}

}  // namespace engine
