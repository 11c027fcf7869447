// The loading scene's driver: loads CustomSceneManager::targetScene in the
// background with activation held, fills the progress bar (a held, fully
// loaded scene shows a full bar), and lets the scene replace the loading
// scene 0.5 s after it is ready.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/slider.h"

namespace game {

class LoadingManager : public engine::Component {
 public:
  engine::Ref<engine::Slider> progressBar;

  void Start() override;
  engine::Routine LoadAsync(std::string sceneName);
};

}  // namespace game
