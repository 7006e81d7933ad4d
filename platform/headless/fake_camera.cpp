/*
 * Turns a list string into camera descriptions, lends them out as streams and paints each frame
 * from its number and format alone. parseFakeCameras builds the kind of list that setDevices
 * stores; open looks a name up there, adds it to open_ and returns a stream holding its own copy
 * of the device, and the stream's destructor takes the name out again. Streams point back to the
 * camera, so both share a flag that the camera's destructor clears, which lets a stream outlive
 * it.
 */
#include "platform/headless/fake_camera.h"

#include <algorithm>
#include <cstdlib>

#include "platform/services_recorder.h"

namespace mw {

namespace {

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty string gives one empty piece.
// The result therefore has at least one element, which the use of parts[0] below relies on.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t at = 0;
  for (;;) {
    size_t end = s.find(sep, at);
    out.push_back(s.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) return out;
    at = end + 1;
  }
}

bool parseInt(const std::string& s, int& out) {
  // Digits only, so "-90" and " 90" are refused, and at most five of them, so atoi cannot overflow
  // an int. On failure `out` is left alone.
  if (s.empty() || s.size() > 5 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  out = std::atoi(s.c_str());
  return true;
}

}  // namespace

bool parseFakeCameras(const std::string& list, std::vector<FakeCameraDevice>& out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "--fake-camera \"" + list + "\": " + why;
    return false;
  };
  // Filled aside and moved to `out` at the end, so a failed parse leaves the caller's list as it
  // was.
  std::vector<FakeCameraDevice> devices;
  if (list != "none") {
    for (const std::string& item : split(list, ',')) {
      std::vector<std::string> parts = split(item, ':');
      FakeCameraDevice d;
      if (parts[0] == "front") d.info.front = true;
      else if (parts[0] != "back") return fail("\"" + item + "\" is not front or back (none for no camera)");
      for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& o = parts[i];
        // "640x480" is cut at index 3 into "640" and "480"; "640x480x2" fails, since "480x2" is
        // not all digits. Options may come in any order, and a later one of the same kind wins.
        size_t x = o.find('x');
        int w = 0, h = 0, r = 0;
        if (o == "mirrored") d.format.mirrored = true;
        else if (x != std::string::npos && parseInt(o.substr(0, x), w) && parseInt(o.substr(x + 1), h)) {
          if (w < 1 || h < 1 || w > 4096 || h > 4096) return fail("the size \"" + o + "\" is not 1 to 4096 a side");
          d.format.width = w;
          d.format.height = h;
        } else if (parseInt(o, r)) {
          // Both tests are needed: 45 fails the first, while 450 is a multiple of 90 and is
          // stopped by the second.
          if (r % 90 != 0 || r >= 360) return fail("the rotation \"" + o + "\" is not 0, 90, 180 or 270");
          d.format.rotation = r;
        } else {
          return fail("\"" + o + "\" is not a size (WxH), a rotation or mirrored");
        }
      }
      devices.push_back(d);
    }
  }
  // The number keeps two cameras facing the same way apart, as open finds a device by name alone.
  for (size_t i = 0; i < devices.size(); ++i)
    devices[i].info.name = std::string("Fake ") + (devices[i].info.front ? "front" : "back") + " camera " +
                           std::to_string(i + 1);
  out = std::move(devices);
  return true;
}

class FakeCamera::Stream : public CameraStream {
 public:
  Stream(FakeCamera& owner, FakeCameraDevice d) : owner_(owner), alive_(owner.alive_), device_(std::move(d)) {}
  ~Stream() override {
    // Once the camera is gone owner_ dangles, so neither its list nor its recorder may be touched.
    if (!*alive_) return;
    auto& open = owner_.open_;
    // Only one entry goes: a device opened twice is listed twice, and closing one stream leaves
    // the other listed.
    auto it = std::find(open.begin(), open.end(), device_.info.name);
    if (it != open.end()) open.erase(it);
    owner_.rec_.note("camera", {{"op", "close"}, {"device", device_.info.name}});
  }
  CameraFormat format() const override { return device_.format; }
  bool readFrame(uint8_t* rgba, size_t bytes, double& timestamp) override {
    const CameraFormat& f = device_.format;
    // A 320x240 device needs 307200 bytes. A refused read does not advance the frame count.
    if (!rgba || bytes < size_t(f.width) * size_t(f.height) * 4) return false;
    drawTestPicture(f, frames_, rgba);
    // Time follows the frames read, not a clock: the first is at 0 and frame 45 at 1.5 seconds,
    // however fast they are read.
    timestamp = double(frames_) / 30.0;  // a 30 frames a second sensor
    ++frames_;
    return true;
  }

 private:
  FakeCamera& owner_;
  std::shared_ptr<bool> alive_;
  FakeCameraDevice device_;
  long frames_ = 0;
};

