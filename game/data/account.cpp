/*
 * Keeps the identity in static fields and copies it to the preferences and the profile document.
 * Start fills id and e-mail from the signed-in user; SaveAccount runs LoadPlayerData for the local
 * side, then reads and merges the profile, and starts AssignUniqueTag if no real tag was found.
 * SaveCharacter and AssignUniqueTag take the id from _userId, so Start or LoadPlayerData must have
 * set it first. Name and picture pass through setters that raise events, while the other fields
 * change silently.
 */
#include "game/data/account.h"

#include <any>
#include <optional>
#include <string>

#include "cloud/auth/auth.h"
#include "cloud/documents/documents.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "game/data/player_prefs_helper.h"

namespace game {

engine::Ref<Account> Account::instance;
std::string Account::_userId;
std::string Account::_userEmail;
std::string Account::_userTag;
std::string Account::_userDisplayname;
engine::Event<std::string> Account::OnDisplayNameChanged;
engine::Event<std::shared_ptr<engine::Sprite>> Account::OnSpriteChanged;
std::shared_ptr<engine::Sprite> Account::userSprite_;
bool Account::hasEmail_ = false;

namespace {

constexpr const char* kNoUser = "No user is signed in.";

// Empty both when there is no Auth instance and when nobody is signed in, so callers need a single
// check.
std::optional<cloud::User> SignedInUser() {
  cloud::Auth* auth = cloud::Auth::DefaultInstance();
  return auth ? auth->CurrentUser() : std::nullopt;
}

// Why a finished request did not succeed: its error, or "cancelled".
template <class T>
engine::Error FailureOf(const engine::Task<T>& task) {
  // Call this only for a task that did not succeed, since it takes the error out of the result
  // unconditionally.
  return task.ToResult("The operation was cancelled.").error();
}

cloud::DocumentReference Profile(const std::string& uid) {
  return cloud::Documents::DefaultInstance().Collection("users").Document(uid);
}

}  // namespace

void Account::RegisterReset() {
  // The fields are static and outlive the component, so they are emptied here. Unlike Clear this
  // raises no events: the event objects themselves are replaced, which drops their listeners.
  engine::ProcessState::Register("game::Account", [] {
    instance.Reset();
    _userId.clear();
    _userEmail.clear();
    _userTag.clear();
    _userDisplayname.clear();
    userSprite_.reset();
    hasEmail_ = false;
    OnDisplayNameChanged = {};
    OnSpriteChanged = {};
  });
}

void Account::SetDisplayName(const std::string& name) {
  if (name == _userDisplayname) return;
  _userDisplayname = name;
  OnDisplayNameChanged.Invoke(name);
}

const std::shared_ptr<engine::Sprite>& Account::UserSprite() {
  return userSprite_;
}

void Account::SetUserSprite(std::shared_ptr<engine::Sprite> sprite) {
  if (sprite == userSprite_) return;
  userSprite_ = std::move(sprite);
  OnSpriteChanged.Invoke(userSprite_);
}

// Id, e-mail and tag are emptied before the first event, so listeners already find them gone. The
// picture goes last and is still set while the name's listeners run. The copies in the local
// preferences are not touched.
void Account::Clear() {
  _userId.clear();
  _userEmail.clear();
  hasEmail_ = false;
  _userTag.clear();
  SetDisplayName("");
  SetUserSprite(nullptr);
}

std::string Account::GenerateTag() {
  std::string tag = "#";
  // The bound 62 is the length of kTagAlphabet (26 + 26 + 10) and has to change along with it.
  for (int i = 0; i < 6; ++i) tag += kTagAlphabet[engine::Random::Default().Range(0, 62)];
  return tag;
}

// The length alone rules out both placeholders: "0000" has four characters and "#00000" six, where
// a real tag has seven.
bool Account::IsRealTag(const std::string& tag) {
  if (tag.size() != 7 || tag[0] != '#') return false;
  for (size_t i = 1; i < tag.size(); ++i)
    if (std::string_view(kTagAlphabet).find(tag[i]) == std::string_view::npos) return false;
  return true;
}

void Account::Awake() {
  RegisterReset();
  if (!instance) {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
  } else if (instance.get() != this) {
    engine::Destroy(gameObject());
  }
}

void Account::Start() {
  // A surplus copy may still get here after Awake has asked for its destruction; it must not write
  // the shared identity.
  if (instance.get() != this) return;
  if (auto user = SignedInUser()) {
    _userId = user->user_id;
    _userEmail = user->email.value_or("");
    hasEmail_ = user->email.has_value();
  }
}

engine::Async<> Account::SaveAccount(std::string chosenUsername, std::string dateofBirth,
                                     std::string location) {
  auto user = SignedInUser();
  if (!user) {
    engine::Debug::LogError(std::string("Error while saving username: ") + kNoUser);
    co_return;
  }
  // Copied before the first wait, so the read and the write address the same profile even if
  // _userId changes meanwhile.
  const std::string uid = user->user_id;
  SetDisplayName(chosenUsername);
  // The placeholder reaches only the preferences; _userTag keeps its value because IsRealTag
  // refuses the placeholder. This call also sets _userId, which AssignUniqueTag reads later.
  LoadPlayerData(chosenUsername, dateofBirth, location, kLocalPlaceholderTag);

  // An existing profile may already carry the player's tag (the form sent
  // again); keep it rather than resetting it and drawing another.
  auto existing = co_await Profile(uid).GetSnapshotAsync();
  if (!existing.IsCompletedSuccessfully()) {
    engine::Debug::LogError("Error while saving username: " + FailureOf(existing).Message());
    co_return;
  }
  const auto stored_tag = existing.Result().TryGet<std::string>("userTag");
  const bool has_tag = stored_tag && IsRealTag(*stored_tag);
  if (has_tag) {
    _userTag = *stored_tag;
    PlayerPrefsHelper::Save("UserTag", *stored_tag);
  }

  cloud::Map fields;
  fields.Set("username", chosenUsername);
  // A user without an e-mail gets an explicit null in the profile, not an empty string.
  fields.Set("email", user->email ? cloud::Value(*user->email) : cloud::Value(nullptr));
  fields.Set("dateofBirth", dateofBirth);
  fields.Set("location", location);
  // With a merge-write a field left out keeps its stored value, so omitting userTag preserves the
  // real tag.
  if (!has_tag) fields.Set("userTag", kProfilePlaceholderTag);
  auto write = co_await Profile(uid).SetAsync(std::move(fields), cloud::SetOptions::MergeAll());
  if (!write.IsCompletedSuccessfully()) {
    engine::Debug::LogError("Error while saving username: " + FailureOf(write).Message());
    co_return;
  }
  // Started only after the write has succeeded, because the assignment updates a profile that must
  // already exist.
  if (!has_tag) StartCoroutine(AssignUniqueTag());
}

void Account::LoadPlayerData(const std::string& username, const std::string& DateOfBirth,
                             const std::string& location, const std::string& UserTag) {
  engine::Debug::Log("Trying to load playerData into device... " + username + DateOfBirth +
                     location);
  if (auto user = SignedInUser()) {
    _userId = user->user_id;
    _userEmail = user->email.value_or("");
    hasEmail_ = user->email.has_value();
  }
  // An empty std::any marks a missing value, which keeps it distinct from an empty string.
  PlayerPrefsHelper::Save("UserMail", hasEmail_ ? std::any(_userEmail) : std::any());
  PlayerPrefsHelper::Save("UserId", _userId.empty() ? std::any() : std::any(_userId));
  PlayerPrefsHelper::Save("UserUsername", username);
  PlayerPrefsHelper::Save("UserDateOfBirth", DateOfBirth);
  PlayerPrefsHelper::Save("UserLocation", location);
  PlayerPrefsHelper::Save("UserTag", UserTag);
  SetDisplayName(username);
  if (IsRealTag(UserTag)) _userTag = UserTag;
}

engine::Async<> Account::SaveCharacter(int characterIndex) {
  if (_userId.empty()) {
    engine::Debug::LogError(std::string("Error while saving Character: ") + kNoUser);
    co_return;
  }
  cloud::Map fields;
  fields.Set("CharacterIndex", characterIndex);
  auto write = co_await Profile(_userId).SetAsync(std::move(fields), cloud::SetOptions::MergeAll());
  if (!write.IsCompletedSuccessfully())
    engine::Debug::LogError("Error while saving Character: " + FailureOf(write).Message());
}

engine::Routine Account::AssignUniqueTag() {
  // Held across the waits below, so the update goes to the profile this draw began for.
  const std::string uid = _userId;
  for (;;) {
    const std::string candidate = GenerateTag();
    auto query = co_await cloud::Documents::DefaultInstance()
                     .Collection("users")
                     .WhereEqualTo("userTag", candidate)
                     .GetSnapshotAsync();
    if (!query.IsCompletedSuccessfully()) {
      engine::Debug::LogError("Error checking userTag: " + FailureOf(query).FullText());
      co_return;
    }
    // Another profile holds this candidate; the loop draws a new one. A failed query ends the
    // routine above instead of retrying.
    if (!query.Result().Empty()) continue;

    // The tag takes effect in memory and preferences before the profile is updated; a failed
    // update is logged and leaves both in place.
    _userTag = candidate;
    PlayerPrefsHelper::Save("UserTag", candidate);
    cloud::Map tag_field;
    tag_field.Set("userTag", candidate);
    auto update = co_await Profile(uid).UpdateAsync(std::move(tag_field));
    if (update.IsCompletedSuccessfully())
      engine::Debug::Log("Tag assigned successfully: " + candidate);
    else
      engine::Debug::LogError("Failed to assign tag: " + FailureOf(update).FullText());
    co_return;
  }
}

}  // namespace game
