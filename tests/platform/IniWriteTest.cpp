/*
 * Tests writing through TIniFile and TMemIniFile by comparing exact file bytes. A parameterised
 * suite writes one key into given bytes, then checks three things: the bytes that result, the
 * value read back by a fresh reader, and that the folder holds no other file. Further tests cover
 * several areas: which encoding a new file gets, keeping ANSI and UTF-16 files in their own
 * encoding, and text for numbers and booleans. They also cover rereading the file on each call,
 * keeping the hidden attribute, starting a missing file from a seed, and refusing a value the code
 * page cannot hold. TIniFile goes to disk on each call, while TMemIniFile holds its changes until
 * UpdateFile.
 */
#include "support/Files.h"
#include "platform/Exception.h"
#include "TIniFile.h"
#include "platform/TMemIniFile.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <optional>

using testfiles::TempFolder;
using testtext::AnsiBytes;
using namespace std::string_literals;

namespace {

// One write given as raw bytes: the file before it, the section, key and value passed to
// WriteString, and the file expected after it. Line breaks and encoding are therefore compared
// exactly.
struct WriteCase {
    const char* Name;
    const char* Before;
    const char* Section;
    const char* Key;
    const char* Value;
    const char* After;
};

// GoogleTest finds this overload when it prints a parameter, so failure output shows only the case
// name and not the raw bytes.
void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.Name;
}

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyWhatWasAskedByteForByte) {
    const WriteCase& c = GetParam();
    TempFolder folder;
    std::string path = folder.File("settings.ini");
    testfiles::WriteBytes(path, c.Before);
    // The writer is a temporary, so the read below comes from a second object that can only see
    // what reached the file.
    TIniFile(path).WriteString(c.Section, c.Key, c.Value);
    EXPECT_EQ(testfiles::ReadBytes(path), c.After);
    // The default is a marker rather than empty text, so a missing key cannot pass the
    // InPlaceToEmpty case, whose value is empty.
    EXPECT_EQ(TIniFile(path).ReadString(c.Section, c.Key, "<default>"), c.Value);
    // A listing with only settings.ini shows that the write leaves no temporary or backup file
    // next to it.
    EXPECT_EQ(testfiles::List(folder.Path()), std::vector<std::string>{"settings.ini"});
}

