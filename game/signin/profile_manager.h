// The profile editor: saves the typed display name into the profile and
// into Account, and lets the player pick a picture from the gallery, which
// it shows at once, makes the player's picture in Account and uploads,
// unchanged, to "UserImages/<user id>", where other players' devices fetch
// it. A file that does not decode as an image is refused before anything
// is shown or uploaded.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

namespace game {

class ProfileManager : public engine::Component {
 public:
  static constexpr const char* kUnreadableImage = "Image could not be read.";

  // Editor-set.
  engine::Ref<engine::Button> uploadImage;
  engine::Ref<engine::Button> saveChanges;
  engine::Ref<engine::RawImage> imageDisplay;
  engine::Ref<engine::Text> statusText;  // may be absent
  engine::Ref<engine::InputField> displayNameIF;
  // The last picked file.
  std::string selectedImagePath;

  // Binds the two buttons.
  void Start() override;

  void updateDisplayName();
  void UploadImage();
  engine::Routine HandleImage(std::string path);
};

}  // namespace game
