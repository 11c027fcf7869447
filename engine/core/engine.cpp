#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <exception>

#include "engine/core/async.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

void RunFrameHooks(FramePhase phase) { FrameHooks::Run(phase); }

}  // namespace

Engine::Engine() {
  if (g_current) Debug::LogError("A second Engine was created; the newest one is now current");
  g_current = this;
  templates_.reset(new Scene("Templates", -1, 0));
  templates_->loaded_ = false;
}

Engine::~Engine() {
  // Routines and suspended async methods go first, so no frame resumes into
  // an object that is being freed.
  routines_.clear();
  detail::AsyncRegistry::DropAll();
  for (Component* c : components_)
    if (c) c->MarkDead();
  auto kill = [](Scene& scene) {
    for (auto& o : scene.objects_) {
      for (auto& c : o->components_) c->MarkDead();
      o->MarkDead();
    }
  };
  for (auto& s : scenes_) kill(*s);
  if (ddol_) kill(*ddol_);
  kill(*templates_);
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("No engine is running");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::Guard(const char* what, const Component* component, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    std::string where = component ? component->TypeName() + "." + what + " on '" + component->name() + "'" : what;
    Debug::LogError("Exception in " + where + ": " + e.what());
  } catch (...) {
    std::string where = component ? component->TypeName() + "." + what + " on '" + component->name() + "'" : what;
    Debug::LogError("Exception in " + where);
  }
}

// ---------------------------------------------------------------- the frame

void Engine::Step(float dt) {
  Time::Advance(dt);
  RunFrameHooks(FramePhase::AfterTime);
  RunFrameHooks(FramePhase::Input);
  MainThread::Drain();
  RunStarts();
  RunFrameHooks(FramePhase::Physics);
  RunUpdates(false);
  RunFrameHooks(FramePhase::Tweens);
  ResumeRoutines();
  RunUpdates(true);
  RunFrameHooks(FramePhase::Render);
  ResumeEndOfFrameRoutines();
  ProcessTimedDestroys();
  ProcessDestroys();
  ProcessSceneOps();
  CompactComponents();
  RunFrameHooks(FramePhase::FrameEnd);
}

int Engine::RunUntil(const std::function<bool()>& pred, int max_frames, float dt) {
  for (int frame = 0; frame <= max_frames; ++frame) {
    bool done = false;
    Guard("RunUntil predicate", nullptr, [&] { done = pred(); });
    if (done) return frame;
    if (frame < max_frames) Step(dt);
  }
  return -1;
}

long Engine::RunRealtime(const std::function<bool()>& stop, int fps, float max_dt) {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(1, fps)));
  auto last = Clock::now();
  auto next = last + period;
  long frames = 0;
  for (;;) {
    bool done = false;
    Guard("RunRealtime stop condition", nullptr, [&] { done = stop(); });
    if (done) return frames;
    std::this_thread::sleep_until(next);
    auto now = Clock::now();
    float dt = std::min(max_dt, std::chrono::duration<float>(now - last).count());
    last = now;
    next += period;
    if (next < now) next = now + period;  // fell behind: do not try to catch up
    Step(dt);
    ++frames;
  }
}

void Engine::RunStarts() {
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!c || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    Guard("Start", c, [c] { c->Start(); });
  }
}

void Engine::RunUpdates(bool late) {
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!c || !(late ? c->has_late_update_ : c->has_update_)) continue;
    if (!c->started_ || !c->isActiveAndEnabled()) continue;
    if (late)
      Guard("LateUpdate", c, [c] { c->LateUpdate(); });
    else
      Guard("Update", c, [c] { c->Update(); });
  }
}

void Engine::CompactComponents() {
  if (freed_components_ < 64 || freed_components_ * 2 < components_.size()) return;
  std::erase(components_, nullptr);
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
  freed_components_ = 0;
}

// ---------------------------------------------------------------- objects

Scene& Engine::SceneForNewObject() {
  if (build_target_) return *build_target_;
  if (!active_) {
    // Code that makes objects before any scene was loaded gets an untitled one.
    active_ = &CreateScene("Untitled", -1);
  }
  return *active_;
}

Scene& Engine::CreateScene(const std::string& name, int build_index) {
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(name, build_index, next_scene_handle_++)));
  return *scenes_.back();
}

