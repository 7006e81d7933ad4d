// The settings component: reads the settings file into the game state when the game
// boots (creating it on a first run, taking over the older file once), writes it back on
// request, builds the string table and carries the wait overlay. A process-wide singleton.
#pragma once
#include <string>

#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "game/photo/WaitOverlay.h"
#include "game/settings/PurchaseSaver.h"

namespace mw {

class SaveLoad : public Component {
  MW_COMPONENT(SaveLoad)
 public:
  PurchaseSaver LocalCopyOfData;
  // The single live instance; empty once it is destroyed.
  static inline Ref<SaveLoad> instance;
  Ref<WaitOverlay> waitOverlay;
  std::string LanguageChoosen;
  int StickerNumber = 0;

  void awake() override;
  // Writes the current file from the game state (whole or not at all).
  void SaveData();
  // Loads the settings into the game state.
  void LoadData();
  void describe(Describer& d) override;

  const std::string& PathData() const { return pathData; }
  const std::string& OldPathData() const { return oldPathData; }

  // Files larger than this are not settings files (a real one is under 300 bytes); they
  // are refused unread and count as malformed.
  static constexpr size_t kMaxFileBytes = 64 << 10;

 private:
  void InitData();
  bool WriteCurrentFile();
  int CountStickers() const;

  std::string oldPathData;
  std::string pathData;
  int currentVersion = 1;
};

}  // namespace mw
