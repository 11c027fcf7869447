// The signed-in player's identity for the whole run (id, e-mail, tag,
// display name, picture) in class-level state any component can read, with
// change events for the name and the picture. The persistent copy (the
// first one; later copies destroy their object) writes the profile document
// at account creation, draws a unique player tag, records the chosen
// character, and keeps copies of the identity in the local preferences.
// Its cloud work runs on after the caller has moved on; every failure is
// logged and ends that operation, keeping what was done before it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/async.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"

namespace game {

class Account : public engine::Component {
 public:
  static constexpr const char* kTagAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // The profile's "userTag" until a tag is assigned, and the local copy's.
  static constexpr const char* kProfilePlaceholderTag = "0000";
  static constexpr const char* kLocalPlaceholderTag = "#00000";

  static engine::Ref<Account> instance;
  static std::string _userId;     // names the profile document; empty when unknown
  static std::string _userEmail;  // empty when the user has none
  static std::string _userTag;    // a real tag, or empty
  // Read freely; write through SetDisplayName so the event is raised.
  static std::string _userDisplayname;

  static engine::Event<std::string> OnDisplayNameChanged;
  static engine::Event<std::shared_ptr<engine::Sprite>> OnSpriteChanged;

  static const std::string& DisplayName() { return _userDisplayname; }
  // Raises OnDisplayNameChanged only when the name differs.
  static void SetDisplayName(const std::string& name);
  static const std::shared_ptr<engine::Sprite>& UserSprite();
  // Raises OnSpriteChanged only for a different sprite object.
  static void SetUserSprite(std::shared_ptr<engine::Sprite> sprite);

  // Forgets the identity (at logout), raising the change events.
  static void Clear();

  // "#" and six characters of kTagAlphabet, drawn from engine::Random.
  static std::string GenerateTag();
  // A tag of that form (not one of the placeholders).
  static bool IsRealTag(const std::string& tag);

  void Awake() override;
  void Start() override;

  // Creates (or refreshes) the profile and then starts the tag assignment,
  // unless the profile already holds a real tag, which it keeps. A profile
  // that cannot be read for its tag is written as a new one, with a tag
  // drawn anew. The returned value completes with it; callers need not wait.
  engine::Async<> SaveAccount(std::string chosenUsername, std::string dateofBirth,
                              std::string location);
  // Refreshes id and e-mail from the signed-in user, stores the local
  // copies and sets the display name; done on return.
  void LoadPlayerData(const std::string& username, const std::string& DateOfBirth,
                      const std::string& location, const std::string& UserTag);
  // Records the chosen character (counted from 1) with a merge-write, so it
  // lands even before the profile write has.
  engine::Async<> SaveCharacter(int characterIndex);
  // Draws candidates until the "users" query finds none holding it, then
  // makes it the player's tag.
  engine::Routine AssignUniqueTag();

 private:
  static void RegisterReset();
  static std::shared_ptr<engine::Sprite> userSprite_;
  static bool hasEmail_;
};

}  // namespace game
