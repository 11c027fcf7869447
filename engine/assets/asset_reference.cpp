#include "engine/assets/asset_reference.h"

#include <exception>
#include <functional>
#include <map>
#include <vector>

#include "engine/assets/content_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/process_state.h"
#include "engine/core/template_registry.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

struct Loads {
  std::map<std::string, Task<std::shared_ptr<Sprite>>> sprites;
  std::map<std::string, Task<Ref<GameObject>>> templates;
  // Bumped by a reset, so a load finishing afterwards leaves the new cache alone.
  long generation = 0;
  // Cancels every load started since the last reset. A load still in flight
  // at a reset is cancelled, so its continuations run and let go of it.
  std::vector<std::function<void()>> cancels;
};

Loads& Cache() {
  static Loads loads;
  static bool registered = [] {
    ProcessState::Register("engine::AssetReference", [] {
      auto cancels = std::move(Cache().cancels);
      Cache().cancels.clear();
      for (auto& cancel : cancels) cancel();
      Cache().sprites.clear();
      Cache().templates.clear();
      ++Cache().generation;
    });
    return true;
  }();
  (void)registered;
  return loads;
}

void LogFailure(const std::string& key, const Error& error) {
  Debug::LogError("Failed to load asset \"" + key + "\": " + error.Kind() + ": " + error.Message());
}

// Runs `load` in the main-thread queue and settles the cached task with its
// outcome; a failure leaves the cache so that a later request tries again.
template <class T, class Load>
Task<T> StartLoad(std::map<std::string, Task<T>>& cache, const std::string& key, Load load) {
  TaskCompletionSource<T> source;
  Task<T> task = source.GetTask();
  cache[key] = task;
  Cache().cancels.push_back([source] { source.SetCanceled(); });
  const long generation = Cache().generation;
  MainThread::Post([&cache, key, load, source, generation]() {
    Result<T> loaded = load();
    if (loaded.ok()) {
      source.SetResult(std::move(loaded).value());
      return;
    }
    if (generation == Cache().generation) cache.erase(key);
    LogFailure(key, loaded.error());
    source.SetError(loaded.error());
  });
  return task;
}

}  // namespace

Task<std::shared_ptr<Sprite>> AssetReference::LoadSpriteAsync() const {
  auto& cache = Cache().sprites;
  if (auto it = cache.find(key_); it != cache.end()) return it->second;
  const std::string key = key_;
  return StartLoad(cache, key, [key]() -> Result<std::shared_ptr<Sprite>> {
    if (key.empty()) return Error(ErrorKind::kInvalidArgument, "the asset reference has no key");
    return ContentFolder::LoadSprite(ContentFolder::Root(), key);
  });
}

Task<Ref<GameObject>> AssetReference::LoadTemplateAsync() const {
  auto& cache = Cache().templates;
  if (auto it = cache.find(key_); it != cache.end()) {
    // A template destroyed since (a test's engine, a replaced key) is looked up again.
    const auto& cached = it->second;
    if (!cached.IsCompletedSuccessfully() || cached.Result()) return cached;
  }
  const std::string key = key_;
  return StartLoad(cache, key, [key]() -> Result<Ref<GameObject>> {
    if (key.empty()) return Error(ErrorKind::kInvalidArgument, "the asset reference has no key");
    GameObject* found = TemplateRegistry::Get(key);
    if (!found)
      return Error(ErrorKind::kNotFound, "no template is registered under \"" + key + "\"");
    return Ref<GameObject>(found);
  });
}

Task<Ref<GameObject>> AssetReference::InstantiateAsync(Transform* parent,
                                                       bool instantiateInWorldSpace) const {
  TaskCompletionSource<Ref<GameObject>> source;
  Ref<Transform> parent_ref(parent);
  const bool has_parent = parent != nullptr;
  const std::string key = key_;
  Task<Ref<GameObject>> load = LoadTemplateAsync();
  load.OnComplete([=]() {
    // Always copy from the queue, even when the template was loaded before.
    MainThread::Post([=]() {
      if (!load.IsCompletedSuccessfully()) {
        if (load.IsFaulted())
          source.SetError(load.Exception());
        else
          source.SetCanceled();
        return;
      }
      GameObject* original = load.Result().get();
      auto copied = [&]() -> Result<Ref<GameObject>> {
        if (!original)
          return Error(ErrorKind::kNotFound, "the template \"" + key + "\" was destroyed");
        if (has_parent && !parent_ref)
          return Error(ErrorKind::kNotFound, "the parent for \"" + key + "\" was destroyed");
        if (!Engine::HasCurrent())
          return Error(ErrorKind::kUnavailable, "no engine to instantiate \"" + key + "\" in");
        try {
          return Ref<GameObject>(Instantiate(*original, parent_ref.get(), instantiateInWorldSpace));
        } catch (const std::exception& e) {
          return Error(ErrorKind::kInternal,
                       std::string("copying \"") + key + "\" failed: " + e.what());
        }
      }();
      if (!copied.ok()) LogFailure(key, copied.error());
      source.Complete(std::move(copied));
    });
  });
  return source.GetTask();
}

}  // namespace engine