GameObject& Engine::CreateObject(const std::string& name) {
  Scene& scene = SceneForNewObject();
  auto object = std::unique_ptr<GameObject>(new GameObject(name));
  GameObject& result = *object;
  result.scene_ = &scene;
  result.order_ = next_order_++;
  result.is_template_ = (&scene == templates_.get());
  result.sleeping_ = build_target_ != nullptr;
  scene.objects_.push_back(std::move(object));
  if (build_target_) building_.push_back(&result);
  result.ReplaceTransform(std::make_unique<Transform>(), &detail::CloneComponent<Transform>);
  return result;
}

void Engine::OnComponentAttached(GameObject& object, Component& component) {
  component.order_ = next_order_++;
  if (!object.is_template_) {
    component.slot_ = components_.size();
    components_.push_back(&component);
  }
  if (!object.sleeping_ && object.active_in_hierarchy_ && !object.pending_destroy_) AwakeAndEnable(component);
}

void Engine::AwakeAndEnable(Component& c) {
  // An earlier component's Awake or OnEnable may have deactivated the object:
  // the rest wake on its next activation.
  if (!c.gameObject().active_in_hierarchy_) return;
  Ref<Component> alive(&c);
  if (!c.awoken_) {
    c.awoken_ = true;
    Guard("Awake", &c, [&c] { c.Awake(); });
  }
  if (!alive || c.pending_destroy_ || c.gameObject().pending_destroy_) return;
  if (c.enabled_ && !c.enabled_called_ && c.gameObject().active_in_hierarchy_) {
    c.enabled_called_ = true;
    Guard("OnEnable", &c, [&c] { c.OnEnable(); });
  }
}

void Engine::Disable(Component& c) {
  if (!c.enabled_called_) return;
  c.enabled_called_ = false;
  Guard("OnDisable", &c, [&c] { c.OnDisable(); });
}

void Engine::OnEnabledChanged(Component& c) {
  GameObject& o = c.gameObject();
  if (o.sleeping_ || o.pending_destroy_ || c.pending_destroy_ || !o.active_in_hierarchy_) return;
  if (c.enabled_) {
    AwakeAndEnable(c);
  } else {
    Disable(c);
  }
}

void Engine::RefreshActive(GameObject& object, bool parent_active, std::vector<GameObject*>& changed) {
  bool now = parent_active && object.active_self_;
  if (now != object.active_in_hierarchy_) {
    object.active_in_hierarchy_ = now;
    changed.push_back(&object);
  }
  for (Transform* child : object.transform().children()) RefreshActive(child->gameObject(), now, changed);
}

void Engine::OnActiveChanged(GameObject& object) {
  Transform* parent = object.transform().parent();
  std::vector<GameObject*> changed;
  RefreshActive(object, parent ? parent->gameObject().active_in_hierarchy_ : true, changed);
  for (GameObject* o : changed) {
    if (o->sleeping_ || o->pending_destroy_) continue;
    // Components added by a hook below are woken by AddComponent itself.
    std::vector<Ref<Component>> components;
    for (auto& c : o->components_) components.emplace_back(c.get());
    for (auto& ref : components) {
      if (Component* c = ref.get()) {
        if (o->active_in_hierarchy_) {
          AwakeAndEnable(*c);
        } else {
          // Routines end with their object's activity, not the component's enabled flag.
          StopRoutinesOf(c);
          Disable(*c);
        }
      }
    }
  }
}

void Engine::OnParentChanged(GameObject& object) {
  if (Transform* parent = object.transform().parent()) {
    Scene& target = parent->gameObject().scene();
    if (&target != object.scene_) MoveToScene(object, target);
  }
  OnActiveChanged(object);
}

void Engine::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

void Engine::Destroy(GameObject* object, float delay_seconds) {
  if (!object || !object->IsAlive()) {
    Debug::LogError("Destroy was called on an object that no longer exists");
    return;
  }
  if (delay_seconds > 0) {
    timed_.push_back({Ref<GameObject>(object), Time::time() + delay_seconds});
    return;
  }
  if (object->pending_destroy_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(*object, subtree);
  for (GameObject* o : subtree) {
    o->pending_destroy_ = true;
    for (auto& c : o->components_) StopRoutinesOf(c.get());
  }
  pending_objects_.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || !component->IsAlive()) {
    Debug::LogError("Destroy was called on a component that no longer exists");
    return;
  }
  if (dynamic_cast<Transform*>(component)) {
    Debug::LogError("Can't destroy the Transform of '" + component->name() +
                    "'; destroy the object instead");
    return;
  }
  if (component->pending_destroy_) return;
  component->pending_destroy_ = true;
  StopRoutinesOf(component);
  pending_components_.push_back(component);
}

