/*
 * Checks how TIniFile and IniCodec read ini text. String lookups trim blanks, strip one pair of
 * matching quotes, match names without regard to case and take the first duplicate. Integers and
 * booleans fall back to the default unless the whole value is a number, while listings keep every
 * occurrence in file order. Further tests cover missing files, every line ending with or without a
 * byte order mark, and how IniCodec::Detect picks ANSI, UTF-8 or UTF-16 from the bytes and the
 * IniEncoding given. The IniRead fixture writes Sample to a fresh temporary file before each of
 * its tests, and each test opens its own TIniFile over it; the other tests write their own bytes,
 * and some skip when the system's ANSI code page lacks the characters they need.
 */
#include "support/Files.h"
#include "TIniFile.h"
#include "platform/IniCodec.h"
#include <gtest/gtest.h>

using testfiles::TempFolder;
using testtext::AnsiBytes;

namespace {

// Each line probes one rule. The two lines before [General] belong to no section and must stay
// unreachable, even with an empty section name. [general] repeats [General] in other letter case,
// so lookups show that only the first of the two is searched.
const char* const Sample = "; a comment before any section\r\n"
                           "orphan=before any section\r\n"
                           "[General]\r\n"
                           "Name=Value\r\n"
                           "  Spaced Key  =   spaced value  \r\n"
                           "\tTabbed\t=\tt\t\r\n"
                           "Quoted=\"  quoted value  \"\r\n"
                           "Single='single'\r\n"
                           "Unpaired=\"half\r\n"
                           "Mismatched=\"a'\r\n"
                           "Inner=a \"b\" c\r\n"
                           "Empty=\r\n"
                           "Blank=   \r\n"
                           "NoEquals line\r\n"
                           ";Commented=1\r\n"
                           "  ; Indented=2\r\n"
                           "Dup=first\r\n"
                           "Dup=second\r\n"
                           "Equals=a=b\r\n"
                           "[ Spaced Section ]\r\n"
                           "Key=in spaced section\r\n"
                           "[general]\r\n"
                           "Name=second section\r\n"
                           "Only=second only\r\n"
                           "[Numbers]\r\n"
                           "Two=2\r\n"
                           "Minus=-1\r\n"
                           "Zero=0\r\n"
                           "Yes=yes\r\n"
                           "True=true\r\n"
                           "Hex=0x10\r\n"
                           "HexUpper=0XfF\r\n"
                           "Junk=12abc\r\n"
                           "Empty=\r\n"
                           "Padded= 42 \r\n"
                           "QuotedNumber=\"5\"\r\n"
                           "TooBig=4294967296\r\n"
                           "Decimal=1.5\r\n";

class IniRead : public ::testing::Test {
  protected:
    // Runs before every test, so a test that changed the file cannot affect the next one.
    void SetUp() override { testfiles::WriteBytes(path, Sample); }
    TempFolder folder;
    // folder must stay declared before path: members initialise in declaration order, and File
    // needs the folder to exist already.
    std::string path = folder.File("sample.ini");
};

struct StringCase {
    const char* Section;
    const char* Key;
    const char* Expected;
};

// Worked cases: Mismatched keeps its quote characters because they differ. Inner keeps its quotes
// because they are not at both ends. Dup gives the first value. Equals splits only at the first
// '=', so the value is "a=b". Only lives in the second, lower-case section and so is never found
// under General.
TEST_F(IniRead, StringsFollowTheProfileRules) {
    const StringCase cases[] = {
        {"General", "Name", "Value"},
        {"GENERAL", "nAME", "Value"},
        {"General", "Spaced Key", "spaced value"},
        {"  General ", " Spaced Key\t", "spaced value"},
        {"General", "Tabbed", "t"},
        {"General", "Quoted", "  quoted value  "},
        {"General", "Single", "single"},
        {"General", "Unpaired", "\"half"},
        {"General", "Mismatched", "\"a'"},
        {"General", "Inner", "a \"b\" c"},
        {"General", "Empty", ""},
        {"General", "Blank", ""},
        {"General", "Missing", "<default>"},
        {"General", "NoEquals line", "<default>"},
        {"General", "NoEquals", "<default>"},
        {"General", ";Commented", "<default>"},
        {"General", "Commented", "<default>"},
        {"General", "Indented", "<default>"},
        {"General", "Dup", "first"},
        {"General", "Equals", "a=b"},
        {"General", "Only", "<default>"},
        {"General", "orphan", "<default>"},
        {"", "orphan", "<default>"},
        {"Spaced Section", "Key", "in spaced section"},
        {"Missing", "Name", "<default>"},
    };
    TIniFile ini(path);
    for (const StringCase& c : cases)
        EXPECT_EQ(ini.ReadString(c.Section, c.Key, "<default>"), c.Expected)
            << "[" << c.Section << "] " << c.Key;
}

// Hex accepts both 0x and 0X, so 0XfF gives 255. TooBig is 2^32 and is refused rather than
// wrapped, and 12abc, 1.5 and yes are refused whole. "5" counts because the quotes go before
// parsing, and " 42 " because blanks are trimmed.
TEST_F(IniRead, IntegersAreDecimalOrHexElseTheDefault) {
    const struct {
        const char* Key;
        int Expected;
    } cases[] = {
        {"Two", 2},          {"Minus", -1},     {"Zero", 0},     {"Yes", 99},     {"True", 99},
        {"Hex", 16},         {"HexUpper", 255}, {"Junk", 99},    {"Empty", 99},   {"Padded", 42},
        {"QuotedNumber", 5}, {"TooBig", 99},    {"Decimal", 99}, {"Missing", 99},
    };
    TIniFile ini(path);
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadInteger("Numbers", c.Key, 99), c.Expected) << c.Key;
}

