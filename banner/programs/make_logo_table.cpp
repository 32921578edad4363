// Build tool: turns the logo picture (a PBM file, P1 or P4, at most 480 pixels wide)
// into the banner's LogoTable: one record per picture row, a count byte and the row's
// bytes with the trailing zero bytes cut off.
//
//   make_logo_table LOGO.pbm OUT.cpp
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/readers.h"
#include "sys/files.h"

namespace {

// 60 bytes are the 480 pixels allowed, which also keeps a row's count within the table's single
// count byte.
constexpr int maxRowBytes = 60;

// Ends the program with exit code 1, so callers need no error path of their own after it.
[[noreturn]] void fail(const std::string& why) {
  std::cerr << "make_logo_table: " << why << "\n";
  std::exit(1);
}

// The picture's rows, a set bit ink, by the converter's PNM reader.
std::vector<std::vector<uint8_t>> readPbm(const char* path) {
  const sys::Result<std::vector<uint8_t>> bytes = sys::readFileBytes(path, formats::maxFileBytes);
  if (!bytes) fail(std::string("cannot open ") + path + ": " + bytes.error());
  const sys::Result<formats::Picture> picture = formats::readPnm(*bytes);
  if (!picture) fail(std::string(path) + ": " + picture.error());
  if (picture->isGrey()) fail("not a PBM picture (P1 or P4)");
  if (picture->height > 1000) fail("bad picture size");
  if (picture->width > maxRowBytes * 8) fail("the picture is wider than 480 pixels");
  std::vector<std::vector<uint8_t>> rows;
  for (int y = 0; y < picture->height; ++y) {
    const uint8_t* row = picture->row(y);
    std::vector<uint8_t> ink(picture->stride());
    for (std::size_t i = 0; i < ink.size(); ++i) ink[i] = static_cast<uint8_t>(~row[i]);
    // The bits past the right edge are paper.
    if (picture->width % 8) ink.back() &= static_cast<uint8_t>(0xFF << (8 - picture->width % 8));
    rows.push_back(std::move(ink));
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) fail("usage: make_logo_table LOGO.pbm OUT.cpp");
  const auto rows = readPbm(argv[1]);
  std::vector<uint8_t> table;
  for (const auto& row : rows) {
    // A row with no lit pixel comes down to count 0 and is stored as that single byte, which still
    // holds the row's place in the table.
    size_t count = row.size();
    while (count > 0 && row[count - 1] == 0) --count;
    table.push_back(static_cast<uint8_t>(count));
    table.insert(table.end(), row.begin(), row.begin() + static_cast<std::ptrdiff_t>(count));
  }
  std::ostringstream out;
  out << "// Generated from banner/logo.pbm by make_logo_table; edit the picture, not this.\n"
      << "#include \"banner/logo_table.h\"\n\nnamespace banner {\n\n"
      << "const uint8_t logoTable[" << table.size() << "] = {";
  for (size_t i = 0; i < table.size(); ++i) {
    // The two hexadecimal digits are looked up by nibble, so 3Ch gives '3' and 'C'. A new line
    // starts at every 16th byte.
    out << (i % 16 == 0 ? "\n   " : "") << " 0x" << "0123456789ABCDEF"[table[i] >> 4] << "0123456789ABCDEF"[table[i] & 15]
        << ",";
  }
  out << "\n};\nconst std::size_t logoTableSize = " << table.size() << ";\n\n}  // namespace banner\n";
  // The output file is opened only now, so a picture that is refused leaves an existing one
  // untouched.
  std::ofstream file(argv[2], std::ios::binary);
  file << out.str();
  // Flushing before the test brings out write errors that would otherwise stay in the buffer until
  // the stream is destroyed.
  if (!file.flush()) fail(std::string("cannot write ") + argv[2]);
  return 0;
}
