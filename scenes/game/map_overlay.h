// The map's own interface, the main navigator's map overlay: a canvas group
// over the page area, under the pages, holding what the player uses on the
// map itself. Its card "CityClips" shows short clips of the city
// ("CityClips/ClipScreen", a VideoSwitchOnTouch over the content's video
// clips) with the button "CityClips/NextClipButton" for the next one. The
// panel "GPSDebugPanel" (fields "DebugLatitude" and "DebugLongitude",
// button "ApplyDebugCoordinates", GPSDebugUI) is there only while
// GPSManager runs in debug mode when the scene is built.
// The overlay itself takes no touches: only its controls do.
#pragma once

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace scenes {

// "MapOverlay", stretched over `area`.
engine::CanvasGroup& BuildMapOverlay(engine::RectTransform& area);

}  // namespace scenes
