/*
 * Keeps a list of listeners for each pointer event kind and runs that list when the event arrives.
 * add() and bind() fill the lists, fire() runs one, and describe() shows the listener names by
 * kind.
 */
#include "engine/ui/event_trigger.h"

#include "engine/core/describe.h"
#include "engine/ui/operation_binding.h"

namespace mw::ui {

const char* pointerEventKindName(PointerEventKind k) {
  switch (k) {
    case PointerEventKind::Enter: return "PointerEnter";
    case PointerEventKind::Exit: return "PointerExit";
    case PointerEventKind::Down: return "PointerDown";
    case PointerEventKind::Up: return "PointerUp";
    case PointerEventKind::Click: return "PointerClick";
    case PointerEventKind::BeginDrag: return "BeginDrag";
    case PointerEventKind::Drag: return "Drag";
    case PointerEventKind::EndDrag: return "EndDrag";
    case PointerEventKind::Select: return "Select";
    case PointerEventKind::Deselect: return "Deselect";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

void EventTrigger::add(PointerEventKind kind, std::function<void(PointerEventData&)> fn, std::string label) {
  entries_[kind].add(std::move(fn), std::move(label));
}

void EventTrigger::bind(PointerEventKind kind, Component* target, const std::string& operation, Json args) {
  std::string label = target ? std::string(target->typeName()) + "." + operation : operation;
  // The operation is bound once, here; the listener keeps the resulting call and ignores the event
  // data, so the arguments stay those given now.
  auto call = bindOperation(target, operation, std::move(args));
  entries_[kind].add([call](PointerEventData&) { call(); }, label);
}

int EventTrigger::count(PointerEventKind kind) const {
  // A lookup that does not insert, so asking about a kind leaves no empty entry behind.
  auto it = entries_.find(kind);
  return it == entries_.end() ? 0 : it->second.count();
}

void EventTrigger::fire(PointerEventKind kind, PointerEventData& e) {
  // An inactive or disabled trigger keeps its listeners but runs none.
  if (!isActiveAndEnabled()) return;
  auto it = entries_.find(kind);
  if (it != entries_.end()) it->second.invoke(e);
}

void EventTrigger::describe(Describer& d) {
  d.readOnly("triggers", [this] {
    Json j = Json::object();
    for (auto& [k, ev] : entries_) j[pointerEventKindName(k)] = ev.listenerNames();
    return j;
  });
}

}  // namespace mw::ui
