/*
 * Holds the parameter names in x, y pairs, so controller 3 finds zigzag at 6 and 7, and forms
 * blend shape names by adding a sign.
 */
#include "content/meshes/face_parameters.h"

namespace mw {

const std::array<const char*, 10> kFaceParameters = {"mouth_x",  "mouth_y",  "smile_x",
                                                     "smile_y",  "grin_x",   "grin_y",
                                                     "zigzag_x", "zigzag_y", "eyebrow_x",
                                                     "eyebrow_y"};

// The eyebrow mesh spells these names out itself, so a changed suffix must be changed there too.
std::string blendShapePos(const std::string& param) { return param + "+"; }
std::string blendShapeNeg(const std::string& param) { return param + "-"; }

}  // namespace mw
