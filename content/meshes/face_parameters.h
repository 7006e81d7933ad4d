// The ten float parameters of the head's animation state machine and the names of
// their blend shapes; the mouth carries eight, the eyebrows two.
#pragma once
#include <array>
#include <string>

namespace mw {

// The ten float parameters of the head's animation state machine; controller i of the
// five constrained controllers drives parameters 2i (x) and 2i+1 (y).
extern const std::array<const char*, 10> kFaceParameters;
// Blend shape names of a parameter: "<param>+" at its max limit, "<param>-" at its min.
std::string blendShapePos(const std::string& param);
std::string blendShapeNeg(const std::string& param);

}  // namespace mw
