/*
 * Keeps the loaded scenes and carries out requests to load and unload them. Requests join
 * scene_ops_, and ProcessSceneOps later works through that queue: it destroys the objects of
 * outgoing scenes, frees those scenes, then creates, builds and wakes the new one. New objects go
 * to build_target_ while a builder runs and to the active scene otherwise. Objects meant to
 * outlast scene changes move to kept_, a scene held outside scenes_ so that loads and unloads pass
 * it by, though the searches still look there last.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object_lifecycle.h"
#include "engine/core/transform.h"

namespace engine {

SceneLoader::SceneLoader(ObjectLifecycle& objects) : objects_(objects) {}
SceneLoader::~SceneLoader() = default;

// ---------------------------------------------------------------- the build list

void SceneLoader::SetBuildList(std::vector<SceneEntry> entries) {
  build_list_ = std::move(entries);
}

// Names may repeat in the list; the first entry wins. -1 means there is none.
int SceneLoader::BuildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < build_list_.size(); ++i)
    if (build_list_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool SceneLoader::IsInBuildList(int build_index) const {
  if (build_index >= 0 && build_index < static_cast<int>(build_list_.size())) return true;
  Debug::LogError("Scene with build index " + std::to_string(build_index) +
                  " couldn't be loaded because it is not in the build list");
  return false;
}

// ---------------------------------------------------------------- requests

void SceneLoader::LoadScene(int build_index, LoadSceneMode mode) {
  if (!IsInBuildList(build_index)) return;
  // No operation is attached, which makes ProcessSceneOps activate the scene on its next run
  // without preparation frames.
  SceneOp op;
  op.kind = SceneOp::Kind::Load;
  op.build_index = build_index;
  op.mode = mode;
  op.ready = true;
  scene_ops_.push_back(std::move(op));
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(int build_index, LoadSceneMode mode) {
  if (!IsInBuildList(build_index)) return nullptr;
  SceneOp op;
  op.kind = SceneOp::Kind::Load;
  op.build_index = build_index;
  op.mode = mode;
  op.operation = std::make_shared<AsyncOperation>();
  // A negative count becomes 0. Even then the first ProcessSceneOps run only marks the request
  // ready, and the second activates it.
  op.prepare_total = op.prepare_left = std::max(0, build_list_[build_index].prepare_frames);
  auto result = op.operation;
  scene_ops_.push_back(std::move(op));
  return result;
}

std::shared_ptr<AsyncOperation> SceneLoader::UnloadSceneAsync(Scene* scene) {
  if (!scene || !scene->loaded_ || scene->unloading_) {
    Debug::LogError("Unload: the scene is not loaded");
    return nullptr;
  }
  int loaded = 0;
  // Scenes already on their way out do not count: with two loaded, asking to unload both refuses
  // the second request.
  for (auto& s : scenes_)
    if (s->loaded_ && !s->unloading_) ++loaded;
  if (loaded <= 1) {
    Debug::LogError("Unload: '" + scene->name() +
                    "' is the only loaded scene and can't be unloaded");
    return nullptr;
  }
  scene->unloading_ = true;
  SceneOp op;
  op.kind = SceneOp::Kind::Unload;
  // A handle rather than a pointer: an earlier request in the queue may free the scene, and then
  // the handle matches nothing and the operation still completes.
  op.scene_handle = scene->handle_;
  op.operation = std::make_shared<AsyncOperation>();
  auto result = op.operation;
  scene_ops_.push_back(std::move(op));
  return result;
}

// ---------------------------------------------------------------- the active scene, kept objects

Scene& SceneLoader::ActiveScene() {
  // During a builder this is the scene being built, whichever scene is active.
  return SceneForNewObject();
}

Scene& SceneLoader::SceneForNewObject() {
  if (build_target_) return *build_target_;
  if (!active_) {
    // Code that makes objects before any scene was loaded gets an untitled one.
    active_ = &CreateScene("Untitled", -1);
  }
  return *active_;
}

// The pointer is only compared with the listed scenes, so null or an already freed scene fails
// without being read. kept_ is not listed and cannot become active.
bool SceneLoader::SetActiveScene(Scene* scene) {
  for (auto& s : scenes_)
    if (s.get() == scene && s->loaded_) {
      active_ = scene;
      return true;
    }
  Debug::LogError("SetActiveScene: the scene is not loaded");
  return false;
}

Scene& SceneLoader::CreateScene(const std::string& name, int build_index) {
  // Each scene has its own allocation, so references to it hold when scenes_ grows. make_unique
  // could not reach the private constructor.
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(name, build_index, next_scene_handle_++)));
  return *scenes_.back();
}

void SceneLoader::DontDestroyOnLoad(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  if (object->transform().parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects; '" + object->name() +
                      "' has a parent");
    return;
  }
  if (!kept_) kept_.reset(new Scene("DontDestroyOnLoad", -1, next_scene_handle_++));
  MoveToScene(*object, *kept_);
}

void SceneLoader::MoveToScene(GameObject& root, Scene& scene) {
  std::vector<GameObject*> subtree;
  ObjectLifecycle::CollectSubtree(root, subtree);
  for (GameObject* o : subtree) {
    Scene* from = o->scene_;
    if (from == &scene) continue;
    auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                           [o](const auto& p) { return p.get() == o; });
    if (it == from->objects_.end()) continue;
    // Ownership moves before the slot is erased; erasing first would destroy the object.
    scene.objects_.push_back(std::move(*it));
    from->objects_.erase(it);
    o->scene_ = &scene;
  }
}

void SceneLoader::MarkAllDead() {
  for (auto& s : scenes_) objects_.MarkDead(*s);
  if (kept_) objects_.MarkDead(*kept_);
}

// ---------------------------------------------------------------- builders

std::vector<GameObject*> SceneLoader::RunBuilder(Scene& target,
                                                 const std::function<void()>& builder) {
  // The old target and list are put back on both ways out, so builders can nest: if A's builder
  // runs B's, objects go to B meanwhile and to A again afterwards, and each call returns just its
  // own list.
  Scene* saved_target = build_target_;
  auto saved_building = std::move(building_);
  building_.clear();
  build_target_ = &target;
  try {
    builder();
  } catch (...) {
    build_target_ = saved_target;
    building_ = std::move(saved_building);
    throw;
  }
  build_target_ = saved_target;
  auto made = std::move(building_);
  building_ = std::move(saved_building);
  return made;
}

// ---------------------------------------------------------------- finding objects

GameObject* SceneLoader::Find(const std::string& name_or_path) const {
  auto visible = [](const GameObject& o) {
    return o.IsAlive() && o.activeInHierarchy() && !o.IsPendingDestroy();
  };
  auto search = [&](const Scene& scene) -> GameObject* {
    if (name_or_path.find('/') == std::string::npos) {
      for (const auto& o : scene.objects_)
        if (visible(*o) && o->name() == name_or_path) return o.get();
      return nullptr;
    }
    bool rooted = name_or_path.front() == '/';
    // For "/A/B/C", rooted is true, first is A and rest is B/C, which FindChild looks up from A.
    // Without the leading slash, A may sit at any depth.
    std::string path = rooted ? name_or_path.substr(1) : name_or_path;
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    for (const auto& o : scene.objects_) {
      if (!visible(*o) || o->name() != first) continue;
      if (rooted && o->transform().parent()) continue;
      if (rest.empty()) return o.get();
      // A miss here goes on to the next object of the same name.
      if (GameObject* found = o->FindChild(rest); found && visible(*found)) return found;
    }
    return nullptr;
  };
  for (const auto& s : scenes_)
    if (GameObject* found = search(*s)) return found;
  if (kept_)
    if (GameObject* found = search(*kept_)) return found;
  return nullptr;
}

std::vector<GameObject*> SceneLoader::FindAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  auto search = [&](const Scene& scene) {
    for (const auto& o : scene.objects_)
      if (o->IsAlive() && o->activeInHierarchy() && !o->IsPendingDestroy() && o->tag() == tag)
        out.push_back(o.get());
  };
  for (const auto& s : scenes_) search(*s);
  if (kept_) search(*kept_);
  return out;
}

// ---------------------------------------------------------------- the end of the frame

void SceneLoader::DestroySceneObjects(Scene& scene) {
  objects_.DestroyNow(scene.GetRootGameObjects());
}

void SceneLoader::RemoveUnloadedScenes() {
  // The teardown's OnDisable/OnDestroy may have made objects in a scene that
  // is going: they go with it, so no component outlives its scene. A few
  // rounds with their hooks, then whatever keeps coming back without them.
  for (int round = 0;; ++round) {
    bool left = false;
    for (auto& s : scenes_) {
      if (s->loaded_) continue;
      auto roots = s->GetRootGameObjects();
      // Checked over all objects, since a live one whose parent is set would not appear among the
      // roots.
      bool live = std::any_of(s->objects_.begin(), s->objects_.end(),
                              [](const auto& o) { return o->IsAlive(); });
      if (!live) continue;
      left = true;
      if (round < 8 && !roots.empty()) {
        DestroySceneObjects(*s);
        continue;
      }
      Debug::LogError("Objects made while '" + s->name() +
                      "' was unloading were removed without their hooks");
      for (auto& o : s->objects_) objects_.MarkObjectDead(*o);
    }
    if (!left) break;
  }
  std::erase_if(scenes_, [this](const std::unique_ptr<Scene>& s) {
    if (s->loaded_) return false;
    if (active_ == s.get()) active_ = nullptr;
    return true;
  });
  // With no scene left, active_ stays null and the next new object brings up an untitled scene.
  if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
}

void SceneLoader::ActivateScene(const SceneOp& op) {
  const SceneEntry& entry = build_list_[op.build_index];
  if (op.mode == LoadSceneMode::Single) {
    for (auto& s : scenes_) {
      DestroySceneObjects(*s);
      // The flag marks the scene for RemoveUnloadedScenes, which runs below so that the old scenes
      // are gone before the new one is built.
      s->loaded_ = false;
    }
    RemoveUnloadedScenes();
  }
  Scene& scene = CreateScene(entry.name, op.build_index);
  if (op.mode == LoadSceneMode::Single || !active_) active_ = &scene;
  auto built = RunBuilder(scene, [&] {
    Engine::Guard("scene builder", nullptr, [&] {
      if (entry.build) entry.build();
    });
  });
  // Waking waits until the builder has returned, so the first object woken already has the others
  // around it. build_target_ has its former value again by now.
  objects_.WakeObjects(built);
}

void SceneLoader::ProcessSceneOps() {
  if (scene_ops_.empty()) return;
  auto ops = std::move(scene_ops_);
  scene_ops_.clear();
  std::vector<SceneOp> keep;
  for (auto& op : ops) {
    if (op.kind == SceneOp::Kind::Unload) {
      for (auto& s : scenes_)
        if (s->handle_ == op.scene_handle) {
          DestroySceneObjects(*s);
          s->loaded_ = false;
        }
      RemoveUnloadedScenes();
      op.operation->progress_ = 1;
      op.operation->done_ = true;
      continue;
    }
    if (!op.operation) {
      ActivateScene(op);
      continue;
    }
    // With prepare_total 3, progress reads 0.3, 0.6 and 0.9 over three runs; the run after that
    // activates the scene, if allowed.
    if (!op.ready) {
      if (op.prepare_left > 0) {
        --op.prepare_left;
        op.operation->progress_ = 0.9f * static_cast<float>(op.prepare_total - op.prepare_left) /
                                  static_cast<float>(op.prepare_total);
      }
      if (op.prepare_left == 0) {
        op.ready = true;
        op.operation->progress_ = 0.9f;
      }
      keep.push_back(std::move(op));
      continue;
    }
    // A held request does not block those queued behind it.
    if (!op.operation->allow_activation_) {
      keep.push_back(std::move(op));
      continue;
    }
    ActivateScene(op);
    op.operation->progress_ = 1;
    op.operation->done_ = true;
  }
  // Requests made while loading wait for the next frame's end.
  for (auto& op : scene_ops_) keep.push_back(std::move(op));
  // Requests held over go ahead of the newer ones, which keeps the order they were made in.
  scene_ops_ = std::move(keep);
}

}  // namespace engine
