// mugwrinkle-contact-sheet: lays PNG pictures out on one sheet, a row of COLS pictures at a
// time, each scaled (box filter) to CELL pixels high with its own aspect kept, on a grey
// ground with a margin; a missing or broken picture leaves a checkerboard in its place.
//
//   mugwrinkle-contact-sheet OUT.png CELL COLS PICTURE...
//
// Exit status: 0 written; 1 the sheet could not be written; 2 bad arguments.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace {

mw::Image scaledToHeight(const mw::Image& in, int h) {
  int w = std::max(1, int(double(in.width) * h / in.height + 0.5));
  mw::Image out(w, h, 0x000000ffu);
  for (int y = 0; y < h; ++y) {
    int y0 = y * in.height / h, y1 = std::max(y0 + 1, (y + 1) * in.height / h);
    for (int x = 0; x < w; ++x) {
      int x0 = x * in.width / w, x1 = std::max(x0 + 1, (x + 1) * in.width / w);
      unsigned sum[4] = {0, 0, 0, 0}, n = 0;
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx, ++n) {
          const uint8_t* p = in.at(xx, yy);
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      uint8_t* o = out.at(x, y);
      for (int c = 0; c < 4; ++c) o[c] = uint8_t(sum[c] / n);
      o[3] = 255;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: mugwrinkle-contact-sheet OUT.png CELL COLS PICTURE...\n");
    return 2;
  }
  std::string out = argv[1];
  int cell = std::atoi(argv[2]), cols = std::atoi(argv[3]);
  if (cell < 16 || cell > 4096 || cols < 1 || cols > 64) {
    std::fprintf(stderr, "contact sheet: CELL must be 16 to 4096 and COLS 1 to 64\n");
    return 2;
  }
  const int margin = std::max(4, cell / 24);
  std::vector<mw::Image> pics;
  for (int i = 4; i < argc; ++i) {
    mw::Image img;
    std::string why;
    if (!mw::readPng(argv[i], img, &why) || img.empty()) {
      std::fprintf(stderr, "contact sheet: %s: %s (a checkerboard instead)\n", argv[i], why.c_str());
      img = mw::placeholderImage(cell * 9 / 16, cell);
    }
    pics.push_back(scaledToHeight(img, cell));
  }
  // rows bottom-up in memory: the first row of pictures goes at the top of the sheet
  int rows = int((pics.size() + size_t(cols) - 1) / size_t(cols));
  std::vector<int> rowWidth(size_t(rows), margin);
  for (size_t i = 0; i < pics.size(); ++i) rowWidth[i / size_t(cols)] += pics[i].width + margin;
  int W = *std::max_element(rowWidth.begin(), rowWidth.end());
  int H = rows * (cell + margin) + margin;
  mw::Image sheet(W, H, 0x505050ffu);
  for (size_t i = 0; i < pics.size(); ++i) {
    int r = int(i / size_t(cols)), c = int(i % size_t(cols));
    int x = margin;
    for (int k = 0; k < c; ++k) x += pics[size_t(r * cols + k)].width + margin;
    int y = H - (r + 1) * (cell + margin);
    const mw::Image& p = pics[i];
    for (int yy = 0; yy < p.height; ++yy)
      std::copy(p.at(0, yy), p.at(0, yy) + size_t(p.width) * 4, sheet.at(x, y + yy));
  }
  std::string why;
  if (!mw::writePng(out, sheet, &why)) {
    std::fprintf(stderr, "contact sheet: %s: %s\n", out.c_str(), why.c_str());
    return 1;
  }
  std::printf("contact sheet: %s (%d x %d, %zu pictures)\n", out.c_str(), W, H, pics.size());
  return 0;
}