// A boolean is the integer read with the default as 0 or 1. Minus (-1) and Hex (16) therefore give
// true, and any unparsable value gives back whichever default was passed.
TEST_F(IniRead, BooleansAreNonZeroIntegers) {
    const struct {
        const char* Key;
        bool WithFalseDefault;
        bool WithTrueDefault;
    } cases[] = {
        {"Two", true, true},   {"Minus", true, true},  {"Zero", false, false},
        {"Hex", true, true},   {"Yes", false, true},   {"True", false, true},
        {"Junk", false, true}, {"Empty", false, true}, {"Missing", false, true},
    };
    TIniFile ini(path);
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadBool("Numbers", c.Key, false), c.WithFalseDefault) << c.Key;
        EXPECT_EQ(ini.ReadBool("Numbers", c.Key, true), c.WithTrueDefault) << c.Key;
    }
}

// The two sections differing only in case are both listed, yet ReadSection("general") finds the
// first one (General) and does not merge in Only. Dup appears twice because listings keep every
// key line.
TEST_F(IniRead, ListingsShowEveryOccurrenceInFileOrder) {
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadSections(),
              (std::vector<std::string>{"General", "Spaced Section", "general", "Numbers"}));
    EXPECT_EQ(ini.ReadSection("general"),
              (std::vector<std::string>{"Name", "Spaced Key", "Tabbed", "Quoted", "Single", "Unpaired",
                                        "Mismatched", "Inner", "Empty", "Blank", "Dup", "Dup", "Equals"}));
    EXPECT_TRUE(ini.ReadSection("Missing").empty());
}

// The second path lies in a folder that does not exist. Reading must neither create the file nor
// that folder.
TEST(IniReadMissing, MissingFileGivesDefaultsAndIsNotCreated) {
    TempFolder folder;
    std::string path = folder.File("absent.ini");
    std::string inMissingFolder = folder.File("no such folder\\absent.ini");
    for (const std::string& p : {path, inMissingFolder}) {
        TIniFile ini(p);
        EXPECT_EQ(ini.ReadString("A", "k", "d"), "d");
        EXPECT_EQ(ini.ReadInteger("A", "k", 7), 7);
        EXPECT_TRUE(ini.ReadBool("A", "k", true));
        EXPECT_TRUE(ini.ReadSection("A").empty());
        EXPECT_TRUE(ini.ReadSections().empty());
    }
    EXPECT_FALSE(testfiles::Exists(path));
    EXPECT_FALSE(testfiles::Exists(folder.File("no such folder")));
}

// The same content with every kind of line ending, with and without a final
// newline, and behind a UTF-8 byte order mark.
struct LayoutCase {
    const char* Name;
    const char* Bom;
    const char* Ending;
    bool FinalNewline;
};

// Lets gtest print the case name instead of dumping the struct's bytes when a parameter is
// reported.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.Name;
}

class IniLineLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(IniLineLayout, ReadsTheSameValues) {
    const LayoutCase& c = GetParam();
    // Includes an empty line between sections and a two-byte UTF-8 key and value, so that
    // non-ASCII text survives every layout.
    const char* lines[] = {"[First]", "a=1", "b = two", "", "[Second]", "\xD0\x96=\xD0\xB6", "last=end"};
    std::string bytes = c.Bom;
    for (size_t i = 0; i < std::size(lines); ++i) {
        bytes += lines[i];
        // The ending follows every line but the last; the last gets one only when FinalNewline is
        // set, so the final line must parse without a terminator.
        if (i + 1 < std::size(lines) || c.FinalNewline)
            bytes += c.Ending;
    }
    TempFolder folder;
    testfiles::WriteBytes(folder.File("layout.ini"), bytes);
    TIniFile ini(folder.File("layout.ini"));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(ini.ReadInteger("First", "a", 0), 1);
    EXPECT_EQ(ini.ReadString("First", "b", ""), "two");
    EXPECT_EQ(ini.ReadString("Second", "\xD0\x96", ""), "\xD0\xB6");
    EXPECT_EQ(ini.ReadString("Second", "last", ""), "end");
    EXPECT_EQ(ini.ReadSection("Second"), (std::vector<std::string>{"\xD0\x96", "last"}));
}

