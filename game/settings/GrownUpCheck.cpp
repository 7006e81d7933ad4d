/*
 * Holds an action back until a sum is answered on a keypad. Ask() stores the action and picks the
 * numbers, Digit() gathers the answer, and the second digit sends the verdict to Finish(), which
 * closes the panel and runs the action only if it is right. Cancel() ends in the same Finish(),
 * and Answer() types through Digit(). Links come in by OpenAddressAfterCheck(), which tests the
 * address before it asks.
 */
#include "game/settings/GrownUpCheck.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/settings/Lang.h"
#include "game/sound/SoundManager.h"
#include "platform/platform.h"

namespace mw {

namespace {
// "GU004" … "GU009": the number words four to nine.
std::string numberWord(int n) { return Lang::Get("GU00" + std::to_string(n)); }
}  // namespace

GrownUpCheck* GrownUpCheck::find(World& w) {
  for (GameObject* g : w.allObjects())
    if (g->alive())
      if (auto* c = g->getComponent<GrownUpCheck>()) return c;
  return nullptr;
}

void GrownUpCheck::Ask(std::function<void()> passed) {
  passed_ = std::move(passed);
  First = Random::range(4, 10);
  // The lower bound keeps the sum at two digits, which Digit() relies on. First 4 gives max(4, 6)
  // = 6, so at least 10; First 9 gives max(4, 1) = 4, so at least 13.
  Second = Random::range(std::max(4, 10 - First), 10);
  Entry.clear();
  B_Asking = true;
  if (G_Panel) G_Panel->setActive(true);
  Refresh();
}

void GrownUpCheck::Refresh() {
  if (TitleText) TitleText->setText(Lang::Get("GU001"));
  if (QuestionText) QuestionText->setText(numberWord(First) + " " + Lang::Get("GU002") + " " + numberWord(Second) + " = ?");
  if (EntryText) EntryText->setText(Entry.empty() ? std::string("_ _") : Entry);
}

void GrownUpCheck::Digit(int d) {
  if (!B_Asking || d < 0 || d > 9) return;
  if (SoundManager* s = SoundManager::instance.get()) s->BasicButtonPlay();
  Entry += char('0' + d);
  Refresh();
  // Entry holds exactly two digits here, so stoi cannot fail. Finish() clears Entry, so nothing
  // may use it afterwards.
  if (Entry.size() >= 2) Finish(std::stoi(Entry) == Expected());
}

void GrownUpCheck::Erase() {
  if (!B_Asking || Entry.empty()) return;
  Entry.pop_back();
  Refresh();
}

void GrownUpCheck::Cancel() {
  if (!B_Asking) return;
  Log::write("Grown-up check closed");
  Finish(false);
}

void GrownUpCheck::Answer(const std::string& with) {
  if (!B_Asking) return;
  if (with == "pass") {
    std::string right = std::to_string(Expected());
    for (char c : right) Digit(c - '0');
  } else if (with == "fail") {
    // One off the sum, kept to two digits: 15 types 16, and 99 would type 98 because 100 has
    // three.
    int wrong = Expected() == 99 ? 98 : Expected() + 1;
    for (char c : std::to_string(wrong)) Digit(c - '0');
  } else {
    for (char c : with)
      if (std::isdigit(static_cast<unsigned char>(c)) && B_Asking) Digit(c - '0');
  }
}

void GrownUpCheck::Finish(bool right) {
  B_Asking = false;
  if (G_Panel) G_Panel->setActive(false);
  // Taken out of the member before it runs, so an action that calls Ask() again does not lose the
  // new one.
  auto action = std::move(passed_);
  passed_ = nullptr;
  Entry.clear();
  if (!right) {
    Log::write("Grown-up check not passed");
    return;
  }
  Log::write("Grown-up check passed");
  if (action) action();
}

bool GrownUpCheck::IsOpenableAddress(const std::string& url) {
  // The scheme is compared as written (lower case) and must be followed by something;
  // control characters and spaces never reach the opener.
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0 && url.size() > std::char_traits<char>::length(p); };
  if (!starts("https://") && !starts("market://")) return false;
  // Unsigned, so that bytes from 0x80 up do not turn negative and count as control characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

void GrownUpCheck::OpenAddressAfterCheck(World& w, const std::string& url) {
  if (!IsOpenableAddress(url)) {
    Log::write("Address not opened (only https and store addresses are): " + url);
    return;
  }
  GrownUpCheck* check = find(w);
  if (!check) {
    Log::write("Address not opened (no grown-up check in the scene): " + url);
    return;
  }
  World* world = &w;
  // The answer comes after this function has returned, so the address is captured by copy; the
  // world is only pointed to and must outlive the question.
  check->Ask([world, url] {
    if (Platform* p = world->platform()) p->openUrl(url);
  });
}

void GrownUpCheck::describe(Describer& d) {
  d.field("G_Panel", G_Panel)
      .field("TitleText", TitleText)
      .field("QuestionText", QuestionText)
      .field("EntryText", EntryText)
      .field("First", First)
      .field("Second", Second)
      .field("Entry", Entry)
      .field("B_Asking", B_Asking);
  d.op("Digit", this, &GrownUpCheck::Digit);
  d.op("Erase", this, &GrownUpCheck::Erase);
  d.op("Cancel", this, &GrownUpCheck::Cancel);
  d.op("Answer", 1, [this](const Json& a) {
    if (!a.empty() && a[0].is_string()) Answer(a[0].get<std::string>());
  });
}

}  // namespace mw
