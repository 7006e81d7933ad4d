// PurchaseSaver1: the settings record of the current file.
// Written and read as one serialized object under its own class name.
#pragma once
#include <cstdint>
#include <string>

#include "engine/serial/nrbf_model.h"
#include "game/core/DataManager.h"

namespace mw {

class PurchaseSaver1 {
 public:
  int32_t SaveVersion = 0;
  bool FxOn = false;
  bool MusicOn = false;
  LangToChoose Language = LangToChoose::English;
  bool appAlreadyRated = false;

  // Copies the values from the game state.
  void Save();
  // Copies the five values into the game state.
  void Load() const;

  NrbfObject ToNrbf() const;
  // The record at the root of `m`; members are found by name, in any order.
  static bool FromNrbf(const NrbfMessage& m, PurchaseSaver1& out, std::string& error);
};

}  // namespace mw
