#include "game/settings/SaveLoad.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serial/atomic_file.h"
#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_writer.h"
#include "game/core/DataManager.h"
#include "game/settings/Lang.h"
#include "game/settings/PurchaseSaver1.h"
#include "game/settings/SettingsNrbf.h"
#include "platform/platform.h"

namespace mw {

namespace fs = std::filesystem;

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

std::string folderOf(const std::string& path) {
  size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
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
  std::error_code ec;
  if (fs::exists(oldPathData, ec)) {
    InitData();
    std::vector<uint8_t> bytes;
    std::string error;
    PurchaseSaver old;
    bool ok = AtomicFile::read(oldPathData, kMaxFileBytes, bytes, error);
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
      if (WriteCurrentFile()) {
        fs::remove(oldPathData, ec);
        if (ec) Log::write("Cannot delete " + oldPathData + ": " + ec.message());
      }
      Log::write("Open Local Save files");
      return;
    }
    // An unreadable older file would block every later run: drop it and go on as if it
    // had not been there.
    Log::write("Failed to deserialize. Reason: " + error);
    fs::remove(oldPathData, ec);
    InitData();
  }

  if (fs::exists(pathData, ec)) {
    Log::write("Open new file");
    auto fail = [&](const std::string& why) {
      Log::write("Failed to deserialize. Reason: " + why);
      std::error_code rec;
      fs::remove(pathData, rec);
      InitData();
    };
    std::vector<uint8_t> bytes;
    std::string error;
    if (!AtomicFile::read(pathData, kMaxFileBytes, bytes, error)) return fail(error);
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
  std::string folder = folderOf(pathData);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) {
      Log::write("SaveData: cannot create " + folder + ": " + ec.message());
      return false;
    }
  }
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
  std::string error;
  if (!AtomicFile::write(pathData, writer.bytes(), error)) {
    Log::write("SaveData: " + error);
    return false;
  }
  return true;
}

int SaveLoad::CountStickers() const {
  Platform* platform = world().platform();
  if (!platform) return 0;
  std::error_code ec;
  fs::path dir = fs::path(platform->resourceFolder()) / "Textures" / "stickers";
  if (!fs::is_directory(dir, ec)) return 0;
  int n = 0;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".png") ++n;
  }
  return n;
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
