// The scenes of a run: the build list, loads and unloads, the active scene
// and the scene of objects kept across loads (DontDestroyOnLoad).
//
// What it promises:
// - Requests are carried out at the end of a frame (ProcessSceneOps), in the
//   order they were made; requests made while carrying them out wait for the
//   next frame's end. A wrong build index is logged and nothing happens.
// - A single load destroys every object of the loaded scenes but the kept
//   ones (OnDisable, OnDestroy), runs the new scene's builder, makes it the
//   active scene and wakes its objects in creation order (Awake, OnEnable);
//   Start follows in the next frame. Objects made by the teardown's hooks in
//   a scene that goes, go with it.
// - An asynchronous load prepares for its entry's prepare_frames frames, its
//   progress rising to 0.9 (no later than the frame after the request when
//   there is nothing to prepare), holds there while activation is not
//   allowed, and is done once the scene was activated as above.
// - An additive load destroys nothing and leaves the active scene as it is;
//   an unload destroys that scene's objects and routines. The last loaded
//   scene cannot be unloaded.
// - Find and FindAllWithTag see active objects of the loaded scenes and the
//   kept ones, never objects being destroyed or templates.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/scene.h"

namespace engine {

class GameObject;
class ObjectLifecycle;

enum class LoadSceneMode { Single, Additive };

// One entry of the build list: a named scene and the builder that creates
// its objects, as an editor would have laid them out.
struct SceneEntry {
  std::string name;
  std::function<void()> build;
  int prepare_frames = 0;  // frames an asynchronous load spends preparing assets
};

class SceneLoader {
 public:
  explicit SceneLoader(ObjectLifecycle& objects);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  void SetBuildList(std::vector<SceneEntry> entries);
  const std::vector<SceneEntry>& BuildList() const { return build_list_; }
  // -1 when no entry has that name.
  int BuildIndexOf(const std::string& name) const;

  void LoadScene(int build_index, LoadSceneMode mode);
  // nullptr (and an error in the log) for a wrong index, or a scene that is
  // not loaded or is the only one loaded.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int build_index, LoadSceneMode mode);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

  // The active scene (while a builder runs, the scene it fills); an untitled
  // one is made for objects created before any scene was loaded.
  Scene& ActiveScene();
  bool SetActiveScene(Scene* scene);
  const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes_; }
  // Keeps a root object (and its subtree) across single loads.
  void DontDestroyOnLoad(GameObject* object);

  GameObject* Find(const std::string& name_or_path) const;
  std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;

  // The frame's step: carries out the requests that are due.
  void ProcessSceneOps();

  // For the other parts of the engine.
  // The scene new objects go into: the one a builder is filling, else the
  // active scene.
  Scene& SceneForNewObject();
  bool IsBuilding() const { return build_target_ != nullptr; }
  // Runs builder with new objects going into target (nested builders restore
  // the outer one, also when they throw) and returns every object made
  // meanwhile, not yet woken.
  std::vector<GameObject*> RunBuilder(Scene& target, const std::function<void()>& builder);
  // An object made while a builder runs; it wakes with that builder's scene.
  void NoteBuilt(GameObject& object) { building_.push_back(&object); }
  // Moves root and its subtree into scene.
  void MoveToScene(GameObject& root, Scene& scene);
  // Marks every object of every scene dead: the engine's teardown.
  void MarkAllDead();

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

  bool IsInBuildList(int build_index) const;
  Scene& CreateScene(const std::string& name, int build_index);
  void ActivateScene(const SceneOp& op);
  void DestroySceneObjects(Scene& scene);
  void RemoveUnloadedScenes();

  ObjectLifecycle& objects_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  std::unique_ptr<Scene> kept_;  // DontDestroyOnLoad, made on first use
  int next_scene_handle_ = 1;
  Scene* build_target_ = nullptr;
  std::vector<GameObject*> building_;  // objects made by the running builder
  std::vector<SceneOp> scene_ops_;
  std::vector<SceneEntry> build_list_;
};

}  // namespace engine
