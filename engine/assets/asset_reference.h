// A key that loads an asset when it is needed: a sprite, named by its path in
// the content folder ("sprites/cassettes/gold.png"), or a template, named by
// its TemplateRegistry key. Loads are asynchronous and complete on the main
// thread, in the frame queue after the request. Each key is loaded once per
// run: later requests get the same sprite or template, and a request made
// while a load is in flight shares it. A failed load (a missing file or key:
// "not-found"; a path leaving the content folder, an unreadable image or an
// empty key: "invalid-argument" or the decoder's kind) faults the task and
// is logged once as an error; it is not remembered, so a later request tries
// again. Use from the main thread.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/task.h"
#include "engine/render/sprite.h"

namespace engine {

class Transform;

class AssetReference {
 public:
  AssetReference() = default;
  explicit AssetReference(std::string key) : key_(std::move(key)) {}

  const std::string& key() const { return key_; }
  // Set at all; says nothing of whether the load will succeed.
  bool RuntimeKeyIsValid() const { return !key_.empty(); }

  Task<std::shared_ptr<Sprite>> LoadSpriteAsync() const;
  // The registered template itself (never run it; Instantiate copies it).
  Task<Ref<GameObject>> LoadTemplateAsync() const;
  // LoadAssetAsync<Sprite>() or LoadAssetAsync<GameObject>().
  template <class T>
  auto LoadAssetAsync() const {
    static_assert(std::is_same_v<T, Sprite> || std::is_same_v<T, GameObject>,
                  "an asset reference loads a Sprite or a GameObject template");
    if constexpr (std::is_same_v<T, Sprite>)
      return LoadSpriteAsync();
    else
      return LoadTemplateAsync();
  }

  // Loads the template and copies it as the last child of `parent` (in the
  // parent's local space unless instantiateInWorldSpace), or at the root of
  // the active scene without one. Faults with "not-found" when the parent was
  // destroyed before the copy could be made.
  Task<Ref<GameObject>> InstantiateAsync(Transform* parent = nullptr,
                                         bool instantiateInWorldSpace = false) const;

  bool operator==(const AssetReference&) const = default;

 private:
  std::string key_;
};

}  // namespace engine
