// The desktop cameras' conversions and listing, without a camera: YUYV and MJPEG pictures
// to RGBA, and only capture nodes listed.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdlib>

#include "platform/files.h"
#include "platform/services_recorder.h"
#include "platform/sdl/v4l2_camera.h"
#include "tests/support/temp_dir.h"

using namespace mw;

TEST(V4l2Camera, YuyvTurnsIntoTheColoursItCodes) {
  struct Case {
    uint8_t y, u, v;
    int r, g, b;
  } cases[] = {
      {16, 128, 128, 0, 0, 0},        // black
      {235, 128, 128, 255, 255, 255}, // white
      {81, 90, 240, 255, 0, 0},       // red
      {145, 54, 34, 0, 255, 0},       // green
      {41, 240, 110, 0, 0, 255},      // blue
  };
  for (const Case& c : cases) {
    // Two pixels of the colour in a row padded to 8 bytes, two rows.
    uint8_t src[2][8] = {{c.y, c.u, c.y, c.v, 9, 9, 9, 9}, {c.y, c.u, c.y, c.v, 9, 9, 9, 9}};
    uint8_t out[2 * 2 * 4] = {};
    v4l2::yuyvToRgba(&src[0][0], 8, 2, 2, out);
    for (int px = 0; px < 4; ++px) {
      EXPECT_NEAR(out[px * 4 + 0], c.r, 3) << int(c.y);
      EXPECT_NEAR(out[px * 4 + 1], c.g, 3) << int(c.y);
      EXPECT_NEAR(out[px * 4 + 2], c.b, 3) << int(c.y);
      EXPECT_EQ(out[px * 4 + 3], 255);
    }
  }
}

TEST(V4l2Camera, EachPixelOfAPairKeepsItsOwnBrightnessAndAnOddLastPixelIsConverted) {
  // Y0 U Y1 V: black then white sharing grey's colour terms, and a row of three pixels
  // (the last pair cut in half) whose third pixel is mid grey.
  const uint8_t row[8] = {16, 128, 235, 128, 126, 128, 0, 128};
  uint8_t out[3 * 4] = {};
  v4l2::yuyvToRgba(row, 8, 3, 1, out);
  EXPECT_NEAR(out[0], 0, 3);
  EXPECT_NEAR(out[4], 255, 3);
  EXPECT_NEAR(out[8], 128, 3);
  EXPECT_EQ(out[11], 255);
}

TEST(V4l2Camera, MjpegDecodesOnlyWholePicturesOfTheStreamsSize) {
  const int w = 32, h = 16;
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (int i = 0; i < w * h; ++i) {
    rgb[size_t(i) * 3] = uint8_t(i % w < w / 2 ? 250 : 10);  // red left half
    rgb[size_t(i) * 3 + 2] = uint8_t(i % w < w / 2 ? 10 : 250);
  }
  tjhandle tj = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  ASSERT_EQ(tjCompress2(tj, rgb.data(), w, w * 3, h, TJPF_RGB, &jpeg, &size, TJSAMP_422, 95, 0), 0);
  std::vector<uint8_t> out(size_t(w) * h * 4);
  ASSERT_TRUE(v4l2::jpegToRgba(jpeg, size, w, h, out.data()));
  EXPECT_GT(out[0], 200);                   // left: red
  EXPECT_GT(out[(w - 1) * 4 + 2], 200);     // right: blue
  EXPECT_EQ(out[3], 255);
  EXPECT_FALSE(v4l2::jpegToRgba(jpeg, size, w * 2, h, out.data())) << "another size";
  EXPECT_FALSE(v4l2::jpegToRgba(jpeg, size / 3, w, h, out.data())) << "cut short";
  std::vector<uint8_t> junk(200, 0x55);
  EXPECT_FALSE(v4l2::jpegToRgba(junk.data(), junk.size(), w, h, out.data()));
  tjFree(jpeg);
  tjDestroy(tj);
}

TEST(V4l2Camera, NodesThatDoNotCaptureAreNotListed) {
  TempDir dir;
  ServicesRecorder rec;
  std::vector<std::string> log;
  V4l2Camera cams(rec, [&](const std::string& l) { log.push_back(l); }, true, dir.path);
  EXPECT_TRUE(cams.devices().empty());
  ASSERT_TRUE(files::writeWhole(dir.path + "/video0", std::string("not a device")));
  EXPECT_TRUE(cams.devices().empty()) << "a node that answers no VIDIOC_QUERYCAP";
  EXPECT_EQ(cams.open("video0"), nullptr);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Camera: no device named 'video0'");
}