void Engine::ProcessTimedDestroys() {
  if (timed_.empty()) return;
  double now = Time::time();
  std::vector<GameObject*> due;
  std::erase_if(timed_, [&](const TimedDestroy& t) {
    GameObject* o = t.target.get();
    if (!o) return true;
    if (t.due <= now + 1e-9) {
      due.push_back(o);
      return true;
    }
    return false;
  });
  for (GameObject* o : due) Destroy(o, 0);
}

void Engine::ProcessDestroys() {
  // Destroys requested by OnDisable/OnDestroy are handled in the same pass.
  while (!pending_objects_.empty() || !pending_components_.empty()) {
    auto components = std::move(pending_components_);
    pending_components_.clear();
    for (Component* c : components)
      if (c->IsAlive() && !c->gameObject().pending_destroy_) FinishDestroy(*c);
    auto objects = std::move(pending_objects_);
    pending_objects_.clear();
    for (GameObject* o : objects)
      if (o->IsAlive()) FinishDestroy(*o);
  }
  for (auto& s : scenes_) std::erase_if(s->objects_, [](const auto& o) { return !o->IsAlive(); });
  if (ddol_) std::erase_if(ddol_->objects_, [](const auto& o) { return !o->IsAlive(); });
  std::erase_if(templates_->objects_, [](const auto& o) { return !o->IsAlive(); });
}

void Engine::FinishDestroy(GameObject& object) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* o : subtree) {
    o->pending_destroy_ = true;
    // Index loop: OnDisable may add components too.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* raw = o->components_[i].get();
      StopRoutinesOf(raw);
      if (raw->enabled_called_) {
        raw->enabled_called_ = false;
        Guard("OnDisable", raw, [raw] { raw->OnDisable(); });
      }
    }
  }
  for (GameObject* o : subtree) {
    // Index loop: OnDestroy may add components, which are freed with the rest.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->awoken_) Guard("OnDestroy", c, [c] { c->OnDestroy(); });
    }
  }
  // The hooks may have parented new objects under the dying ones: they go too.
  for (GameObject* o : subtree) {
    auto& kids = o->transform_->children_;
    for (size_t i = 0; i < kids.size();) {
      GameObject& kid = kids[i]->gameObject();
      if (std::find(subtree.begin(), subtree.end(), &kid) != subtree.end()) {
        ++i;
        continue;
      }
      FinishDestroy(kid);  // detaches it from o
    }
  }
  object.transform().DetachFromParent();
  for (GameObject* o : subtree) MarkObjectDead(*o);
}

void Engine::MarkObjectDead(GameObject& o) {
  for (auto& c : o.components_) {
    StopRoutinesOf(c.get());
    c->MarkDead();
    if (c->slot_ < components_.size() && components_[c->slot_] == c.get()) {
      components_[c->slot_] = nullptr;
      ++freed_components_;
    }
  }
  o.MarkDead();
}

void Engine::FinishDestroy(Component& c) {
  if (c.enabled_called_) {
    c.enabled_called_ = false;
    Guard("OnDisable", &c, [&c] { c.OnDisable(); });
  }
  if (c.awoken_) Guard("OnDestroy", &c, [&c] { c.OnDestroy(); });
  StopRoutinesOf(&c);
  c.MarkDead();
  if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
    components_[c.slot_] = nullptr;
    ++freed_components_;
  }
  auto& list = c.gameObject().components_;
  std::erase_if(list, [&c](const auto& p) { return p.get() == &c; });
}

void Engine::MoveToScene(GameObject& root, Scene& scene) {
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  for (GameObject* o : subtree) {
    Scene* from = o->scene_;
    if (from == &scene) continue;
    auto it = std::find_if(from->objects_.begin(), from->objects_.end(), [o](const auto& p) { return p.get() == o; });
    if (it == from->objects_.end()) continue;
    scene.objects_.push_back(std::move(*it));
    from->objects_.erase(it);
    o->scene_ = &scene;
  }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  if (object->transform().parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects; '" + object->name() + "' has a parent");
    return;
  }
  if (!ddol_) ddol_.reset(new Scene("DontDestroyOnLoad", -1, next_scene_handle_++));
  MoveToScene(*object, *ddol_);
}

