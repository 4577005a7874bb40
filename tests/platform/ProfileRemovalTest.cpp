// Removing a section or a key keeps the bytes of every other line.
#include "support/Files.h"
#include "platform/Exception.h"
#include "platform/IniDocument.h"
#include "platform/TMemIniFile.h"
#include <gtest/gtest.h>

namespace {

// removed is the value the call is expected to return.
struct RemoveCase {
    const char* label;
    const char* before;
    const char* section;
    // nullptr means the whole section is removed.
    const char* key; // nullptr: the whole section
    bool removed;
    const char* after;
};

// A section goes from its header up to the next header, taking its comments with it. The blank
// line before [B] stays with [A]. Section names match without case and ignore spaces inside the
// brackets, so "[ x ]" goes along with "[X]". DeleteKey removes every matching line in the first
// matching section only, and a commented-out line never matches.
const RemoveCase kRemoveCases[] = {
    {"SectionInTheMiddle", "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n; note\r\n[C]\r\nc = 3\r\n", "B", nullptr, true,
     "[A]\r\na=1\r\n\r\n[C]\r\nc = 3\r\n"},
    {"LastSectionWithoutFinalNewline", "[A]\na=1\n[B]\nb=2", "b", nullptr, true, "[A]\na=1\n"},
    {"EverySectionOfTheName", "[X]\nx=1\n[A]\na=1\n[ x ]\nx=2\n", "x", nullptr, true, "[A]\na=1\n"},
    {"LinesBeforeTheFirstSectionStay", "top=1\n[A]\na=1\n", "A", nullptr, true, "top=1\n"},
    {"MissingSection", "[A]\na=1\n", "B", nullptr, false, "[A]\na=1\n"},
    {"KeyKeepsItsNeighbours", "[P]\r\none=0\r\nTwo Words = 0\r\nthree=0", "P", "two words", true,
     "[P]\r\none=0\r\nthree=0"},
    {"LastKeyWithoutFinalNewline", "[P]\none=0\ntwo=0", "P", "two", true, "[P]\none=0\n"},
    {"EveryLineOfTheKeyInTheFirstSection", "[P]\na=0\nb=0\na=1\n[P]\na=2\n", "P", "A", true,
     "[P]\nb=0\n[P]\na=2\n"},
    {"MissingKey", "[P]\na=0\n", "P", "b", false, "[P]\na=0\n"},
    {"KeyOfAMissingSection", "[P]\na=0\n", "Q", "a", false, "[P]\na=0\n"},
    {"CommentThatLooksLikeTheKey", "[P]\n;a=0\na=1\n", "P", "a", true, "[P]\n;a=0\n"},
};

class IniRemove : public testing::TestWithParam<RemoveCase> {};

TEST_P(IniRemove, RemovesOnlyThoseLines) {
    const RemoveCase& c = GetParam();
    // IniDocument works on bytes in memory, with no file involved.
    IniDocument document(c.before);
    const bool removed = c.key ? document.DeleteKey(c.section, c.key) : document.EraseSection(c.section);
    EXPECT_EQ(removed, c.removed);
    EXPECT_EQ(document.Bytes(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniRemove, testing::ValuesIn(kRemoveCases),
                         [](const testing::TestParamInfo<RemoveCase>& info) { return info.param.label; });

// Both removals are made in memory and written in one UpdateFile. The BOM is kept, and non-ASCII
// names match without case: "été" matches Été and "ÉTÉ" matches [Été].
TEST(IniRemoveFile, AKeyAndASectionGoInOneReplaceAndTheEncodingStays) {
    testfiles::TempFolder folder;
    const std::string path = folder.File("KorvantaProfiles.ini");
    const std::string bom = "\xEF\xBB\xBF";
    testfiles::WriteBytes(path,
                          bom + "[Profiles]\r\nÉté=0\r\nHiver=0\r\n[Été]\r\nMod=a\r\n[Hiver]\r\nMod=b\r\n");
    TMemIniFile ini(path);
    ini.DeleteKey("Profiles", "été");
    ini.EraseSection("ÉTÉ");
    // Nothing reaches the disk before UpdateFile.
    EXPECT_EQ(testfiles::ReadBytes(path),
              bom + "[Profiles]\r\nÉté=0\r\nHiver=0\r\n[Été]\r\nMod=a\r\n[Hiver]\r\nMod=b\r\n");
    // Modified is true only because the removals found something.
    EXPECT_TRUE(ini.Modified());
    ini.UpdateFile();
    EXPECT_EQ(testfiles::ReadBytes(path), bom + "[Profiles]\r\nHiver=0\r\n[Hiver]\r\nMod=b\r\n");
    // The rewrite leaves no other file in the folder.
    EXPECT_EQ(testfiles::List(folder.Path()), std::vector<std::string>{"KorvantaProfiles.ini"});
}

TEST(IniRemoveFile, NothingToRemoveWritesNothing) {
    testfiles::TempFolder folder;
    const std::string path = folder.File("missing.ini");
    TMemIniFile ini(path);
    ini.DeleteKey("Profiles", "a");
    ini.EraseSection("a");
    // Removals that find nothing leave Modified false, so UpdateFile does not create the missing
    // file.
    EXPECT_FALSE(ini.Modified());
    ini.UpdateFile();
    EXPECT_FALSE(testfiles::Exists(path));
}

TEST(IniRemoveFile, AReadOnlyFileIsRefusedAndKept) {
    testfiles::TempFolder folder;
    const std::string path = folder.File("KorvantaProfiles.ini");
    testfiles::WriteBytes(path, "[Profiles]\na=0\n[a]\nMod=x\n");
    SetFileAttributesW(testfiles::Extended(path).c_str(), FILE_ATTRIBUTE_READONLY);
    TMemIniFile ini(path);
    ini.DeleteKey("Profiles", "a");
    ini.EraseSection("a");
    // The removals are valid, but writing the read-only file throws, and the bytes read back are
    // unchanged.
    EXPECT_THROW(ini.UpdateFile(), Exception);
    SetFileAttributesW(testfiles::Extended(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(testfiles::ReadBytes(path), "[Profiles]\na=0\n[a]\nMod=x\n");
}

} // namespace
