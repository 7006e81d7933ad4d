// Mapping between the settings records and the serialized object graph: the library
// name the records are written under, the LangToChoose value class, and member readers
// that accept what real files vary in (member order, namespaced type names, ids).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/serial/nrbf_model.h"
#include "game/core/DataManager.h"

namespace mw {

struct SettingsNrbf {
  static const char* const kLibraryName;

  // Class info of a record: members in order, each a 32-bit int, a bool or a LangToChoose.
  enum class Field { Int32, Boolean, Lang };
  struct FieldDef {
    const char* name;
    Field type;
  };
  static std::shared_ptr<NrbfClassInfo> recordClass(const char* className, const FieldDef* fields, int n);
  static NrbfValue langValue(LangToChoose l);

  // The root object of `m` if its class is `className` (namespace and enclosing class ignored).
  static const NrbfObject* rootOfClass(const NrbfMessage& m, const char* className, std::string& error);
  static bool readInt32(const NrbfMessage& m, const NrbfObject& o, const char* name, int32_t& out, std::string& error);
  static bool readBool(const NrbfMessage& m, const NrbfObject& o, const char* name, bool& out, std::string& error);
  static bool readLang(const NrbfMessage& m, const NrbfObject& o, const char* name, LangToChoose& out, std::string& error);

  SettingsNrbf() = delete;
};

}  // namespace mw