GameObject& Engine::BuildTemplate(const std::function<GameObject&()>& builder) {
  Scene* saved_target = build_target_;
  auto saved_building = std::move(building_);
  building_.clear();
  build_target_ = templates_.get();
  GameObject* root = nullptr;
  try {
    root = &builder();
  } catch (...) {
    build_target_ = saved_target;
    building_ = std::move(saved_building);
    throw;
  }
  build_target_ = saved_target;
  // Copies the builder put into live scenes wake like any copy: with the
  // scene being built, or now.
  std::vector<GameObject*> live;
  for (GameObject* o : building_)
    if (!o->is_template_) live.push_back(o);
  building_ = std::move(saved_building);
  if (saved_target)
    building_.insert(building_.end(), live.begin(), live.end());
  else
    WakeObjects(live);
  return *root;
}

GameObject& Engine::CloneTree(const GameObject& source, Scene& scene, detail::CloneContext& context,
                              std::vector<GameObject*>& created) {
  auto object = std::unique_ptr<GameObject>(new GameObject(source.name_));
  GameObject& copy = *object;
  copy.scene_ = &scene;
  copy.order_ = next_order_++;
  copy.is_template_ = (&scene == templates_.get());
  copy.sleeping_ = true;
  copy.tag_ = source.tag_;
  copy.layer_ = source.layer_;
  copy.active_self_ = source.active_self_;
  scene.objects_.push_back(std::move(object));
  created.push_back(&copy);
  context.Map(&source, &copy);

  for (const auto& c : source.components_) {
    if (c->pending_destroy_) continue;
    if (!c->cloner_) continue;
    detail::CloneContext::SetActive(&context);
    Component* cloned = nullptr;
    try {
      cloned = c->cloner_(*c);
    } catch (...) {
      detail::CloneContext::SetActive(nullptr);
      throw;
    }
    detail::CloneContext::SetActive(nullptr);
    if (!cloned) {
      Debug::LogError("Instantiate: " + c->TypeName() + " on '" + source.name_ + "' can't be copied; left out");
      continue;
    }
    context.Map(c.get(), cloned);
    std::unique_ptr<Component> owned(cloned);
    if (auto* t = dynamic_cast<Transform*>(cloned)) {
      t->game_object_ = &copy;
      t->cloner_ = c->cloner_;
      t->order_ = next_order_++;
      copy.transform_ = t;
      copy.components_.push_back(std::move(owned));
      continue;
    }
    cloned->game_object_ = &copy;
    cloned->cloner_ = c->cloner_;
    cloned->has_update_ = c->has_update_;
    cloned->has_late_update_ = c->has_late_update_;
    cloned->order_ = next_order_++;
    if (!copy.is_template_) {
      cloned->slot_ = components_.size();
      components_.push_back(cloned);
    }
    copy.components_.push_back(std::move(owned));
  }
  for (Transform* child : source.transform_->children()) {
    if (child->gameObject().pending_destroy_) continue;
    GameObject& child_copy = CloneTree(child->gameObject(), scene, context, created);
    child_copy.transform_->parent_ = copy.transform_;
    copy.transform_->children_.push_back(child_copy.transform_);
  }
  return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent, bool world_position_stays) {
  if (!original.IsAlive()) throw MissingReference("Instantiate was given an object that no longer exists");
  Scene& scene = parent ? parent->gameObject().scene() : SceneForNewObject();
  detail::CloneContext context;
  std::vector<GameObject*> created;
  GameObject& root = CloneTree(original, scene, context, created);
  context.Apply();
  if (!original.is_template_) root.name_ = original.name_ + "(Clone)";
  root.transform_->parent_ = nullptr;
  if (parent) {
    // Keep the template's local values unless asked to keep world ones.
    if (world_position_stays) {
      Vector3 p = original.transform_->position();
      Quaternion q = original.transform_->rotation();
      root.transform_->SetParent(parent, false);
      root.transform_->SetPositionAndRotation(p, q);
    } else {
      root.transform_->parent_ = parent;
      parent->children_.push_back(root.transform_);
    }
  }
  std::vector<GameObject*> ignored;
  bool parent_active = parent ? parent->gameObject().active_in_hierarchy_ : true;
  // Recompute from scratch: copies start with the flags of the template.
  for (GameObject* o : created) o->active_in_hierarchy_ = !parent_active;  // force a refresh
  RefreshActive(root, parent_active, ignored);
  if (root.is_template_ || build_target_) {
    if (build_target_ && !root.is_template_) {
      for (GameObject* o : created) building_.push_back(o);
    }
    return root;
  }
  WakeObjects(created);
  return root;
}

