// Build tool: turns the logo picture (a PBM file, P1 or P4, at most 480 pixels wide)
// into the banner's LogoTable: one record per picture row, a count byte and the row's
// bytes with the trailing zero bytes cut off.
//
//   make_logo_table LOGO.pbm OUT.cpp
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// 60 bytes are the 480 pixels allowed, which also keeps a row's count within the table's single
// count byte.
constexpr int maxRowBytes = 60;

// Ends the program with exit code 1, so callers need no error path of their own after it.
[[noreturn]] void fail(const std::string& why) {
  std::cerr << "make_logo_table: " << why << "\n";
  std::exit(1);
}

// Next header token of a PBM file, skipping comments.
std::string token(std::istream& in) {
  std::string t;
  while (t.empty()) {
    int c = in.get();
    if (c == EOF) fail("the picture ends inside its header");
    if (c == '#') {
      std::string skip;
      std::getline(in, skip);
    } else if (!std::isspace(c)) {
      // The character that ends the token is only peeked at, not consumed. For P4 this leaves the
      // one white-space byte in the stream for readPbm to drop before the pixel data.
      t.push_back(static_cast<char>(c));
      while (in.peek() != EOF && !std::isspace(in.peek()) && in.peek() != '#') t.push_back(static_cast<char>(in.get()));
    }
  }
  return t;
}

std::vector<std::vector<uint8_t>> readPbm(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(std::string("cannot open ") + path);
  const std::string magic = token(in);
  if (magic != "P1" && magic != "P4") fail("not a PBM picture (P1 or P4)");
  const int width = std::stoi(token(in));
  const int height = std::stoi(token(in));
  if (width <= 0 || height <= 0 || height > 1000) fail("bad picture size");
  if (width > maxRowBytes * 8) fail("the picture is wider than 480 pixels");
  const int rowBytes = (width + 7) / 8;
  // Rows start as zeros, so the P1 branch only has to set the lit bits. A width of 10 gives (10 +
  // 7) / 8 = 2 bytes.
  std::vector<std::vector<uint8_t>> rows(height, std::vector<uint8_t>(rowBytes, 0));
  if (magic == "P4") {
    in.get();  // the single white-space byte after the header
    for (auto& row : rows)
      if (!in.read(reinterpret_cast<char*>(row.data()), rowBytes)) fail("the picture is cut short");
  } else {
    for (auto& row : rows)
      for (int x = 0; x < width; ++x) {
        // P1 digits may stand with or without white space between them, so it is skipped before
        // each pixel.
        int c;
        do c = in.get();
        while (c != EOF && std::isspace(c));
        if (c != '0' && c != '1') fail("bad pixel in a P1 picture");
        // Pixel 0 is the top bit: x = 10 sets 20h in byte 1.
        if (c == '1') row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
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
