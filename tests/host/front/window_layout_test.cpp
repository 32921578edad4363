#include "host/front/window_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::PixelScale;
using host::Placement;

struct ScaleCase {
  std::string name;
  int across;
  double aspect;
  PixelScale expected;
};

class NearestScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(NearestScale, RepeatsRowsTowardTheAspect) {
  const ScaleCase& c = GetParam();
  EXPECT_EQ(host::scaleFor(c.across, c.aspect), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, NearestScale,
                         ::testing::Values(ScaleCase{"Cga1", 1, 2.4, {1, 2}},
                                           ScaleCase{"Cga2", 2, 2.4, {2, 5}},
                                           ScaleCase{"Cga5Exact", 5, 2.4, {5, 12}},
                                           ScaleCase{"Hercules1", 1, 720.0 * 3 / (348 * 4), {1, 2}},
                                           ScaleCase{"Hercules2", 2, 720.0 * 3 / (348 * 4), {2, 3}},
                                           ScaleCase{"Ega1", 1, 640.0 * 3 / (350 * 4), {1, 1}},
                                           ScaleCase{"Vga3", 3, 1.0, {3, 3}},
                                           ScaleCase{"ZeroIsOne", 0, 1.0, {1, 1}}),
                         [](const auto& p) { return p.param.name; });

struct FitCase {
  std::string name;
  int frameW, frameH;
  double aspect;
  int availW, availH;
  PixelScale expected;
};

class FittingScale : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittingScale, IsTheLargestThatFits) {
  const FitCase& c = GetParam();
  EXPECT_EQ(host::largestFittingScale(c.frameW, c.frameH, c.aspect, c.availW, c.availH), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FittingScale,
    ::testing::Values(FitCase{"VgaOnFullHd", 640, 480, 1.0, 1920, 1080, {2, 2}},
                      FitCase{"CgaOnFullHd", 640, 200, 2.4, 1920, 1080, {2, 5}},
                      FitCase{"CgaOn4K", 640, 200, 2.4, 3840, 2160, {4, 10}},
                      // 2 x 5 would need 1000 rows: 2 x 4 is within the tolerance and fits.
                      FitCase{"CgaShortWindow", 640, 200, 2.4, 1280, 800, {2, 4}},
                      FitCase{"HerculesOnFullHd", 720, 348, 720.0 * 3 / (348 * 4), 1920, 1080, {2, 3}},
                      FitCase{"HerculesOnSmallScreen", 720, 348, 720.0 * 3 / (348 * 4), 1024, 600, {1, 1}},
                      FitCase{"ExactFit", 640, 480, 1.0, 640, 480, {1, 1}},
                      FitCase{"TooSmall", 640, 480, 1.0, 639, 480, {0, 0}},
                      FitCase{"EmptyFrame", 0, 0, 1.0, 640, 480, {0, 0}}),
    [](const auto& p) { return p.param.name; });

struct WindowScaleCase {
  std::string name;
  int asked;
  int frameW, frameH;
  double aspect;
  int availW, availH;
  host::WindowScale expected;
};

class DesktopWindowScale : public ::testing::TestWithParam<WindowScaleCase> {};

TEST_P(DesktopWindowScale, KeepsTheWindowOnTheScreen) {
  const WindowScaleCase& c = GetParam();
  EXPECT_EQ(host::windowScale(c.asked, c.frameW, c.frameH, c.aspect, c.availW, c.availH), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopWindowScale,
    ::testing::Values(WindowScaleCase{"AskedFits", 2, 640, 480, 1.0, 1888, 1120, {{2, 2}, false}},
                      // 1920 x 1440 on a 1920 x 1200 desktop (less the window's frame).
                      WindowScaleCase{"AskedTooTall", 3, 640, 480, 1.0, 1888, 1120, {{2, 2}, true}},
                      WindowScaleCase{"CgaAskedTooTall", 3, 640, 200, 2.4, 1888, 1120, {{2, 5}, true}},
                      WindowScaleCase{"NoneAsked", 0, 640, 480, 1.0, 1888, 1120, {{2, 2}, false}},
                      WindowScaleCase{"NothingFits", 2, 640, 480, 1.0, 600, 400, {{1, 1}, true}},
                      WindowScaleCase{"NothingFitsNoneAsked", 0, 640, 480, 1.0, 600, 400, {{1, 1}, false}}),
    [](const auto& p) { return p.param.name; });

// On the desktop's usable area: an asked scale that fits is kept even where the
// automatic choice leaves room for a title bar.
class UsableAreaScale : public ::testing::TestWithParam<WindowScaleCase> {};

TEST_P(UsableAreaScale, KeepsAnAskedScaleThatFits) {
  const WindowScaleCase& c = GetParam();
  EXPECT_EQ(host::desktopScale(c.asked, c.frameW, c.frameH, c.aspect, c.availW, c.availH), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, UsableAreaScale,
    ::testing::Values(WindowScaleCase{"Scale2On1280x1024", 2, 640, 480, 1.0, 1280, 1024, {{2, 2}, false}},
                      WindowScaleCase{"FitOn1280x1024", 0, 640, 480, 1.0, 1280, 1024, {{2, 2}, false}},
                      // 960 rows and a title bar do not fit 990: the asked scale alone.
                      WindowScaleCase{"Scale2On1280x990", 2, 640, 480, 1.0, 1280, 990, {{2, 2}, false}},
                      WindowScaleCase{"FitOn1280x990", 0, 640, 480, 1.0, 1280, 990, {{1, 1}, false}},
                      WindowScaleCase{"Scale3On1600x1200", 3, 640, 480, 1.0, 1600, 1200, {{2, 2}, true}},
                      WindowScaleCase{"CgaScale2On1280x1024", 2, 640, 200, 2.4, 1280, 1024, {{2, 5}, false}}),
    [](const auto& p) { return p.param.name; });

struct PlaceCase {
  std::string name;
  int frameW, frameH;
  double aspect;
  int outW, outH;
  Placement expected;
};

class PicturePlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PicturePlacement, CentresThePicture) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(host::placePicture(c.frameW, c.frameH, c.aspect, c.outW, c.outH), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Outputs, PicturePlacement,
                         ::testing::Values(PlaceCase{"Exact", 640, 200, 2.4, 640, 400, {0, 0, 640, 400}},
                                           PlaceCase{
                                               "Fullscreen", 640, 480, 1.0, 1920, 1080, {320, 60, 1280, 960}},
                                           // Smaller than the picture: shrunk at its aspect.
                                           PlaceCase{"Shrunk", 640, 480, 1.0, 320, 480, {0, 120, 320, 240}},
                                           PlaceCase{"NoOutput", 640, 480, 1.0, 0, 0, {}}),
                         [](const auto& p) { return p.param.name; });

TEST(ScreenMapping, OutputAndScreenPositionsAgree) {
  const Placement p{320, 60, 1280, 1000};  // 640 x 200 at 2 x 5
  const host::ScreenPoint s = host::toScreen(p, 640, 200, 320 + 2 * 100 + 1, 60 + 5 * 50 + 4);
  EXPECT_DOUBLE_EQ(s.x, 100.5);
  EXPECT_DOUBLE_EQ(s.y, 50.8);
  const host::ScreenPoint o = host::toOutput(p, 640, 200, 100, 50);
  EXPECT_DOUBLE_EQ(o.x, 320 + 2 * 100.5);
  EXPECT_DOUBLE_EQ(o.y, 60 + 5 * 50.5);
}

}  // namespace
