#include "game/settings/PurchaseSaver1.h"

#include "game/settings/SettingsNrbf.h"

namespace mw {

namespace {
const SettingsNrbf::FieldDef kFields[] = {
    {"SaveVersion", SettingsNrbf::Field::Int32},
    {"FxOn", SettingsNrbf::Field::Boolean},
    {"MusicOn", SettingsNrbf::Field::Boolean},
    {"Language", SettingsNrbf::Field::Lang},
    {"appAlreadyRated", SettingsNrbf::Field::Boolean},
};
}  // namespace

void PurchaseSaver1::Save() {
  SaveVersion = DataManager::SaveVersion;
  FxOn = DataManager::FxOn;
  MusicOn = DataManager::MusicOn;
  Language = DataManager::Language;
  appAlreadyRated = DataManager::appAlreadyRated;
}

void PurchaseSaver1::Load() const {
  DataManager::SaveVersion = SaveVersion;
  DataManager::FxOn = FxOn;
  DataManager::MusicOn = MusicOn;
  DataManager::Language = Language;
  DataManager::appAlreadyRated = appAlreadyRated;
}

NrbfObject PurchaseSaver1::ToNrbf() const {
  static const auto cls = SettingsNrbf::recordClass("PurchaseSaver1", kFields, int(std::size(kFields)));
  NrbfObject o;
  o.cls = cls;
  o.values = {NrbfValue::int32(SaveVersion), NrbfValue::boolean(FxOn), NrbfValue::boolean(MusicOn),
              SettingsNrbf::langValue(Language), NrbfValue::boolean(appAlreadyRated)};
  return o;
}

bool PurchaseSaver1::FromNrbf(const NrbfMessage& m, PurchaseSaver1& out, std::string& error) {
  const NrbfObject* o = SettingsNrbf::rootOfClass(m, "PurchaseSaver1", error);
  if (!o) return false;
  PurchaseSaver1 r;
  if (!SettingsNrbf::readInt32(m, *o, "SaveVersion", r.SaveVersion, error) ||
      !SettingsNrbf::readBool(m, *o, "FxOn", r.FxOn, error) ||
      !SettingsNrbf::readBool(m, *o, "MusicOn", r.MusicOn, error) ||
      !SettingsNrbf::readLang(m, *o, "Language", r.Language, error) ||
      !SettingsNrbf::readBool(m, *o, "appAlreadyRated", r.appAlreadyRated, error))
    return false;
  out = r;
  return true;
}

}  // namespace mw
