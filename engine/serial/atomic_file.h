// Whole-or-nothing file writes (the platform's writer: temp file beside the target, flush
// to disk, rename over) and bounded whole-file reads, for the small files the game persists.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace mw {

class AtomicFile {
 public:
  // Writes `bytes` to `path` so that the path holds either its old content or all of the
  // new one, whatever happens meanwhile. The temp file is `path` + ".tmp".
  static bool write(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
  // Reads the whole file; fails when it is larger than maxBytes.
  static bool read(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& error);

  // Points inside write(), for tests that kill a writer part way. The writer is the
  // platform's, so the hook sees every whole-file write of the process.
  using Stage = files::WriteStage;
  using StageHook = files::WriteStageHook;
  static void setStageHook(StageHook hook) { files::setWriteStageHook(hook); }
};

}  // namespace mw
