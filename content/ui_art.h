// The game's drawn pictures: round icon buttons (arrows, workshop markers, tools), the
// tables behind tool rows, paint pots and shampoo bottles, the background pictures of the
// pose workshop and the four areas of the workshop backdrop. All made by code.
#pragma once
#include <string>

#include "engine/core/mathutil.h"
#include "engine/render/image.h"

namespace mw {

enum class Icon {
  ArrowLeft, ArrowRight,
  MarkerMakeup, MarkerGrimace, MarkerHair, MarkerPose,
  Lamp, Sponge, EraseAll, Brush, BrushSmall, BrushMid, BrushBig,
  ResetFace, Random, Help, Shower,
  Camera, Selfie, ZoomIn, ZoomOut, Pose, ChangeCharacter, Share, Close, Text, Sticker, Star,
  MouthPlain, MouthSmile, MouthGrin, MouthZigzag,
  Gear, Check, Challenge, OneFinger,
  Undo, Heart,
  Count
};
const char* iconName(Icon i);

// A round button with a glyph; `accent` fills the disc.
Image drawIcon(Icon icon, int size, const Color& accent);
// A rounded panel (tables behind rows of tools), 9-slice friendly.
Image drawPanel(int w, int h, const Color& fill, const Color& rim);
Image drawPaintPot(int size, const Color& paint);
Image drawBottle(int w, int h, const Color& shampoo);
Image drawPullCord(int w, int h, const Color& knob);
Image drawScreenMarker(int size);  // white dot, tinted by the navigation

constexpr int kBackgroundCount = 5;
// A pose workshop picture, w x h, with `below` more rows under it where its ground goes on.
Image drawBackground(int index, int w, int h, int below = 0);
Image drawBackdrop(int workshop, int w, int h); // the four areas of the backdrop
Image drawBlind(int w, int h);                  // the roller blind over the backdrop
Image drawSparkle(int size);                    // particle sprite
// A white five-pointed star with a soft glow (tinted by the image colour).
Image drawStar(int size);
// A ring of white paint drops (tinted with the paint colour), drop radius a share of size.
Image drawPaintHalo(int size, int drops, float dropRadius);
// A few white foam bubbles at the edge of the picture (the sponge in use).
Image drawFoam(int size);
// A drop of water seen through: a clear middle, a bright rim and a soft edge, white
// (the particle's colour tints it). Stretched along its motion it draws a streak.
Image drawWaterDrop(int size);
// The glow of a mouth shape being pulled (0 mouth, 1 smile, 2 grin, 3 zigzag): a soft
// coloured outline of the shape on a clear picture, white at its core.
Image drawMouthMask(int mask, int w, int h);
Color mouthMaskColour(int mask);

}  // namespace mw
