/*
 * Binds the current record's members, the rated flag included, to their game-state values through
 * one shared layout. Writing goes Save then ToNrbf; reading goes FromNrbf then Load, the latter
 * only if the former succeeded.
 */
#include "game/settings/PurchaseSaver1.h"

#include "game/settings/SettingsNrbf.h"

namespace mw {

namespace {
using R = PurchaseSaver1;
// The members in declared order, each with the game-state value it copies.
const SettingsRecord<R>& layout() {
  // A member added to the class needs an entry here as well, or it is neither saved nor loaded.
  // The class name must stay distinct from the older record's, since the root object is checked
  // against it.
  static const SettingsRecord<R> l("PurchaseSaver1", {
    {"SaveVersion", &R::SaveVersion, &DataManager::SaveVersion},
    {"FxOn", &R::FxOn, &DataManager::FxOn},
    {"MusicOn", &R::MusicOn, &DataManager::MusicOn},
    {"Language", &R::Language, &DataManager::Language},
    {"appAlreadyRated", &R::appAlreadyRated, &DataManager::appAlreadyRated},
  });
  return l;
}
}  // namespace

void PurchaseSaver1::Save() { layout().save(*this); }
void PurchaseSaver1::Load() const { layout().load(*this); }
NrbfObject PurchaseSaver1::ToNrbf() const { return layout().toNrbf(*this); }
bool PurchaseSaver1::FromNrbf(const NrbfMessage& m, PurchaseSaver1& out, std::string& error) {
  return layout().fromNrbf(m, out, error);
}

}  // namespace mw
