// Maps pointer event kinds on its object to listeners, so scene builders can bind
// presses, releases, drags, enters and exits to operations by name.
#pragma once
#include <map>
#include <string>

#include "engine/core/event.h"
#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_handler.h"

namespace mw::ui {

class EventTrigger : public Component, public PointerHandler {
  MW_COMPONENT(EventTrigger)
 public:
  // Listeners receive the event data.
  void add(PointerEventKind kind, std::function<void(PointerEventData&)> fn, std::string label = {});
  // A component's operation by name, with fixed arguments.
  void bind(PointerEventKind kind, Component* target, const std::string& operation, Json args = Json::array());
  int count(PointerEventKind kind) const;
  void fire(PointerEventKind kind, PointerEventData& e);

  // Takes only the kinds it has entries for, so the rest reach the controls above it.
  bool handlesPointer(PointerEventKind kind) const override { return count(kind) > 0; }
  void onPointerEnter(PointerEventData& e) override { fire(PointerEventKind::Enter, e); }
  void onPointerExit(PointerEventData& e) override { fire(PointerEventKind::Exit, e); }
  void onPointerDown(PointerEventData& e) override { fire(PointerEventKind::Down, e); }
  void onPointerUp(PointerEventData& e) override { fire(PointerEventKind::Up, e); }
  void onPointerClick(PointerEventData& e) override { fire(PointerEventKind::Click, e); }
  void onBeginDrag(PointerEventData& e) override { fire(PointerEventKind::BeginDrag, e); }
  void onDrag(PointerEventData& e) override { fire(PointerEventKind::Drag, e); }
  void onEndDrag(PointerEventData& e) override { fire(PointerEventKind::EndDrag, e); }
  void onSelect(PointerEventData& e) override { fire(PointerEventKind::Select, e); }
  void onDeselect(PointerEventData& e) override { fire(PointerEventKind::Deselect, e); }
  void describe(Describer& d) override;

 private:
  std::map<PointerEventKind, EventOf<PointerEventData&>> entries_;
};

}  // namespace mw::ui
