// The skull of a character as a smooth analytic surface: a point for every direction
// from the head's centre, and the front point under any face-plane (x, y). The head
// mesh samples it; eyes, nose, mouth, brows and hair are placed on it.
#pragma once
#include "content/character_def.h"

namespace mw {

class HeadShape {
 public:
  explicit HeadShape(const CharacterDef& d);

  // Surface point for a unit direction from the head centre (head space: x right on
  // screen, y up, the face looks toward -z).
  Vec3 point(const Vec3& dir) const;
  Vec3 normal(const Vec3& dir) const;
  // The normal the skull is lit with: that of the surface with its cheeks at
  // kShadedCheeks of their height. Their full slope turned the underside of a big cheek
  // from the key light, and a tilted head showed it as a dark island in the lit face.
  Vec3 shadingNormal(const Vec3& dir) const;
  static constexpr float kShadedCheeks = 0.35f;
  // The front surface point whose x and y are given; its outward normal if asked.
  Vec3 front(float x, float y, Vec3* normal = nullptr) const;
  // Direction for a grid (u around from the back seam, face at u = 0.5; v from the
  // bottom pole to the top).
  static Vec3 dirFromUv(float u, float v);

  const CharacterDef& def() const { return d_; }

 private:
  Vec3 surface(const Vec3& dir, float cheeks) const;
  Vec3 normalOf(const Vec3& dir, float cheeks) const;
  const CharacterDef& d_;
};

}  // namespace mw
