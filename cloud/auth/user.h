// A signed-in user as the sign-in service reports it: a copy taken when it
// was read, refreshed by Auth::Reload. Fields the account does not have
// (an Apple account's display name, a phone account's e-mail) are empty
// optionals, not empty texts.
#pragma once

#include <optional>
#include <string>

namespace cloud {

struct User {
  std::string user_id;  // 28 letters and digits
  std::optional<std::string> email;
  std::optional<std::string> display_name;
  std::optional<std::string> photo_url;
  std::optional<std::string> phone_number;  // E.164
  bool email_verified = false;
  std::string provider_id;  // "password", "apple.com" or "phone"

  bool operator==(const User&) const = default;
};

// Auth::UpdateUserProfile changes the fields that are set.
struct ProfileUpdate {
  std::optional<std::string> display_name;
  std::optional<std::string> photo_url;
};

}  // namespace cloud
