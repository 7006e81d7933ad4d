// The immediate-mode debug interface (Dear ImGui) for debug runs only: windows that
// clients build every frame (the frame-rate meter), fed by the first finger, drawn over
// every interface canvas by our own interface renderer. A finger that goes down on one
// of its windows is withheld from the game until it lifts, so no gesture sees it.
// Nothing of it exists unless debug runs are switched on (setShown).
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/ui_draw_list.h"

struct ImGuiContext;

namespace mw {
class Input;
class Texture;
}

namespace mw::ui {

class DebugGui : public System {
 public:
  // The pixel size the font is made at (a client scales it per window).
  static constexpr float kFontPixels = 25;

  // Debug runs: the game's --debug flag, or the grown-ups' switch. Process-wide.
  static void setShown(bool on);
  static bool shown();

  explicit DebugGui(World& w);
  ~DebugGui() override;

  // `onGui` builds its windows with ImGui calls each frame; an id to remove it with.
  int addClient(std::function<void()> onGui);
  void removeClient(int id);
  int clientCount() const { return int(clients_.size()); }

  // Frame block 1, after the input: the interface's frame (the finger as its mouse, the
  // clients' windows) and the withholding of a finger that went down on a window.
  void frame(Input& in, float dt, int screenW, int screenH);
  // What the last frame drew (screen pixels, origin bottom-left), and its draw with the
  // screen's interface overlay.
  const UiDrawList& drawList() const { return list_; }
  void draw();
  // The finger the interface follows (-1: none) and whether it wants it.
  int finger() const { return finger_; }
  bool wantsFinger() const { return wants_; }

 private:
  World& world_;
  ImGuiContext* ctx_ = nullptr;
  std::shared_ptr<Texture> atlas_;
  std::vector<std::pair<int, std::function<void()>>> clients_;
  int nextClient_ = 1;
  UiDrawList list_;
  int finger_ = -1;
  bool wants_ = false;
};

}  // namespace mw::ui
