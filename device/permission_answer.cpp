#include "device/permission_answer.h"

namespace device {

std::string_view PermissionAnswerName(PermissionAnswer answer) {
  switch (answer) {
    case PermissionAnswer::Granted:
      return "granted";
    case PermissionAnswer::Denied:
      return "denied";
    case PermissionAnswer::Dismissed:
      return "dismissed";
  }
  return "denied";
}

std::optional<PermissionAnswer> PermissionAnswerFromName(std::string_view name) {
  if (name == "granted") return PermissionAnswer::Granted;
  if (name == "denied") return PermissionAnswer::Denied;
  if (name == "dismissed") return PermissionAnswer::Dismissed;
  return std::nullopt;
}

}  // namespace device
