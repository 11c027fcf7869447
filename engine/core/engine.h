// The engine: owns the scenes and their objects, runs the frame, schedules
// routines, and carries out destroys and scene loads at the end of a frame.
// One Engine is current at a time (the program's, or a test fixture's); the
// static APIs (GameObject::Create, Destroy, Instantiate, SceneManager, ...)
// act on it.
//
// Engine::Step(dt) runs one frame, in this order:
//   1 time advances (then the AfterTime hooks)      2 input hooks
//   3 the main-thread queue                          4 Start
//   5 physics hooks                                  6 Update
//   7 tween hooks                                    8 routines
//   9 LateUpdate                                    10 render hooks
//  11 end-of-frame routines
//  12 timed and deferred destroys, scene loads and unloads, FrameEnd hooks
// An exception thrown by any hook, routine or continuation is caught and
// logged as an error with its text, and the frame goes on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// One entry of the build list: a named scene and the builder that creates
// its objects, as an editor would have laid them out.
struct SceneEntry {
  std::string name;
  std::function<void()> build;
  int prepare_frames = 0;  // frames an asynchronous load spends preparing assets
};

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

  // Scenes.
  void SetBuildList(std::vector<SceneEntry> entries);
  const std::vector<SceneEntry>& BuildList() const { return build_list_; }
  void LoadScene(int build_index, LoadSceneMode mode);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int build_index, LoadSceneMode mode);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
  int BuildIndexOf(const std::string& name) const;
  Scene& ActiveScene();
  bool SetActiveScene(Scene* scene);
  const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes_; }
  Scene* DontDestroyOnLoadScene() const { return ddol_.get(); }
  // Builds an object tree outside every scene (a template): it never runs.
  GameObject& BuildTemplate(const std::function<GameObject&()>& builder);
  bool IsBuildingScene() const { return build_target_ != nullptr; }

  // Objects.
  GameObject& CreateObject(const std::string& name);
  void Destroy(GameObject* object, float delay_seconds = 0);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);
  GameObject& Instantiate(const GameObject& original, Transform* parent, bool world_position_stays);
  Component* InstantiateComponent(const Component& original, Transform* parent, bool world_position_stays);
  GameObject* Find(const std::string& name_or_path) const;
  std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
  // Components of active, live scene objects, in creation order.
  template <class T>
  T* FindFirstOfType(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> FindAllOfType(bool include_inactive = false) const;

  // Routines.
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutinesOf(const Component* owner);
  int RunningRoutineCount() const;

  // Lifecycle, used by GameObject, Component and Transform.
  void OnComponentAttached(GameObject& object, Component& component);
  void OnEnabledChanged(Component& component);
  void OnActiveChanged(GameObject& object);
  void OnParentChanged(GameObject& object);

  // Runs a hook with the frame-loop guard.
  static void Guard(const char* what, const Component* component, const std::function<void()>& fn);

 private:
  struct SceneOp {
    enum class Kind { Load, Unload } kind;
    int build_index = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> operation;  // null for a synchronous load
    bool ready = false;
    int prepare_left = 0;
    int prepare_total = 0;
    int scene_handle = -1;  // unloads
  };
  struct TimedDestroy {
    Ref<GameObject> target;
    double due;
  };

  Scene& SceneForNewObject();
  Scene& CreateScene(const std::string& name, int build_index);
  void WakeObjects(const std::vector<GameObject*>& objects);
  void AwakeAndEnable(Component& c);
  void Disable(Component& c);
  void RefreshActive(GameObject& object, bool parent_active, std::vector<GameObject*>& changed);
  void ResumeRoutine(const std::shared_ptr<detail::RoutineEntry>& entry);
  bool RoutineWaitIsOver(detail::RoutineEntry& entry) const;
  void ResumeRoutines();
  void ResumeEndOfFrameRoutines();
  void RunStarts();
  void RunUpdates(bool late);
  void ProcessTimedDestroys();
  void ProcessDestroys();
  void FinishDestroy(GameObject& object);
  void FinishDestroy(Component& component);
  // Reads the object and its components as destroyed and takes them out of
  // the frame's lists; the scene frees them afterwards.
  void MarkObjectDead(GameObject& object);
  void ProcessSceneOps();
  void ActivateScene(const SceneOp& op);
  void DestroySceneObjects(Scene& scene);
  void RemoveUnloadedScenes();
  void CompactComponents();
  GameObject& CloneTree(const GameObject& source, Scene& scene, detail::CloneContext& context,
                        std::vector<GameObject*>& created);
  void MoveToScene(GameObject& root, Scene& scene);
  static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  std::unique_ptr<Scene> ddol_;
  std::unique_ptr<Scene> templates_;
  Scene* build_target_ = nullptr;
  std::vector<GameObject*> building_;  // objects created by the running builder
  int next_scene_handle_ = 1;
  long next_order_ = 1;

  std::vector<Component*> components_;  // creation order; null where freed
  size_t freed_components_ = 0;
  std::vector<std::shared_ptr<detail::RoutineEntry>> routines_;
  std::vector<GameObject*> pending_objects_;
  std::vector<Component*> pending_components_;
  std::vector<TimedDestroy> timed_;
  std::vector<SceneOp> scene_ops_;
  std::vector<SceneEntry> build_list_;
  bool in_end_of_frame_ = false;
};

// The static face of the current engine's objects.
void Destroy(GameObject& object, float delay_seconds = 0);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);
// A deep copy of original (a template or a live object) as the last child of
// parent, or at the root of the active scene. See the architecture notes in
// engine.cpp for what is copied.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool world_position_stays = false);
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <class T>
  requires std::is_base_of_v<Component, T>
T& Instantiate(const T& original, Transform* parent = nullptr, bool world_position_stays = false) {
  return static_cast<T&>(*Engine::Current().InstantiateComponent(original, parent, world_position_stays));
}
template <class T>
T* FindFirstOfType(bool include_inactive = false) {
  return Engine::Current().FindFirstOfType<T>(include_inactive);
}

template <class T>
T* Engine::FindFirstOfType(bool include_inactive) const {
  for (Component* c : components_) {
    if (!c || c->pending_destroy_ || c->gameObject().IsPendingDestroy()) continue;
    if (!include_inactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindAllOfType(bool include_inactive) const {
  std::vector<T*> out;
  for (Component* c : components_) {
    if (!c || c->pending_destroy_ || c->gameObject().IsPendingDestroy()) continue;
    if (!include_inactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

}  // namespace engine
