#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/run/options.h"
#include "host/run/run.h"


namespace {

struct OptionsCase {
  const char* name;
  std::vector<std::string> args;
  bool editor;
  std::optional<int> exitCode;  // empty: parsed, the run goes on
  std::function<bool(const host::Options&)> check;
};

host::ParseResult parse(std::vector<std::string> args, bool editor) {
  args.insert(args.begin(), "tessaron");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return host::parseOptions(static_cast<int>(args.size()), argv.data(), "tessaron", "test program", editor);
}

class OptionsTable : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsTable, ParsesOrRefuses) {
  const OptionsCase& c = GetParam();
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  host::ParseResult r = parse(c.args, c.editor);
  std::string out = ::testing::internal::GetCapturedStdout();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.exitCode, c.exitCode);
  if (c.exitCode == 2) {
    // One line, named after the program.
    EXPECT_EQ(err.rfind("tessaron: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(out.empty());
  } else {
    EXPECT_TRUE(err.empty()) << err;
  }
  if (c.check) {
    EXPECT_TRUE(c.check(r.options));
  }
}

const std::string tmp = ::testing::TempDir();
// A file whose name looks like a printer kind.
const std::string colonFile = [] {
  const std::string name = tmp + "/printer:out";
  std::ofstream{name};
  return name;
}();

INSTANTIATE_TEST_SUITE_P(
    Options, OptionsTable,
    ::testing::Values(
        OptionsCase{"defaults", {}, true, std::nullopt,
                    [](const host::Options& o) {
                      return o.adapter == pc::AdapterKind::vga && o.mouse && o.memoryKb == 0 && !o.headless &&
                             o.lpt[0] == "none" && o.commandLine.empty();
                    }},
        OptionsCase{"separateValue", {"--adapter", "hercules"}, true, std::nullopt,
                    [](const host::Options& o) { return o.adapter == pc::AdapterKind::hercules; }},
        OptionsCase{"equalsValue", {"--adapter=ega-mono"}, true, std::nullopt,
                    [](const host::Options& o) { return o.adapter == pc::AdapterKind::egaMono; }},
        OptionsCase{"flagsAndArgument",
                    {"--headless", "--no-mouse", "--fullscreen", "--square-pixels", "--capture-mouse", "1E"},
                    true, std::nullopt,
                    [](const host::Options& o) {
                      return o.headless && !o.mouse && o.fullscreen && o.squarePixels && o.captureMouse &&
                             o.commandLine == "1E";
                    }},
        OptionsCase{"argumentAfterDoubleDash", {"--", "--x"}, true, std::nullopt,
                    [](const host::Options& o) { return o.commandLine == "--x"; }},
        OptionsCase{"numbers",
                    {"--memory", "100", "--scale=3", "--scan-speed", "150.5", "--scan-threshold", "128",
                     "--watchdog", "5"},
                    true, std::nullopt,
                    [](const host::Options& o) {
                      return o.memoryKb == 100 && o.scale == 3 && o.scanSpeed == 150.5 && o.scanThreshold == 128 &&
                             o.watchdogSeconds == 5;
                    }},
        OptionsCase{"thresholdAuto", {"--scan-threshold", "128", "--scan-threshold=auto"}, true, std::nullopt,
                    [](const host::Options& o) { return !o.scanThreshold; }},
        OptionsCase{"driveMapped", {"--drive", "a=" + tmp}, true, std::nullopt,
                    [](const host::Options& o) { return o.drives.count('A') == 1 && o.drives.at('A').is_absolute(); }},
        OptionsCase{"printersAndPaper", {"--lpt1", "offline", "--lpt2=|cat", "--paper", "a4"}, true, std::nullopt,
                    [](const host::Options& o) { return o.lpt[0] == "offline" && o.lpt[1] == "|cat" && o.paper == "a4"; }},
        OptionsCase{"printerKinds", {"--lpt1", "paper-out", "--lpt2", "virtual:" + tmp}, true, std::nullopt,
                    [](const host::Options& o) { return o.lpt[0] == "paper-out" && o.lpt[1] == "virtual:" + tmp; }},
        OptionsCase{"printerPipeWithColon", {"--lpt1", "|lpr -P a:b"}, true, std::nullopt, nullptr},
        OptionsCase{"printerExistingFileWithColon", {"--lpt1", colonFile}, true, std::nullopt,
                    [](const host::Options& o) { return o.lpt[0] == colonFile; }},
        OptionsCase{"printerKindMistyped", {"--lpt1", "bogus:thing"}, true, 2, nullptr},
        OptionsCase{"printerVirtualMistyped", {"--lpt2", "virtuel:" + tmp}, true, 2, nullptr},
        OptionsCase{"screenshotPng", {"--screenshot", "out/X.PNG"}, true, std::nullopt,
                    [](const host::Options& o) { return o.screenshot == "out/X.PNG"; }},
        OptionsCase{"screenshotNotPng", {"--screenshot", "x.jpg"}, true, 2, nullptr},
        OptionsCase{"screenshotNoName", {"--screenshot", "out/.png"}, true, 2, nullptr},
        OptionsCase{"help", {"--help"}, true, 0, nullptr},
        OptionsCase{"version", {"--version"}, false, 0, nullptr},
        OptionsCase{"unknownOption", {"--colour"}, true, 2, nullptr},
        OptionsCase{"unknownShortOption", {"-x"}, true, 2, nullptr},
        OptionsCase{"badAdapter", {"--adapter", "mda"}, true, 2, nullptr},
        OptionsCase{"missingValue", {"--adapter"}, true, 2, nullptr},
        OptionsCase{"valueOnFlag", {"--headless=yes"}, true, 2, nullptr},
        OptionsCase{"memoryZero", {"--memory", "0"}, true, 2, nullptr},
        OptionsCase{"memoryAbove640k", {"--memory", "513"}, true, 2, nullptr},
        OptionsCase{"memoryNotNumber", {"--memory", "12k"}, true, 2, nullptr},
        OptionsCase{"scaleZero", {"--scale", "0"}, true, 2, nullptr},
        OptionsCase{"scaleFit", {"--scale", "3", "--scale=fit"}, true, std::nullopt,
                    [](const host::Options& o) { return o.scale == 0; }},
        OptionsCase{"scaleWord", {"--scale", "big"}, true, 2, nullptr},
        // A desktop's "Open with" may give --open no file: the editor starts as without it.
        OptionsCase{"openWithoutFile", {"--open"}, true, std::nullopt,
                    [](const host::Options& o) { return o.openFiles.empty() && o.commandLine.empty(); }},
        OptionsCase{"openThenOption", {"--open", "--headless", "1E"}, true, std::nullopt,
                    [](const host::Options& o) { return o.openFiles.empty() && o.headless && o.commandLine == "1E"; }},
        OptionsCase{"speedNegative", {"--scan-speed", "-3"}, true, 2, nullptr},
        OptionsCase{"thresholdTooHigh", {"--scan-threshold", "256"}, true, 2, nullptr},
        OptionsCase{"badPaper", {"--paper", "legal"}, true, 2, nullptr},
        OptionsCase{"driveFolderMissing", {"--drive", "D=/nonexistent/tessaron"}, true, 2, nullptr},
        OptionsCase{"driveFolderIsFile", {"--drive", "D=/etc/passwd"}, true, 2, nullptr},
        OptionsCase{"driveBadLetter", {"--drive", "1=" + tmp}, true, 2, nullptr},
        OptionsCase{"driveNoFolder", {"--drive", "C"}, true, 2, nullptr},
        OptionsCase{"driveTwice", {"--drive", "C=" + tmp, "--drive", "c=" + tmp}, true, 2, nullptr},
        OptionsCase{"dataDirMissing", {"--data-dir", "/nonexistent/tessaron"}, true, 2, nullptr},
        OptionsCase{"twoArguments", {"1E", "2V"}, true, 2, nullptr},
        OptionsCase{"editorOptionRefusedForBanner", {"--lpt1", "offline"}, false, 2, nullptr},
        OptionsCase{"driveRefusedForBanner", {"--drive", "C=" + tmp}, false, 2, nullptr},
        OptionsCase{"bannerTakesCommonOptions", {"--adapter", "cga", "--headless"}, false, std::nullopt,
                    [](const host::Options& o) { return o.adapter == pc::AdapterKind::cga && o.headless; }}),
    [](const ::testing::TestParamInfo<OptionsCase>& p) { return p.param.name; });

TEST(Options, HelpListsEveryOptionForItsProgram) {
  std::string editor = host::usageText("tessaron", "edits", true);
  std::string banner = host::usageText("tessaron-banner", "shows", false);
  for (const char* name : {"--adapter", "--no-mouse", "--memory", "--headless", "--script", "--screenshot",
                           "--trace", "--data-dir", "--scale", "--fullscreen"}) {
    EXPECT_NE(editor.find(name), std::string::npos) << name;
    EXPECT_NE(banner.find(name), std::string::npos) << name;
  }
  for (const char* name : {"--drive", "--scan-source", "--lpt1", "--lpt2", "--no-scanner", "--scan-speed",
                           "--scan-threshold"}) {
    EXPECT_NE(editor.find(name), std::string::npos) << name;
    EXPECT_EQ(banner.find(name), std::string::npos) << name;
  }
  for (const char* kind : {"virtual:DIR", "FILE", "|COMMAND", "offline", "busy", "paper-out", "none"})
    EXPECT_NE(editor.find(kind), std::string::npos) << kind;
  // The window's own keys; only the editor has a scanner.
  for (const char* key : {"F11", "F12", "Ctrl+F10"}) {
    EXPECT_NE(editor.find(key), std::string::npos) << key;
    EXPECT_NE(banner.find(key), std::string::npos) << key;
  }
  EXPECT_NE(editor.find("F9 "), std::string::npos);
  EXPECT_EQ(banner.find("F9 "), std::string::npos);
  // The clipboard's and the screenshot's keys; the page and the picture drive are the
  // editor's.
  for (const char* key : {"Ctrl+F6", "Ctrl+F8"}) {
    EXPECT_NE(editor.find(key), std::string::npos) << key;
    EXPECT_NE(banner.find(key), std::string::npos) << key;
  }
  for (const char* key : {"Ctrl+F5", "Ctrl+F7", "dropped on the window"}) {
    EXPECT_NE(editor.find(key), std::string::npos) << key;
    EXPECT_EQ(banner.find(key), std::string::npos) << key;
  }
}

TEST(Options, VersionNamesTheHostsAndTheProgramsOwn) {
  std::vector<std::string> args = {"tessaron", "--version"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  ::testing::internal::CaptureStdout();
  host::ParseResult r = host::parseOptions(2, argv.data(), "tessaron", "test", true, "2.08");
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(out.rfind("tessaron ", 0), 0u) << out;
  EXPECT_NE(out.find(" (host), program version 2.08\n"), std::string::npos) << out;
  // The number is taken from the line the program shows.
  EXPECT_EQ(host::versionNumber("                       Version 2.03    "), "2.03");
  EXPECT_EQ(host::versionNumber("Version 2.08"), "2.08");
  EXPECT_EQ(host::versionNumber(""), "");
}

}  // namespace
