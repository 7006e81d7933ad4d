#include "game/settings/SaveLoad.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_writer.h"
#include "game/core/DataManager.h"
#include "game/photo/StickerLibrary.h"
#include "game/settings/Lang.h"
#include "game/settings/PurchaseSaver1.h"
#include "game/settings/SettingsNrbf.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace mw {

namespace {
// The device language as the platform names it ("German") or as a code ("de", "de_DE").
LangToChoose languageOf(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  auto is = [&](const char* name, const char* code) {
    return s == name || (s.size() >= 2 && s.compare(0, 2, code) == 0 && (s.size() == 2 || !std::isalpha((unsigned char)s[2])));
  };
  if (is("french", "fr")) return LangToChoose::French;
  if (is("german", "de")) return LangToChoose::German;
  if (is("spanish", "es")) return LangToChoose::Spanish;
  return LangToChoose::English;
}
}  // namespace

void SaveLoad::awake() {
  currentVersion = 1;
  Platform* platform = world().platform();
  std::string P = platform ? platform->dataFolder() : std::string(".");
  oldPathData = P + "/Saves/CSsave.binary";
  pathData = P + "/Saves/TobrikMugwrinkleSave.binary";

  if (!instance) {
    instance = Ref<SaveLoad>(this);
    waitOverlay = getComponent<WaitOverlay>();
    StickerNumber = CountStickers();
    // Whatever the files hold, waking must finish: the string table comes next.
    try {
      LoadData();
    } catch (const std::exception& e) {
      Log::write(std::string("Failed to deserialize. Reason: ") + e.what());
      InitData();
    }
  } else if (instance.get() != this) {
    world().destroy(gameObject());
  }
  world().dontDestroyOnLoad(gameObject());
  Lang::Init();
}

void SaveLoad::InitData() {
  DataManager::SaveVersion = currentVersion;
  DataManager::FxOn = true;
  DataManager::MusicOn = true;
  Platform* platform = world().platform();
  DataManager::Language = languageOf(platform ? platform->systemLanguage() : std::string());
  DataManager::appAlreadyRated = false;
}

void SaveLoad::LoadData() {
  if (files::exists(oldPathData)) {
    InitData();
    std::vector<uint8_t> bytes;
    std::string error;
    PurchaseSaver old;
    bool ok = files::readWhole(oldPathData, kMaxFileBytes, bytes, &error);
    if (ok) {
      NrbfReader reader(bytes.data(), bytes.size());
      NrbfMessage m;
      ok = reader.readMessage(m);
      if (!ok) error = reader.error();
      else ok = PurchaseSaver::FromNrbf(m, old, error);
    }
    if (ok) {
      old.Load();
      // The older file goes only once its values are in the current file: a run that
      // ended before the next save would lose them otherwise.
      if (WriteCurrentFile() && !files::removeFile(oldPathData, &error)) Log::write("LoadData: " + error);
      Log::write("Open Local Save files");
      return;
    }
    // An unreadable older file would block every later run: drop it and go on as if it
    // had not been there.
    Log::write("Failed to deserialize. Reason: " + error);
    files::removeFile(oldPathData);
    InitData();
  }

  if (files::exists(pathData)) {
    Log::write("Open new file");
    auto fail = [&](const std::string& why) {
      Log::write("Failed to deserialize. Reason: " + why);
      files::removeFile(pathData);
      InitData();
    };
    std::vector<uint8_t> bytes;
    std::string error;
    if (!files::readWhole(pathData, kMaxFileBytes, bytes, &error)) return fail(error);
    NrbfReader reader(bytes.data(), bytes.size());
    NrbfMessage version;
    if (!reader.readMessage(version)) return fail(reader.error());
    int32_t v = 0;
    if (!nrbfBoxedInt32(version, v, error)) return fail(error);
    if (v != currentVersion) InitData();
    if (v != 1) return;  // a layout we do not know: left as it is until the next save
    NrbfMessage record;
    if (!reader.readMessage(record)) return fail(reader.error());
    PurchaseSaver1 saved;
    if (!PurchaseSaver1::FromNrbf(record, saved, error)) return fail(error);
    saved.Load();
    return;
  }

  Log::write("initgame");
  InitData();
  SaveData();
  Log::write("No CharacterData To Load, Load the base one");
}

void SaveLoad::SaveData() { WriteCurrentFile(); }

bool SaveLoad::WriteCurrentFile() {
  Log::write("SaveData");
  NrbfWriter writer(SettingsNrbf::kLibraryName);
  writer.writeBoxedInt32(currentVersion);
  if (currentVersion == 1) {
    PurchaseSaver1 record;
    record.Save();
    if (!writer.writeMessage(record.ToNrbf())) {
      // The file on disk keeps its last whole content rather than a version alone.
      Log::write("Failed to serialize. Reason " + writer.error());
      return false;
    }
  }
  // The "Saves" folder is made as needed; the file holds its old or its new content whole.
  std::string error;
  if (!files::writeWhole(pathData, writer.bytes(), &error)) {
    Log::write("SaveData: " + error);
    return false;
  }
  return true;
}

int SaveLoad::CountStickers() const {
  if (!world().platform()) return 0;
  // The packaged pictures are counted by name: none is made here.
  return StickerLibrary::count(world().resourceFolder());
}

void SaveLoad::describe(Describer& d) {
  d.field("LanguageChoosen", LanguageChoosen)
      .field("StickerNumber", StickerNumber)
      .field("waitOverlay", waitOverlay)
      .readOnly("pathData", [this] { return Json(pathData); })
      .readOnly("oldPathData", [this] { return Json(oldPathData); })
      .readOnly("currentVersion", [this] { return Json(currentVersion); })
      .op("SaveData", this, &SaveLoad::SaveData)
      .op("LoadData", this, &SaveLoad::LoadData);
}

}  // namespace mw
