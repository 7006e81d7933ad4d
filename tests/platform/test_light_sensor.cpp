// The light sensor's three forms, the IIO one on made-up sysfs trees.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/light_sensor.h"
#include "tests/support/temp_dir.h"

namespace mw {
namespace {

// A failed write ends only this helper, since ASSERT_TRUE returns from the function it stands in:
// the failure is recorded and the calling test runs on.
void put(const std::string& path, const std::string& text) { ASSERT_TRUE(files::writeWhole(path, text)); }

TEST(LightSensor, TheIioSensorIsFoundAndReadFromItsAttributes) {
  struct Row {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // under iio:device1
    bool present;
    float lux;
  };
  const Row rows[] = {
      {"processed lux", {{"in_illuminance_input", "123.5\n"}}, true, 123.5f},
      {"raw times scale", {{"in_illuminance_raw", "200\n"}, {"in_illuminance_scale", "0.5\n"}}, true, 100},
      {"raw without a scale", {{"in_illuminance_raw", "40"}}, true, 40},
      {"the processed value wins", {{"in_illuminance_input", "7"}, {"in_illuminance_raw", "900"}}, true, 7},
      {"not a number reads 0", {{"in_illuminance_input", "bright\n"}}, true, 0},
      {"a negative reading is 0", {{"in_illuminance_input", "-3"}}, true, 0},
      {"an accelerometer is no light sensor", {{"in_accel_x_raw", "12"}}, false, 0},
      {"no device at all", {}, false, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A fresh folder for each row, so that attributes written for one row can't be read by the
    // next.
    TempDir root;
    std::string dev = root.path + "/iio:device1";
    ASSERT_TRUE(files::ensureFolder(dev));
    for (auto& [f, text] : r.files) put(dev + "/" + f, text);
    auto sensor = openIioLightSensor([] { return 0.0; }, root.path);
    EXPECT_EQ(sensor->present(), r.present);
    EXPECT_FLOAT_EQ(sensor->lux(), r.lux);
  }
  // A root that doesn't exist still gives an object to call: it reports itself absent and reads 0,
  // so callers need no null check.
  auto none = openIioLightSensor([] { return 0.0; }, "/nonexistent/iio");
  EXPECT_FALSE(none->present());
  EXPECT_EQ(none->lux(), 0);
}

TEST(LightSensor, AReadingIsKeptForHalfASecondAndAVanishedSensorKeepsTheLast) {
  TempDir root;
  std::string dev = root.path + "/iio:device0";
  ASSERT_TRUE(files::ensureFolder(dev));
  put(dev + "/in_illuminance_input", "10");
  double now = 0;
  auto sensor = openIioLightSensor([&] { return now; }, root.path);
  EXPECT_FLOAT_EQ(sensor->lux(), 10);
  put(dev + "/in_illuminance_input", "20");
  // The first reading was taken at 0, so at 0.4 the kept 10 is still returned although the file
  // already says 20.
  now = 0.4;
  EXPECT_FLOAT_EQ(sensor->lux(), 10);
  // Exactly half a second old is old enough to be read again: the limit itself counts as expired.
  now = 0.5;
  EXPECT_FLOAT_EQ(sensor->lux(), 20);
  ASSERT_TRUE(files::removeFile(dev + "/in_illuminance_input"));
  // 1.5 s after the last reading a new one is due, but the attribute is gone, so the 20 stays
  // instead of falling to 0.
  now = 2;
  EXPECT_FLOAT_EQ(sensor->lux(), 20);
}

TEST(LightSensor, SysfsNumbersReadTheSameEverywhere) {
  struct Row { const char* text; bool ok; float v; };
  const Row rows[] = {{"12", true, 12}, {"12.75\n", true, 12.75f}, {" 3\n", true, 3}, {"1e3", true, 1000},
                      {"", false, 0},   {"12,5", false, 0},         {"nan", false, 0}, {"12 lux", false, 0},
                      {"\n", false, 0}};
  for (const Row& r : rows) {
    float v = -1;
    EXPECT_EQ(parseSysfsNumber(r.text, v), r.ok) << r.text;
    // The number is compared only for accepted texts; what a refused one leaves in v is not pinned
    // down here.
    if (r.ok) {
      EXPECT_FLOAT_EQ(v, r.v) << r.text;
    }
  }
}

TEST(LightSensor, TheNullAndTheFixedSensors) {
  NullLightSensor none;
  EXPECT_FALSE(none.present());
  EXPECT_EQ(none.lux(), 0);
  int reads = 0;
  FixedLightSensor fixed(250, [&] { ++reads; });
  EXPECT_TRUE(fixed.present());
  EXPECT_EQ(fixed.lux(), 250);
  fixed.set(3);
  EXPECT_EQ(fixed.lux(), 3);
  // The callback runs once for each of the two lux() calls; present() and set() don't trigger it.
  EXPECT_EQ(reads, 2);
}

}  // namespace
}  // namespace mw
