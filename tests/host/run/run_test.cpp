#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "formats/png_read_back.h"
#include "host/run/run.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

pc::Registers call(pc::Machine& m, uint8_t vector, uint16_t ax, uint16_t dx = 0) {
  pc::Registers r;
  r.ax = ax;
  r.dx = dx;
  m.interrupt(vector, r);
  return r;
}

void plotCga(pc::Machine& m, int x, int y) {
  uint16_t offset = static_cast<uint16_t>((y & 1) * 0x2000 + (y >> 1) * 80 + x / 8);
  m.memory().write8(0xB800, offset, static_cast<uint8_t>(m.memory().read8(0xB800, offset) | (0x80 >> (x % 8))));
}

void print(pc::Machine& m, const std::string& text) {
  for (char c : text) call(m, 0x21, 0x0200, static_cast<uint8_t>(c));
}

// A tiny paint program on CGA: paints white while the left button is down, shows
// clicks and typed text as its status, ends on Ctrl-X (or with code 7 on "q").
// With `ignoreCtrlX` it never ends; with `spin` it stops reading the mouse; with
// `motionFirst` each pass reads the motion counters before the buttons; with `title`
// it first shows a title (status "title") until the mouse moves.
struct TinyPaint {
  bool ignoreCtrlX = false;
  bool spinAfterFirstPoll = false;
  bool motionFirst = false;
  bool title = false;
  bool* started = nullptr;

  void operator()(pc::Machine& m) const {
    if (started) *started = true;
    call(m, 0x10, 0x0006);
    if (call(m, 0x33, 0).ax != 0xFFFF) {
      call(m, 0x21, 0x0200, 7);
      print(m, "No mouse.");
      m.exitProgram(1);
    }
    call(m, 0x33, 1);
    if (title) {
      m.trace("status", "title");
      for (;;) {
        const pc::Registers r = call(m, 0x33, 0x0B);
        if (r.cx || r.dx) break;
      }
      m.trace("status", "title passed");
    }
    uint16_t previous = 0;
    std::string typed;
    for (;;) {
      if (m.keyboard().available()) {
        uint8_t ch = static_cast<uint8_t>(m.keyboard().pop());
        if (ch == 24 && !ignoreCtrlX) m.exitProgram(0);
        if (ch == 'q') m.exitProgram(7);
        // "p" prints a few bytes on LPT1, strobed as a driver sends them.
        if (ch == 'p')
          for (uint8_t b : {'a', 'b', 'c', '\n'}) {
            m.outp(0x378, b);
            m.outp(0x37A, 0x0D);
            m.outp(0x37A, 0x0C);
          }
        typed += static_cast<char>(ch);
        m.trace("status", "typed " + typed);
      }
      if (motionFirst) call(m, 0x33, 0x0B);
      pc::Registers r = call(m, 0x33, 3);
      if (spinAfterFirstPoll)
        for (;;) m.inp(0x3DA);
      if (r.bx & 1) plotCga(m, r.cx, r.dx);
      if ((previous & 1) && !(r.bx & 1)) m.trace("status", "click at " + std::to_string(r.cx) + " " + std::to_string(r.dx));
      previous = r.bx;
    }
  }
};

struct RunResult {
  int code;
  std::string out;
  std::string err;
};

class Runner : public ::testing::Test {
 protected:
  testing_support::TempDir dir;

  fs::path file(const std::string& name) const { return dir.path() / name; }

  void writeScript(const std::string& text) const { std::ofstream(file("s.txt")) << text; }

  RunResult run(const TinyPaint& program, std::vector<std::string> args) const {
    args.insert(args.begin(), "tessaron");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Recovery copies of its own, so that no other test's copy is told of.
    ::setenv("XDG_STATE_HOME", (dir.path() / "state").c_str(), 1);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int code = host::runProgram(static_cast<int>(args.size()), argv.data(), {"tessaron", "test", program, true});
    std::string out = ::testing::internal::GetCapturedStdout();
    return {code, out, ::testing::internal::GetCapturedStderr()};
  }

