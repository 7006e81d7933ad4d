/*
 * Measures whether memory keeps growing over a long run. residentMb() supplies the reading for a
 * Sample, memorySlope() fits a line through the later samples, and csvText() and plot() present
 * the same list as text and as a picture. No state is kept between calls.
 */
#include "app/soak.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "content/painter2d.h"

namespace mw::soak {

double residentMb() {
  // The second field of statm is the resident size in pages: 25600 pages of 4096 bytes make 100
  // MB. If the file cannot be read, the result is 0.
  std::ifstream in("/proc/self/statm");
  long pages = 0, rss = 0;
  in >> pages >> rss;
  return double(rss) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

Slope memorySlope(const std::vector<Sample>& s, double afterSeconds) {
  Slope out;
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const Sample& p : s) {
    if (p.seconds < afterSeconds) continue;
    n += 1;
    sx += p.seconds;
    sy += p.rssMb;
    sxx += p.seconds * p.seconds;
    sxy += p.seconds * p.rssMb;
  }
  out.samples = size_t(n);
  // Zero when all the times are equal, which would leave no slope to compute. For 100, 101 and 102
  // MB at 60, 120 and 180 s it is 21600, the slope is 360 / 21600 MB per second, or 10 MB per 10
  // minutes, and the intercept is 99 MB.
  double den = n * sxx - sx * sx;
  if (n < 3 || den <= 0) return out;
  double perSecond = (n * sxy - sx * sy) / den;
  out.known = true;
  out.mbPer10Min = perSecond * 600.0;
  out.intercept = (sy - perSecond * sx) / n;
  return out;
}

std::string csvText(const std::vector<Sample>& s) {
  std::string out = "seconds,frame,rss_mb,objects,workshop\n";
  char line[128];
  for (const Sample& p : s) {
    std::snprintf(line, sizeof line, "%.1f,%ld,%.2f,%zu,%d\n", p.seconds, p.frame, p.rssMb, p.objects, p.workshop);
    out += line;
  }
  return out;
}

Image plot(const std::vector<Sample>& s, const Slope& slope, int width, int height) {
  Image img(width, height, 0xffffffffu);
  Painter2D p(img);
  const float left = 40, right = float(width) - 20, bottom = 30, top = float(height) - 20;  // row 0 at the bottom
  // The starting values of tMax and oHi keep the divisions in X and Yo away from zero, even with
  // no samples.
  double tMax = 60, mLo = 1e9, mHi = -1e9, oHi = 1;
  for (const Sample& q : s) {
    tMax = std::max(tMax, q.seconds);
    mLo = std::min(mLo, q.rssMb);
    mHi = std::max(mHi, q.rssMb);
    oHi = std::max(oHi, double(q.objects));
  }
  if (s.empty()) mLo = 0, mHi = 10;
  // Whole 10 MB steps around the memory, at least 20 MB tall, so small wobbles look small.
  mLo = std::floor(mLo / 10) * 10;
  // Readings from 143 to 148 MB give an axis from 140 to 160. The minimum height also keeps Ym
  // from dividing by zero when memory is flat.
  mHi = std::max(std::ceil(mHi / 10) * 10, mLo + 20);
  oHi *= 1.2;
  auto X = [&](double t) { return left + float(t / tMax) * (right - left); };
  auto Ym = [&](double mb) { return bottom + float((mb - mLo) / (mHi - mLo)) * (top - bottom); };
  auto Yo = [&](double o) { return bottom + float(o / oHi) * (top - bottom); };
  const Color grid(0.88f, 0.88f, 0.9f, 1), axis(0.3f, 0.3f, 0.35f, 1);
  for (double t = 0; t <= tMax + 1e-9; t += 60) p.line({X(t), bottom}, {X(t), top}, 1, grid);
  for (double mb = mLo; mb <= mHi + 1e-9; mb += 10) p.line({left, Ym(mb)}, {right, Ym(mb)}, 1, grid);
  p.line({left, bottom}, {right, bottom}, 2, axis);
  p.line({left, bottom}, {left, top}, 2, axis);
  // The first minute, which the fit leaves out, is shaded.
  p.roundRect({left, bottom}, {X(std::min(60.0, tMax)), top}, 0, Color(0.5f, 0.5f, 0.6f, 0.08f));
  std::vector<Vec2> mem, objs;
  for (const Sample& q : s) {
    mem.emplace_back(X(q.seconds), Ym(q.rssMb));
    objs.emplace_back(X(q.seconds), Yo(double(q.objects)));
  }
  if (objs.size() > 1) p.polyline(objs, 2, Color(0.2f, 0.65f, 0.3f, 1));
  if (mem.size() > 1) p.polyline(mem, 3, Color(0.15f, 0.35f, 0.85f, 1));
  for (const Vec2& m : mem) p.circle(m, 3, Color(0.15f, 0.35f, 0.85f, 1));
  if (slope.known) {
    // Back to MB per second, the unit of the time axis. The line starts at 60 s to match
    // memorySlope()'s default `afterSeconds`.
    double per = slope.mbPer10Min / 600.0;
    p.line({X(60), Ym(slope.intercept + per * 60)}, {X(tMax), Ym(slope.intercept + per * tMax)}, 2,
           Color(0.85f, 0.2f, 0.2f, 1));
  }
  return img;
}

}  // namespace mw::soak
