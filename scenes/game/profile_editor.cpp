/*
 * Builds the page from the kit's widgets and attaches the components that fill and run them. The
 * views of the player each get a loader, while the picked picture, upload button, status line,
 * name field and save button are handed to one ProfileManager on the page's own object. The caller
 * receives that object, which already carries a canvas group, so PageBar::AddPage uses it instead
 * of adding another.
 */
#include "scenes/game/profile_editor.h"

#include "engine/ui/raw_image.h"
#include "game/signin/account_variable_loader.h"
#include "game/signin/load_player_name.h"
#include "game/signin/load_player_picture.h"
#include "game/signin/profile_manager.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

engine::GameObject& BuildProfileEditor(engine::RectTransform& parent) {
  engine::CanvasGroup& page =
      SceneKit::Page("PROFILE EDITOR", parent, engine::Color(0.98f, 0.95f, 0.88f, 1));
  engine::Transform& screen = page.transform();
  SceneKit::Label("Title", screen, "My profile", {0, 760}, {1000, 140}, 64);

  // Who the player is.
  engine::Image& avatar =
      SceneKit::Panel("PlayerAvatar", screen, {-300, 520}, {240, 240}, engine::Color::white);
  avatar.preserveAspect = true;
  avatar.raycastTarget = false;
  avatar.gameObject().AddComponent<game::LoadPlayerPicture>();
  auto& name = SceneKit::Label("PlayerName", screen, "", {150, 580}, {600, 90}, 52,
                               engine::TextAnchor::MiddleLeft);
  page.gameObject().AddComponent<game::LoadPlayerName>().playerNameText = name;
  using Var = game::AccountVariableLoader::AccountVariable;
  auto identity = [&screen](const char* object, Var variable, float y) {
    engine::Text& label = SceneKit::Label(object, screen, "", {150, y}, {600, 70}, 40,
                                          engine::TextAnchor::MiddleLeft);
    // This loader sits on the label's own object and is told only which variable to show.
    // LoadPlayerName sits on the page's object, so it has to be handed its text.
    label.gameObject().AddComponent<game::AccountVariableLoader>().variableToDisplay = variable;
  };
  identity("PlayerTag", Var::userTag, 500);
  identity("PlayerEmail", Var::UserEmail, 430);

  // The editor.
  auto& editor = page.gameObject().AddComponent<game::ProfileManager>();
  engine::RectTransform& picture =
      SceneKit::Element("ProfilePicture", screen, {0, 120}, {400, 400});
  // Element gives a bare rectangle, so the raw image is added here. It is separate from
  // PlayerAvatar: the editor is given this one, while the avatar has its own loader.
  auto& raw = picture.gameObject().AddComponent<engine::RawImage>();
  raw.raycastTarget = false;
  editor.imageDisplay = raw;
  editor.uploadImage =
      SceneKit::Button("UploadImageButton", screen, "Choose a picture", {0, -180}, {700, 120});
  editor.statusText = SceneKit::Label("UploadStatus", screen, "", {0, -300}, {960, 100}, 36);
  editor.displayNameIF =
      SceneKit::InputField("DisplayNameField", screen, "Display name", {0, -440});
  editor.saveChanges =
      SceneKit::Button("SaveDisplayNameButton", screen, "Save", {0, -600}, {500, 120});
  return page.gameObject();
}

}  // namespace scenes
