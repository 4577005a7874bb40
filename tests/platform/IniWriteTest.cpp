#include "TestFiles.h"
#include "platform/Exception.h"
#include "platform/TIniFile.h"
#include <gtest/gtest.h>

using testfiles::TempFolder;

namespace {

struct WriteCase {
    const char* Name;
    const char* Before;
    const char* Section;
    const char* Key;
    const char* Value;
    const char* After;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.Name;
}

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyWhatWasAskedByteForByte) {
    const WriteCase& c = GetParam();
    TempFolder folder;
    std::string path = folder.File("settings.ini");
    testfiles::WriteBytes(path, c.Before);
    TIniFile(path).WriteString(c.Section, c.Key, c.Value);
    EXPECT_EQ(testfiles::ReadBytes(path), c.After);
    EXPECT_EQ(TIniFile(path).ReadString(c.Section, c.Key, "<default>"), c.Value);
    EXPECT_EQ(testfiles::List(folder.Path()), std::vector<std::string>{"settings.ini"});
}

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

TEST(IniWriteFile, NewFileIsUtf8WithBom) {
    TempFolder folder;
    std::string path = folder.File("new.ini");
    TIniFile(path).WriteString("General", "Name", "\xD0\x96");
    EXPECT_EQ(testfiles::ReadBytes(path), "\xEF\xBB\xBF[General]\r\nName=\xD0\x96\r\n");
    TIniFile(path).WriteString("General", "Other", "x");
    EXPECT_EQ(testfiles::ReadBytes(path), "\xEF\xBB\xBF[General]\r\nName=\xD0\x96\r\nOther=x\r\n");
}

TEST(IniWriteFile, NewGameFileIsAnsiWithoutBom) {
    TempFolder folder;
    std::string path = folder.File("CivilizationIV.ini");
    TIniFile(path, IniEncoding::Ansi).WriteString("CONFIG", "Mod", "Mods\\Test");
    EXPECT_EQ(testfiles::ReadBytes(path), "[CONFIG]\r\nMod=Mods\\Test\r\n");
}

TEST(IniWriteFile, AnsiFileStaysAnsi) {
    char eAcute = 0;
    BOOL lossy = FALSE;
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, L"\u00E9", 1, &eAcute, 1, nullptr, &lossy) != 1 ||
        lossy || static_cast<unsigned char>(eAcute) < 0x80)
        GTEST_SKIP() << "the ANSI code page has no single-byte e-acute";
    TempFolder folder;
    for (IniEncoding encoding : {IniEncoding::Own, IniEncoding::Ansi}) {
        std::string path = folder.File(encoding == IniEncoding::Own ? "own.ini" : "game.ini");
        std::string before = std::string("[A]\r\nName=Caf") + eAcute + "\r\n";
        testfiles::WriteBytes(path, before);
        TIniFile(path, encoding).WriteString("A", "Other", "Caf\xC3\xA9");
        EXPECT_EQ(testfiles::ReadBytes(path), before + "Other=Caf" + eAcute + "\r\n");
    }
}

TEST(IniWriteFile, NumbersAndBooleansAsText) {
    TempFolder folder;
    std::string path = folder.File("n.ini");
    testfiles::WriteBytes(path, "[A]\n");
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

TEST(IniWriteFile, EveryCallSeesTheFileAsItIsNow) {
    TempFolder folder;
    std::string path = folder.File("live.ini");
    TIniFile ini(path);
    ini.WriteString("A", "k", "1");
    testfiles::WriteBytes(path, "[A]\r\nk=changed outside\r\n");
    EXPECT_EQ(ini.ReadString("A", "k", ""), "changed outside");
    ini.WriteString("A", "j", "2");
    EXPECT_EQ(testfiles::ReadBytes(path), "[A]\r\nk=changed outside\r\nj=2\r\n");
}

TEST(IniWriteFile, HiddenFileKeepsItsAttribute) {
    TempFolder folder;
    std::string path = folder.File("hidden.ini");
    testfiles::WriteBytes(path, "[A]\r\n");
    ASSERT_TRUE(SetFileAttributesW(testfiles::Extended(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    TIniFile(path).WriteString("A", "k", "v");
    EXPECT_EQ(testfiles::ReadBytes(path), "[A]\r\nk=v\r\n");
    EXPECT_TRUE(testfiles::Attributes(path) & FILE_ATTRIBUTE_HIDDEN);
}

} // namespace
