// The desktop's permission questions: one on the screen at a time, the frame loop never
// waiting for one, every answer handed over on a later poll.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/desktop_permissions.h"
#include "platform/services_recorder.h"

using namespace mw;

namespace {

// A dialog the test answers by hand.
struct HandDialog : PermissionDialog {
  std::vector<std::string> shown;
  bool open = false;
  std::optional<PermissionAnswer> next;
  bool canShow = true;
  bool show(const std::string&, const std::string& message) override {
    if (!canShow) return false;
    EXPECT_FALSE(open) << "a second question while one is open";
    shown.push_back(message);
    open = true;
    return true;
  }
  std::optional<PermissionAnswer> poll() override {
    if (!next) return std::nullopt;
    open = false;
    auto a = next;
    next.reset();
    return a;
  }
};

}  // namespace

TEST(DesktopPermissions, OneQuestionAtATimeAndEveryAnswerOnALaterPoll) {
  ServicesRecorder rec;
  auto owned = std::make_unique<HandDialog>();
  HandDialog& dialog = *owned;
  DesktopPermissions perms(rec, nullptr, std::move(owned));
  std::vector<std::string> got;
  auto note = [&](Permission p, PermissionAnswer a) { got.push_back(std::string(permissionString(p)) + " " + permissionAnswerName(a)); };

  perms.request(Permission::Camera, note);
  perms.request(Permission::WriteStorage, note);
  perms.request(Permission::Camera, note);  // the same question joins the first
  EXPECT_TRUE(dialog.shown.empty());        // nothing shows inside the request
  perms.deliverDue();
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0], DesktopPermissions::question(Permission::Camera));
  for (int frame = 0; frame < 5; ++frame) perms.deliverDue();  // the person thinks
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(dialog.shown.size(), 1u);

  dialog.next = PermissionAnswer::Granted;
  perms.deliverDue();  // the answer is read and the next question goes up…
  EXPECT_TRUE(got.empty());
  ASSERT_EQ(dialog.shown.size(), 2u);
  EXPECT_TRUE(perms.isGranted(Permission::Camera));
  perms.deliverDue();  // …and handed over on the frame after
  EXPECT_EQ(got, (std::vector<std::string>{"android.permission.CAMERA granted", "android.permission.CAMERA granted"}));

  dialog.next = PermissionAnswer::DeniedDontAskAgain;
  perms.deliverDue();
  perms.deliverDue();
  EXPECT_EQ(got.back(), "android.permission.WRITE_EXTERNAL_STORAGE denied_dont_ask");

  // Answered for good in this run: no question, and still a later poll.
  got.clear();
  perms.request(Permission::WriteStorage, note);
  perms.request(Permission::Camera, note);
  EXPECT_TRUE(got.empty());
  perms.deliverDue();
  EXPECT_EQ(dialog.shown.size(), 2u);
  EXPECT_EQ(got, (std::vector<std::string>{"android.permission.WRITE_EXTERNAL_STORAGE denied_dont_ask",
                                           "android.permission.CAMERA granted"}));
}

TEST(DesktopPermissions, ARefusalThisOnceIsAskedAgainAndNoDialogMeansRefused) {
  ServicesRecorder rec;
  auto owned = std::make_unique<HandDialog>();
  HandDialog& dialog = *owned;
  std::vector<std::string> log;
  DesktopPermissions perms(rec, [&](const std::string& l) { log.push_back(l); }, std::move(owned));
  int answers = 0;
  perms.request(Permission::Camera, [&](Permission, PermissionAnswer) { ++answers; });
  perms.deliverDue();
  dialog.next = PermissionAnswer::Denied;
  perms.deliverDue();
  perms.deliverDue();
  EXPECT_EQ(answers, 1);
  perms.request(Permission::Camera, [&](Permission, PermissionAnswer) { ++answers; });
  perms.deliverDue();
  EXPECT_EQ(dialog.shown.size(), 2u);  // asked again

  dialog.open = false;
  dialog.canShow = false;
  dialog.next = PermissionAnswer::Denied;
  perms.deliverDue();
  perms.request(Permission::WriteStorage, [&](Permission, PermissionAnswer a) {
    EXPECT_EQ(a, PermissionAnswer::Denied);
    ++answers;
  });
  perms.deliverDue();
  perms.deliverDue();
  EXPECT_EQ(answers, 3);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Permissions: no way to ask; android.permission.WRITE_EXTERNAL_STORAGE denied");
}

// The question runs as a program of its own; its exit status is the answer.
TEST(DesktopPermissions, TheDialogProgramsExitStatusIsTheAnswer) {
  struct Case {
    const char* script;
    std::optional<PermissionAnswer> answer;
    bool unasked;  // the question never reached the person: said in the log
  } cases[] = {
      {"exit 0", PermissionAnswer::Granted, false},
      {"exit 1", PermissionAnswer::Denied, false},
      {"exit 2", PermissionAnswer::DeniedDontAskAgain, false},
      {"exit 3", PermissionAnswer::Denied, true},
      {"kill -9 $$", PermissionAnswer::Denied, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    ProcessPermissionDialog d({"/bin/sh", "-c", std::string("sleep 0.05; ") + c.script, "sh"},
                              [&log](const std::string& l) { log.push_back(l); });
    ASSERT_TRUE(d.show("Permission", "question"));
    EXPECT_FALSE(d.show("Permission", "another")) << "one question at a time";
    EXPECT_EQ(d.poll(), std::nullopt) << "poll never waits";
    std::optional<PermissionAnswer> got;
    for (int i = 0; i < 400 && !got; ++i) {
      got = d.poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(got, c.answer) << c.script;
    EXPECT_EQ(log, c.unasked ? std::vector<std::string>{"Permissions: the question could not be put on the screen; refused this once"}
                             : std::vector<std::string>{})
        << c.script;
  }
  ProcessPermissionDialog missing({"/nonexistent/program"});
  // posix_spawn may report a missing program as a child that exits 127: a refusal.
  if (missing.show("Permission", "question")) {
    std::optional<PermissionAnswer> got;
    for (int i = 0; i < 400 && !got; ++i) {
      got = missing.poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(got, PermissionAnswer::Denied);
  }
}
