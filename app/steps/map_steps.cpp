// Steps that read the map: where a world object stands on the Earth.
#include <sstream>

#include "app/excerpt.h"
#include "app/step_kinds.h"
#include "device/geo_distance.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "maps/map_view.h"

namespace app {
namespace {

std::string Place(const maps::LatLon& at) {
  std::ostringstream out;
  // Nine significant digits keep differences of well under a metre visible in the message.
  out.precision(9);
  out << at.latitude << ", " << at.longitude;
  return out.str();
}

}  // namespace

// Checks once, when the step begins, and does not wait for an object that is still moving or not
// yet active.
StepRun StepKinds::ExpectOnMap(const ScenarioStep& step, PlayerContext&) {
  const std::string path = step.args["object"].get<std::string>();
  const maps::LatLon want{step.args["lat"].get<double>(), step.args["lon"].get<double>()};
  const double within = step.args.value("within", 10.0);
  std::ostringstream expected;
  expected << Excerpt::Quoted(path) << " on the map within " << within << " m of " << Place(want);

  engine::GameObject* object = engine::GameObject::Find(path);
  if (!object) return Fail(expected.str(), "no active object " + Excerpt::Quoted(path));
  // The map the object stands on: the one it is placed under, else the scene's.
  const maps::MapView* map = object->GetComponentInParent<maps::MapView>();
  if (!map) map = engine::FindFirstOfType<maps::MapView>();
  if (!map) return Fail(expected.str(), "no map in the scene");
  // The object's world position is converted to latitude and longitude first, so that the
  // tolerance is compared in metres and not in world units.
  const maps::LatLon at = map->WorldToGeoPosition(object->transform().position());
  const double meters =
      device::GeoDistance::Meters(at.latitude, at.longitude, want.latitude, want.longitude);
  // The limit is inclusive: with the default of 10, exactly 10 m passes and 10.2 m fails.
  if (meters <= within) return Done();
  std::ostringstream found;
  // Shortens only the distance, so 12.3456 prints as 12.35; Place formats the coordinates in a
  // stream of its own.
  found.precision(4);
  found << Excerpt::Quoted(path) << " at " << Place(at) << ", " << meters << " m away";
  return Fail(expected.str(), found.str());
}

}  // namespace app
