// The engine: the frame loop over the scenes and their objects. One Engine
// is current at a time (the program's, or a test fixture's); the static APIs
// (GameObject::Create, Destroy, Instantiate, SceneManager, StartCoroutine,
// ...) act on it. Its work is done by four parts, each with its own header:
//   ObjectLifecycle   object_lifecycle.h   creation, waking, enabling,
//                                          Start/Update/LateUpdate, destroys
//   Instantiator      instantiator.h       templates and their copies
//   SceneLoader       scene_loader.h       the build list, loads and unloads,
//                                          the active scene, kept objects
//   RoutineScheduler  routine_scheduler.h  routines and their waits
// Systems outside engine/core (input, physics, tweens, rendering, the
// device's services) take part through FrameHooks (frame_hooks.h).
//
// Engine::Step(dt) runs one frame, in this order:
//   1 time advances, then the AfterTime hooks (device services answer due
//     requests)
//   2 Input hooks
//   3 the main-thread queue: completions posted by tasks, in posting order
//   4 Start for components that have not started
//   5 Physics hooks (trigger enter and exit)
//   6 Update
//   7 Tweens hooks
//   8 routines whose wait is over
//   9 LateUpdate
//  10 Render hooks (they draw only when something reads the screen)
//  11 end-of-frame routines
//  12 timed and deferred destroys, then scene loads and unloads, then the
//     FrameEnd hooks
// Hooks of one phase run in the order they were added. An exception thrown
// by any hook, routine or continuation is caught and logged as an error with
// its text, and the frame goes on.
#pragma once

#include <functional>
#include <string>

#include "engine/core/instantiator.h"
#include "engine/core/object_lifecycle.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_loader.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  void Step(float dt);
  // Steps until pred() holds (checked before each frame); returns the frames
  // run, or -1 when it never held within max_frames.
  int RunUntil(const std::function<bool()>& pred, int max_frames, float dt = 1.0f / 60);
  // Real-time mode: each frame advances by the wall-clock time since the
  // last one (at most max_dt), and the loop sleeps to keep `fps`. Runs until
  // stop() holds (checked before each frame); returns the frames run.
  long RunRealtime(const std::function<bool()>& stop, int fps = 60, float max_dt = 0.1f);

  ObjectLifecycle& Objects() { return objects_; }
  Instantiator& Instantiation() { return instantiation_; }
  SceneLoader& Scenes() { return scenes_; }
  RoutineScheduler& Routines() { return routines_; }

  // Runs a hook with the frame loop's guard: an exception is logged with
  // what ran and on which component, and goes no further.
  template <class Fn>
  static void Guard(const char* what, const Component* component, Fn&& fn) {
    try {
      fn();
    } catch (...) {
      LogException(what, component);
    }
  }

 private:
  // Logs the exception being handled.
  static void LogException(const char* what, const Component* component);

  // Declared in the order they depend on each other; each gets the parts it
  // calls, and none calls another while being made.
  RoutineScheduler routines_;
  ObjectLifecycle objects_;
  SceneLoader scenes_;
  Instantiator instantiation_;
};

// The static face of the current engine's objects.
void Destroy(GameObject& object, float delay_seconds = 0);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);
// A deep copy of original (a template or a live object) as the last child of
// parent, or at the root of the active scene; instantiator.h says what is
// copied.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool world_position_stays = false);
GameObject& Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& original,
                                                        Transform* parent = nullptr,
                                                        bool world_position_stays = false) {
  return static_cast<T&>(*Engine::Current().Instantiation().InstantiateComponent(
      original, parent, world_position_stays));
}
template <class T>
T* FindFirstOfType(bool include_inactive = false) {
  return Engine::Current().Objects().FindFirstOfType<T>(include_inactive);
}

}  // namespace engine
