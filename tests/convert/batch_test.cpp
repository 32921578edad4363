// Batches: inputs from a list, shards that split them, outputs already there skipped,
// the report's JSON lines, the output folder made, colliding names kept apart.
#include <set>
#include <sstream>

#include "convert_fixture.h"
#include "formats/writers.h"

namespace convert_test {
namespace {

class Batch : public ::testing::Test {
 protected:
  void SetUp() override {
    const formats::Picture page = textPage();
    fs::create_directories(dir.path() / "in");
    for (int i = 0; i < 7; ++i) writeFile(dir.path() / "in" / ("p" + std::to_string(i) + ".pbm"), must(formats::encodePbm(page)));
    writeFile(dir.path() / "in" / "p0.png", must(formats::encodePng(page)));
    writeFile(dir.path() / "in" / "broken.pbm", {'P', '4', '\n', '9'});
    std::string list;
    for (int i = 0; i < 7; ++i) list += "in/p" + std::to_string(i) + ".pbm\n";
    list += "\nin/broken.pbm\r\n";
    writeFile(dir.path() / "list.txt", std::vector<uint8_t>(list.begin(), list.end()));
  }
  std::vector<std::string> lines(const char* file) {
    const std::vector<uint8_t> bytes = readFile(dir.path() / file);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  testing_support::TempDir dir;
};

// Every shard of N takes its own inputs; together they take each once.
TEST_F(Batch, ShardsSplitTheListOnce) {
  for (int k = 0; k < 3; ++k) {
    const Outcome r = convertTool(dir.path(), "--files-from list.txt --shard " + std::to_string(k) +
                                                  "/3 --report report.jsonl -d made/deeper --format tif");
    EXPECT_EQ(r.status, k == 1 ? 1 : 0) << r.err;  // the broken input, eighth of the list, is shard 1's
  }
  std::multiset<std::string> inputs;
  for (const std::string& line : lines("report.jsonl")) {
    inputs.insert(line.substr(0, line.find(',')));
    if (line.find("broken") != std::string::npos)
      EXPECT_NE(line.find("\"outputs\":[],\"status\":\"failed\",\"reason\":\""), std::string::npos) << line;
    else
      EXPECT_NE(line.find("\"status\":\"ok\",\"reason\":\"\",\"milliseconds\":"), std::string::npos) << line;
  }
  EXPECT_EQ(inputs.size(), 8u);
  EXPECT_EQ(std::set<std::string>(inputs.begin(), inputs.end()).size(), 8u) << "each input in one shard";
  EXPECT_NE(lines("report.jsonl")[0].find("{\"input\":\"in/p0.pbm\",\"outputs\":[\"made/deeper/p0.tif\"],"),
            std::string::npos);
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(fs::exists(dir.path() / "made/deeper" / ("p" + std::to_string(i) + ".tif")));
}

TEST_F(Batch, SkipExistingResumes) {
  ASSERT_EQ(convertTool(dir.path(), "in/p1.pbm in/p2.pbm -d out --format pcx").status, 0);
  const auto before = fs::last_write_time(dir.path() / "out/p1.pcx");
  const Outcome r = convertTool(dir.path(), "--skip-existing --report r.jsonl in/p1.pbm in/p2.pbm in/p3.pbm -d out --format pcx");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fs::last_write_time(dir.path() / "out/p1.pcx"), before);
  const std::vector<std::string> report = lines("r.jsonl");
  ASSERT_EQ(report.size(), 3u);
  EXPECT_NE(report[0].find("\"outputs\":[\"out/p1.pcx\"],\"status\":\"skipped\""), std::string::npos) << report[0];
  EXPECT_NE(report[2].find("\"status\":\"ok\""), std::string::npos) << report[2];
  // Without it, an existing output is a failure as before.
  EXPECT_EQ(convertTool(dir.path(), "in/p1.pbm -d out --format pcx").status, 1);
}

TEST_F(Batch, KeepExtSeparatesCollidingNames) {
  const Outcome refused = convertTool(dir.path(), "in/p0.pbm in/p0.png -d a --format tif");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("in/p0.png: another input is also written to a/p0.tif"), std::string::npos);
  const Outcome kept = convertTool(dir.path(), "--keep-ext in/p0.pbm in/p0.png in/p1.pbm -d b --format tif");
  EXPECT_EQ(kept.status, 0) << kept.err;
  for (const char* name : {"b/p0.pbm.tif", "b/p0.png.tif", "b/p1.tif"}) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
}

TEST_F(Batch, ListFromStandardInputAndItsMistakes) {
  const Outcome piped = shell(dir.path(), "printf 'in/p4.pbm\\nin/p5.pbm\\n' | $C --files-from - -d s --format img");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_TRUE(fs::exists(dir.path() / "s/p5.img"));
  struct Case {
    const char* arguments;
    const char* says;
  } cases[] = {
      {"--files-from none.txt -d x --format tif", "cannot read the list none.txt"},
      {"--files-from list.txt out.tif", "--files-from needs -d DIR"},
      {"--files-from - - -d x --format tif", "standard input ('-') given more than once"},
      {"--shard 3/3 in/p1.pbm -d x --format tif", "'3/3' is not a shard K/N"},
      {"--shard 1 in/p1.pbm -d x --format tif", "'1' is not a shard K/N"},
      {"--skip-existing=yes in/p1.pbm -d x --format tif", "--skip-existing takes no value"},
  };
  for (const Case& c : cases) {
    const Outcome r = convertTool(dir.path(), c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - 13), "(see --help)\n") << r.err;
  }
}

}  // namespace
}  // namespace convert_test
