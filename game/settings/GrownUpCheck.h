// The grown-up check in front of everything that leaves the game (the store page, a web
// address): a sum of two numbers written out in words, in the game's language, answered
// on a keypad. A small child cannot read it; a grown-up answers at once. A wrong answer
// or a close returns to the game with nothing opened.
#pragma once
#include <functional>
#include <string>

#include "engine/core/describe.h"
#include "engine/core/object.h"

namespace mw {

namespace ui {
class Text;
}

class GrownUpCheck : public Component {
  MW_COMPONENT(GrownUpCheck)
 public:
  Ref<GameObject> G_Panel;     // shown while a question is open
  Ref<ui::Text> TitleText;     // "For grown-ups"
  Ref<ui::Text> QuestionText;  // "seven plus eight"
  Ref<ui::Text> EntryText;     // the digits typed so far
  int First = 0, Second = 0;   // the question's two numbers (4 to 9, sum 10 or more)
  std::string Entry;
  bool B_Asking = false;

  // The live check of the loaded scenes, or nullptr.
  static GrownUpCheck* find(World& w);

  // Opens a new question; `passed` runs once if the answer is right. A question already
  // open is replaced (its action is dropped).
  void Ask(std::function<void()> passed);
  void Digit(int d);   // a keypad press; the second digit decides
  void Erase();        // the last digit typed goes
  void Cancel();       // closed: nothing runs
  // The automation's answer: "pass" answers right, "fail" wrong, digits are typed.
  void Answer(const std::string& with);
  int Expected() const { return First + Second; }

  // Fills the texts in the current language.
  void Refresh();

  // The only addresses the game ever opens: https, and the phone store's own scheme.
  static bool IsOpenableAddress(const std::string& url);
  // Asks the grown-up, then opens `url` through the platform if it is an openable
  // address. Anything else is logged and left closed.
  static void OpenAddressAfterCheck(World& w, const std::string& url);

  void describe(Describer& d) override;

 private:
  void Finish(bool right);
  std::function<void()> passed_;
};

}  // namespace mw