// The streams hold the flag through their own shared pointers, so they can still read it after
// this.
FakeCamera::~FakeCamera() { *alive_ = false; }

void FakeCamera::setDevices(std::vector<FakeCameraDevice> devices) {
  devices_ = std::move(devices);
  // Noted after the move, so the record shows the new list. Streams already open keep the device
  // they were opened with.
  rec_.note("camera", {{"devices", json()["devices"]}});
}

std::vector<CameraDeviceInfo> FakeCamera::devices() {
  rec_.query("cameraDevices");
  std::vector<CameraDeviceInfo> out;
  for (auto& d : devices_) out.push_back(d.info);
  return out;
}

std::unique_ptr<CameraStream> FakeCamera::open(const std::string& name) {
  for (auto& d : devices_)
    if (d.info.name == name) {
      open_.push_back(name);
      rec_.note("camera", {{"op", "open"}, {"device", name}});
      return std::make_unique<Stream>(*this, d);
    }
  // An unknown name is recorded as a failed open and leaves open_ unchanged.
  rec_.note("camera", {{"op", "open"}, {"device", name}, {"ok", false}});
  return nullptr;
}

nlohmann::json FakeCamera::json() const {
  nlohmann::json list = nlohmann::json::array();
  for (auto& d : devices_)
    list.push_back({{"name", d.info.name}, {"front", d.info.front}, {"width", d.format.width},
                    {"height", d.format.height}, {"rotation", d.format.rotation}, {"mirrored", d.format.mirrored}});
  return {{"devices", list}, {"open", open_}};
}

// Works backwards: for each pixel of the buffer it finds the matching point of the upright picture
// and takes the colour from there, first the bar, then the arrow, then the band.
void FakeCamera::drawTestPicture(const CameraFormat& f, long frame, uint8_t* rgba) {
  static const uint8_t bars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                     {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {16, 16, 16}};
  // The upright picture is uw x uh; the device hands it turned counter-clockwise by the
  // rotation (so turning it back by the rotation stands it up).
  const bool quarter = f.rotation == 90 || f.rotation == 270;
  // A quarter turn swaps the sides: 640x480 at 90 has an upright picture of 480x640.
  const int uw = quarter ? f.height : f.width, uh = quarter ? f.width : f.height;
  // The band starts again at the top after the last row: with 240 rows, frame 250 puts it at row
  // 10.
  const int band = uh > 0 ? int(frame % uh) : 0;
  // 240 rows give a band of 8; the minimum keeps it visible in pictures under 30 rows.
  const int bandH = std::max(1, uh / 30);
  for (int row = 0; row < f.height; ++row) {
    // Row `row` of the buffer; rows are top-down unless mirrored.
    const int by = f.mirrored ? f.height - 1 - row : row;  // from the top of the device picture
    uint8_t* p = rgba + size_t(row) * size_t(f.width) * 4;
    for (int bx = 0; bx < f.width; ++bx, p += 4) {
      // The device pixel (bx, by from the top) seen in the upright picture (ux, uy from the top).
      int ux = bx, uy = by;
      // For 640x480 at 90, the device's top-left pixel (0, 0) becomes (479, 0), the upright
      // picture's top-right corner.
      switch (f.rotation) {
        case 90: ux = f.height - 1 - by; uy = bx; break;
        case 180: ux = f.width - 1 - bx; uy = f.height - 1 - by; break;
        case 270: ux = by; uy = f.width - 1 - bx; break;
        default: break;
      }
      // Eight equal bars: at a width of 320 each is 40 wide, so column 100 falls in bar 2.
      const uint8_t* c = bars[std::min(7, ux * 8 / std::max(1, uw))];
      uint8_t r = c[0], g = c[1], b = c[2];
      // An arrow pointing up in the left half: black on the bars.
      const int cx = uw / 4, top = uh / 10, len = uh / 3, half = std::max(2, uw / 10);
      const int dy = uy - top;
      bool arrow = false;
      // At 320x240 the tip is at (80, 24), len is 80 and half is 32. The head widens from nothing
      // to 31 pixels a side over 40 rows, then the shaft keeps 10 a side. Multiplying before
      // dividing keeps the slope in whole numbers.
      if (dy >= 0 && dy < len / 2) arrow = std::abs(ux - cx) <= dy * half / std::max(1, len / 2);  // the head
      else if (dy >= len / 2 && dy < len) arrow = std::abs(ux - cx) <= half / 3;                   // the shaft
      if (arrow) r = g = b = 0;
      // Inverting comes after the arrow is drawn, so the band shows white where it crosses the
      // arrow.
      if (uy >= band && uy < band + bandH) {
        r = uint8_t(255 - r);
        g = uint8_t(255 - g);
        b = uint8_t(255 - b);
      }
      p[0] = r;
      p[1] = g;
      p[2] = b;
      p[3] = 255;
    }
  }
}

}  // namespace mw
