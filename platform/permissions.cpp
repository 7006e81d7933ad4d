/*
 * Translates permissions and their answers to strings and back. permissionFromString searches with
 * permissionString, so those strings stand once; the answer names are spelled in both directions
 * and must be kept the same.
 */
#include "platform/permissions.h"

namespace mw {

const char* permissionString(Permission p) {
  switch (p) {
    case Permission::Camera: return "android.permission.CAMERA";
    case Permission::WriteStorage: return "android.permission.WRITE_EXTERNAL_STORAGE";
  }
  return "";
}

std::optional<Permission> permissionFromString(const std::string& s) {
  // A new permission must also join kPermissions, or its string is not found here.
  for (Permission p : kPermissions)
    if (s == permissionString(p)) return p;
  return std::nullopt;
}

const char* permissionAnswerName(PermissionAnswer a) {
  switch (a) {
    case PermissionAnswer::Granted: return "granted";
    case PermissionAnswer::Denied: return "denied";
    case PermissionAnswer::DeniedDontAskAgain: return "denied_dont_ask";
  }
  return "denied";
}

// An unknown string leaves `out` untouched.
bool parsePermissionAnswer(const std::string& s, PermissionAnswer& out) {
  if (s == "granted") out = PermissionAnswer::Granted;
  else if (s == "denied") out = PermissionAnswer::Denied;
  else if (s == "denied_dont_ask") out = PermissionAnswer::DeniedDontAskAgain;
  else return false;
  return true;
}

}  // namespace mw
