/*
 * Tests GivenFolder, which takes a folder path as typed together with the name of a settings file
 * meant to go inside it. It either accepts the folder as one normalized absolute path or refuses
 * it with a FolderFault and the offending part. Accepted folders lose trailing backslashes except
 * at a drive root, have forward slashes turned into backslashes, and have . and .. resolved.
 * Refused ones keep Given but report an empty Path. The last test checks IsSameOrInside, a
 * containment check that ignores case and compares whole segments.
 */
#include "platform/GivenFolder.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// This file name is passed with every folder, and its length counts against the length limit.
const char Settings[] = "CivilizationIV.ini";

TEST(GivenFolder, AcceptedFormsBecomeOneFullPath) {
    const struct {
        std::string Given;
        std::string Path;
    } cases[] = {
        {"C:\\NR", "C:\\NR"},
        {"C:\\NR\\", "C:\\NR"},
        {"C:\\NR\\\\", "C:\\NR"},
        {"c:/NR/Saves", "c:\\NR\\Saves"},
        {"C:\\NR\\.\\Old\\..", "C:\\NR"},
        {"D:\\", "D:\\"},
        {"D:\\..", "D:\\"},
        {"\\\\server\\share\\x", "\\\\server\\share\\x"},
        {"\\\\server\\share\\", "\\\\server\\share"},
        {"C:\\Сохранения Civ", "C:\\Сохранения Civ"},
        {"C:\\Games\\Console", "C:\\Games\\Console"},
        {"C:\\Games\\COM10", "C:\\Games\\COM10"},
        {"C:\\Games\\NULL.txt", "C:\\Games\\NULL.txt"},
        {"C:\\a b\\c", "C:\\a b\\c"},
    };
    for (const auto& c : cases) {
        const GivenFolder folder(c.Given, Settings);
        // On failure the fault is printed as its underlying number.
        EXPECT_TRUE(folder.Usable()) << c.Given << " fault " << static_cast<int>(folder.Fault());
        EXPECT_EQ(folder.Path(), c.Path) << c.Given;
        EXPECT_EQ(folder.Given(), c.Given);
    }
}

// Any path not rooted at a drive plus backslash, or at a full server and share, is Relative: this
// includes bare C:, drive-relative C:NR and a lone CON. Device-name refusals report the whole
// segment as Part, even when an extension or a space follows the name. Character refusals report
// only the single character, and a colon anywhere after the drive counts.
TEST(GivenFolder, RefusalsSayWhyAndKeepWhatWasGiven) {
    const struct {
        std::string Given;
        FolderFault Fault;
        std::string Part;
    } cases[] = {
        {"", FolderFault::Empty, ""},
        {"RelRoot", FolderFault::Relative, ""},
        {".", FolderFault::Relative, ""},
        {"..\\Saves", FolderFault::Relative, ""},
        {"C:", FolderFault::Relative, ""},
        {"C:NR", FolderFault::Relative, ""},
        {"\\NR", FolderFault::Relative, ""},
        {"\\\\server", FolderFault::Relative, ""},
        {"\\\\server\\", FolderFault::Relative, ""},
        {"\\\\server\\\\x", FolderFault::Relative, ""},
        {" C:\\LeadSp", FolderFault::OuterBlank, ""},
        {"C:\\TrailSp ", FolderFault::OuterBlank, ""},
        {"\tC:\\Tab", FolderFault::OuterBlank, ""},
        {"\\\\?\\C:\\CivQ", FolderFault::DevicePath, ""},
        {"\\\\.\\C:\\CivD", FolderFault::DevicePath, ""},
        {"//?/C:/CivQ", FolderFault::DevicePath, ""},
        {"\\??\\C:\\CivN", FolderFault::DevicePath, ""},
        {"CON", FolderFault::Relative, ""},
        {"C:\\CON", FolderFault::DeviceName, "CON"},
        {"C:\\Games\\nul", FolderFault::DeviceName, "nul"},
        {"C:\\Games\\COM1\\Saves", FolderFault::DeviceName, "COM1"},
        {"C:\\LPT9.log", FolderFault::DeviceName, "LPT9.log"},
        {"C:\\aux .txt\\x", FolderFault::DeviceName, "aux .txt"},
        {"C:\\PRN.tar.gz", FolderFault::DeviceName, "PRN.tar.gz"},
        {"C:\\COM\xC2\xB9", FolderFault::DeviceName, "COM\xC2\xB9"},
        {"C:\\CONIN$", FolderFault::DeviceName, "CONIN$"},
        {"\\\\server\\share\\con", FolderFault::DeviceName, "con"},
        {"C:\\Civ\"Q", FolderFault::ForbiddenCharacter, "\""},
        {"C:\\Civ|Q", FolderFault::ForbiddenCharacter, "|"},
        {"C:\\Civ\tQ", FolderFault::ForbiddenCharacter, "\t"},
        {"C:\\Civ:Q", FolderFault::ForbiddenCharacter, ":"},
        {"C:\\Civ*", FolderFault::ForbiddenCharacter, "*"},
    };
    for (const auto& c : cases) {
        const GivenFolder folder(c.Given, Settings);
        EXPECT_FALSE(folder.Usable()) << c.Given;
        EXPECT_EQ(folder.Fault(), c.Fault) << c.Given;
        EXPECT_EQ(folder.Part(), c.Part) << c.Given;
        EXPECT_EQ(folder.Given(), c.Given);
        // Path is empty on every refusal, while Given keeps the input unchanged, outer blanks
        // included.
        EXPECT_EQ(folder.Path(), "") << c.Given;
    }
}

