// The eleven paint pots of the makeup workshop, in table order: the name of each (its
// colour operation is "Set" + name + "Color") and its paint colour.
#pragma once
#include <array>

#include "engine/core/mathutil.h"

namespace mw {

struct PaintPot {
  const char* name;
  Color colour;
};

inline constexpr int kPaintPotCount = 11;
// A pot's size on the table and the distance between the centres of neighbouring pots
// (the rows are as far apart as the pots in a row are, or less), in interface units.
inline constexpr int kPotSize = 136;
inline constexpr int kPotPitch = 150;
inline const std::array<PaintPot, kPaintPotCount>& paintPots() {
  static const std::array<PaintPot, kPaintPotCount> pots = {{
      {"Orange", Color(250, 140, 40, 255) / 255.f}, {"Brown", Color(140, 85, 45, 255) / 255.f},
      {"Purple", Color(150, 80, 210, 255) / 255.f}, {"Pink", Color(250, 120, 180, 255) / 255.f},
      {"Red", Color(230, 50, 50, 255) / 255.f},     {"Green", Color(70, 190, 80, 255) / 255.f},
      {"Blue", Color(60, 120, 235, 255) / 255.f},   {"Black", Color(35, 35, 45, 255) / 255.f},
      {"White", Color(250, 250, 250, 255) / 255.f}, {"Yellow", Color(250, 220, 50, 255) / 255.f},
      {"Cyan", Color(60, 215, 230, 255) / 255.f},
  }};
  return pots;
}

}  // namespace mw
