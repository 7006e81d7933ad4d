// Procedural meshes of a character: skull (high and low polygon), skin picture, eyes,
// eyelids, nose, ears, mouth and eyebrows with the blend shapes of the ten face
// parameters, hair by style, body parts and the little handle spheres. Pure functions.
#pragma once
#include <string>
#include <vector>

#include "content/character_def.h"
#include "content/head_shape.h"
#include "engine/render/image.h"
#include "engine/render/mesh.h"

namespace mw {

// The ten float parameters of the head's animation state machine; controller i of the
// five constrained controllers drives parameters 2i (x) and 2i+1 (y).
extern const std::array<const char*, 10> kFaceParameters;
// Blend shape names of a parameter: "<param>+" at its max limit, "<param>-" at its min.
std::string blendShapePos(const std::string& param);
std::string blendShapeNeg(const std::string& param);

// Grid resolution of the two skull meshes.
constexpr int kHighPolyCols = 80, kHighPolyRows = 60;
constexpr int kLowPolyCols = 36, kLowPolyRows = 26;

Mesh buildHeadMesh(const HeadShape& head, int cols, int rows, const std::string& name);
// The unpainted skin (the makeup paints on a copy): skin colour with blushed cheeks.
Image buildSkinImage(const CharacterDef& d, const HeadShape& head, int size);

// Eye parts, in an eye-centred frame looking toward -z.
Mesh buildEyeball(float radius);
// Iris, pupil and highlight as a cap, in the pupil's frame (its origin on the eyeball
// front, at (0, 0, -radius) of the eye).
Mesh buildIris(float radius, float irisFraction, const Color& iris);
// An eyelid shell: the top one covers from its edge up, the bottom one from its edge down.
constexpr float kTopLidEdgeDeg = 46.f, kBotLidEdgeDeg = -52.f;
Mesh buildEyelid(float radius, bool top, const Color& skin);

// Nose in the nose bone's frame (its base at the origin, sticking out toward -z).
Mesh buildNose(const CharacterDef& d);
// Ear in the ear bone's frame (base at the origin, the ear reaches toward +x for the
// left ear, -x for the right one).
Mesh buildEar(const CharacterDef& d, bool left);

// Face-plane layout of the mouth at a pose; shared by the rest mesh and its shapes.
struct MouthPose {
  float rightUp = 0, leftUp = 0;     // mouth_x, mouth_y (corner heights)
  float spread = 0, smile = 0;       // smile_x, smile_y
  float grinLeft = 0, grinRight = 0; // grin_x, grin_y
  float crook = 0, zig = 0;          // zigzag_x, zigzag_y
};
// Head space; 20 blend shapes (two per face parameter but the eyebrows', which the
// brow mesh carries). Limits scale nothing: a shape is the full pose at a limit.
Mesh buildMouth(const CharacterDef& d, const HeadShape& head);
Mesh buildEyebrows(const CharacterDef& d, const HeadShape& head);
Mesh buildHair(const CharacterDef& d, const HeadShape& head);

// Hair colours: a flat colour per name, and the two striped pictures.
Color hairColour(const std::string& name);
Image buildHairImage(const std::string& name, int size);  // white for flat colours

// Body parts in their joint frames: torso (neck at the origin, hanging down), an upper
// arm and a forearm with its hand (both hanging down from the joint at the origin).
Mesh buildTorso(const CharacterDef& d);
Mesh buildUpperArm(const CharacterDef& d);
Mesh buildForearm(const CharacterDef& d);

struct BodyPose {
  std::string name;
  Vec3 lShoulder, lElbow, rShoulder, rElbow;  // Euler degrees
  Vec3 headOffset;                            // head parent shift in the world
  Vec3 headTilt;                              // Euler degrees
};
const std::vector<BodyPose>& bodyPoses();

Mesh buildSphere(float radius, int cols, int rows, const std::string& name);
Mesh buildQuad(float w, float h, const std::string& name);  // facing -z, UV 0..1

}  // namespace mw
