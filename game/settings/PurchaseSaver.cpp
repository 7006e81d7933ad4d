#include "game/settings/PurchaseSaver.h"

#include "game/settings/SettingsNrbf.h"

namespace mw {

namespace {
const SettingsNrbf::FieldDef kFields[] = {
    {"SaveVersion", SettingsNrbf::Field::Int32},
    {"FxOn", SettingsNrbf::Field::Boolean},
    {"MusicOn", SettingsNrbf::Field::Boolean},
    {"Language", SettingsNrbf::Field::Lang},
};
}  // namespace

void PurchaseSaver::Save() {
  SaveVersion = DataManager::SaveVersion;
  FxOn = DataManager::FxOn;
  MusicOn = DataManager::MusicOn;
  Language = DataManager::Language;
}

void PurchaseSaver::Load() const {
  DataManager::SaveVersion = SaveVersion;
  DataManager::FxOn = FxOn;
  DataManager::MusicOn = MusicOn;
  DataManager::Language = Language;
}

NrbfObject PurchaseSaver::ToNrbf() const {
  static const auto cls = SettingsNrbf::recordClass("PurchaseSaver", kFields, int(std::size(kFields)));
  NrbfObject o;
  o.cls = cls;
  o.values = {NrbfValue::int32(SaveVersion), NrbfValue::boolean(FxOn), NrbfValue::boolean(MusicOn),
              SettingsNrbf::langValue(Language)};
  return o;
}

bool PurchaseSaver::FromNrbf(const NrbfMessage& m, PurchaseSaver& out, std::string& error) {
  const NrbfObject* o = SettingsNrbf::rootOfClass(m, "PurchaseSaver", error);
  if (!o) return false;
  PurchaseSaver r;
  if (!SettingsNrbf::readInt32(m, *o, "SaveVersion", r.SaveVersion, error) ||
      !SettingsNrbf::readBool(m, *o, "FxOn", r.FxOn, error) ||
      !SettingsNrbf::readBool(m, *o, "MusicOn", r.MusicOn, error) ||
      !SettingsNrbf::readLang(m, *o, "Language", r.Language, error))
    return false;
  out = r;
  return true;
}

}  // namespace mw
