// PurchaseSaver: the settings record of the older file (no rated flag); read once to migrate it.
// Written and read as one serialized object under its own class name.
#pragma once
#include <cstdint>
#include <string>

#include "engine/serial/nrbf_model.h"
#include "game/core/DataManager.h"

namespace mw {

class PurchaseSaver {
 public:
  int32_t SaveVersion = 0;
  bool FxOn = false;
  bool MusicOn = false;
  LangToChoose Language = LangToChoose::English;

  // Copies the values from the game state.
  void Save();
  // Copies the four values into the game state; the rated flag is left alone.
  void Load() const;

  NrbfObject ToNrbf() const;
  // The record at the root of `m`; members are found by name, in any order.
  static bool FromNrbf(const NrbfMessage& m, PurchaseSaver& out, std::string& error);
};

}  // namespace mw
