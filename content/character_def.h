// What makes one character: colours, proportions, features and the limits of every
// facial controller, read from assets/characters/<key>.json and checked in full before
// anything of the scene is built.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/mathutil.h"

namespace mw {

// Per-axis limits of a controller's local position.
struct AxisLimits {
  float minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
};

enum class HairStyle { Spiky, Bob, Curly, Mohawk, Bun, Tuft };
enum class EarStyle { Round, Pointy, Floppy };
enum class NoseStyle { Round, Long, Button };

// The fourteen facial controllers, in face-snapshot order.
constexpr int kControllerCount = 14;
extern const std::array<const char*, kControllerCount> kControllerNames;
int controllerIndex(const std::string& name);  // -1 when unknown

// The eleven hair colour names, in bottle order.
constexpr int kHairColourCount = 11;
extern const std::array<const char*, kHairColourCount> kHairColourNames;
int hairColourIndex(const std::string& name);  // -1 when unknown

// The six character keys, in selection order (CharacterID = index).
extern const std::array<const char*, 6> kCharacterKeys;
int characterIndex(const std::string& key);  // case-insensitive; -1 when unknown

struct CharacterDef {
  std::string file;  // where it was read from (for messages)
  std::string key;   // "Tobrik"
  int id = 0;        // CharacterID

  // colours
  Color skin{1}, cheek{1}, iris{1}, lips{1}, mouthInside{1}, eyebrow{1}, shirt{1}, trousers{1};

  // head: half-extents of the skull, and the shape of its lower half
  float headWidth = 1, headHeight = 1.1f, headDepth = 0.95f;
  float jaw = 0.9f;    // width of the lower half relative to the upper half
  float chin = 0.0f;   // how far the chin drops below the ellipsoid (head units)
  float cheeks = 0.1f; // puff of the cheeks

  // eyes
  float eyeSpacing = 0.36f;  // centre of each eye from the middle, x
  float eyeHeight = 0.15f;   // y of the eye centres
  float eyeSize = 0.2f;      // eyeball radius
  float pupilSize = 0.45f;   // iris radius as a fraction of the eyeball radius

  // nose
  NoseStyle noseStyle = NoseStyle::Round;
  float noseSize = 0.16f, noseLength = 0.15f, noseHeight = -0.12f;

  // ears
  EarStyle earStyle = EarStyle::Round;
  float earSize = 0.25f, earHeight = 0.05f;

  // mouth (rest width and height on the face)
  float mouthWidth = 0.5f, mouthHeight = -0.45f, lipThickness = 0.035f;

  // eyebrows
  float browThickness = 0.05f, browLength = 0.26f, browLift = 0.12f;

  // hair
  HairStyle hairStyle = HairStyle::Spiky;
  std::string hairColour = "brown";  // one of kHairColourNames, worn at start

  // body
  float bodyWidth = 0.8f;

  // rig: limits per controller (kControllerNames order)
  std::array<AxisLimits, kControllerCount> limits{};
  // the random look of the eyes, and the eyelids' closed heights
  AxisLimits eyeTarget{};
  float topY = -0.62f, botY = 0.46f;

  const AxisLimits& limitsOf(const std::string& controller) const;
};

// Reads and checks a character file. On any problem: nullopt and `error` names the
// file, the field and the value ("assets/characters/zefi.json: field
// \"controllers.NoseController.minX\": value 0.3 is above maxX 0.1").
std::optional<CharacterDef> loadCharacter(const std::string& path, std::string& error);
// The same from text already read (tests, fuzzing); `source` names it in messages.
std::optional<CharacterDef> parseCharacter(const std::string& text, const std::string& source,
                                           std::string& error);
// assets/characters/<lowercase key>.json under the given resource folder.
std::string characterPath(const std::string& resourceFolder, const std::string& key);
// Character files beyond this are not read (a real one is a few KiB).
constexpr size_t kMaxCharacterFileBytes = size_t(1) << 20;

// The checked definition of a character (key in any case) under a resource folder, read
// once per process: the first ask reads and checks the file (its "key" must name the
// character asked for), later asks get the same definition. A file that fails is not
// kept, so the next ask reads it again and says why again.
std::shared_ptr<const CharacterDef> checkedCharacter(const std::string& resourceFolder, const std::string& key,
                                                     std::string& error);

}  // namespace mw
