// The makeup workshop's logic in the scene: the brush choice beside the texture painter
// on the main camera, the eleven pots (their open and close animation, pot sound, colour
// operation), the brush sizes under the brush button, the sponge and the erase-all
// button, the brush and sponge effects tinted by the paint colour, the burst at a brush
// change and the splash over an opened pot, and the painting sound that follows the
// painter's strokes.
#pragma once
#include "engine/core/describe.h"
#include "engine/render/material.h"

namespace mw {

class World;
class CharacterRig;

// Keeps its interface image in the colour of a material (the brush effects take the paint
// colour from the brush effect material).
class TintFromMaterial : public Component {
  MW_COMPONENT(TintFromMaterial)
 public:
  MaterialPtr material;
  void lateUpdate() override;
};

void attachMakeupBrushes(World& w, CharacterRig& rig);
void registerMakeupBrushes();

}  // namespace mw
