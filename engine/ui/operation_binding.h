// Binds an interface event to a component's public operation by name (the same list the
// script's `invoke` uses). The target is held weakly; a missing target or operation logs
// one line when the event fires and does nothing else.
#pragma once
#include <functional>
#include <string>

#include "engine/core/describe.h"

namespace mw::ui {

std::function<void()> bindOperation(Component* target, const std::string& operation, Json args = Json::array());

}  // namespace mw::ui
