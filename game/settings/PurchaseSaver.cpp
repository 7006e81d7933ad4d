/*
 * Binds the older record's four members to their game-state values through one shared layout,
 * which all four methods go through. SaveLoad reads the file into a fresh record with FromNrbf and
 * calls Load only on success, so a rejected record never reaches the game state.
 */
#include "game/settings/PurchaseSaver.h"

#include "game/settings/SettingsNrbf.h"

namespace mw {

namespace {
using R = PurchaseSaver;
// The members in declared order, each with the game-state value it copies.
const SettingsRecord<R>& layout() {
  // Built on the first call and shared by all records afterwards. The strings are the names looked
  // up in the file, so renaming one makes existing files unreadable.
  static const SettingsRecord<R> l("PurchaseSaver", {
    {"SaveVersion", &R::SaveVersion, &DataManager::SaveVersion},
    {"FxOn", &R::FxOn, &DataManager::FxOn},
    {"MusicOn", &R::MusicOn, &DataManager::MusicOn},
    {"Language", &R::Language, &DataManager::Language},
  });
  return l;
}
}  // namespace

void PurchaseSaver::Save() { layout().save(*this); }
void PurchaseSaver::Load() const { layout().load(*this); }
NrbfObject PurchaseSaver::ToNrbf() const { return layout().toNrbf(*this); }
bool PurchaseSaver::FromNrbf(const NrbfMessage& m, PurchaseSaver& out, std::string& error) {
  return layout().fromNrbf(m, out, error);
}

}  // namespace mw