Component* Engine::InstantiateComponent(const Component& original, Transform* parent, bool world_position_stays) {
  const GameObject& source = original.gameObject();
  auto index = std::find_if(source.components_.begin(), source.components_.end(),
                            [&](const auto& c) { return c.get() == &original; }) -
               source.components_.begin();
  GameObject& copy = Instantiate(source, parent, world_position_stays);
  if (index < static_cast<long>(copy.components_.size()) &&
      typeid(*copy.components_[index]) == typeid(original))
    return copy.components_[index].get();
  for (auto& c : copy.components_)
    if (typeid(*c) == typeid(original)) return c.get();
  throw MissingReference("Instantiate: the component could not be copied");
}

void Engine::WakeObjects(const std::vector<GameObject*>& objects) {
  for (GameObject* o : objects) o->sleeping_ = false;
  for (GameObject* o : objects) {
    if (!o->IsAlive() || o->pending_destroy_ || !o->active_in_hierarchy_) continue;
    std::vector<Ref<Component>> components;
    for (auto& c : o->components_) components.emplace_back(c.get());
    for (auto& ref : components)
      if (Component* c = ref.get()) AwakeAndEnable(*c);
  }
}

GameObject* Engine::Find(const std::string& name_or_path) const {
  auto visible = [](const GameObject& o) { return o.IsAlive() && o.active_in_hierarchy_ && !o.pending_destroy_; };
  auto search = [&](const Scene& scene) -> GameObject* {
    if (name_or_path.find('/') == std::string::npos) {
      for (const auto& o : scene.objects_)
        if (visible(*o) && o->name_ == name_or_path) return o.get();
      return nullptr;
    }
    bool rooted = name_or_path.front() == '/';
    std::string path = rooted ? name_or_path.substr(1) : name_or_path;
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    for (const auto& o : scene.objects_) {
      if (!visible(*o) || o->name_ != first) continue;
      if (rooted && o->transform_->parent()) continue;
      if (rest.empty()) return o.get();
      if (GameObject* found = o->FindChild(rest); found && visible(*found)) return found;
    }
    return nullptr;
  };
  for (const auto& s : scenes_)
    if (GameObject* found = search(*s)) return found;
  if (ddol_)
    if (GameObject* found = search(*ddol_)) return found;
  return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  auto search = [&](const Scene& scene) {
    for (const auto& o : scene.objects_)
      if (o->IsAlive() && o->active_in_hierarchy_ && !o->pending_destroy_ && o->tag_ == tag) out.push_back(o.get());
  };
  for (const auto& s : scenes_) search(*s);
  if (ddol_) search(*ddol_);
  return out;
}

// ---------------------------------------------------------------- scenes

void Engine::SetBuildList(std::vector<SceneEntry> entries) { build_list_ = std::move(entries); }

