// Runtime permissions: a typed value inside the game; the platform's own strings
// ("android.permission.CAMERA" …) appear only here, at the border, for the backends,
// the input script and the dump.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace mw {

enum class Permission { Camera, WriteStorage };
inline constexpr Permission kPermissions[] = {Permission::Camera, Permission::WriteStorage};

// "android.permission.CAMERA", "android.permission.WRITE_EXTERNAL_STORAGE".
const char* permissionString(Permission p);
// The permission a platform string names; nothing for any other string.
std::optional<Permission> permissionFromString(const std::string& s);

enum class PermissionAnswer { Granted, Denied, DeniedDontAskAgain };
// "granted", "denied", "denied_dont_ask" (the names scripts and the dump use).
const char* permissionAnswerName(PermissionAnswer a);
bool parsePermissionAnswer(const std::string& s, PermissionAnswer& out);

// Called once per request, on the main thread, on a later frame than the request.
using PermissionAnswerFn = std::function<void(Permission, PermissionAnswer)>;

class PermissionService {
 public:
  virtual ~PermissionService() = default;
  // Answered at once, without asking anybody.
  virtual bool isGranted(Permission p) = 0;
  // Asks the person; the answer comes later through `answer` (from the platform's
  // pollEvents), or never while nobody answers. Nothing waits for it.
  virtual void request(Permission p, PermissionAnswerFn answer) = 0;
};

// Nobody to ask: nothing is granted and no request is ever answered.
class NullPermissions : public PermissionService {
 public:
  bool isGranted(Permission) override { return false; }
  void request(Permission, PermissionAnswerFn) override {}
};

}  // namespace mw
