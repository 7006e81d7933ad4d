// mugwrinkle-soak: the seeded monkey (tests/support/monkey.h) on the character scene, two ways.
//
//   mugwrinkle-soak MINUTES [--seed N] [--character KEY] [--run-seconds S] [--every SECONDS]
//                           [--out DIR] [--no-draw]
//     One scene drawn at 1080x1920 on an offscreen GL context, played by monkey run after
//     monkey run (seeds N, N+1 …, S seconds of game time each, 60 by default, every
//     workshop in each) until MINUTES of wall clock have passed; resident memory and object
//     count are sampled every SECONDS (10) into DIR/soak.csv and DIR/soak.png (DIR:
//     out/soak). Fails when a run fails (a fault seen, objects not given back) or the
//     memory keeps growing (a fitted slope above 1 MB per 10 minutes after the first
//     minute). --no-draw plays the logic only.
//
//   mugwrinkle-soak --runs N [--seconds S] [--seed N] [--character KEY]
//     N short runs, each on a fresh scene (characters in turn unless one is named), logic
//     only, each run's report printed.
//
// Exit status: 0 passed; 1 a run failed or the memory kept growing; 2 bad arguments.
// A crash ends the process with its signal.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/memory.h"
#include "app/soak.h"
#include "content/scenes.h"
#include "engine/render/renderer.h"
#include "game/core/DataManager.h"
#include "platform/files.h"
#include "platform/png_file.h"
#include "tests/support/gl_context.h"
#include "tests/support/monkey.h"

using namespace mw;

