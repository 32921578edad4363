// The item tables of every fixed list, with each list's width and place.
#include <array>

#include "ui/menus.h"

namespace tess {
namespace {

// Compared as text in menus.cpp, where it makes an item close its list. An item's position in its
// table is its bit in the selection word, so inserting or moving a line changes the values callers
// receive, and no table may grow past 16 items.
constexpr const char* command = "1";

// Bits 0 to 5 are commands. The code "3" item stands alone and can be marked together with one of
// the "4" items, which exclude each other. Retrieve File with the .PCX item marked returns 0x0001
// + 0x0200 = 0x0201.
constexpr std::array FileItems = {
    MenuItem{"Retrieve File", command},
    MenuItem{"Retrieve File for Merge", command},
    MenuItem{"Retrieve File for Overlap", command},
    MenuItem{"Save Image", command},
    MenuItem{"Save Sub_image", command},
    MenuItem{"Quit", command},
    MenuItem{"Tessaron (.TIF) Format", "3"},
    MenuItem{"Pictavo (.CUT) Format", "4"},
    MenuItem{"GEM Paint (.IMG) Format", "4"},
    MenuItem{"PC PaintBrush (.PCX) Format", "4"},
    MenuItem{"OCR (.OCR) Format", "4"},
    MenuItem{"MS Window (.MSP) Format", "4"},
};

constexpr std::array ScanItems = {
    MenuItem{"Normal Scan", command},
    MenuItem{"Window Scan", command},
    MenuItem{"Overlap Scan", command},
};

// Bits run left to right, then down. Rotate and Invert have codes of their own and switch
// independently, while printer, position and port are one choice each. Print Image with HP
// LaserJet II, Center Image and LPT 1 returns 0x0491, from bits 0, 4, 7 and 10.
constexpr std::array PrintItems = {
    MenuItem{"Print Image", command}, MenuItem{"Print Sub_image", command},
    MenuItem{"Epson  9 Pins", "2"},   MenuItem{"Epson 24 Pins", "2"},
    MenuItem{"HP LaserJet II", "2"},  MenuItem{"Rotate", "3"},
    MenuItem{"Invert", "4"},          MenuItem{"Center Image", "5"},
    MenuItem{"Right Image", "5"},     MenuItem{"Left  Image", "5"},
    MenuItem{"LPT 1", "6"},           MenuItem{"LPT 2", "6"},
};

// Read across the rows, the clear commands are bits 0 to 2, the invert commands bits 3 to 5, and
// View All Image is bit 6.
constexpr std::array ScreenItems = {
    MenuItem{"Clear Screen", command},      MenuItem{"Clear Sub_screen", command},
    MenuItem{"Clear Image", command},       MenuItem{"Invert Screen", command},
    MenuItem{"Invert Sub_screen", command}, MenuItem{"Invert Image", command},
    MenuItem{"View All Image", command},
};

// The twelve fonts are commands and close the list; the two options below them only change their
// marks. Choosing T8x8 with Underline marked returns 0x1008. With 14 items there is room for two
// more.
constexpr std::array FontItems = {
    MenuItem{"T5x7   Font", command}, MenuItem{"T5x8   Font", command}, MenuItem{"T6x9   Font", command},
    MenuItem{"T8x8   Font", command}, MenuItem{"PEIG   Font", command}, MenuItem{"MICR   Font", command},
    MenuItem{"T8x14  Font", command}, MenuItem{"T9X12  Font", command}, MenuItem{"T9x14  Font", command},
    MenuItem{"T8x16  Font", command}, MenuItem{"T16X16 Font", command}, MenuItem{"T16X32 Font", command},
    MenuItem{"Underline", "2"},       MenuItem{"Auto Invert", "3"},
};

constexpr std::array ToolsItems = {
    MenuItem{"Pen", command},       MenuItem{"Eraser", command}, MenuItem{"Line", command},
    MenuItem{"Rectangle", command}, MenuItem{"Spray", command},  MenuItem{"Circle", command},
    MenuItem{"Fill", command},
};

// The order matches DOS drive numbers, with A as 0, so the bit position is the drive number.
constexpr std::array DriveItems = {
    MenuItem{"Drive A:", command}, MenuItem{"Drive B:", command}, MenuItem{"Drive C:", command},
    MenuItem{"Drive D:", command}, MenuItem{"Drive E:", command},
};

constexpr std::array CutItems = {
    MenuItem{"Move", command},
    MenuItem{"Copy", command},
    MenuItem{"Horizontal Mirror", command},
    MenuItem{"Vertical Mirror", command},
    MenuItem{"Scale Option", command},
};

// Both answers are commands and return menuChosen, so only the selection word tells them apart: 1
// for YES, 2 for NO.
constexpr std::array QuitItems = {MenuItem{"YES", command}, MenuItem{"NO", command}};

constexpr std::array CondenseItems = {MenuItem{"Condense Copy", command},
                                      MenuItem{"Condense Overlap", command}};

// Two labels say 120 DPI, so the choice is known by its bit (5 or 6), not by the density. The
// 30-character labels take 180 pixels in the 6 x 8 font and start at column 28; the list is 7 * 28
// + 22 = 218 wide, so they fit.
constexpr std::array Density9Items = {
    MenuItem{"Single Density     (  60 DPI )", command}, MenuItem{"Plotter Graphics   (  72 DPI )", command},
    MenuItem{"CRT Graphics       (  80 DPI )", command}, MenuItem{"CRT Graphics II    (  90 DPI )", command},
    MenuItem{"Real Size I        ( 100 DPI )", command}, MenuItem{"Double Density     ( 120 DPI )", command},
    MenuItem{"Double Density II  ( 120 DPI )", command}, MenuItem{"Double Density III ( 144 DPI )", command},
    MenuItem{"Real Size II       ( 200 DPI )", command}, MenuItem{"Quadruple Density  ( 240 DPI )", command},
    MenuItem{"Real Size III      ( 300 DPI )", command},
};

constexpr std::array Density24Items = {
    MenuItem{"Single Density  (  60 DPI )", command}, MenuItem{"CRT Graphics II (  90 DPI )", command},
    MenuItem{"Real Size I     ( 100 DPI )", command}, MenuItem{"Double Density  ( 120 DPI )", command},
    MenuItem{"Triple Density  ( 180 DPI )", command}, MenuItem{"Real Size II    ( 200 DPI )", command},
    MenuItem{"Real Size III   ( 300 DPI )", command}, MenuItem{"Hexa-Density    ( 360 DPI )", command},
};

constexpr std::array LaserItems = {
    MenuItem{"LJ II Size 1 (  75 DPI )", command}, MenuItem{"LJ II Size 2 ( 100 DPI )", command},
    MenuItem{"LJ II Size 3 ( 150 DPI )", command}, MenuItem{"LJ II Size 4 ( 200 DPI )", command},
    MenuItem{"LJ II Size 5 ( 300 DPI )", command},
};

constexpr std::array ScanWidthItems = {
    MenuItem{"1264 Pixels Width", command}, MenuItem{"1024 Pixels Width", command},
    MenuItem{" 840 Pixels Width", command}, MenuItem{" 512 Pixels Width", command},
    MenuItem{" 424 Pixels Width", command},
};

// Without the 1264 line everything moves up by one: 1024 pixels is bit 0 here but bit 1 in the
// longer list.
constexpr std::array ScanWidthModel1Items = {
    MenuItem{"1024 Pixels Width", command},
    MenuItem{" 840 Pixels Width", command},
    MenuItem{" 512 Pixels Width", command},
};

// By menu number: the items, the width in characters, and the place (x from the icon
// bar's left edge). The drive, file and save lists open 40 right of the File list.
const std::array<MenuList, menuCount> MenuLists = {
    MenuList{FileItems, 26, 0, 32},
    MenuList{ScanItems, 13, 35, 32},
    MenuList{PrintItems, 18, 105, 32},
    MenuList{ScreenItems, 18, 70, 32},
    MenuList{FontItems, 13, 140, 32},
    MenuList{ToolsItems, 10, 350, 32},
    MenuList{DriveItems, 10, 40, 42},
    MenuList{{}, 13, 40, 42},
    MenuList{{}, 13, 40, 60},
    MenuList{CutItems, 18, 210, 32},
    MenuList{QuitItems, 8, 40, 70},
    MenuList{CondenseItems, 16, 280, 32},
    MenuList{Density9Items, 28, 180, 70},
    MenuList{Density24Items, 25, 180, 70},
    MenuList{LaserItems, 23, 180, 70},
    MenuList{ScanWidthItems, 18, 85, 56},
    MenuList{ScanWidthModel1Items, 18, 85, 56},
};

}  // namespace

// The menu number is the index into MenuLists, so the order there must follow the enum in menus.h.
// The range test comes before the cast, which would turn a negative number into a huge index. The
// returned span points into the constant tables and stays valid for the whole run.
MenuList menuList(int16_t menu) {
  if (menu < 0 || menu >= menuCount) return {};
  return MenuLists[static_cast<size_t>(menu)];
}

}  // namespace tess