int Engine::BuildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < build_list_.size(); ++i)
    if (build_list_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Engine::LoadScene(int build_index, LoadSceneMode mode) {
  if (build_index < 0 || build_index >= static_cast<int>(build_list_.size())) {
    Debug::LogError("Scene with build index " + std::to_string(build_index) +
                    " couldn't be loaded because it is not in the build list");
    return;
  }
  SceneOp op;
  op.kind = SceneOp::Kind::Load;
  op.build_index = build_index;
  op.mode = mode;
  op.ready = true;
  scene_ops_.push_back(std::move(op));
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int build_index, LoadSceneMode mode) {
  if (build_index < 0 || build_index >= static_cast<int>(build_list_.size())) {
    Debug::LogError("Scene with build index " + std::to_string(build_index) +
                    " couldn't be loaded because it is not in the build list");
    return nullptr;
  }
  SceneOp op;
  op.kind = SceneOp::Kind::Load;
  op.build_index = build_index;
  op.mode = mode;
  op.operation = std::make_shared<AsyncOperation>();
  op.prepare_total = op.prepare_left = std::max(0, build_list_[build_index].prepare_frames);
  auto result = op.operation;
  scene_ops_.push_back(std::move(op));
  return result;
}

std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(Scene* scene) {
  if (!scene || !scene->loaded_ || scene->unloading_) {
    Debug::LogError("Unload: the scene is not loaded");
    return nullptr;
  }
  int loaded = 0;
  for (auto& s : scenes_)
    if (s->loaded_ && !s->unloading_) ++loaded;
  if (loaded <= 1) {
    Debug::LogError("Unload: '" + scene->name() + "' is the only loaded scene and can't be unloaded");
    return nullptr;
  }
  scene->unloading_ = true;
  SceneOp op;
  op.kind = SceneOp::Kind::Unload;
  op.scene_handle = scene->handle_;
  op.operation = std::make_shared<AsyncOperation>();
  auto result = op.operation;
  scene_ops_.push_back(std::move(op));
  return result;
}

Scene& Engine::ActiveScene() { return SceneForNewObject(); }

bool Engine::SetActiveScene(Scene* scene) {
  for (auto& s : scenes_)
    if (s.get() == scene && s->loaded_) {
      active_ = scene;
      return true;
    }
  Debug::LogError("SetActiveScene: the scene is not loaded");
  return false;
}

void Engine::DestroySceneObjects(Scene& scene) {
  for (GameObject* root : scene.GetRootGameObjects()) Destroy(root, 0);
  ProcessDestroys();
}

void Engine::RemoveUnloadedScenes() {
  // The teardown's OnDisable/OnDestroy may have made objects in a scene that
  // is going: they go with it, so no component outlives its scene. A few
  // rounds with their hooks, then whatever keeps coming back without them.
  for (int round = 0;; ++round) {
    bool left = false;
    for (auto& s : scenes_) {
      if (s->loaded_) continue;
      auto roots = s->GetRootGameObjects();
      bool live = std::any_of(s->objects_.begin(), s->objects_.end(), [](const auto& o) { return o->IsAlive(); });
      if (!live) continue;
      left = true;
      if (round < 8 && !roots.empty()) {
        DestroySceneObjects(*s);
        continue;
      }
      Debug::LogError("Objects made while '" + s->name() + "' was unloading were removed without their hooks");
      for (auto& o : s->objects_) MarkObjectDead(*o);
    }
    if (!left) break;
  }
  std::erase_if(scenes_, [this](const std::unique_ptr<Scene>& s) {
    if (s->loaded_) return false;
    if (active_ == s.get()) active_ = nullptr;
    return true;
  });
  if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
}

void Engine::ActivateScene(const SceneOp& op) {
  const SceneEntry& entry = build_list_[op.build_index];
  if (op.mode == LoadSceneMode::Single) {
    for (auto& s : scenes_) {
      DestroySceneObjects(*s);
      s->loaded_ = false;
    }
    RemoveUnloadedScenes();
  }
  Scene& scene = CreateScene(entry.name, op.build_index);
  if (op.mode == LoadSceneMode::Single || !active_) active_ = &scene;
  build_target_ = &scene;
  building_.clear();
  Guard("scene builder", nullptr, [&] {
    if (entry.build) entry.build();
  });
  build_target_ = nullptr;
  auto built = std::move(building_);
  building_.clear();
  WakeObjects(built);
}

void Engine::ProcessSceneOps() {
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
  scene_ops_ = std::move(keep);
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine.Valid()) {
    Debug::LogError("StartCoroutine was given an empty routine");
    return {};
  }
  GameObject& object = owner.gameObject();
  if (!owner.IsAlive() || owner.pending_destroy_ || object.pending_destroy_ || !object.active_in_hierarchy_) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + object.name() + "' is inactive");
    return {};
  }
  auto entry = std::make_shared<detail::RoutineEntry>();
  entry->root = routine.Release();
  entry->leaf = entry->root;
  entry->root.promise().entry = entry.get();
  entry->owner = &owner;
  entry->owner_life = owner.GetLife();
  routines_.push_back(entry);
  ResumeRoutine(entry);
  return RoutineHandle(entry);
}

