/*
 * Keeps one process-wide list of sticker pictures: set() replaces it whole, and the other calls
 * read it without running any picture's make. The pointers from inFolder() point into that list,
 * so they hold only until the next set().
 */
#include "game/photo/StickerLibrary.h"

#include "platform/files.h"

namespace mw {

namespace {
std::vector<StickerPicture>& registered() {
  // Built on first call, so it is ready however early the content registers.
  static std::vector<StickerPicture> all;
  return all;
}
}  // namespace

const std::vector<std::string>& StickerLibrary::folders() {
  static const std::vector<std::string> f = {"Standards", "Characters", "Emojis",  "Doodles",  "Writtings",
                                             "Props",     "Signs",      "Social", "Splatters"};
  return f;
}

void StickerLibrary::set(std::vector<StickerPicture> pictures) { registered() = std::move(pictures); }

const std::vector<StickerPicture>& StickerLibrary::pictures() { return registered(); }

std::vector<const StickerPicture*> StickerLibrary::inFolder(const std::string& folder) {
  std::vector<const StickerPicture*> out;
  for (const StickerPicture& p : registered())
    if (p.folder == folder) out.push_back(&p);
  return out;
}

int StickerLibrary::count(const std::string& resourceFolder) {
  size_t n = registered().size();
  // An empty resource folder skips the disk.
  if (!resourceFolder.empty())
    for (const std::string& f : folders())
      n += files::listFiles(files::join(files::join(resourceFolder, "Textures/stickers"), f), ".png").size();
  return int(n);
}

}  // namespace mw
