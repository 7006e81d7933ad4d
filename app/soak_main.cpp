// mugwrinkle-soak MINUTES [--seed N] [--character KEY] [--screen WxH] [--every SECONDS]
//                         [--out DIR]
// Runs the character scene headless under the seeded monkey for MINUTES of wall-clock
// time, sampling resident memory and object count every SECONDS (10) into DIR/soak.csv
// and DIR/soak.png (DIR: out/soak). Exit status: 0 passed; 1 a script action failed or
// the memory kept growing (a fitted slope above 1 MB per 10 minutes after the first
// minute); 2 bad arguments. A crash ends the process with its signal.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/options.h"
#include "app/runner.h"
#include "app/scenes.h"
#include "app/soak.h"
#include "content/scenes.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "platform/files.h"

using namespace mw;

namespace {

// Returns the exit status for bad arguments, so main() can print the reason and leave in one
// statement.
int usage(const std::string& why) {
  std::fprintf(stderr,
               "mugwrinkle-soak: %s\nusage: mugwrinkle-soak MINUTES [--seed N] [--character KEY] "
               "[--screen WxH] [--every SECONDS] [--out DIR]\n",
               why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage("how many minutes?");
  char* end = nullptr;
  double minutes = std::strtod(argv[1], &end);
  // "5m" leaves `end` on the m and is refused. The negated comparison also turns away NaN, for
  // which every ordering test is false.
  if (*end || !(minutes > 0) || minutes > 24 * 60) return usage("MINUTES wants a number in (0, 1440]");
  uint64_t seed = 1;
  double every = 10;
  std::string out = "out/soak", character = "Tobrik", screen = "1080x1920";
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // Options come in pairs, so a lone last word is reported as lacking a value before its name is
    // looked at.
    if (i + 1 >= argc) return usage(a + " needs a value");
    std::string v = argv[++i];
    if (a == "--seed") seed = std::strtoull(v.c_str(), nullptr, 10);
    else if (a == "--every") every = std::strtod(v.c_str(), nullptr);
    else if (a == "--out") out = v;
    else if (a == "--character") character = v;
    else if (a == "--screen") screen = v;
    else return usage("unknown argument '" + a + "'");
  }
  if (!(every > 0)) return usage("--every wants seconds above 0");

  Options opt;
  std::vector<std::string> args = {"--headless", "--character", character, "--screen", screen,
                                   "--frames", "100000000", "--seed", std::to_string(seed),
                                   "--log", files::join(out, "soak-log.txt")};
  // Done before the run, so a folder that cannot be made ends the program now and not after hours
  // of sampling.
  if (!files::ensureFolder(out)) return usage("cannot make " + out);
  OptionsResult r = parseOptions(args, opt);
  if (!r.ok) return usage(r.error);
  // From here on the option holds a scene name instead of the key that was typed, since
  // startSceneFor() looks for a scene of that name. An empty result means the key is unknown.
  opt.character = characterSceneName(opt.character);
  if (opt.character.empty()) return usage("unknown character '" + character + "'");
  // registerScenes() runs only the registrars queued by the time it is called, so this has to come
  // before the runner starts.
  addSceneRegistrar(registerAllScenes);

  std::unique_ptr<soak::Driver> driver = soak::randomFingers(seed);
  std::vector<soak::Sample> samples;
  using Clock = std::chrono::steady_clock;
  Clock::time_point t0;
  // Zero makes the first drawn frame the first sample.
  double nextAt = 0;
  std::fprintf(stdout, "soak: %s, %.1f min, seed %llu, %s, every %.0f s\n", driver->name().c_str(), minutes,
               static_cast<unsigned long long>(seed), screen.c_str(), every);
  Runner runner(opt);
  // The hook captures main's locals by reference, so they must outlive the run. It samples first,
  // then tests the time limit, and lets the driver act only if the run goes on; a sample that
  // falls due on the last frame is therefore still taken.
  runner.setFrameHook([&](Engine& e, long n, FrameEvents& in) {
    // Starting the clock here keeps the loading before the first frame out of the measured time.
    // t0 is not set before that, which is why the timing below waits for n >= 1.
    if (n == 1) t0 = Clock::now();  // the first frame is drawn
    if (n >= 1) {
      double t = std::chrono::duration<double>(Clock::now() - t0).count();
      if (t >= nextAt) {
        soak::Sample s;
        s.seconds = t;
        s.frame = n;
        s.rssMb = soak::residentMb();
        s.objects = e.world().allObjects().size();
        // Without such a component the cast gives null and the sample keeps its workshop of -1.
        if (auto* m = dynamic_cast<MenusAnimationsManager*>(e.world().findComponentByType("MenusAnimationsManager")))
          s.workshop = m->ActualWorkshop;
        samples.push_back(s);
        std::fprintf(stdout, "soak: %7.1f s  frame %7ld  rss %7.2f MB  objects %5zu  workshop %d\n", s.seconds,
                     s.frame, s.rssMb, s.objects, s.workshop);
        std::fflush(stdout);
        // Advancing from the due time, not from t, stops small delays adding up: a sample taken at
        // 10.02 s is followed by one due at 20 s. After a stall from 10 s to 45 s, the samples due
        // at 20, 30 and 40 s are taken on successive frames.
        nextAt += every;
      }
      if (t >= minutes * 60) return false;
    }
    driver->frame(e, n, in);
    return true;
  });
  int status = runner.run();

  soak::Slope slope = soak::memorySlope(samples);
  std::string why;
  // Written whatever the run's status, so a failed run leaves its data too. The plot is tried only
  // after the CSV succeeds, so `why` keeps the first error.
  bool wrote = files::writeWhole(files::join(out, "soak.csv"), soak::csvText(samples), &why);
  if (wrote) wrote = writePng(files::join(out, "soak.png"), soak::plot(samples, slope), &why);
  if (!wrote) std::fprintf(stderr, "mugwrinkle-soak: %s\n", why.c_str());

  double maxMb = 0;
  for (auto& s : samples) maxMb = std::max(maxMb, s.rssMb);
  // An unknown slope does not count as growth, so a run too short to give three samples after the
  // first minute cannot fail on memory.
  bool grows = slope.known && slope.mbPer10Min > soak::kMaxSlopeMbPer10Min;
  // front() and back() must not be called on an empty vector, which is what a run that ends before
  // its first frame leaves.
  if (!samples.empty())
    std::fprintf(stdout,
                 "soak: %zu samples over %.1f s, %ld frames; rss %.2f MB at the start, %.2f at the end, %.2f at "
                 "most; objects %zu at the start, %zu at the end\n",
                 samples.size(), samples.back().seconds, samples.back().frame, samples.front().rssMb,
                 samples.back().rssMb, maxMb, samples.front().objects, samples.back().objects);
  if (slope.known)
    std::fprintf(stdout, "soak: memory slope after the first minute %+.3f MB per 10 min over %zu samples (limit %.1f)\n",
                 slope.mbPer10Min, slope.samples, soak::kMaxSlopeMbPer10Min);
  else
    std::fprintf(stdout, "soak: too few samples after the first minute for a memory slope\n");
  for (const std::string& f : runner.failures()) std::fprintf(stdout, "soak: failed action: %s\n", f.c_str());
  // Four separate causes end in the same exit status of 1; the runner's own status is not passed
  // on.
  bool failed = status != 0 || !runner.failures().empty() || grows || !wrote;
  std::fprintf(stdout, "soak: %s (csv and plot in %s)\n", failed ? "FAILED" : "passed", out.c_str());
  return failed ? 1 : 0;
}
