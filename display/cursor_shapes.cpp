/*
 * Turns 16 x 16 character pictures into the AND and XOR mask pairs of a graphics cursor. build
 * works out the two masks of one picture, ShapeTable files the results under their shape numbers
 * while compiling, and cursorShape hands out pointers into that constant table. Nothing has to be
 * set up before the first lookup, and a returned pointer stays valid for the whole run.
 */
#include "display/cursor_shapes.h"

#include <array>

namespace tess {
namespace {

// '#' black, 'o' white, '.' transparent. Every transparent pixel next to a black one
// is made white too, so that each cursor shows on white paper and on black ink.
using Picture = std::array<const char*, 16>;

// number doubles as the index into ShapeTable, so it has to stay within 0 to 10; a larger one
// stops the compile. The hot spot counts columns and rows from the picture's top left pixel.
struct ShapeArt {
  int16_t number;
  int16_t hotX, hotY;
  Picture rows;
};

// The tip is the hot spot at (0, 0).
constexpr Picture arrowArt = {
    "#...............", "##..............", "#o#.............", "#oo#............",
    "#ooo#...........", "#oooo#..........", "#ooooo#.........", "#oooooo#........",
    "#ooooooo#.......", "#oooooooo#......", "#ooooo#####.....", "#oo#oo#.........",
    "#o#.#oo#........", "##..#oo#........", "#....#oo#.......", ".....####.......",
};

// Upright pen, the nib's point at (8, 14).
constexpr Picture penArt = {
    "......#####.....", "......#ooo#.....", "......#####.....", "......#ooo#.....",
    "......#ooo#.....", "......#ooo#.....", "......#ooo#.....", "......#ooo#.....",
    "......#ooo#.....", "......#ooo#.....", "......#####.....", "......##o##.....",
    ".......#o#......", ".......#o#......", "........#.......", "................",
};

// Column 0 and row 0 are left empty, so that the arms run from 1 to 15 and cross exactly at the
// hot spot (8, 8).
constexpr Picture crossArt = {
    "................", "........#.......", ".......###......", "......#.#.#.....",
    "........#.......", "........#.......", "...#....#....#..", "..#.....#.....#.",
    ".###############", "..#.....#.....#.", "...#....#....#..", "........#.......",
    "........#.......", "......#.#.#.....", ".......###......", "........#.......",
};

// Spray can, the spray leaving the nozzle downwards at (4, 8).
constexpr Picture sprayArt = {
    "...###..........", "...#o#..........", "..#####.........", "..#ooo#.........",
    "..#ooo#.........", "..#ooo#.........", "..#ooo#.........", "..#####.........",
    "....#...........", "..#...#.........", "....#...........", ".#..#..#........",
    "...#.#..........", ".#.....#........", "...#.#..........", "................",
};

// The black edge covers columns 0 to 14 and rows 0 to 13. build therefore whitens column 15 and
// row 14, and row 15 stays transparent.
constexpr Picture floppyArt = {
    "###############.", "#oo#########oo#.", "#oo#ooo##oo#oo#.", "#oo#ooo##oo#oo#.",
    "#oo#########oo#.", "#ooooooooooooo#.", "#ooooooooooooo#.", "#oo#########oo#.",
    "#oo#ooooooo#oo#.", "#oo#ooooooo#oo#.", "#oo#ooooooo#oo#.", "#oo#ooooooo#oo#.",
    "#oo#########oo#.", "###############.", "................", "................",
};

constexpr Picture printerArt = {
    "...#########....", "...#ooooooo#....", "...#o#####o#....", "...#ooooooo#....",
    "...#o#####o#....", "###############.", "#ooooooooooooo#.", "#ooooooooo#o#o#.",
    "#ooooooooooooo#.", "#o###########o#.", "#o#ooooooooo#o#.", "###ooooooooo###.",
    "..#o#####o#o#...", "..#ooooooooo#...", "..###########...", "................",
};

// In row 7 the gap between the rings is three pixels: the outer two become white and the middle
// one stays transparent.
constexpr Picture targetArt = {
    ".....#####......", "...##.....##....", "..#.........#...", ".#....###....#..",
    ".#...#...#...#..", "#...#.....#...#.", "#...#..#..#...#.", "#...#.###.#...#.",
    "#...#..#..#...#.", "#...#.....#...#.", ".#...#...#...#..", ".#....###....#..",
    "..#.........#...", "...##.....##....", ".....#####......", "................",
};

// A tilted paint bucket; the drip ends at (0, 15).
constexpr Picture bucketArt = {
    "......##........", ".....#..#.......", "....#....#......", "....#.##..#.....",
    "...#######.#....", "..#ooooooo#.#...", ".#ooooooooo#.#..", "#ooooooooooo##..",
    ".#ooooooooo#....", "..#ooooooo#.....", "#..#ooooo#......", "#...#ooo#.......",
    "#....#o#........", "##....#.........", "##..............", "#...............",
};

// Number 3 has no entry, which leaves its present flag false.
constexpr ShapeArt shapeArt[] = {
    {1, 0, 0, arrowArt},  {2, 8, 14, penArt},   {4, 8, 8, crossArt},    {5, 4, 8, sprayArt},
    {6, 8, 14, penArt},   {7, 0, 0, floppyArt}, {8, 0, 0, printerArt},  {9, 0, 0, targetArt},
    {10, 0, 15, bucketArt},
};

// Positions outside the picture count as not black, so build can probe the neighbours of edge
// pixels without tests of its own.
constexpr bool isBlack(const Picture& p, int x, int y) { return x >= 0 && x < 16 && y >= 0 && y < 16 && p[y][x] == '#'; }

// Row 0 of the arrow has black only in column 0. Columns 1 and 2 touch black in rows 0 and 1 and
// turn white, the rest is transparent: screen mask 1FFFh, cursor mask 6000h.
constexpr CursorShape build(const ShapeArt& art) {
  CursorShape s{};
  s.hotX = art.hotX;
  s.hotY = art.hotY;
  for (int y = 0; y < 16; ++y) {
    uint16_t screen = 0, cursor = 0;
    for (int x = 0; x < 16; ++x) {
      const uint16_t bit = static_cast<uint16_t>(0x8000 >> x);
      const char c = art.rows[y][x];
      bool white = c == 'o';
      // The neighbours are looked up in the picture, not in the masks built so far, so the white
      // rim stays one pixel wide.
      if (c == '.') {
        for (int dy = -1; dy <= 1 && !white; ++dy)
          for (int dx = -1; dx <= 1 && !white; ++dx) white = isBlack(art.rows, x + dx, y + dy);
      }
      if (c == '#') continue;  // AND 0, XOR 0: black
      if (white)
        cursor |= bit;  // AND 0, XOR 1: white
      else
        screen |= bit;  // AND 1, XOR 0: the screen shows through
    }
    s.screenMask[y] = screen;
    s.cursorMask[y] = cursor;
  }
  return s;
}

// Eleven slots let the shape number be the index; slots 0 and 3 stay unused.
struct ShapeTable {
  std::array<CursorShape, 11> shapes{};
  std::array<bool, 11> present{};
  constexpr ShapeTable() {
    for (const auto& art : shapeArt) {
      shapes[art.number] = build(art);
      present[art.number] = true;
    }
  }
};

// Built by the compiler: the program's start draws no cursor pictures.
constexpr ShapeTable shapeTable;

}  // namespace

const CursorShape* cursorShape(int16_t shape) {
  // The range test has to come first, since it keeps the index inside the array.
  if (shape < 1 || shape > 10 || !shapeTable.present[shape]) return nullptr;
  return &shapeTable.shapes[shape];
}

}  // namespace tess
