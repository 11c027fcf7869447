// How the player answered a runtime-permission dialog.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace device {

enum class PermissionAnswer { Granted, Denied, Dismissed };

// "granted", "denied", "dismissed": the words kept in permissions.json.
std::string_view PermissionAnswerName(PermissionAnswer answer);
std::optional<PermissionAnswer> PermissionAnswerFromName(std::string_view name);

}  // namespace device
