// Draws the desktop icon from the banner's logo picture: the logo's T over its swoosh
// between its two rules, black on a white tile with a black edge, at one size.
//   make_icon LOGO.pbm SIZE OUT.png
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> ink;  // 1 black

  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && ink[static_cast<size_t>(y) * width + x];
  }
};

// A plain PBM (P1) with comments.
bool readPbm(const char* path, Bitmap& b, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = std::string("cannot read ") + path;
    return false;
  }
  std::stringstream text;
  std::string line;
  while (std::getline(in, line)) text << line.substr(0, line.find('#')) << '\n';
  std::string magic;
  text >> magic >> b.width >> b.height;
  if (magic != "P1" || b.width <= 0 || b.height <= 0 || b.width > 4096 || b.height > 4096) {
    error = std::string(path) + " is not a plain PBM picture";
    return false;
  }
  b.ink.resize(static_cast<size_t>(b.width) * b.height);
  for (auto& px : b.ink) {
    char c = 0;
    do {
      if (!text.get(c)) {
        error = std::string(path) + " ends early";
        return false;
      }
    } while (c != '0' && c != '1');
    px = c == '1';
  }
  return true;
}

// Where a part of the logo goes in the icon: the logo's rectangle [x0, x1) x [y0, y1)
// drawn into the icon's, in units of the icon's side.
struct Part {
  int x0, y0, x1, y1;
  double ix0, iy0, ix1, iy1;
};

// The logo's T (its first letter), the swoosh under the name and the two rules.
constexpr Part parts[] = {
    {0, 38, 480, 39, 0.16, 0.17, 0.84, 0.195},
    {0, 44, 48, 94, 0.26, 0.235, 0.74, 0.735},
    {12, 98, 440, 118, 0.16, 0.76, 0.84, 0.845},
    {0, 120, 480, 121, 0.16, 0.87, 0.84, 0.895},
};
constexpr double tileInset = 0.03;
constexpr double tileRadius = 0.14;
constexpr double edge = 0.035;

// Distance outside a rounded square (negative inside).
double outside(double x, double y) {
  const double lo = tileInset + tileRadius, hi = 1.0 - tileInset - tileRadius;
  const double dx = std::max({lo - x, 0.0, x - hi});
  const double dy = std::max({lo - y, 0.0, y - hi});
  if (dx > 0 || dy > 0) return std::sqrt(dx * dx + dy * dy) - tileRadius;
  return -std::min({x - tileInset, 1.0 - tileInset - x, y - tileInset, 1.0 - tileInset - y});
}

// The colour at a point of the icon: 0 transparent, 1 white, 2 black.
int sample(const Bitmap& logo, double x, double y) {
  const double d = outside(x, y);
  if (d > 0) return 0;
  if (d > -edge) return 2;
  for (const Part& p : parts) {
    if (x < p.ix0 || x >= p.ix1 || y < p.iy0 || y >= p.iy1) continue;
    const int lx = p.x0 + static_cast<int>((x - p.ix0) / (p.ix1 - p.ix0) * (p.x1 - p.x0));
    const int ly = p.y0 + static_cast<int>((y - p.iy0) / (p.iy1 - p.iy0) * (p.y1 - p.y0));
    if (logo.at(lx, ly)) return 2;
  }
  return 1;
}

bool writePng(const char* path, int size, const std::vector<unsigned char>& rgba, std::string& error) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) {
    error = std::string("cannot write ") + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    error = std::string("cannot write ") + path;
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y)
    png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * size * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_icon LOGO.pbm SIZE OUT.png\n";
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 16 || size > 1024) {
    std::cerr << "make_icon: size " << argv[2] << " is not from 16 to 1024\n";
    return 2;
  }
  Bitmap logo;
  std::string error;
  if (!readPbm(argv[1], logo, error)) {
    std::cerr << "make_icon: " << error << "\n";
    return 1;
  }
  // Four by four samples a pixel: smooth edges at the small sizes.
  constexpr int n = 4;
  std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int white = 0, black = 0;
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          const int c = sample(logo, (x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size);
          white += c == 1;
          black += c == 2;
        }
      const int covered = white + black;
      unsigned char* px = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      const unsigned char grey = covered ? static_cast<unsigned char>(255 * white / covered) : 0;
      px[0] = px[1] = px[2] = grey;
      px[3] = static_cast<unsigned char>(255 * covered / (n * n));
    }
  }
  if (!writePng(argv[3], size, rgba, error)) {
    std::cerr << "make_icon: " << error << "\n";
    return 1;
  }
  return 0;
}
