#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mw {
namespace {

TEST(Event, CallsInOrderAndNamesItsListeners) {
  Event e;
  std::vector<std::string> ran;
  e.add([&] { ran.push_back("OMakeup"); }, "MenusAnimationsManager.OMakeup");
  e.add([&] { ran.push_back("anon"); });
  e.add(nullptr, "ignored");  // an empty listener is not added
  EXPECT_EQ(e.count(), 2);
  EXPECT_EQ(e.listenerNames(), (std::vector<std::string>{"MenusAnimationsManager.OMakeup", ""}));
  e.invoke();
  e();
  EXPECT_EQ(ran, (std::vector<std::string>{"OMakeup", "anon", "OMakeup", "anon"}));
  EXPECT_EQ(e.remove("MenusAnimationsManager.OMakeup"), 1);
  EXPECT_EQ(e.count(), 1);
  e.removeAll();
  EXPECT_TRUE(e.empty());
  e.invoke();  // nothing to call
}

TEST(Event, ListenersMayChangeTheEventWhileItRuns) {
  Event e;
  std::vector<int> ran;
  e.add([&] {
    ran.push_back(1);
    e.add([&] { ran.push_back(3); });  // runs from the next call on
  });
  e.add([&] { ran.push_back(2); });
  e.invoke();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  ran.clear();
  e.invoke();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));

  // Clearing from inside: the running call finishes its list, nothing is freed under it.
  Event f;
  std::string big(100, 'x');
  ran.clear();
  f.add([&, big] {
    f.removeAll();
    ran.push_back(int(big.size()));
  });
  f.add([&] { ran.push_back(7); });
  f.invoke();
  EXPECT_EQ(ran, (std::vector<int>{100, 7}));
  EXPECT_EQ(f.count(), 0);
}

TEST(Event, CarriesArguments) {
  EventOf<int, const std::string&> e;
  std::string got;
  e.add([&](int n, const std::string& s) { got += s + std::to_string(n); });
  e.invoke(5, "stars");
  EXPECT_EQ(got, "stars5");
}

}  // namespace
}  // namespace mw
