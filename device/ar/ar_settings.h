// How the phone's AR behaves, set by the program or a scenario before the
// game asks: what the availability check finds, how many frames the check,
// the install and a session's start take, whether the install succeeds, and
// the picture the camera shows. Read when each step begins, so a change
// applies to the next check, install or session. Reset to the defaults
// between tests.
#pragma once

#include <string>

#include "device/ar/ar_availability.h"

namespace device {

struct ArSettings {
  ArAvailability availability = ArAvailability::Supported;
  int availabilityCheckFrames = 2;
  int installFrames = 30;
  bool installSucceeds = true;
  // Frames from a session's start to tracking.
  int framesToTracking = 10;
  // A name inside the content folder (engine::ContentFolder).
  std::string cameraFeedImage = "ar/camera_feed.png";

  static void Configure(const ArSettings& settings);
  static const ArSettings& Current();
};

}  // namespace device