namespace {

int usage(const std::string& why) {
  std::fprintf(stderr,
               "mugwrinkle-soak: %s\n"
               "usage: mugwrinkle-soak MINUTES [--seed N] [--character KEY] [--run-seconds S] [--every SECONDS] "
               "[--out DIR] [--no-draw]\n"
               "       mugwrinkle-soak --runs N [--seconds S] [--seed N] [--character KEY]\n",
               why.c_str());
  return 2;
}

bool number(const std::string& v, double& out) {
  char* end = nullptr;
  out = std::strtod(v.c_str(), &end);
  return !v.empty() && *end == '\0';
}

const char* const kCharacters[] = {"Tobrik", "Zefi", "Brambolt", "Wynsa", "Orlek", "Quimel"};

// Short runs on fresh scenes, reports only.
int playRuns(int runs, double seconds, uint64_t seed, const std::string& character) {
  int failed = 0;
  for (int k = 0; k < runs; ++k) {
    std::string who = character.empty() ? kCharacters[(seed + uint64_t(k)) % 6] : character;
    CharacterSession s(who);
    MonkeyReport r = Monkey(seed + uint64_t(k)).run(s, seconds);
    std::printf("%s: %s", who.c_str(), r.summary().c_str());
    std::fflush(stdout);
    failed += !r.ok();
  }
  return failed ? 1 : 0;
}

int soakFor(double minutes, double runSeconds, double every, uint64_t seed, const std::string& character,
            const std::string& out, bool draw) {
  std::string why;
  if (draw && !test::makeGlContext(1080, 1920, &why)) return usage("no GL ES context: " + why);
  std::printf("soak: the monkey on %s, %.1f min, seed %llu, %.0f s of play a run, %s, every %.0f s\n",
              character.c_str(), minutes, static_cast<unsigned long long>(seed), runSeconds,
              draw ? "drawn at 1080x1920" : "not drawn", every);
  std::fflush(stdout);
  CharacterSession s(character, draw, draw);
  if (draw && !s.w->sys<Renderer>().hasGl()) return usage("the renderer found no GL");

  using Clock = std::chrono::steady_clock;
  const Clock::time_point t0 = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - t0).count(); };
  std::vector<soak::Sample> samples;
  long frames = 0;
  double nextAt = 0;
  s.afterFrame = [&] {
    ++frames;
    if (draw) test::swapGlContext();
    if (frames == 1) releaseFreeMemory();  // as the game does once its first frame is up
    double t = elapsed();
    if (t < nextAt) return;
    soak::Sample p;
    p.seconds = t;
    p.frame = frames;
    p.rssMb = soak::residentMb();
    p.objects = s.w->allObjects().size();
    p.workshop = s.nav ? s.nav->ActualWorkshop : -1;
    samples.push_back(p);
    std::printf("soak: %7.1f s  frame %7ld  rss %7.2f MB  objects %5zu  workshop %d\n", p.seconds, p.frame,
                p.rssMb, p.objects, p.workshop);
    std::fflush(stdout);
    nextAt += every;
  };
  s.frame();  // the first frame, sampled at 0 s

  int runs = 0, failedRuns = 0;
  while (elapsed() < minutes * 60) {
    MonkeyReport r = Monkey(seed + uint64_t(runs)).run(s, runSeconds);
    ++runs;
    std::printf("soak: run %d, %s", runs, r.summary().c_str());
    std::fflush(stdout);
    if (!r.ok()) ++failedRuns;
    if (!s.nav) break;  // the scene is gone; the run says why
  }

  soak::Slope slope = soak::memorySlope(samples);
  bool wrote = files::ensureFolder(out, &why) && files::writeWhole(files::join(out, "soak.csv"), soak::csvText(samples), &why);
  if (wrote) wrote = writePng(files::join(out, "soak.png"), soak::plot(samples, slope), &why);
  if (!wrote) std::fprintf(stderr, "mugwrinkle-soak: %s\n", why.c_str());

  double maxMb = 0;
  for (auto& p : samples) maxMb = std::max(maxMb, p.rssMb);
  bool grows = slope.known && slope.mbPer10Min > soak::kMaxSlopeMbPer10Min;
  if (!samples.empty())
    std::printf("soak: %d runs, %zu samples over %.1f s, %ld frames; rss %.2f MB at the start, %.2f at the end, "
                "%.2f at most; objects %zu at the start, %zu at the end\n",
                runs, samples.size(), samples.back().seconds, frames, samples.front().rssMb, samples.back().rssMb,
                maxMb, samples.front().objects, samples.back().objects);
  if (slope.known)
    std::printf("soak: memory slope after the first minute %+.3f MB per 10 min over %zu samples (limit %.1f)\n",
                slope.mbPer10Min, slope.samples, soak::kMaxSlopeMbPer10Min);
  else
    std::printf("soak: too few samples after the first minute for a memory slope\n");
  bool failed = failedRuns > 0 || grows || !wrote;
  std::printf("soak: %s (%d of %d runs failed; csv and plot in %s)\n", failed ? "FAILED" : "passed", failedRuns,
              runs, out.c_str());
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  setUpHeap();
  double minutes = 0, runSeconds = 60, every = 10, seconds = 60, runs = 0, seedValue = 1;
  std::string out = "out/soak", character;
  bool draw = true;
  int i = 1;
  if (argc > 1 && argv[1][0] != '-') {
    if (!number(argv[1], minutes) || !(minutes > 0) || minutes > 24 * 60)
      return usage("MINUTES wants a number in (0, 1440]");
    i = 2;
  }
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--no-draw") {
      draw = false;
      continue;
    }
    if (i + 1 >= argc) return usage(a + " needs a value");
    std::string v = argv[++i];
    double* num = a == "--seed"          ? &seedValue
                  : a == "--run-seconds" ? &runSeconds
                  : a == "--every"       ? &every
                  : a == "--seconds"     ? &seconds
                  : a == "--runs"        ? &runs
                                         : nullptr;
    if (num) {
      if (!number(v, *num) || *num < 0) return usage(a + " wants a number, not '" + v + "'");
    } else if (a == "--out") {
      out = v;
    } else if (a == "--character") {
      if (characterSceneName(v).empty()) return usage("unknown character '" + v + "'");
      character = v;
    } else {
      return usage("unknown argument '" + a + "'");
    }
  }
  const uint64_t seed = uint64_t(seedValue);
  DataManager::FxOn = true;
  if (runs > 0) {
    if (minutes > 0) return usage("MINUTES or --runs, not both");
    if (!(seconds > 0)) return usage("--seconds wants seconds above 0");
    return playRuns(int(runs), seconds, seed, character);
  }
  if (!(minutes > 0)) return usage("how many minutes?");
  if (!(every > 0) || !(runSeconds > 0)) return usage("--every and --run-seconds want seconds above 0");
  return soakFor(minutes, runSeconds, every, seed, character.empty() ? "Tobrik" : character, out, draw);
}