// Section and key names match without case, and the key keeps its spelling and the blanks around
// '='. In InPlaceKeepsKeySpellingAndBlanks, writing "a"/"x" turns "  X = 1" into "  X = new
// value". Only the first key of the first matching section changes. A new key goes straight after
// the section's last key line, ahead of trailing comments and blanks. A missing final break is
// added in the file's own style. An empty existing file gets CRLF and no BOM. Each instance is
// named after its Name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWrite,
    ::testing::Values(
        WriteCase{"InPlace", "[A]\r\nx=1\r\ny=2\r\n", "A", "x", "9", "[A]\r\nx=9\r\ny=2\r\n"},
        WriteCase{"InPlaceKeepsKeySpellingAndBlanks", "[A]\r\n  X = 1\r\n", "a", "x", "new value",
                  "[A]\r\n  X = new value\r\n"},
        WriteCase{"FirstSectionFirstKey", "[A]\nx=1\nx=2\n[a]\nx=3\n", "A", "x", "9",
                  "[A]\nx=9\nx=2\n[a]\nx=3\n"},
        WriteCase{"InPlaceWithoutFinalNewline", "[A]\nx=1", "A", "x", "22", "[A]\nx=22"},
        WriteCase{"InPlaceToEmpty", "[A]\r\nx=1\r\n", "A", "x", "", "[A]\r\nx=\r\n"},
        WriteCase{"NewKeyBeforeTrailingCommentsAndBlanks", "[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\ny=2\r\n", "A",
                  "z", "3", "[A]\r\nx=1\r\nz=3\r\n; note\r\n\r\n[B]\r\ny=2\r\n"},
        WriteCase{"NewKeyAfterTheLastKeyNotTheFirst", "[A]\r\nx=1\r\n; c\r\ny=2\r\n\r\n", "A", "z", "3",
                  "[A]\r\nx=1\r\n; c\r\ny=2\r\nz=3\r\n\r\n"},
        WriteCase{"NewKeyInSectionWithoutKeys", "[A]\n\n[B]\n", "A", "k", "v", "[A]\nk=v\n\n[B]\n"},
        WriteCase{"NewKeyInLastSectionWithoutFinalNewline", "[A]\r\nx=1", "A", "y", "2",
                  "[A]\r\nx=1\r\ny=2\r\n"},
        WriteCase{"NewSectionAtEnd", "[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n"},
        WriteCase{"NewSectionWithoutFinalNewline", "[A]\r\nx=1", "B", "y", "2",
                  "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
        WriteCase{"CrOnly", "[A]\rx=1\r", "A", "y", "2", "[A]\rx=1\ry=2\r"},
        WriteCase{"MixedEndingsKept", "[A]\r\nx=1\n; c\r\n[B]\rq=0\r", "A", "x", "5",
                  "[A]\r\nx=5\n; c\r\n[B]\rq=0\r"},
        WriteCase{"OddLinesKept", "junk before\r\n[A] \t\r\nx = 1 \r\ngarbage\r\n[broken\r\n", "a", "y", "2",
                  "junk before\r\n[A] \t\r\nx = 1 \r\ny=2\r\ngarbage\r\n[broken\r\n"},
        WriteCase{"SectionMatchedWithoutCase", "[General]\nA=1\n", "GENERAL", "b", "2",
                  "[General]\nA=1\nb=2\n"},
        WriteCase{"EmptyExistingFile", "", "A", "k", "v", "[A]\r\nk=v\r\n"},
        WriteCase{"BomKept", "\xEF\xBB\xBF[A]\r\nk=v\r\n", "A", "k", "\xD0\x96",
                  "\xEF\xBB\xBF[A]\r\nk=\xD0\x96\r\n"},
        WriteCase{"Utf8WithoutBomStaysSo", "[A]\nk=\xD0\x96\n", "A", "n", "\xC3\xA9",
                  "[A]\nk=\xD0\x96\nn=\xC3\xA9\n"},
        WriteCase{"ValueWithQuotesAndEquals", "[A]\n", "A", "k", "/FXSLOAD=\"C:\\S v\"",
                  "[A]\nk=/FXSLOAD=\"C:\\S v\"\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A file that does not exist is created with a BOM and CRLF. The second write finds that BOM and
// appends after it without adding another.
TEST(IniWriteFile, NewFileIsUtf8WithBom) {
    TempFolder folder;
    std::string path = folder.File("new.ini");
    TIniFile(path).WriteString("General", "Name", "\xD0\x96");
    EXPECT_EQ(testfiles::ReadBytes(path), "\xEF\xBB\xBF[General]\r\nName=\xD0\x96\r\n");
    TIniFile(path).WriteString("General", "Other", "x");
    EXPECT_EQ(testfiles::ReadBytes(path), "\xEF\xBB\xBF[General]\r\nName=\xD0\x96\r\nOther=x\r\n");
}

// With IniEncoding::Ansi, a new file gets no BOM but still uses CRLF.
TEST(IniWriteFile, NewGameFileIsAnsiWithoutBom) {
    TempFolder folder;
    std::string path = folder.File("CivilizationIV.ini");
    TIniFile(path, IniEncoding::Ansi).WriteString("CONFIG", "Mod", "Mods\\Test");
    EXPECT_EQ(testfiles::ReadBytes(path), "[CONFIG]\r\nMod=Mods\\Test\r\n");
}

TEST(IniWriteFile, AnsiFileStaysAnsi) {
    char eAcute = 0;
    BOOL lossy = FALSE;
    // WC_NO_BEST_FIT_CHARS together with the lossy flag rejects a substitute character. A byte
    // below 0x80 would be plain ASCII and could not show which encoding was kept, so the test is
    // skipped in both cases.
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, L"\u00E9", 1, &eAcute, 1, nullptr, &lossy) != 1 ||
        lossy || static_cast<unsigned char>(eAcute) < 0x80)
        GTEST_SKIP() << "the ANSI code page has no single-byte e-acute";
    TempFolder folder;
    // Both modes must keep an existing code-page file in the code page.
    for (IniEncoding encoding : {IniEncoding::Own, IniEncoding::Ansi}) {
        std::string path = folder.File(encoding == IniEncoding::Own ? "own.ini" : "game.ini");
        std::string before = std::string("[A]\r\nName=Caf") + eAcute + "\r\n";
        testfiles::WriteBytes(path, before);
        // The value is passed as UTF-8 and is expected in the file as the single code-page byte
        // found above.
        TIniFile(path, encoding).WriteString("A", "Other", "Caf\xC3\xA9");
        EXPECT_EQ(testfiles::ReadBytes(path), before + "Other=Caf" + eAcute + "\r\n");
    }
}

// Integers are written as signed decimal text and booleans as 1 and 0. The file has LF breaks
// only, so each added line uses LF too.
TEST(IniWriteFile, NumbersAndBooleansAsText) {
    TempFolder folder;
    std::string path = folder.File("n.ini");
    testfiles::WriteBytes(path, "[A]\n");
    // One object is used for four writes and the reads that follow.
    TIniFile ini(path);
    ini.WriteInteger("A", "Negative", -5);
    ini.WriteInteger("A", "Big", 2147483647);
    ini.WriteBool("A", "On", true);
    ini.WriteBool("A", "Off", false);
    EXPECT_EQ(testfiles::ReadBytes(path), "[A]\nNegative=-5\nBig=2147483647\nOn=1\nOff=0\n");
    EXPECT_EQ(ini.ReadInteger("A", "Negative", 0), -5);
    EXPECT_TRUE(ini.ReadBool("A", "On", false));
    EXPECT_FALSE(ini.ReadBool("A", "Off", true));
}

// TIniFile keeps no copy of the file between calls.
TEST(IniWriteFile, EveryCallSeesTheFileAsItIsNow) {
    TempFolder folder;
    std::string path = folder.File("live.ini");
    TIniFile ini(path);
    ini.WriteString("A", "k", "1");
    // This rewrite goes around the object. The following read must return it, and the next write
    // must build on it instead of restoring k=1.
    testfiles::WriteBytes(path, "[A]\r\nk=changed outside\r\n");
    EXPECT_EQ(ini.ReadString("A", "k", ""), "changed outside");
    ini.WriteString("A", "j", "2");
    EXPECT_EQ(testfiles::ReadBytes(path), "[A]\r\nk=changed outside\r\nj=2\r\n");
}

TEST(IniWriteFile, HiddenFileKeepsItsAttribute) {
    TempFolder folder;
    std::string path = folder.File("hidden.ini");
    testfiles::WriteBytes(path, "[A]\r\n");
    // The write must keep the hidden attribute that is set here.
    ASSERT_TRUE(SetFileAttributesW(testfiles::Extended(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    TIniFile(path).WriteString("A", "k", "v");
    EXPECT_EQ(testfiles::ReadBytes(path), "[A]\r\nk=v\r\n");
    EXPECT_TRUE(testfiles::Attributes(path) & FILE_ATTRIBUTE_HIDDEN);
}

// The system's ANSI bytes for a text, or empty when the code page lacks it.
std::string Utf16Bytes(const std::u16string& units, bool bigEndian) {
    // Each char16_t unit is split into its high and low byte, and bigEndian puts the high byte
    // first. For example, u'[' becomes "\x5B\x00" in little-endian order. Surrogate pairs pass
    // through as two units, and no BOM is added, so callers prepend it.
    std::string bytes;
    for (char16_t unit : units) {
        char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Lines a write must not touch, in every encoding: NUL bytes, blanks, a
// duplicate section, a very long line, mixed line breaks and no final one.
// Then a key changed, a key added and a section added in one write.
struct KeptCase {
    const char* Name;
    IniEncoding Encoding;
    // Bytes written before the text. It is empty for files written without a BOM.
    const char* Bom;
    // Utf16 lays the text out with Utf16Bytes in the order that BigEndian gives. Otherwise the
    // text goes through AnsiBytes or testfiles::Narrow, depending on Encoding.
    bool Utf16, BigEndian;
    // A line in the file's own encoding that no other encoding has.
    std::string OddLine;
};

void PrintTo(const KeptCase& c, std::ostream* out) {
    *out << c.Name;
}

class IniKeepsBytes : public ::testing::TestWithParam<KeptCase> {};

TEST_P(IniKeepsBytes, OfEveryLineNotWritten) {
    const KeptCase& c = GetParam();
    std::u16string eAcute = u"\u00E9";
    // Only Ansi cases need a single-byte e-acute. The Own cases store it as UTF-8 or UTF-16.
    if (c.Encoding == IniEncoding::Ansi && AnsiBytes(L"\u00E9").size() != 1)
        GTEST_SKIP() << "the ANSI code page has no single-byte e-acute";
    // A 100000-unit comment line checks that long lines are carried across whole.
    const std::u16string longLine(100000, u'x');
    // Encodes test text the way the case's file is stored. Each UTF-16 unit is widened into a
    // wchar_t before conversion.
    auto file = [&](const std::u16string& text) {
        if (c.Utf16)
            return c.Bom + Utf16Bytes(text, c.BigEndian);
        std::wstring wide(text.begin(), text.end());
        return c.Bom + (c.Encoding == IniEncoding::Ansi ? AnsiBytes(wide) : testfiles::Narrow(wide));
    };
    // The s suffix makes a u16string literal that keeps the embedded NUL; a plain literal would
    // end the text there. OddLine is added as raw bytes, not through file(). The text holds an
    // LF-only break, a CR-only break, a second section spelled [game], and no final break.
    std::string before = file(u"; head\0nul\r\n[Game]\n  Keep = \"quoted\" \rChange=old\r\nName=Caf"s +
                              eAcute + u"\r\n; " + longLine + u"\r\n") +
                         c.OddLine + file(u"\r\n[game]\r\nChange=second");
    // The expected file differs in only three places. Change becomes new, Added follows Name in
    // the first section, and [New] follows a CRLF that ends the last line, which had no break.
    std::string after = file(u"; head\0nul\r\n[Game]\n  Keep = \"quoted\" \rChange=new\r\nName=Caf"s +
                             eAcute + u"\r\nAdded=\u00E9\r\n; " + longLine + u"\r\n") +
                        c.OddLine + file(u"\r\n[game]\r\nChange=second\r\n[New]\r\nk=v\r\n");
    TempFolder folder;
    std::string path = folder.File("kept.ini");
    testfiles::WriteBytes(path, before);
    TMemIniFile ini(path, c.Encoding);
    // Names match without case, and the value comes back as UTF-8 whatever the file's encoding.
    EXPECT_EQ(ini.ReadString("GAME", "name", ""), "Caf\xC3\xA9");
    // These three writes stay in memory until the single UpdateFile below. "game"/"change" reach
    // the first section's Change, so [game] keeps Change=second.
    ini.WriteString("game", "change", "new");
    ini.WriteString("Game", "Added", "\xC3\xA9");
    ini.WriteString("New", "k", "v");
    ini.UpdateFile();
    // == is used instead of EXPECT_EQ so that a failure does not print two strings of more than
    // 100000 bytes.
    EXPECT_TRUE(testfiles::ReadBytes(path) == after) << "the file's bytes differ";
    EXPECT_EQ(testfiles::List(folder.Path()), std::vector<std::string>{"kept.ini"});
    // A second reader checks that the rewritten file still parses, including the quoted value.
    TMemIniFile again(path, c.Encoding);
    EXPECT_EQ(again.ReadString("Game", "Change", ""), "new");
    EXPECT_EQ(again.ReadString("Game", "Keep", ""), "quoted");
    EXPECT_EQ(again.ReadString("Game", "Added", ""), "\xC3\xA9");
}

// Two cases pass IniEncoding::Ansi for UTF-16 text and expect the UTF-16 bytes back. Files without
// a BOM are written back without one.
INSTANTIATE_TEST_SUITE_P(Encodings, IniKeepsBytes,
                         ::testing::Values(
                             // Bytes the code page leaves undefined.
                             KeptCase{"Ansi", IniEncoding::Ansi, "", false, false, "; \x81\x8D\x90\x9D"},
                             // Not UTF-8: kept as they are behind the BOM.
                             KeptCase{"Utf8Bom", IniEncoding::Own, "\xEF\xBB\xBF", false, false,
                                      "; \xFF\xC0\xAF"},
                             KeptCase{"Utf8", IniEncoding::Own, "", false, false, "; \xF0\x9F\x98\x80"},
                             // Surrogates without their partner, both ways round.
                             KeptCase{"Utf16Le", IniEncoding::Own, "\xFF\xFE", true, false,
                                      std::string("\x3B\x00\x00\xDC\x00\xD8", 6)},
                             KeptCase{"Utf16Be", IniEncoding::Ansi, "\xFE\xFF", true, true,
                                      std::string("\x00\x3B\xDC\x00\xD8\x00", 6)},
                             // Known by its NUL bytes, and written back without a BOM.
                             KeptCase{"Utf16LeWithoutBom", IniEncoding::Ansi, "", true, false,
                                      std::string("\x3B\x00\x00\xDC\x00\xD8", 6)},
                             KeptCase{"Utf16BeWithoutBom", IniEncoding::Own, "", true, true,
                                      std::string("\x00\x3B\xDC\x00\xD8\x00", 6)}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(IniWriteFile, Utf16RoundTrip) {
    // [Профиль] Ключ=значение, with a character beyond the basic plane.
    const std::u16string text = u"[\u041F\u0440\u043E\u0444\u0438\u043B\u044C]\r\n\u041A\u043B\u044E\u0447="
                                u"\u0437\u043D\u0430\u0447\u0435\u043D\u0438\u0435 \U0001F600\r\n";
    // Both byte orders go through the same steps, each in a fresh folder.
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        TempFolder folder;
        std::string path = folder.File("unicode.ini");
        std::string bom = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        testfiles::WriteBytes(path, bom + Utf16Bytes(text, bigEndian));
        TIniFile ini(path);
        // ПРОФИЛЬ / ключ
        EXPECT_EQ(ini.ReadString("\xD0\x9F\xD0\xA0\xD0\x9E\xD0\xA4\xD0\x98\xD0\x9B\xD0\xAC",
                                 "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", ""),
                  "\xD0\xB7\xD0\xBD\xD0\xB0\xD1\x87\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5 \xF0\x9F\x98\x80");
        // The section here matches the file's spelling. The new line is encoded as UTF-16 in the
        // file's byte order, behind the file's BOM.
        ini.WriteString("\xD0\x9F\xD1\x80\xD0\xBE\xD1\x84\xD0\xB8\xD0\xBB\xD1\x8C", "Mod",
                        "Mods\\\xE4\xB8\xAD");
        // == avoids printing binary UTF-16 bytes when the check fails.
        EXPECT_TRUE(testfiles::ReadBytes(path) ==
                    bom + Utf16Bytes(text + u"Mod=Mods\\\u4E2D\r\n", bigEndian));
        // The key is read back in lower case.
        EXPECT_EQ(ini.ReadString("\xD0\x9F\xD1\x80\xD0\xBE\xD1\x84\xD0\xB8\xD0\xBB\xD1\x8C", "mod", ""),
                  "Mods\\\xE4\xB8\xAD");
    }
}

// A file that is missing starts as a copy of its seed, in the seed's
// encoding; a file that is there keeps its own bytes.
TEST(IniWriteFile, AMissingFileStartsAsACopyOfItsSeed) {
    const std::string utf16 = "\xFF\xFE" + Utf16Bytes(u"[CONFIG]\r\nMod = 0\r\n", false);
    struct Case {
        const char* Name;
        std::optional<std::string> Seed; // none: no seed file
        std::optional<std::string> Target;
        std::string After;
    };
    // AnsiSeed keeps the seed's comment and its "Mod = " spacing. Utf16Seed stays UTF-16 with its
    // BOM. Without a seed, the file is written as a new Ansi file with "Mod=". An existing target
    // ignores the seed, so From = seed never appears.
    const Case cases[] = {
        {"AnsiSeed", "; kept\r\n[CONFIG]\r\nMod = 0\r\n", std::nullopt,
         "; kept\r\n[CONFIG]\r\nMod = Mods\\Test\r\n"},
        {"Utf16Seed", utf16, std::nullopt,
         "\xFF\xFE" + Utf16Bytes(u"[CONFIG]\r\nMod = Mods\\Test\r\n", false)},
        {"NoSeedFile", std::nullopt, std::nullopt, "[CONFIG]\r\nMod=Mods\\Test\r\n"},
        {"TargetThere", "[CONFIG]\r\nMod = 0\r\nFrom = seed\r\n", "[CONFIG]\nMod=1\n",
         "[CONFIG]\nMod=Mods\\Test\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const std::string seed = folder.File("My Games\\CivilizationIV.ini");
        const std::string path = folder.File("Root\\CivilizationIV.ini");
        // Only the target's folder is made here. The seed's folder is left to WriteBytes, which
        // runs only when the case has a seed.
        testfiles::MakeFolders(folder.File("Root"));
        if (c.Seed)
            testfiles::WriteBytes(seed, *c.Seed);
        if (c.Target)
            testfiles::WriteBytes(path, *c.Target);
        TMemIniFile ini(path, IniEncoding::Ansi, IniAccess::ReadWrite, seed);
        // An empty problem means the target can be written, whether or not it or the seed exists.
        EXPECT_EQ(ini.WriteProblem(), "");
        ini.WriteString("CONFIG", "Mod", "Mods\\Test");
        ini.UpdateFile();
        EXPECT_EQ(testfiles::ReadBytes(path), c.After);
        if (c.Seed) {
            // Starting from the seed never changes the seed file.
            EXPECT_EQ(testfiles::ReadBytes(seed), *c.Seed);
        }
    }
}

TEST(IniWriteFile, ASeedIsCopiedEvenWithNoChangeAndRefusedWhenUnreadable) {
    TempFolder folder;
    const std::string seed = folder.File("seed.ini");
    testfiles::WriteBytes(seed, "[CONFIG]\r\nMod = 0\r\n");
    // UpdateFile copies the seed even though nothing was written.
    TMemIniFile(folder.File("copy.ini"), IniEncoding::Ansi, IniAccess::ReadWrite, seed).UpdateFile();
    EXPECT_EQ(testfiles::ReadBytes(folder.File("copy.ini")), "[CONFIG]\r\nMod = 0\r\n");

    // A folder where the seed should be: the copy would not be the one asked for.
    testfiles::MakeFolders(folder.File("folder.ini"));
    // The seed path names a folder, so the problem is reported before any write and names both
    // paths.
    TMemIniFile refused(folder.File("refused.ini"), IniEncoding::Ansi, IniAccess::ReadWrite,
                        folder.File("folder.ini"));
    const std::string named = "Unable to write to " + folder.File("refused.ini") +
                              ": It was to start as a copy of " + folder.File("folder.ini") +
                              ", which cannot be read: ";
    // Only the prefix is compared, because the system's reason follows it.
    EXPECT_EQ(refused.WriteProblem().substr(0, named.size()), named);
    refused.WriteString("CONFIG", "Mod", "0");
    EXPECT_THROW(refused.UpdateFile(), Exception);
    // The refused write must not create the target.
    EXPECT_FALSE(testfiles::Exists(folder.File("refused.ini")));
}

// An Own file in the code page turns into UTF-8 with a BOM once a value needs it. Every code-page
// byte is converted, even inside comments, and each line keeps its own break. An Ansi file refuses
// the value instead.
TEST(IniWriteFile, AnsiOwnFileBecomesUtf8WhenAChangeNeedsIt) {
    std::string eAcute = AnsiBytes(L"\u00E9");
    if (eAcute.size() != 1 || static_cast<unsigned char>(eAcute[0]) < 0x80)
        GTEST_SKIP() << "the ANSI code page has no single-byte e-acute";
    TempFolder folder;
    const std::string before = "[General]\r\nName=Caf" + eAcute + "\n; " + eAcute + "\r\n";
    const std::string russian = "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9";
    for (IniEncoding encoding : {IniEncoding::Own, IniEncoding::Ansi}) {
        std::string path = folder.File(encoding == IniEncoding::Own ? "Korvanta.ini" : "CivilizationIV.ini");
        testfiles::WriteBytes(path, before);
        TMemIniFile ini(path, encoding);
        // This value fits the code page, so it is accepted in both modes.
        ini.WriteString("General", "Other", "x");
        if (encoding == IniEncoding::Own) {
            ini.WriteString("General", "Language", russian);
            ini.UpdateFile();
            EXPECT_EQ(testfiles::ReadBytes(path),
                      "\xEF\xBB\xBF[General]\r\nName=Caf\xC3\xA9\nOther=x\r\nLanguage=" + russian +
                          "\r\n; \xC3\xA9\r\n");
            EXPECT_EQ(TIniFile(path).ReadString("General", "Name", ""), "Caf\xC3\xA9");
            continue;
        }
        // The game reads its file in the code page: refused, naming the value.
        try {
            // In Ansi mode the refusal comes from WriteString itself, before any UpdateFile.
            ini.WriteString("General", "Language", russian);
            ADD_FAILURE() << "the value was not refused";
        } catch (const IniEncodingError& e) {
            EXPECT_EQ(e.Value(), russian);
            EXPECT_EQ(e.FileName(), path);
            EXPECT_EQ(e.Message(), "Unable to write to " + path);
        }
        // UpdateFile is never called in Ansi mode, so even Other=x is absent and the file is
        // unchanged.
        EXPECT_EQ(testfiles::ReadBytes(path), before);
    }
}

} // namespace
