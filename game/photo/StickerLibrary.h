// The packaged sticker pictures, folder by folder: what the game ships under
// "Textures/stickers/<folder>/<name>", each made only when first asked for (the pictures
// are drawn, not read). The content registers them once per process; listing and
// counting them makes none.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mw {

class Texture;

struct StickerPicture {
  std::string folder, name;
  std::function<std::shared_ptr<Texture>()> make;  // the picture, made (or cached) on call
};

class StickerLibrary {
 public:
  // The sticker folders in the order they are loaded.
  static const std::vector<std::string>& folders();
  static void set(std::vector<StickerPicture> pictures);
  static const std::vector<StickerPicture>& pictures();
  // The pictures of one folder, in their stable order.
  static std::vector<const StickerPicture*> inFolder(const std::string& folder);
  // Every picture under "Textures/stickers/": the registered ones and any PNG file in
  // the nine folders of the resource folder.
  static int count(const std::string& resourceFolder);
};

}  // namespace mw
