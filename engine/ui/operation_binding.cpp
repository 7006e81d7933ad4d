/*
 * Packs a target, an operation name and arguments into a callable that looks everything up when it
 * fires.
 */
#include "engine/ui/operation_binding.h"

#include "engine/core/log.h"

namespace mw::ui {

std::function<void()> bindOperation(Component* target, const std::string& operation, Json args) {
  Ref<Component> ref(target);
  // Built now because the type name cannot be read once the target is gone.
  std::string label = target ? std::string(target->typeName()) + "." + operation : operation;
  // A lone value becomes a one-element list: 5 turns into [5].
  if (!args.is_array()) args = Json::array({args});
  return [ref, operation, args, label] {
    Component* c = ref.get();
    if (!c) {
      Log::write("Interface binding " + label + ": target is gone");
      return;
    }
    Describer d = describeOf(*c);
    const Describer::Op* op = d.findOp(operation);
    if (!op) {
      Log::write("Interface binding " + label + ": no such operation");
      return;
    }
    op->call(args);
  };
}

}  // namespace mw::ui
