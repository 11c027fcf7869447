/*
 * Finds a scene's roots by filtering its object list for live, parentless objects; the scene keeps
 * owning them.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_)
    if (o->IsAlive() && !o->transform().parent()) roots.push_back(o.get());
  return roots;
}

}  // namespace engine
