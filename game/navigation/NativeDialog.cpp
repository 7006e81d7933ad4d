/*
 * Checks the dialog's address when init() is called, then hands the texts and whatever passed to
 * the platform.
 */
#include "game/navigation/NativeDialog.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/settings/GrownUpCheck.h"
#include "platform/platform.h"

namespace mw {

NativeDialog::NativeDialog(std::string t, std::string m) : title(std::move(t)), message(std::move(m)) {}

NativeDialog::NativeDialog(std::string t, std::string m, std::string yes, std::string no)
    : title(std::move(t)), message(std::move(m)), yesButton(std::move(yes)), noButton(std::move(no)) {}

void NativeDialog::init(World& w) const {
  // The address is checked here as everywhere: only https and store addresses go out.
  std::string url = GrownUpCheck::IsOpenableAddress(urlString) ? urlString : std::string();
  // An empty urlString means a dialog without an address and logs nothing. A refused address is
  // logged, and the dialog still goes out, with an empty address.
  if (!urlString.empty() && url.empty()) Log::write("Address not opened (only https and store addresses are): " + urlString);
  if (Platform* p = w.platform()) p->showDialog(title, message, yesButton, noButton, url);
}

}  // namespace mw
