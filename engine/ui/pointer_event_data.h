// What an interface pointer event carries: where the finger is, where it went down,
// how far it moved this frame, and which object it pressed or drags.
#pragma once
#include "engine/core/mathutil.h"

namespace mw {
class GameObject;
class Camera;
}

namespace mw::ui {

enum class PointerEventKind { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag, Select, Deselect };
const char* pointerEventKindName(PointerEventKind k);

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0, 0};       // screen pixels, origin bottom-left
  Vec2 pressPosition{0, 0};  // where the finger went down
  Vec2 delta{0, 0};          // movement since the last frame
  GameObject* pointerPress = nullptr;  // the object that took the press
  GameObject* pointerDrag = nullptr;   // the object receiving drag events
  GameObject* hovered = nullptr;       // topmost raycast target under the pointer
  Camera* pressEventCamera = nullptr;  // the canvas camera of the pressed object (null: overlay)
  bool dragging = false;
  // A handler may clear this in onInitializePotentialDrag to drag from the first move.
  bool useDragThreshold = true;
};

}  // namespace mw::ui