// The lambda names each instance after its Name field, which is why every Name is a plain
// identifier.
INSTANTIATE_TEST_SUITE_P(Endings, IniLineLayout,
                         ::testing::Values(LayoutCase{"Crlf", "", "\r\n", true},
                                           LayoutCase{"Lf", "", "\n", true}, LayoutCase{"Cr", "", "\r", true},
                                           LayoutCase{"CrlfNoFinal", "", "\r\n", false},
                                           LayoutCase{"LfNoFinal", "", "\n", false},
                                           LayoutCase{"CrNoFinal", "", "\r", false},
                                           LayoutCase{"BomCrlf", "\xEF\xBB\xBF", "\r\n", true},
                                           LayoutCase{"BomLfNoFinal", "\xEF\xBB\xBF", "\n", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The system's ANSI bytes for a text, or empty when the code page lacks it.
TEST(IniReadEncoding, OwnFilesAreUtf8UnlessTheirBytesAreNot) {
    std::string eAcute = AnsiBytes(L"\u00E9");
    // A single byte of 0x80 or above is needed so that the ANSI file's bytes really differ from
    // UTF-8 and are not valid UTF-8 on their own.
    if (eAcute.size() != 1 || static_cast<unsigned char>(eAcute[0]) < 0x80)
        GTEST_SKIP() << "the ANSI code page has no single-byte e-acute";
    TempFolder folder;
    testfiles::WriteBytes(folder.File("ansi.ini"), "[Caf" + eAcute + "]\r\nName=Caf" + eAcute + "\r\n");
    testfiles::WriteBytes(folder.File("utf8.ini"), "[Caf\xC3\xA9]\r\nName=Caf\xC3\xA9\r\n");
    // The ANSI file's lone high byte cannot be UTF-8, so it is read as ANSI and converted. Both
    // files must then give identical UTF-8 names and values.
    for (const char* name : {"ansi.ini", "utf8.ini"}) {
        TIniFile ini(folder.File(name));
        EXPECT_EQ(ini.ReadString("Caf\xC3\xA9", "Name", ""), "Caf\xC3\xA9") << name;
        EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"Caf\xC3\xA9"}) << name;
        // Letter case is ignored beyond ASCII too.
        EXPECT_EQ(ini.ReadString("CAF\xC3\x89", "name", ""), "Caf\xC3\xA9") << name;
    }
}

TEST(IniReadEncoding, AnsiFilesAreNeverTakenForUtf8) {
    // These two bytes are valid UTF-8 for one letter, but the game's file is ANSI.
    std::string aTilde = AnsiBytes(L"\u00C3"), copyright = AnsiBytes(L"\u00A9");
    // The expected bytes below hold only where 0xC3 and 0xA9 map to these two letters.
    if (aTilde != "\xC3" || copyright != "\xA9")
        GTEST_SKIP() << "the ANSI code page is not Western";
    TempFolder folder;
    testfiles::WriteBytes(folder.File("game.ini"), "[CONFIG]\r\nName=\xC3\xA9\r\n");
    // With IniEncoding::Ansi each byte converts on its own: 0xC3 becomes C3 83 and 0xA9 becomes C2
    // A9, even though the pair is valid UTF-8.
    EXPECT_EQ(TIniFile(folder.File("game.ini"), IniEncoding::Ansi).ReadString("CONFIG", "Name", ""),
              "\xC3\x83\xC2\xA9");
    // With IniEncoding::Own the same bytes are taken as UTF-8 and kept unchanged.
    EXPECT_EQ(TIniFile(folder.File("game.ini"), IniEncoding::Own).ReadString("CONFIG", "Name", ""),
              "\xC3\xA9");
}

// Bom is the count of byte order mark bytes Detect reports. A UTF-8 or UTF-16 mark wins over the
// IniEncoding passed, and without a mark the NUL pattern of ASCII text decides UTF-16 and its byte
// order.
TEST(IniReadEncoding, AFilesBytesTellItsEncoding) {
    using namespace std::string_literals;
    const struct {
        const char* Name;
        std::string Bytes;
        IniEncoding Encoding;
        IniForm Form;
        size_t Bom;
    } cases[] = {
        {"UTF-8 BOM, even in the game's file", "\xEF\xBB\xBF[A]\r\n", IniEncoding::Ansi, IniForm::Utf8, 3},
        {"UTF-16 LE BOM", "\xFF\xFE[\0A\0]\0"s, IniEncoding::Own, IniForm::Utf16Le, 2},
        {"UTF-16 BE BOM", "\xFE\xFF\0[\0A\0]"s, IniEncoding::Ansi, IniForm::Utf16Be, 2},
        {"UTF-16 LE without BOM", "[\0A\0]\0\r\0\n\0x\0=\0\x16\x04"s, IniEncoding::Ansi, IniForm::Utf16Le, 0},
        {"UTF-16 BE without BOM", "\0[\0A\0]\0\r\0\n\0x\0=\x04\x16"s, IniEncoding::Own, IniForm::Utf16Be, 0},
        // A CJK character whose low byte is NUL, among ASCII.
        {"UTF-16 LE with U+4E00", "[\0A\0]\0\0\x4E\r\0\n\0x\0=\0"s, IniEncoding::Ansi, IniForm::Utf16Le, 0},
        {"UTF-16 LE with a stray last byte", "[\0A\0]\0x"s, IniEncoding::Ansi, IniForm::Utf16Le, 0},
        {"one NUL in UTF-8", "[A]\r\nx=1\0\r\ny=2\r\n"s, IniEncoding::Own, IniForm::Utf8, 0},
        {"one NUL in ANSI", "[A]\r\nx=\xE9\0\r\ny=2\r\n"s, IniEncoding::Own, IniForm::Ansi, 0},
        // What a crash can leave: text followed by zeros.
        {"text then zeros", "[A]\r\nx=1\r\n"s + std::string(64, '\0'), IniEncoding::Ansi, IniForm::Ansi, 0},
        {"valid UTF-8 in the game's file", "[A]\r\nx=\xC3\xA9\r\n", IniEncoding::Ansi, IniForm::Ansi, 0},
        {"valid UTF-8 in an own file", "[A]\r\nx=\xC3\xA9\r\n", IniEncoding::Own, IniForm::Utf8, 0},
        {"empty", "", IniEncoding::Own, IniForm::Utf8, 0},
    };
    // Only the form and mark length are checked here; no text is decoded.
    for (const auto& c : cases) {
        IniLayout layout = IniCodec::Detect(c.Bytes, c.Encoding);
        EXPECT_EQ(layout.Form, c.Form) << c.Name;
        EXPECT_EQ(layout.Bom, c.Bom) << c.Name;
    }
}

// The game's file saved as UTF-16 without a BOM reads as text, not as NULs.
TEST(IniReadEncoding, Utf16WithoutBomReads) {
    using namespace std::string_literals;
    TempFolder folder;
    // [CONFIG] Name=Ж
    testfiles::WriteBytes(folder.File("game.ini"),
                          "[\0C\0O\0N\0F\0I\0G\0]\0\r\0\n\0N\0a\0m\0e\0=\0\x16\x04\r\0\n\0"s);
    // Passes Ansi, yet the bytes must still be detected as UTF-16 little-endian and decoded, not
    // read byte by byte.
    TIniFile ini(folder.File("game.ini"), IniEncoding::Ansi);
    // The value comes back as UTF-8, the two bytes D0 96.
    EXPECT_EQ(ini.ReadString("CONFIG", "Name", ""), "\xD0\x96");
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"CONFIG"});
}

// The file has a UTF-8 byte order mark; the lookup spells the section in capitals and the key in
// lower case, so the match must fold Cyrillic letter case.
TEST(IniReadEncoding, NonAsciiNamesMatchWithoutRegardToCase) {
    TempFolder folder;
    // [Профиль] / Ключ=значение
    testfiles::WriteBytes(folder.File("ru.ini"),
                          "\xEF\xBB\xBF[\xD0\x9F\xD1\x80\xD0\xBE\xD1\x84\xD0\xB8\xD0\xBB\xD1"
                          "\x8C]\r\n\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87=\xD0\xB7\r\n");
    TIniFile ini(folder.File("ru.ini"));
    // ПРОФИЛЬ / ключ
    EXPECT_EQ(ini.ReadString("\xD0\x9F\xD0\xA0\xD0\x9E\xD0\xA4\xD0\x98\xD0\x9B\xD0\xAC",
                             "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", ""),
              "\xD0\xB7");
}

} // namespace