// The settings path may hold 259 characters, the classic limit less its closing null.
TEST(GivenFolder, TheFileInsideMustFitTheClassicLimit) {
    const std::string file = Settings;
    // With the 18-character settings name, longest is 259 - 18 - 1 = 240 folder characters; the 1
    // is the backslash that joins folder and file.
    const size_t longest = 259 - file.size() - 1;
    const std::string fits = "C:\\" + std::string(longest - 3, 'x');
    const GivenFolder ok(fits, Settings);
    EXPECT_TRUE(ok.Usable());
    EXPECT_EQ(ok.Path().size() + 1 + file.size(), 259u);

    // Three inputs must fail: one character more, the same path with a trailing backslash, and a
    // far longer path. The trailing backslash is stripped before measuring. Part is then the full
    // settings-file path that would not fit.
    for (const std::string& given : {fits + "y", fits + "y\\", "C:\\" + std::string(1275, 'x')}) {
        const GivenFolder folder(given, Settings);
        EXPECT_EQ(folder.Fault(), FolderFault::TooLong) << given.size();
        EXPECT_EQ(folder.Part(), given.substr(0, given.find_last_not_of('\\') + 1) + "\\" + file);
    }
    // Characters, not bytes: 200 Cyrillic letters are 400 bytes and still fit.
    std::string cyrillic = "C:\\";
    for (int i = 0; i < 200; ++i)
        cyrillic += "\xD0\xAF";
    // Here the path is 203 characters, well under the limit even though its byte count is higher.
    EXPECT_TRUE(GivenFolder(cyrillic, Settings).Usable());
}

// Matching ignores case and compares whole segments: Civ4x is not inside Civ4, and a drive root
// contains the paths on its own drive only. An empty path or an empty folder gives false.
TEST(GivenFolder, SameOrInside) {
    const struct {
        const char* Path;
        const char* Folder;
        bool Inside;
    } cases[] = {
        {"C:\\Games\\Civ4\\Saves", "C:\\Games\\Civ4", true},
        {"C:\\games\\civ4", "C:\\Games\\Civ4", true},
        {"C:\\Games\\Civ4x", "C:\\Games\\Civ4", false},
        {"C:\\Games", "C:\\Games\\Civ4", false},
        {"C:\\Games", "C:\\", true},
        {"D:\\Games", "C:\\", false},
        {"", "C:\\", false},
        {"C:\\Games", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSameOrInside(c.Path, c.Folder), c.Inside) << c.Path << " in " << c.Folder;
}

} // namespace
