/*
 * Turns the argument list into an Options struct in one left-to-right pass, and holds the help
 * text printed beside it. Each argument is split into flag and value, checked against the known
 * flags, then converted by a small strict parser or by a platform helper for cameras, clock times
 * and languages. The first problem ends the pass with a message, and nothing is printed or exited
 * here. Fields set before that point stay set, so the struct is meant for use only when the result
 * is ok.
 */
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/number_text.h"
#include "platform/gallery.h"
#include "platform/language.h"

namespace mw {

namespace {

// Accepts a decimal number only when the whole string is used up and it lies in lo..hi, both
// included. A minus sign gets through to the range check. On failure out keeps its old value, so
// callers may pass an option field directly.
bool parseLong(const std::string& s, long lo, long hi, long& out) {
  if (s.empty() || s[0] == ' ' || s[0] == '+') return false;
  errno = 0;
  char* end = nullptr;
  // strtol reports a number too big for long only through errno, which it never clears itself,
  // hence the reset above. Leftover text such as the "x" in "12x" shows as a nonzero *end.
  long v = std::strtol(s.c_str(), &end, 10);
  if (errno || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Covers the full 64-bit range, which parseLong cannot. The first character must be a digit
// because strtoull accepts a minus sign and wraps: "-1" would come back as 18446744073709551615.
bool parseU64(const std::string& s, uint64_t& out) {
  if (s.empty() || s[0] < '0' || s[0] > '9') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno || *end) return false;
  out = v;
  return true;
}

// Splits at the first "x": "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// not a whole number. Both halves go into locals first, so w and h change together or not at all.
bool parseScreen(const std::string& s, int& w, int& h) {
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  long a, b;
  if (!parseLong(s.substr(0, x), 16, 16384, a) || !parseLong(s.substr(x + 1), 16, 16384, b)) return false;
  w = int(a);
  h = int(b);
  return true;
}

}  // namespace

// Written by hand, separately from the parser: a new flag needs its line here as well as its
// handling in parseOptions, and a changed default in Options must be repeated here.
std::string usageText() {
  return "usage: mugwrinkle [flags]\n"
         "  --headless          no window or audio device, fixed time step, offscreen drawing\n"
         "  --scene NAME        start in this scene\n"
         "  --character KEY     start in this character's scene\n"
         "  --frames N          stop after N frames\n"
         "  --fixed-dt S        seconds per frame in headless runs (default 0.0166667)\n"
         "  --input FILE        input script (JSON lines)\n"
         "  --dump FILE         write the state dump (JSON) at the end\n"
         "  --data-dir DIR      persistent data folder\n"
         "  --gallery-dir DIR   where gallery pictures go\n"
         "  --clock TIME        headless runs: the local time pictures are named by, fixed\n"
         "                      (2026-03-05T14:07:09)\n"
         "  --screen WxH        screen size in pixels (default 540x960)\n"
         "  --memory-mb N       device memory to report\n"
         "  --language CODE     system language to report (en, es, fr, de …)\n"
         "  --seed N            seed of the random draws\n"
         "  --log FILE          write the log to FILE instead of stderr\n"
         "  --fake-camera LIST  test cameras: none, or front/back joined by commas, each\n"
         "                      with :WxH, :ROTATION (0 90 180 270) and :mirrored options\n"
         "                      (front:640x480:90:mirrored,back); headless default none,\n"
         "                      in a window they replace the desktop's cameras\n"
         "  --camera-facing F   front or back: which way the desktop's cameras face (front)\n"
         "  --debug             a debug run: the frame-rate meter and the other debug windows\n"
         "  --light-lux LUX     the light sensor's reading in headless runs (default 0)\n"
         "  --startup-profile   print where the start-up time went once the first frame is shown\n"
         "  --skip-logo-clip    the logo scene shows its still logo for one frame instead of the clip\n"
         "  --help              this text\n"
         "exit status: 0 done, 1 a script action or the dump failed, 2 bad flags or script\n";
}

// A repeated flag overwrites its earlier value. --help does not stop the pass, so a bad flag after
// it still makes the result an error.
OptionsResult parseOptions(const std::vector<std::string>& args, Options& o) {
  auto bad = [](const std::string& why) { return OptionsResult{false, why}; };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i], value;
    bool inlineValue = false;
    if (flag.rfind("--", 0) == 0) {
      // Only the first "=" splits, so "--log=a=b" gives the value "a=b".
      size_t eq = flag.find('=');
      if (eq != std::string::npos) {
        value = flag.substr(eq + 1);
        flag = flag.substr(0, eq);
        inlineValue = true;
      }
    }
    // Each name listed here needs a branch in the chain below; without one its value would be
    // consumed and silently dropped.
    auto takesValue = [&](const std::string& f) {
      return f == "--scene" || f == "--character" || f == "--frames" || f == "--fixed-dt" ||
             f == "--input" || f == "--dump" || f == "--data-dir" || f == "--gallery-dir" || f == "--clock" ||
             f == "--screen" || f == "--memory-mb" || f == "--language" || f == "--seed" ||
             f == "--log" || f == "--fake-camera" || f == "--camera-facing" || f == "--light-lux";
    };
    if (flag == "--headless" || flag == "--help" || flag == "-h" || flag == "--startup-profile" ||
        flag == "--skip-logo-clip" || flag == "--debug") {
      // inlineValue is kept apart from the value's text so that "--debug=" is refused too,
      // although its value is empty.
      if (inlineValue) return bad(flag + " takes no value");
      if (flag == "--headless") o.headless = true;
      else if (flag == "--debug") o.debug = true;
      else if (flag == "--startup-profile") o.startupProfile = true;
      else if (flag == "--skip-logo-clip") o.skipLogoClip = true;
      else o.help = true;
      continue;
    }
    // Checked before a value is fetched, so an unknown last argument is reported as unknown rather
    // than as lacking a value.
    if (!takesValue(flag)) return bad("unknown flag '" + args[i] + "'");
    if (!inlineValue) {
      if (i + 1 >= args.size()) return bad(flag + " needs a value");
      // The next argument is taken even if it starts with a dash, so "--frames -5" reaches the
      // range check and gets that flag's own message.
      value = args[++i];
    }
    // An empty string in Options means "not given", so an empty value could not be told from a
    // missing flag.
    if (value.empty()) return bad(flag + " needs a value");
    if (flag == "--scene") o.scene = value;
    else if (flag == "--character") o.character = value;
    else if (flag == "--input") o.input = value;
    else if (flag == "--dump") o.dump = value;
    else if (flag == "--data-dir") o.dataDir = value;
    else if (flag == "--gallery-dir") o.galleryDir = value;
    else if (flag == "--log") o.logFile = value;
    else if (flag == "--fake-camera") {
      std::string why;
      if (!parseFakeCameras(value, o.fakeCameras, &why)) return bad(why);
      // Recorded separately from the list: in a window the runner replaces the desktop's cameras
      // on this flag, even if the list is empty.
      o.fakeCamerasGiven = true;
    } else if (flag == "--camera-facing") {
      if (value != "front" && value != "back") return bad("--camera-facing wants front or back, not '" + value + "'");
      o.camerasFaceBack = value == "back";
    }
    else if (flag == "--clock") {
      // Parsed only to check the form; the text itself is what gets stored.
      std::tm t{};
      if (!parseClock(value, t)) return bad("--clock wants a local time like 2026-03-05T14:07:09, not '" + value + "'");
      o.clock = value;
    }
    else if (flag == "--frames") {
      // Zero is allowed and ends the run before any frame is drawn. The default of -1 cannot be
      // typed, so an open-ended run means leaving the flag out.
      if (!parseLong(value, 0, 100000000L, o.frames)) return bad("--frames wants a whole number ≥ 0, not '" + value + "'");
    } else if (flag == "--fixed-dt") {
      char* end = nullptr;
      errno = 0;
      double d = std::strtod(value.c_str(), &end);
      // The isfinite test is needed for "nan", which strtod accepts and which would pass both
      // comparisons.
      if (errno || *end || !std::isfinite(d) || d <= 0 || d > 1)
        return bad("--fixed-dt wants seconds in (0, 1], not '" + value + "'");
      o.fixedDt = float(d);
      // Makes the runner use the fixed step in a window too, where it otherwise applies only to
      // headless runs.
      o.fixedDtGiven = true;
    } else if (flag == "--screen") {
      if (!parseScreen(value, o.screenW, o.screenH)) return bad("--screen wants WxH (16..16384 each), not '" + value + "'");
    } else if (flag == "--memory-mb") {
      long m;
      // The upper bound, 16777216, keeps the cast to int below lossless.
      if (!parseLong(value, 1, 1L << 24, m)) return bad("--memory-mb wants a whole number > 0, not '" + value + "'");
      o.memoryMb = int(m);
    } else if (flag == "--language") {
      if (!isKnownLanguage(value)) return bad("--language: unknown language '" + value + "'");
      o.language = value;
    } else if (flag == "--light-lux") {
      double lux = 0;
      if (!readNumber(value, lux) || lux < 0) return bad("--light-lux wants lux ≥ 0, not '" + value + "'");
      o.lightLux = float(lux);
    } else if (flag == "--seed") {
      uint64_t s;
      if (!parseU64(value, s)) return bad("--seed wants a whole number ≥ 0, not '" + value + "'");
      // The field is optional, so a seed of 0 still counts as given and is applied.
      o.seed = s;
    }
  }
  return {};
}

}  // namespace mw
