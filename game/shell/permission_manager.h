// Asks, when its scene starts, for the runtime permissions the game needs:
// fine location, then (after registering the general "default_channel"
// notification channel) the camera, then reading and writing storage. Each
// step ends once its permission is held or its request has been answered;
// a refusal is logged as a warning and the sequence goes on, so one refusal
// never keeps the later permissions from being asked. Permissions already
// held are not asked again. The sequence belongs to this component and ends
// with its object.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class PermissionManager : public engine::Component {
 public:
  static constexpr const char* kChannelId = "default_channel";
  static constexpr const char* kChannelName = "Default Channel";
  static constexpr const char* kChannelDescription = "Generic notifications";

  void Start() override;

  engine::Routine RequestPermissionsInOrder();
  engine::Routine RequestLocationPermission();
  engine::Routine RequestNotificationPermission();
  engine::Routine RequestCameraPermission();
  engine::Routine RequestGalleryPermission();

 private:
  // Asks for each permission of `names` not yet held (all in this frame),
  // then waits, testing once per frame from this frame on, until each one is
  // held or its request was answered otherwise (logged as a warning).
  // `*granted` tells whether all of them are held at the end.
  engine::Routine AskAndWait(std::vector<std::string> names, bool* granted);
};

}  // namespace game