  RunResult runScript(const TinyPaint& program, const std::string& script, std::vector<std::string> extra = {}) const {
    writeScript(script);
    std::vector<std::string> args = {"--headless", "--adapter", "cga", "--script", file("s.txt").string(),
                                     "--trace", file("trace.txt").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return run(program, args);
  }

  std::string trace() const {
    std::ifstream in(file("trace.txt"));
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  pc::Frame picture(const std::string& name) const {
    png_read_back::PngFile r;
    std::string error;
    EXPECT_TRUE(png_read_back::readPngFile(file(name), r, &error)) << error;
    EXPECT_EQ(r.bitDepth, 1);
    return r.frame;
  }
};

TEST_F(Runner, ScriptDrawsAndEndsWithCtrlX) {
  RunResult r = runScript(TinyPaint{},
                          "drag 10 20 30 20\n"
                          "screenshot " + file("mid.png").string() + "\n"
                          "expect-status \"click at 30 20\"\n"
                          "click 100 50\n",
                          {"--screenshot", file("end.png").string()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;
  pc::Frame mid = picture("mid.png");
  ASSERT_EQ(mid.width, 640);
  ASSERT_EQ(mid.height, 200);
  EXPECT_NEAR(mid.pixelAspect, 2.4, 0.01);
  // The drag paints its start, its steps (20 pixels in three) and its end; nothing
  // else is white.
  EXPECT_EQ(mid.at(10, 20), 1);
  EXPECT_EQ(mid.at(17, 20), 1);
  EXPECT_EQ(mid.at(23, 20), 1);
  EXPECT_EQ(mid.at(30, 20), 1);
  EXPECT_EQ(mid.at(11, 20), 0);
  EXPECT_EQ(mid.at(100, 50), 0);
  EXPECT_EQ(picture("end.png").at(100, 50), 1);
  EXPECT_NE(trace().find("status click at 100 50\nexit 0\n"), std::string::npos) << trace();
}

// The press of a click lands on a read of the motion counters, which shows no buttons;
// the release waits until the buttons have been read.
TEST_F(Runner, AClickIsSeenWhenTheMotionIsReadFirst) {
  TinyPaint program;
  program.motionFirst = true;
  RunResult r = runScript(program, "click 100 50\nwait 1\nexpect-status \"click at 100 50\"\n");
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(Runner, TypedKeysArriveOnePerPoll) {
  RunResult r = runScript(TinyPaint{}, "type \"ab\"\nkey enter\nwait 1\nexpect-status \"typed ab\\r\"\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(trace().find("status typed a\nstatus typed ab\nstatus typed ab\\x0D\n"), std::string::npos) << trace();
}

TEST_F(Runner, FailedExpectationGivesThreeAfterTheRun) {
  RunResult r = runScript(TinyPaint{}, "click 5 5\nexpect-status \"click at 6 6\"\nclick 7 7\n",
                          {"--screenshot", file("end.png").string()});
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find(file("s.txt").string() + ":2: expected status \"click at 6 6\""), std::string::npos) << r.err;
  EXPECT_EQ(picture("end.png").at(7, 7), 1);  // the rest of the script still ran
}

// The title stays up through the waits and checks before the first input line, and
// a script without input passes it at its end; a wait that runs out ends the script
// with status 3; named icons land where the editor's bar has them.
TEST_F(Runner, TitleWaitsAndNamedTargets) {
  const struct {
    const char* name;
    bool title;
    const char* script;
    int code;
    const char* traced;  // in the trace, in this order
    const char* said;    // on stderr after the script's file name
  } cases[] = {
      {"titleThroughWaits", true, "wait 3\nexpect-status \"title\"\nclick 5 5\nwait 1\nexpect-status \"click at 5 5\"\n",
       0, "status title\nstatus title passed\nstatus click at 5 5\n", ""},
      {"titlePassedAtTheEnd", true, "wait 2\nexpect-status \"title\"\n", 0, "status title\nstatus title passed\n",
       ""},
      {"waitStatusSeen", false, "click 5 5\nwait-status \"click at 5 5\" 10\nexpect-status \"click at 5 5\"\n", 0,
       "status click at 5 5\n", ""},
      {"waitStatusRunsOut", false, "wait-status \"never\" 5\nclick 1 1\n", 3, "exit 0\n",
       ":1: the status line did not show \"never\" in 5 polls"},
      {"waitScanWithoutScanner", false, "wait-scan\nclick 2 2\nwait 1\nexpect-status \"click at 2 2\"\n", 0,
       "status click at 2 2\n", ""},
      {"waitPrintWithoutPrinter", false, "wait-print 4\nclick 1 1\n", 3, "exit 0\n",
       ":1: no printer job ended in 4 polls"},
      // On 640 columns the bar starts at 110; icon 1's middle is at 163, row 15.
      {"iconClicked", false, "click icon 1\nwait 1\nexpect-status \"click at 163 15\"\n", 0,
       "status click at 163 15\n", ""},
      {"noListOpen", false, "click item 0\nclick 1 1\n", 3, "exit 0\n", ":1: no list is open"},
  };
  for (const auto& c : cases) {
    TinyPaint program;
    program.title = c.title;
    RunResult r = runScript(program, c.script);
    EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err;
    const std::string t = trace();
    std::string want = c.traced;
    EXPECT_NE(t.find(want), std::string::npos) << c.name << ":\n" << t;
    if (*c.said) {
      EXPECT_NE(r.err.find(file("s.txt").string() + c.said), std::string::npos) << c.name << ": " << r.err;
    }
    // A script stopped by a failure plays nothing after it.
    if (c.code == 3) {
      EXPECT_EQ(t.find("click at 1 1"), std::string::npos) << c.name;
    }
  }
}

// wait-print ends once the bytes of a job have stopped for the printer's pause; the
// virtual printer has ended the job by then.
TEST_F(Runner, WaitPrintEndsWithTheJob) {
  RunResult r = runScript(TinyPaint{}, "type \"p\"\nwait-print\ntype \"x\"\nwait 1\nexpect-status \"typed px\"\n",
                          {"--lpt1", "virtual:" + file("printed").string()});
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string t = trace();
  const size_t job = t.find("printer job-0001"), after = t.find("status typed px");
  ASSERT_NE(job, std::string::npos) << t;
  EXPECT_LT(job, after) << t;
}

TEST_F(Runner, ProgramExitCodePassesThrough) {
  RunResult r = runScript(TinyPaint{}, "type \"q\"\nwait 5\n");
  EXPECT_EQ(r.code, 7);
  EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST_F(Runner, ExpectationLeftUnrunWhenTheProgramEndsEarlyFails) {
  RunResult r = runScript(TinyPaint{}, "type \"q\"\nwait 5\nexpect-status \"x\"\n");
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find(file("s.txt").string() + ":3: the program ended before this line"), std::string::npos) << r.err;
}

TEST_F(Runner, ProgramThatDoesNotEndAfterTheScriptGivesFour) {
  TinyPaint stubborn;
  stubborn.ignoreCtrlX = true;
  RunResult r = runScript(stubborn, "click 1 1\n", {"--screenshot", file("end.png").string()});
  EXPECT_EQ(r.code, 4);
  EXPECT_NE(r.err.find("did not end"), std::string::npos) << r.err;
  EXPECT_EQ(picture("end.png").at(1, 1), 1);  // taken when the script was exhausted
}

TEST_F(Runner, ProgramThatStopsPollingGivesFour) {
  TinyPaint stuck;
  stuck.spinAfterFirstPoll = true;
  RunResult r = runScript(stuck, "click 1 1\n", {"--watchdog", "1"});
  EXPECT_EQ(r.code, 4);
  EXPECT_NE(r.err.find("read no input"), std::string::npos) << r.err;
  EXPECT_NE(trace().find("stopped "), std::string::npos);
}

TEST_F(Runner, BadScriptLineStopsBeforeTheProgramRuns) {
  bool started = false;
  TinyPaint program;
  program.started = &started;
  RunResult r = runScript(program, "click 1 1\nwait 2\nclick 1\n");
  EXPECT_EQ(r.code, 2);
  // Named by its file, as a compiler names a source line.
  EXPECT_EQ(r.err, "tessaron: " + file("s.txt").string() + ":3: usage: click X Y [left|right]\n");
  EXPECT_FALSE(started);
}

// The run's files are checked before anything runs: each refusal names the file and why.
TEST_F(Runner, UnusableRunFilesAreRefusedBeforeTheStart) {
  std::filesystem::create_directories(file("folder"));
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {"missing script", {"--script", file("none.txt").string()},
       "cannot read script " + file("none.txt").string() + ": No such file or directory"},
      {"script that is a folder", {"--script", file("folder").string()},
       "cannot read script " + file("folder").string() + ": it is a folder"},
      {"trace in a missing folder", {"--trace", file("no/trace.txt").string()},
       "cannot write trace " + file("no/trace.txt").string() + ": No such file or directory"},
  };
  for (const auto& c : cases) {
    bool started = false;
    TinyPaint program;
    program.started = &started;
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = run(program, args);
    EXPECT_EQ(r.code, 2) << c.what;
    EXPECT_EQ(r.err, "tessaron: " + c.says + "\n") << c.what;
    EXPECT_FALSE(started) << c.what;
  }
}

TEST_F(Runner, ConsoleGoesToStdoutAndBellToTheTrace) {
  RunResult r = run(TinyPaint{}, {"--headless", "--no-mouse", "--trace", file("trace.txt").string()});
  EXPECT_EQ(r.code, 1);
  // The message ends its line, so that the shell prompt starts a line of its own.
  EXPECT_EQ(r.out, "No mouse.\n");
  EXPECT_EQ(trace(), "bell\nconsole No mouse.\nexit 1\n");
}

TEST_F(Runner, HeadlessWithoutScriptEndsAtOnceWithTheLastGraphicsScreen) {
  RunResult r = run(TinyPaint{}, {"--headless", "--adapter", "cga", "--screenshot", file("end.png").string()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(picture("end.png").width, 640);
}

TEST_F(Runner, UnwritableScreenshotFailsTheRun) {
  RunResult r = runScript(TinyPaint{}, "click 1 1\n", {"--screenshot", file("no/such/dir/end.png").string()});
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// Restores an environment variable when the test ends.
class EnvSetting {
 public:
  EnvSetting(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvSetting() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Without a display a run needs --headless: SDL would otherwise run the program in a
// window that shows nowhere.
struct NoDisplayCase {
  const char* name;
  const char* display;
  const char* driver;
  const char* message;
};

class NoDisplay : public Runner, public ::testing::WithParamInterface<NoDisplayCase> {};

TEST_P(NoDisplay, RefusesToRunWithoutAWindow) {
  const NoDisplayCase& c = GetParam();
  EnvSetting display("DISPLAY", c.display);
  EnvSetting wayland("WAYLAND_DISPLAY", nullptr);
  EnvSetting driver("SDL_VIDEODRIVER", c.driver);
  bool started = false;
  TinyPaint program;
  program.started = &started;
  RunResult r = run(program, {});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err.rfind(std::string("tessaron: ") + c.message, 0), 0u) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_FALSE(started);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoDisplay,
    ::testing::Values(NoDisplayCase{"noneSet", nullptr, nullptr, "no display to open a window on"},
                      NoDisplayCase{"offscreenDriver", nullptr, "offscreen", "no display to open a window on"},
                      NoDisplayCase{"dummyDriver", ":0", "dummy", "no display to open a window on"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Runner, WindowThatCannotOpenIsAnError) {
  EnvSetting display("DISPLAY", nullptr);
  EnvSetting wayland("WAYLAND_DISPLAY", nullptr);
  EnvSetting driver("SDL_VIDEODRIVER", "x11");
  bool started = false;
  TinyPaint program;
  program.started = &started;
  RunResult r = run(program, {});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("tessaron: cannot open a window: "), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  EXPECT_FALSE(started);
}

}  // namespace