void Engine::ResumeRoutine(const std::shared_ptr<detail::RoutineEntry>& entry) {
  entry->running = true;
  entry->wait = RoutineWait{};
  entry->leaf.resume();
  entry->running = false;
  if (entry->root.done()) {
    entry->finished = true;
    if (auto ex = entry->root.promise().exception) {
      Component* owner = IsAlive(entry->owner_life) ? entry->owner : nullptr;
      Guard("a routine", owner, [ex] { std::rethrow_exception(ex); });
    }
  }
  if (entry->finished || entry->stop_requested) {
    entry->finished = true;
    if (entry->root) {
      entry->root.destroy();
      entry->root = {};
    }
  }
}

bool Engine::RoutineWaitIsOver(detail::RoutineEntry& entry) const {
  const RoutineWait& w = entry.wait;
  long frame = Time::frameCount();
  switch (w.kind) {
    case RoutineWait::Kind::Frame:
      return frame > w.frame;
    case RoutineWait::Kind::Seconds:
      return frame > w.frame && Time::time() + 1e-6 >= w.until;
    case RoutineWait::Kind::Realtime:
      return frame > w.frame && Time::unscaledTime() + 1e-6 >= w.until;
    case RoutineWait::Kind::Until:
    case RoutineWait::Kind::While: {
      if (frame <= w.frame) return false;
      bool value = false;
      Guard("a routine's wait condition", IsAlive(entry.owner_life) ? entry.owner : nullptr,
            [&] { value = w.predicate(); });
      return w.kind == RoutineWait::Kind::Until ? value : !value;
    }
    case RoutineWait::Kind::Task:
      // Never in the frame of the await, even when the queue ran after it.
      return frame > w.frame && w.task_done && *w.task_done;
    case RoutineWait::Kind::EndOfFrame:
    case RoutineWait::Kind::None:
      return false;
  }
  return false;
}

void Engine::ResumeRoutines() {
  auto snapshot = routines_;
  for (auto& entry : snapshot) {
    if (entry->finished) continue;
    if (!IsAlive(entry->owner_life) || !entry->owner->gameObject().active_in_hierarchy_) {
      StopRoutine(RoutineHandle(entry));
      continue;
    }
    // A wait condition may itself end the routine (stop, deactivate, destroy).
    if (RoutineWaitIsOver(*entry) && !entry->finished) ResumeRoutine(entry);
  }
  std::erase_if(routines_, [](const auto& e) { return e->finished; });
}

void Engine::ResumeEndOfFrameRoutines() {
  std::vector<std::shared_ptr<detail::RoutineEntry>> due;
  for (auto& entry : routines_)
    if (!entry->finished && entry->wait.kind == RoutineWait::Kind::EndOfFrame) due.push_back(entry);
  in_end_of_frame_ = true;
  for (auto& entry : due) {
    if (entry->finished || entry->wait.kind != RoutineWait::Kind::EndOfFrame) continue;
    ResumeRoutine(entry);
  }
  in_end_of_frame_ = false;
  std::erase_if(routines_, [](const auto& e) { return e->finished; });
}

void Engine::StopRoutine(const RoutineHandle& handle) {
  auto entry = handle.entry_.lock();
  if (!entry || entry->finished) return;
  if (entry->running) {
    entry->stop_requested = true;
    return;
  }
  entry->finished = true;
  if (entry->root) {
    auto root = entry->root;
    entry->root = {};
    root.destroy();
  }
}

void Engine::StopRoutinesOf(const Component* owner) {
  for (auto& entry : routines_)
    if (entry->owner == owner && !entry->finished) StopRoutine(RoutineHandle(entry));
}

int Engine::RunningRoutineCount() const {
  int n = 0;
  for (auto& e : routines_)
    if (!e->finished) ++n;
  return n;
}

// ---------------------------------------------------------------- free functions

void Destroy(GameObject& object, float delay_seconds) { Engine::Current().Destroy(&object, delay_seconds); }
void Destroy(Component& component) { Engine::Current().Destroy(&component); }
void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(&object); }

GameObject& Instantiate(const GameObject& original, Transform* parent, bool world_position_stays) {
  return Engine::Current().Instantiate(original, parent, world_position_stays);
}

GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  GameObject& copy = Engine::Current().Instantiate(original, parent, false);
  copy.transform().SetPositionAndRotation(position, rotation);
  return copy;
}

}  // namespace engine
