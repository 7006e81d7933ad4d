// The desktop backend in offscreen mode: its GL context reads back what was drawn, and
// SDL's events become fingers (mouse = finger 0, y up, a mirrored second finger) and
// key names.
#include <SDL.h>
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "platform/sdl/SdlPlatform.h"

using namespace mw;

namespace {

SdlPlatform& platform() {
  static SdlPlatform* p = [] {
    SdlOptions o;
    o.offscreen = true;
    o.audio = false;
    o.width = 100;
    o.height = 200;
    // Removed at exit: the platform outlives every test.
    static struct Data {
      std::string path = files::makeTempFolder("mw-sdl-test");
      ~Data() {
        files::removeTree(path);
      }
    } data;
    o.dataFolder = data.path;
    o.galleryFolder = data.path + "/gallery";
    return new SdlPlatform(o);  // lives to the end of the process, as the game's does
  }();
  return *p;
}

void pushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
  }
  SDL_PushEvent(&e);
}

void pushKey(Uint32 type, SDL_Keycode k) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  SDL_PushEvent(&e);
}

std::string describe(const std::vector<PlatformEvent>& evs) {
  std::string s;
  for (auto& e : evs) {
    const char* k[] = {"down", "move", "up", "cancel", "keydown", "keyup", "text", "quit", "resize"};
    s += std::string(k[e.kind]) + " ";
    if (e.kind <= PlatformEvent::FingerCancel)
      s += std::to_string(e.id) + "@" + std::to_string(int(e.x)) + "," + std::to_string(int(e.y));
    else
      s += e.text;
    s += "; ";
  }
  return s;
}

}  // namespace

TEST(SdlPlatform, OffscreenContextDrawsAtTheWindowSize) {
  SdlPlatform& p = platform();
  ASSERT_TRUE(p.ok()) << p.error();
  if (!p.hasGl()) GTEST_SKIP() << "no GL ES 3 context on this machine";
  EXPECT_EQ(p.screenWidth(), 100);
  EXPECT_EQ(p.screenHeight(), 200);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  uint8_t px[4] = {};
  glReadPixels(99, 199, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[1], 0);
}

TEST(SdlPlatform, MouseIsFingerZeroWithTheOriginAtTheBottomLeft) {
  SdlPlatform& p = platform();
  ASSERT_TRUE(p.ok()) << p.error();
  p.pollEvents();
  pushMouse(SDL_MOUSEMOTION, 5, 5);  // not pressed: no finger
  pushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  pushMouse(SDL_MOUSEMOTION, 15, 30);
  pushMouse(SDL_MOUSEBUTTONUP, 15, 30);
  EXPECT_EQ(describe(p.pollEvents()), "down 0@10,180; move 0@15,170; up 0@15,170; ");
}

TEST(SdlPlatform, RightButtonAndCtrlAddAFingerMirroredAroundThePress) {
  SdlPlatform& p = platform();
  ASSERT_TRUE(p.ok()) << p.error();
  p.pollEvents();
  pushMouse(SDL_MOUSEBUTTONDOWN, 50, 100, SDL_BUTTON_RIGHT);
  pushMouse(SDL_MOUSEMOTION, 60, 90);
  pushMouse(SDL_MOUSEBUTTONUP, 60, 90, SDL_BUTTON_RIGHT);
  EXPECT_EQ(describe(p.pollEvents()),
            "down 0@50,100; down 1@50,100; move 0@60,110; move 1@40,90; up 0@60,110; up 1@40,90; ");

  // Ctrl pressed during a drag pins the pivot where the pointer is; letting go lifts it.
  pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  pushMouse(SDL_MOUSEMOTION, 20, 20);
  pushKey(SDL_KEYDOWN, SDLK_LCTRL);
  pushMouse(SDL_MOUSEMOTION, 30, 20);
  pushKey(SDL_KEYUP, SDLK_LCTRL);
  pushMouse(SDL_MOUSEBUTTONUP, 30, 20);
  EXPECT_EQ(describe(p.pollEvents()),
            "down 0@10,190; move 0@20,180; down 1@20,180; keydown Ctrl; move 0@30,180; move 1@10,180; "
            "up 1@10,180; keyup Ctrl; up 0@30,180; ");
}

TEST(SdlPlatform, KeysHaveStableNames) {
  SdlPlatform& p = platform();
  ASSERT_TRUE(p.ok()) << p.error();
  p.pollEvents();
  for (SDL_Keycode k : {SDLK_r, SDLK_e, SDLK_COMMA, SDLK_ESCAPE, SDLK_LEFT, SDLK_7, SDLK_AC_BACK}) pushKey(SDL_KEYDOWN, k);
  pushKey(SDL_KEYUP, SDLK_r);
  EXPECT_EQ(describe(p.pollEvents()),
            "keydown R; keydown E; keydown comma; keydown Escape; keydown Left; keydown 7; keydown Escape; keyup R; ");
}

TEST(SdlPlatform, PermissionsWithoutAWayToAskAreDeniedAndDeliveredLater) {
  SdlPlatform& p = platform();
  ASSERT_TRUE(p.ok()) << p.error();
  std::vector<PermissionAnswer> got;
  p.permissions().request(Permission::Camera, [&](Permission, PermissionAnswer a) { got.push_back(a); });
  EXPECT_TRUE(got.empty());
  p.pollEvents();
  EXPECT_TRUE(got.empty());  // refused at this poll, handed over at the next
  p.pollEvents();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], PermissionAnswer::Denied);
  EXPECT_FALSE(p.permissions().isGranted(Permission::Camera));
  // The platform keeps no answers of its own.
  EXPECT_FALSE(std::filesystem::exists(p.dataFolder() + "/permissions.json"));
}

// The desktop gallery takes names through the same check as the headless one: a NUL in a
// name would cut the path short and write another file than the one asked for.
TEST(SdlPlatform, GalleryRefusesNamesThatAreNotPlainFileNames) {
  using namespace std::string_literals;
  SdlPlatform& p = platform();
  RgbPicture pic{2, 2, std::vector<uint8_t>(2 * 2 * 3, 255)};
  const std::string gallery = p.picturesFolder();
  for (auto [album, name] : {std::pair{"Album"s, "x.png\0.txt"s}, {"Al\0bum"s, "x.png"s}, {"Album"s, "../x.png"s},
                             {".."s, "x.png"s}, {"Album"s, ""s}}) {
    PictureJobPtr job = p.gallery().save(album, name, pic);
    EXPECT_TRUE(job->finished() && !job->ok()) << testing::PrintToString(album + "/" + name);
  }
  EXPECT_FALSE(std::filesystem::exists(gallery + "/Album/x.png"));
  EXPECT_FALSE(std::filesystem::exists(gallery + "/Al"));
  EXPECT_FALSE(std::filesystem::exists(gallery + "/x.png"));
  PictureJobPtr job = p.gallery().save("Album", "x.png", pic);
  while (!job->finished()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(job->ok()) << job->error();
  EXPECT_TRUE(std::filesystem::exists(gallery + "/Album/x.png"));
}
