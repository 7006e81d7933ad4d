// Interface pointer events: a component that also derives PointerHandler receives the
// events of the topmost raycast target in its object or below it (the nearest handler
// up the hierarchy from the hit wins).
#pragma once
#include "engine/ui/pointer_event_data.h"

namespace mw::ui {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Which kinds this handler takes; a kind it refuses goes on up the hierarchy.
  virtual bool handlesPointer(PointerEventKind) const { return true; }
  virtual void onPointerEnter(PointerEventData&) {}
  virtual void onPointerExit(PointerEventData&) {}
  virtual void onPointerDown(PointerEventData&) {}
  virtual void onPointerUp(PointerEventData&) {}
  virtual void onPointerClick(PointerEventData&) {}
  virtual void onInitializePotentialDrag(PointerEventData&) {}
  virtual void onBeginDrag(PointerEventData&) {}
  virtual void onDrag(PointerEventData&) {}
  virtual void onEndDrag(PointerEventData&) {}
  virtual void onSelect(PointerEventData&) {}
  virtual void onDeselect(PointerEventData&) {}
};

}  // namespace mw::ui
