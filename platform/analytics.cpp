/*
 * Hands each event to the recorder first, then appends it to the log file only when a data folder
 * is known.
 */
#include "platform/analytics.h"

#include "platform/files.h"
#include "platform/services_recorder.h"

namespace mw {

void FileAnalytics::event(const std::string& name, const nlohmann::json& data) {
  rec_.analytics(name, data);
  std::string folder = dataFolder_ ? dataFolder_() : std::string();
  if (!folder.empty())
    files::appendLine(files::join(folder, "analytics.jsonl"),
                      nlohmann::json{{"event", name}, {"data", data}}.dump());
}

}  // namespace mw
