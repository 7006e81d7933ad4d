// PNG out for the platform layer (gallery saves, screenshots): a picture with rows
// bottom-up is written top-down into the file, whole or not at all.
#pragma once
#include <string>

#include "platform/platform.h"

namespace mw {

bool writePictureAsPng(const std::string& path, const PlatformPicture& pic, std::string* error = nullptr);

}  // namespace mw
