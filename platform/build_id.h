// Which build of the program is running: the linker's build id of the executable (it
// changes whenever any of the program's code does), for caches of things the code makes.
#pragma once
#include <string>

namespace mw {

// Hex digits of the running executable's build id; "" when it has none.
std::string programBuildId();

}  // namespace mw
