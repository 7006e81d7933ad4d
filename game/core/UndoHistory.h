// Takes back what a child did last, one tap at a time, in the makeup, grimace and hair
// workshops, up to kSteps steps each for as long as the character's scene lasts (leaving
// a workshop and coming back keeps its steps):
// - makeup: a stroke of a brush or of the sponge, press to release, and the erase-all
//   (PaintHistory: only the tiles of the paint texture a step changed are kept);
// - grimace: a pull of the face (from the first finger down to the last one up, when the
//   face came out otherwise), a random grimace and the face reset;
// - hair: a bottle of shampoo, with the dye it brings (the foam goes, the hair's
//   material comes back).
// On the main camera's object beside the hub. The workshops call RememberFace and
// RememberHair before their own changes; the paint is watched on its surfaces.
#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "engine/core/describe.h"
#include "engine/render/material.h"
#include "engine/render/paint_history.h"

namespace mw {

class GameManagerScript;
class MenusAnimationsManager;

class UndoHistory : public Component {
  MW_COMPONENT(UndoHistory)
 public:
  static constexpr int kSteps = 20;
  // The most the paint steps may hold; past it the oldest go.
  static constexpr size_t kPaintBytes = size_t(8) << 20;

  UndoHistory() : paint_(kSteps, kPaintBytes) {}

  // The undo buttons of the three workshops: shown faded while there is nothing to take back.
  ObjRef Bu_MakeupUndo, Bu_GrimaceUndo, Bu_HairUndo;

  void start() override;
  void lateUpdate() override;
  void onDestroy() override;
  void describe(Describer& d) override;

  // The undo button: takes back the last step of the workshop the child is in.
  void Undo();
  bool UndoPaint();
  bool UndoFace();
  bool UndoHair();

  // Keeps the face as it is now, before a random grimace or a reset changes it.
  void RememberFace();
  // Keeps the hair as it is now, before a bottle foams and dyes it.
  void RememberHair();

  int paintSteps() const { return int(paint_.steps()); }
  int faceSteps() const { return int(faces_.size()); }
  int hairSteps() const { return int(hair_.size()); }
  size_t paintBytes() const { return paint_.bytes(); }

 private:
  using Face = std::vector<Vec3>;
  Face face() const;
  void pushFace(Face f);
  void fadeButtons();
  int workshop() const;

  PaintHistory paint_;
  std::deque<Face> faces_;
  std::deque<MaterialPtr> hair_;
  // The face at the end of the last frame no finger pulled it.
  Face settled_;
  // A pull being watched: the face before it (dropped when a step of its own was kept or
  // taken back meanwhile, or the workshop changed).
  std::optional<Face> pullFrom_;
  bool pullTracked_ = false;
};

// The undo of the running character scene, on the main camera's object (null elsewhere).
UndoHistory* findUndo(World& w);

}  // namespace mw
