// The layout check over every settled state of the interface at six screen sizes, from a
// small phone to a tablet: no two live controls overlap, none lies partly off the screen,
// no picture catches touches it should not. The table of what it finds is printed.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/layout_check.h"

namespace mw {
namespace {

TEST(Layout, NoControlCoversAnotherOrLeavesTheScreenAtAnySize) {
  std::string table = "state                      ";
  for (const layout::Size& z : layout::sizes()) {
    char b[32];
    std::snprintf(b, sizeof b, "%-11s", (std::to_string(z.w) + "x" + std::to_string(z.h)).c_str());
    table += b;
  }
  table += "\n";
  std::vector<std::vector<std::string>> cells(layout::states().size());
  std::string details;
  for (const layout::Size& z : layout::sizes()) {
    CharacterSession s("Tobrik", false, false, "English", z.w, z.h);
    for (size_t i = 0; i < layout::states().size(); ++i) {
      const std::string& state = layout::states()[i];
      layout::enter(s, state);
      std::vector<layout::Fault> faults = layout::check(s);
      size_t n = layout::controls(s).size();
      cells[i].push_back(faults.empty() ? "ok " + std::to_string(n) : std::to_string(faults.size()) + " FAULT");
      for (const layout::Fault& f : faults) {
        std::string line = std::to_string(z.w) + "x" + std::to_string(z.h) + " " + state + ": " + f.kind + ": " + f.what;
        details += line + "\n";
        ADD_FAILURE() << line;
      }
    }
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    char b[32];
    std::snprintf(b, sizeof b, "%-27s", layout::states()[i].c_str());
    table += b;
    for (const std::string& c : cells[i]) {
      std::snprintf(b, sizeof b, "%-11s", c.c_str());
      table += b;
    }
    table += "\n";
  }
  std::printf("controls that take touches (ok N: N live controls, no fault)\n%s%s", table.c_str(), details.c_str());
}

}  // namespace
}  // namespace mw
