// What the AR camera shows behind the scene: the phone camera's picture
// (ArSettings::cameraFeedImage, read from the content folder). While this
// component runs, the camera on its object clears to that picture; when it
// stops, the camera gets back the background it had. The picture is loaded
// once per run and name; one that cannot be loaded is logged once, and the
// camera keeps its colour.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/not_copied.h"
#include "engine/render/camera.h"
#include "engine/render/texture2d.h"

namespace device {

class ArCameraBackground : public engine::Component {
 public:
  // The feed's picture; nullptr when it cannot be loaded.
  static std::shared_ptr<engine::Texture2D> FeedTexture();

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Apply();

  // The camera's own background while the feed replaces it. A copy keeps
  // none of the original's camera to give back.
  struct Replaced {
    bool applied = false;
    std::shared_ptr<engine::Texture2D> background;
    engine::CameraClearFlags flags = engine::CameraClearFlags::SolidColor;
  };
  engine::NotCopied<Replaced> replaced_;
};

}  // namespace device
