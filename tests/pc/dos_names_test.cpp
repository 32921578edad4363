/*
 * Checks how DOS names are parsed and how patterns are matched against them. parse() turns text
 * into an optional drive and an upper-case 8.3 name, or gives an error code and no name. Matching
 * takes two parsed names, turns both into the fixed-width directory form with toFcb() and compares
 * those, so the wildcard results follow from that form and not from the text as typed.
 */
#include "pc/dos_names.h"

#include <gtest/gtest.h>

#include "pc/dos_errors.h"
#include "pc/dos_test_support.h"

namespace {

using pc::dosNames::NameKind;

struct NameCase {
  const char* label;
  const char* text;
  NameKind kind;
  // The drive is always written out, so a case also fails when parse() reports a drive that the
  // text did not have.
  const char* expected;  // "D:NAME.EXT" form with "-:" for no drive, or nullptr when refused
  uint16_t error;
};

class DosNameParse : public ::testing::TestWithParam<NameCase> {};

TEST_P(DosNameParse, AcceptsOnlyPlainNames) {
  const NameCase& c = GetParam();
  pc::dosNames::Parsed p = pc::dosNames::parse(c.text, c.kind);
  // For a refused name both halves of the result count: no name is set, and the error tells a
  // malformed name from a device name.
  if (!c.expected) {
    EXPECT_FALSE(p.name) << c.text;
    EXPECT_EQ(p.error, c.error) << c.text;
    return;
  }
  ASSERT_TRUE(p.name) << c.text;
  // drive is 0 when the text had no prefix; '-' stands in for it so that the compared string holds
  // no zero byte.
  std::string got = std::string(1, p.name->drive ? p.name->drive : '-') + ":" + p.name->text();
  EXPECT_EQ(got, c.expected);
}

// Two refusals are kept apart: text that is no plain 8.3 name gives pathNotFound, while a
// well-formed name that belongs to a device gives accessDenied.
constexpr uint16_t badPath = pc::dosError::pathNotFound;
constexpr uint16_t device = pc::dosError::accessDenied;

// A colon counts only as the second character, after a letter and with a name behind it, so
// "AB:C", "1:AB" and "C:" are all refused. Separators are refused everywhere, which keeps a name
// within its one folder. Device names are recognised by the base alone, after any drive is taken
// off: "con.txt" and "C:NUL" are devices, but COM5 is an ordinary file. Wildcards pass only with
// NameKind::pattern, and a lone trailing dot is dropped.
INSTANTIATE_TEST_SUITE_P(
    Names, DosNameParse,
    ::testing::Values(NameCase{"Plain", "PAGE1.TIF", NameKind::file, "-:PAGE1.TIF", 0},
                      NameCase{"LowerCaseIsUpper", "page1.tif", NameKind::file, "-:PAGE1.TIF", 0},
                      NameCase{"DrivePrefix", "b:scan1.pcx", NameKind::file, "B:SCAN1.PCX", 0},
                      NameCase{"NoExtension", "README", NameKind::file, "-:README", 0},
                      NameCase{"TrailingDot", "README.", NameKind::file, "-:README", 0},
                      NameCase{"EightDotThree", "ABCDEFGH.TIF", NameKind::file, "-:ABCDEFGH.TIF", 0},
                      NameCase{"OddButLegalCharacters", "A$#_~!.{}", NameKind::file, "-:A$#_~!.{}", 0},
                      NameCase{"BaseTooLong", "ABCDEFGHI", NameKind::file, nullptr, badPath},
                      NameCase{"ExtensionTooLong", "A.TIFF", NameKind::file, nullptr, badPath},
                      NameCase{"TwoDots", "A.B.C", NameKind::file, nullptr, badPath},
                      NameCase{"ParentFolder", "..", NameKind::file, nullptr, badPath},
                      NameCase{"ThisFolder", ".", NameKind::file, nullptr, badPath},
                      NameCase{"ParentWithName", "..\\X.TIF", NameKind::file, nullptr, badPath},
                      NameCase{"Backslash", "\\A", NameKind::file, nullptr, badPath},
                      NameCase{"Slash", "/X", NameKind::file, nullptr, badPath},
                      NameCase{"InnerSeparator", "DOS\\X", NameKind::file, nullptr, badPath},
                      NameCase{"DriveThenRoot", "C:\\X", NameKind::file, nullptr, badPath},
                      NameCase{"ColonFirst", ":AB", NameKind::file, nullptr, badPath},
                      NameCase{"DigitDrive", "1:AB", NameKind::file, nullptr, badPath},
                      NameCase{"ColonLater", "AB:C", NameKind::file, nullptr, badPath},
                      NameCase{"DriveOnly", "C:", NameKind::file, nullptr, badPath},
                      NameCase{"Empty", "", NameKind::file, nullptr, badPath},
                      NameCase{"NoBase", ".TIF", NameKind::file, nullptr, badPath},
                      NameCase{"Space", "A B", NameKind::file, nullptr, badPath},
                      NameCase{"Pipe", "A|B", NameKind::file, nullptr, badPath},
                      NameCase{"Less", "A<B", NameKind::file, nullptr, badPath},
                      NameCase{"Quote", "A\"B", NameKind::file, nullptr, badPath},
                      NameCase{"HighByte", "\xC3\xA9.TIF", NameKind::file, nullptr, badPath},
                      NameCase{"WildcardInFile", "*.TIF", NameKind::file, nullptr, badPath},
                      NameCase{"QuestionInFile", "A?.TIF", NameKind::file, nullptr, badPath},
                      NameCase{"Console", "CON", NameKind::file, nullptr, device},
                      NameCase{"ConsoleWithExtension", "con.txt", NameKind::file, nullptr, device},
                      NameCase{"Printer", "PRN", NameKind::file, nullptr, device},
                      NameCase{"Null", "C:NUL", NameKind::file, nullptr, device},
                      NameCase{"SerialPort", "COM3", NameKind::file, nullptr, device},
                      NameCase{"ParallelPort", "lpt1.prn", NameKind::file, nullptr, device},
                      NameCase{"Clock", "CLOCK$", NameKind::file, nullptr, device},
                      NameCase{"NotADevice", "COM5", NameKind::file, "-:COM5", 0},
                      NameCase{"Pattern", "*.TIF", NameKind::pattern, "-:*.TIF", 0},
                      NameCase{"PatternWithDrive", "e:page?.*", NameKind::pattern, "E:PAGE?.*", 0},
                      NameCase{"PatternWithSeparator", "X\\*.TIF", NameKind::pattern, nullptr, badPath}),
    dos_test::labelOf<NameCase>);

struct MatchCase {
  const char* label;
  const char* pattern;
  const char* name;
  bool matches;
};

class DosNameMatch : public ::testing::TestWithParam<MatchCase> {};

// The two sides are parsed with different kinds, because a pattern may hold wildcards that a file
// name may not.
TEST_P(DosNameMatch, FollowsDirectoryForm) {
  const MatchCase& c = GetParam();
  auto pattern = pc::dosNames::parse(c.pattern, NameKind::pattern);
  auto name = pc::dosNames::parse(c.name, NameKind::file);
  // Both must have parsed before they are dereferenced below; a typing mistake in a case stops
  // here.
  ASSERT_TRUE(pattern.name && name.name);
  // The directory form has eight places for the base and three for the extension, filled up with
  // spaces. A star becomes question marks to the end of its part.
  EXPECT_EQ(pc::dosNames::matches(pc::dosNames::toFcb(*pattern.name), pc::dosNames::toFcb(*name.name)),
            c.matches);
}

INSTANTIATE_TEST_SUITE_P(Patterns, DosNameMatch,
                         ::testing::Values(MatchCase{"StarDotExt", "*.TIF", "PAGE1.TIF", true},
                                           MatchCase{"OtherExtension", "*.TIF", "PAGE1.PCX", false},
                                           MatchCase{"ShorterExtension", "*.TIF", "PAGE1.TI", false},
                                           MatchCase{"StarDotStar", "*.*", "README", true},
                                           MatchCase{"StarAloneNeedsNoExtension", "*", "README", true},
                                           MatchCase{"StarAloneRefusesExtension", "*", "A.TIF", false},
                                           MatchCase{"QuestionMatchesShorter", "PAGE?.TIF", "PAGE.TIF", true},
                                           MatchCase{"QuestionMatchesOne", "PAGE?.TIF", "PAGE7.TIF", true},
                                           MatchCase{"QuestionNotTwo", "PAGE?.TIF", "PAGE10.TIF", false},
                                           MatchCase{"StarEndsThePart", "P*X.TIF", "PAGE.TIF", true},
                                           MatchCase{"Exact", "A.B", "A.B", true}),
                         dos_test::labelOf<MatchCase>);

}  // namespace
