/*
 * Checks how a save's edition and mod are found: from its header's version and mod-path field, the
 * path's bytes read in a given code page and reduced to one folder name under Mods, with the
 * file's extension deciding the edition whenever the header is no save's. Table-driven cases cover
 * SaveGameOf on bytes, ParseSaveHeader on every prefix and ModFolderName on path forms; fixture
 * tests write real files for ReadSaveGame and folders for IsModInstalled. NewestSaveTest sets
 * write times by hand to check which save NewestSave picks under the root SavesRoot chooses, and
 * the SaveTime tests check the locale and text a save's time is shown in.
 */
#include "AppFixture.h"
#include "SaveBytes.h"
#include "app/game/SaveGame.h"
#include "app/game/SavesFolder.h"
#include "app/game/SaveHeader.h"
#include "platform/Text.h"
#include <windows.h>
#include <cstdint>
#include <random>

namespace {

// A save's first bytes as the game writes them: the version, the mod's
// length and its bytes, and then the rest of the game, here a few bytes.
std::string Header(uint32_t version, const std::string& mod, uint32_t length) {
    // The length is passed apart from the mod so a case can state one that does not match the
    // bytes; the eight trailing bytes stand for the data after the field.
    return testsave::SaveBytes(version, mod, length, std::string("\x01\x00\x00\x00\x07\x00\x00\x00", 8));
}
std::string Header(uint32_t version, const std::string& mod) {
    // The usual header: the length equals the mod's byte count, e.g. 15 for "Mods\PBMod_v10\".
    return Header(version, mod, static_cast<uint32_t>(mod.size()));
}

// A fixed seed gives the same bytes on every run, so a failing case can be repeated; each byte is
// the low 8 bits of one draw.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// These paths are handed to SaveGameOf beside the bytes and are used for their extensions.
const char BtsFile[] = "C:\\Saves\\Turn 1.CivBeyondSwordSave";
const char WarlordsFile[] = "C:\\Saves\\Turn 1.CivWarlordsSave";
const char BaseFile[] = "C:\\Saves\\Turn 1.Civ4SavedGame";
const char OtherFile[] = "C:\\Saves\\Turn 1.txt";

// ---- What a header tells, and what is never trusted ----

struct HeaderCase {
    const char* Name;
    std::string Bytes;
    const char* File;
    // Code page the mod's bytes are read in: 1252, 1251 or 932 in the cases.
    unsigned CodePage;
    // The edition and mod expected; no mod (nullptr) for an untrusted header.
    std::optional<Edition> Expected;
    // "" is a trusted header with no mod, unlike nullptr, which expects no mod value at all.
    const char* Mod;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.Name;
}

// The cases put versions 100 and 161 in the base game, 200 and 213 in Warlords, 302 to 399 in
// BeyondTheSword, and reject 0, 99, 400 and any with the top bit set. An untrusted header on a
// ".txt" or ".Civ4SavedGame" file gives no edition.
const HeaderCase HeaderCases[] = {
    // Each edition, with and without a mod.
    {"BeyondTheSwordNoMod", Header(302, ""), BtsFile, 1252, Edition::BeyondTheSword, ""},
    {"BeyondTheSwordWithMod", Header(302, "Mods\\PBMod_v10\\"), BtsFile, 1252, Edition::BeyondTheSword,
     "PBMod_v10"},
    {"WarlordsNoMod", Header(213, ""), WarlordsFile, 1252, Edition::Warlords, ""},
    {"WarlordsWithMod", Header(200, "Mods\\Blue Marble\\"), WarlordsFile, 1252, Edition::Warlords,
     "Blue Marble"},
    {"BaseGameNoMod", Header(161, ""), BaseFile, 1252, Edition::Base, ""},
    {"BaseGameWithMod", Header(100, "Mods\\Desert War\\"), BaseFile, 1252, Edition::Base, "Desert War"},
    // The header is the save's own word; the extension was given by someone else.
    {"HeaderOverWarlordsExtension", Header(319, "Mods\\Fall from Heaven 2\\"), WarlordsFile, 1252,
     Edition::BeyondTheSword, "Fall from Heaven 2"},
    {"HeaderOverOtherExtension", Header(213, ""), OtherFile, 1252, Edition::Warlords, ""},
    {"HighestVersionOfAnEdition", Header(399, ""), BtsFile, 1252, Edition::BeyondTheSword, ""},
    // The mod path in the forms the game could write it in.
    {"ModNameWithSpaces", Header(302, "Mods\\Rise of Mankind - A New Dawn\\"), BtsFile, 1252,
     Edition::BeyondTheSword, "Rise of Mankind - A New Dawn"},
    {"ModWithoutTrailingBackslash", Header(302, "Mods\\PBMod_v10"), BtsFile, 1252, Edition::BeyondTheSword,
     "PBMod_v10"},
    {"ModsInOtherLetterCase", Header(302, "MODS\\PBMod_v10\\"), BtsFile, 1252, Edition::BeyondTheSword,
     "PBMod_v10"},
    {"ModWithForwardSlashes", Header(302, "Mods/PBMod_v10/"), BtsFile, 1252, Edition::BeyondTheSword,
     "PBMod_v10"},
    // The mod's bytes are in the code page of the computer that wrote the save.
    {"CyrillicInCodePage1251", Header(302, "Mods\\\xD0\xF3\xF1\xF1\xEA\xE8\xE9 \xEC\xEE\xE4\\"), BtsFile,
     1251, Edition::BeyondTheSword, "Русский мод"},
    {"AccentsInCodePage1252", Header(302, "Mods\\Caf\xE9 Cr\xE8me\\"), BtsFile, 1252, Edition::BeyondTheSword,
     "Café Crème"},
    // In Shift-JIS the second byte of a character can be a backslash's.
    {"DoubleByteTrailBackslash", Header(302, "Mods\\\x95\x5C\\"), BtsFile, 932, Edition::BeyondTheSword,
     "表"},

    // Not a save's header: the extension decides, as without the reader.
    {"Empty", "", BtsFile, 1252, Edition::BeyondTheSword, nullptr},
    {"ThreeBytes", std::string("\x2E\x01\x00", 3), WarlordsFile, 1252, Edition::Warlords, nullptr},
    {"VersionWithoutModLength", std::string("\x2E\x01\x00\x00\x00\x00\x00", 7), BtsFile, 1252,
     Edition::BeyondTheSword, nullptr},
    {"LengthOfTwoToThe31", Header(302, "Mods\\PBMod_v10\\", 0x80000000u), BtsFile, 1252,
     Edition::BeyondTheSword, nullptr},
    {"LengthOfAllOnes", Header(302, "Mods\\X\\", 0xFFFFFFFFu), WarlordsFile, 1252, Edition::Warlords,
     nullptr},
    {"LengthPastTheEnd", Header(302, "Mods\\PBMod_v10\\").substr(0, 13), BtsFile, 1252,
     Edition::BeyondTheSword, nullptr},
    {"LengthPastAnyModPath", Header(302, "Mods\\" + std::string(300, 'a') + "\\"), BtsFile, 1252,
     Edition::BeyondTheSword, nullptr},
    {"RandomBytes", RandomBytes(400, 25), BtsFile, 1252, Edition::BeyondTheSword, nullptr},
    {"RandomBytesOtherFile", RandomBytes(400, 7), OtherFile, 1252, std::nullopt, nullptr},
    {"RenamedTextFile", "[CONFIG]\r\nMod = Mods\\PBMod_v10\r\nLanguage = 0\r\n", BtsFile, 1252,
     Edition::BeyondTheSword, nullptr},
    {"RenamedTextFileBaseExtension", "Turn 1 of a game\r\n", BaseFile, 1252, std::nullopt, nullptr},
    {"VersionZero", Header(0, ""), WarlordsFile, 1252, Edition::Warlords, nullptr},
    {"VersionBelowTheBaseGame", Header(99, ""), BtsFile, 1252, Edition::BeyondTheSword, nullptr},
    {"VersionPastBeyondTheSword", Header(400, ""), WarlordsFile, 1252, Edition::Warlords, nullptr},
    {"NegativeVersion", Header(0x8000012Eu, ""), BtsFile, 1252, Edition::BeyondTheSword, nullptr},
    // Mod fields that are no folder under the game's Mods.
    {"ModWithTab", Header(302, "Mods\\PB\tMod\\"), BtsFile, 1252, Edition::BeyondTheSword, nullptr},
    {"ModWithNul", Header(302, std::string("Mods\\PB\0Mod\\", 12)), BtsFile, 1252, Edition::BeyondTheSword,
     nullptr},
    {"ModNotUnderMods", Header(302, "Assets\\PBMod\\"), WarlordsFile, 1252, Edition::Warlords, nullptr},
    {"ModAbsolute", Header(302, "C:\\Mods\\PBMod\\"), BtsFile, 1252, Edition::BeyondTheSword, nullptr},
    {"ModLeavingMods", Header(302, "Mods\\..\\..\\Windows\\"), BtsFile, 1252, Edition::BeyondTheSword,
     nullptr},
    {"ModDot", Header(302, "Mods\\.\\"), BtsFile, 1252, Edition::BeyondTheSword, nullptr},
    {"ModsAlone", Header(302, "Mods\\"), BtsFile, 1252, Edition::BeyondTheSword, nullptr},
    {"ModTwoFoldersDeep", Header(302, "Mods\\PBMod\\Assets\\"), BtsFile, 1252, Edition::BeyondTheSword,
     nullptr},
    {"ModWithColon", Header(302, "Mods\\C:PBMod\\"), BtsFile, 1252, Edition::BeyondTheSword, nullptr},
    {"ModEndingInBlank", Header(302, "Mods\\.. \\"), BtsFile, 1252, Edition::BeyondTheSword, nullptr},
    // A lead byte with nothing after it is no text of the code page.
    {"BrokenDoubleByteCharacter", Header(302, "Mods\\A\x95"), BtsFile, 932, Edition::BeyondTheSword, nullptr},
};

class SaveHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(SaveHeaderTest, GivesTheSavesOwnEditionAndModOrTrustsNothing) {
    const HeaderCase& c = GetParam();
    // Takes the bytes in memory, so these cases need no file.
    const SaveGameFacts facts = SaveGameOf(c.Bytes, c.File, c.CodePage);
    EXPECT_EQ(facts.SaveEdition, c.Expected);
    if (c.Mod) {
        ASSERT_TRUE(facts.Mod.has_value());
        EXPECT_EQ(*facts.Mod, c.Mod);
    } else {
        // On failure the message prints the mod that should not have been found.
        EXPECT_FALSE(facts.Mod.has_value()) << *facts.Mod;
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, SaveHeaderTest, ::testing::ValuesIn(HeaderCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The parse never looks past the mod field: what follows it may be anything.
TEST(SaveHeaderParse, TakesExactlyTheModFieldAndNothingBeyond) {
    // 4 bytes of version, 4 of length and 15 of path; the field is the last thing read.
    const std::string header = Header(302, "Mods\\PBMod_v10\\");
    // Every prefix from empty to whole, so each cut inside the field is tried.
    for (size_t size = 0; size <= header.size(); ++size) {
        const std::optional<SaveHeader> parsed = ParseSaveHeader(std::string_view(header).substr(0, size));
        // The version, the length and the 15 bytes of the path: 23 bytes.
        ASSERT_EQ(parsed.has_value(), size >= 23) << size;
        if (parsed) {
            EXPECT_EQ(parsed->Version, 302);
            EXPECT_EQ(parsed->ModBytes, "Mods\\PBMod_v10\\");
        }
    }
}

struct FolderNameCase {
    const char* Path;
    const char* Name;
};

// A name comes back only for exactly one folder below a "Mods" prefix in any letter case, with
// either slash; dots alone, a second level, a drive, the characters Windows forbids in names,
// control characters and a trailing dot or blank all give "". Input here is UTF-8.
TEST(SaveHeaderParse, ModFolderNameKeepsToOneFolderUnderMods) {
    const FolderNameCase cases[] = {
        {"Mods\\PBMod_v10\\", "PBMod_v10"},
        {"mods\\Rise of Mankind", "Rise of Mankind"},
        {"Mods/Русский мод/", "Русский мод"},
        {"Mods\\..", ""},
        {"Mods\\..\\", ""},
        {"Mods\\...", ""},
        {"Mods\\a\\b", ""},
        {"Mods\\\\", ""},
        {"Mods\\\\\\server\\share", ""},
        {"Mods\\D:", ""},
        {"Mods\\a?", ""},
        {"Mods\\a*", ""},
        {"Mods\\a\"b", ""},
        {"Mods\\a<b>", ""},
        {"Mods\\a|b", ""},
        {"Mods\\a\x7F", ""},
        // U+0085, a control character of the upper half.
        {"Mods\\a\xC2\x85", ""},
        {"Mods\\trailing dot.", ""},
        {"Mods\\trailing blank ", ""},
        {"Mod\\PBMod", ""},
        {"ModsPBMod", ""},
        {"", ""},
    };
    for (const FolderNameCase& c : cases)
        EXPECT_EQ(ModFolderName(c.Path), c.Name) << c.Path;
}

// ---- Saves on disk ----

class SaveGameFileTest : public AppFixture {
  protected:
    // Writes under the fixture's Root()\Saves and returns the full path for ReadSaveGame.
    std::string Save(const std::string& name, const std::string& bytes) {
        const std::string path = Root() + "\\Saves\\" + name;
        WriteBytes(path, bytes);
        return path;
    }
};

TEST_F(SaveGameFileTest, ReadsTheHeaderOfASaveOfEachEdition) {
    // A real save is megabytes; only its start is needed.
    const std::string tail = RandomBytes(1 << 20, 3);
    struct {
        const char* File;
        uint32_t Version;
        const char* Mod;
        Edition Expected;
    } const cases[] = {
        {"Мой путь.CivBeyondSwordSave", 302, "Mods\\PBMod_v10\\", Edition::BeyondTheSword},
        {"Turn 12.CivWarlordsSave", 213, "", Edition::Warlords},
        {"Turn 200.Civ4SavedGame", 161, "Mods\\Desert War\\", Edition::Base},
    };
    for (const auto& c : cases) {
        const SaveGameFacts facts = ReadSaveGame(Save(c.File, Header(c.Version, c.Mod) + tail));
        EXPECT_EQ(facts.SaveEdition, c.Expected) << c.File;
        // Comparing the optional with a string passes only when it holds a value, so a save with
        // an empty mod field still yields an engaged, empty Mod.
        EXPECT_EQ(facts.Mod, ModFolderName(c.Mod)) << c.File;
    }
}

// The mod's name as this computer's code page writes it, whichever that is:
// Cyrillic where the code page holds it, accented Latin letters where it
// holds those, and at least a plain name.
TEST_F(SaveGameFileTest, ModNameInThisComputersCodePage) {
    std::string name, bytes;
    // Picks the first name this computer's ANSI code page can write exactly; the plain ASCII one
    // keeps the test running under any code page.
    for (const char* candidate : {"Русский мод", "Café Crème", "Plain Mod"})
        if (Utf8ToAnsiExact(candidate, bytes)) {
            name = candidate;
            break;
        }
    ASSERT_FALSE(name.empty());
    // The mod's bytes go into the header in that code page, and the test expects the name back as
    // UTF-8.
    const std::string path = Save("Coded.CivBeyondSwordSave", Header(302, "Mods\\" + bytes + "\\"));
    const SaveGameFacts facts = ReadSaveGame(path);
    EXPECT_EQ(facts.Mod, name) << "code page " << AnsiCodePage();
}

TEST_F(SaveGameFileTest, FilesThatAreNoSaveFallBackToTheExtension) {
    struct {
        const char* File;
        std::string Bytes;
        std::optional<Edition> Expected;
    } const cases[] = {
        {"Empty.CivBeyondSwordSave", "", Edition::BeyondTheSword},
        {"Three.CivWarlordsSave", "abc", Edition::Warlords},
        {"Huge length.CivBeyondSwordSave", Header(302, "Mods\\X\\", 0x80000000u), Edition::BeyondTheSword},
        {"Random.CivWarlordsSave", RandomBytes(100000, 11), Edition::Warlords},
        {"Notes.CivBeyondSwordSave", "Turn 1: settled the capital by the river.\r\n",
         Edition::BeyondTheSword},
        {"Notes.Civ4SavedGame", "Turn 1: settled the capital by the river.\r\n", std::nullopt},
    };
    // None of these gives a mod, and the ".Civ4SavedGame" notes give no edition either, as with
    // SaveGameOf.
    for (const auto& c : cases) {
        const SaveGameFacts facts = ReadSaveGame(Save(c.File, c.Bytes));
        EXPECT_EQ(facts.SaveEdition, c.Expected) << c.File;
        EXPECT_FALSE(facts.Mod.has_value()) << c.File;
    }
    // Nothing to read at all.
    EXPECT_EQ(ReadSaveGame(Root() + "\\Saves\\Missing.CivWarlordsSave").SaveEdition, Edition::Warlords);
    // A folder named like a save: no bytes to read, so the extension alone decides.
    MakeFolders(Root() + "\\Saves\\Folder.CivBeyondSwordSave");
    const SaveGameFacts folder = ReadSaveGame(Root() + "\\Saves\\Folder.CivBeyondSwordSave");
    EXPECT_EQ(folder.SaveEdition, Edition::BeyondTheSword);
    EXPECT_FALSE(folder.Mod.has_value());
}

// A file that another program holds open for writing is still read.
TEST_F(SaveGameFileTest, ReadsASaveTheGameIsStillWriting) {
    const std::string path = Save("Writing.CivBeyondSwordSave", Header(302, "Mods\\PBMod_v10\\"));
    // Only read sharing is granted, so a reader that does not share write access is refused while
    // this handle is open; the read must share it to succeed.
    HANDLE writer = CreateFileW(Utf8ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    const SaveGameFacts facts = ReadSaveGame(path);
    CloseHandle(writer);
    EXPECT_EQ(facts.Mod, "PBMod_v10");
}

TEST_F(SaveGameFileTest, AModIsInstalledOnlyAsAFolderInTheEditionsMods) {
    // The edition's own folder; a Mods folder directly under the game is also made to show it does
    // not count.
    const std::string edition = Game() + "\\Beyond the Sword";
    for (const char* mod : {"PBMod_v10", "Rise of Mankind", "Русский мод"})
        MakeFolders(edition + "\\Mods\\" + mod);
    WriteBytes(edition + "\\Mods\\A file", "");
    MakeFolders(Game() + "\\Outside");
    MakeFolders(Game() + "\\Mods\\Base only");
    // The trailing backslash of the given folder does not double the separator.
    EXPECT_EQ(ModsFolder(edition + "\\"), edition + "\\Mods");
    struct {
        const char* Name;
        bool Installed;
    } const cases[] = {
        {"PBMod_v10", true},
        {"pbmod_V10", true},
        {"Rise of Mankind", true},
        {"Русский мод", true},
        {"Missing", false},
        {"A file", false},
        {"Base only", false},
        {"", false},
        {".", false},
        {"..", false},
        {"..\\..\\Outside", false},
        {"..\\Outside", false},
        {"PBMod_v10\\..\\..\\..\\Outside", false},
        {"PBMod_v10\\", false},
        {"PBMod_v10/", false},
        {"..\\Mods\\PBMod_v10", false},
        {"PBMod_v10 ", false},
    };
    // Names match in any letter case, but only as a folder under the edition's Mods: a file, the
    // game's other Mods, path parts, a separator or a trailing blank make it false.
    for (const auto& c : cases)
        EXPECT_EQ(IsModInstalled(edition, c.Name), c.Installed) << c.Name;
    // The absolute path of an installed mod is not a name.
    EXPECT_FALSE(IsModInstalled(edition, edition + "\\Mods\\PBMod_v10"));
    // No edition folder means no mod is installed.
    EXPECT_FALSE(IsModInstalled("", "PBMod_v10"));
}

// ---- The newest save ----

class NewestSaveTest : public AppFixture {
  protected:
    // My Games\Beyond the Sword, as the edition's ini is there.
    std::string MyGames() const { return Documents() + "\\My Games\\Beyond the Sword"; }

    // A file under the root's Saves, written minutes after a fixed moment.
    std::string Put(const std::string& root, const std::string& relative, int minutes) {
        const std::string path = root + "\\Saves\\" + relative;
        WriteBytes(path, "save");
        // FILE_WRITE_ATTRIBUTES is the access SetFileTime needs; WriteBytes has already closed the
        // file.
        HANDLE file = CreateFileW(Utf8ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        const FILETIME time = At(minutes);
        // Only the last-write time is set; creation and access times are passed as nullptr.
        EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
        CloseHandle(file);
        return path;
    }
    static FILETIME At(int minutes) {
        // 1 March 2026, 12:00 UTC.
        const unsigned long long base = 134168400000000000ull;
        // A FILETIME counts 100-nanosecond ticks, so a minute is 60 × 10,000,000 = 600,000,000;
        // At(30) adds 18,000,000,000.
        const unsigned long long time = base + static_cast<unsigned long long>(minutes) * 600000000ull;
        // Splits the 64-bit count into the structure's low and high halves.
        return FILETIME{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    }
    static unsigned long long Ticks(int minutes) {
        const FILETIME time = At(minutes);
        // Joins the halves back into the count SavedGame::WriteTime is compared with.
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    }
};

TEST_F(NewestSaveTest, TheLastWrittenOfSingleAutoAndQuick) {
    Put(MyGames(), "single\\Rome 0100 AD.CivBeyondSwordSave", 10);
    Put(MyGames(), "single\\auto\\AutoSave_Rome 0150 AD.CivBeyondSwordSave", 20);
    const std::string quick = Put(MyGames(), "single\\quick\\QuickSave.CivBeyondSwordSave", 30);
    const std::optional<SavedGame> newest = NewestSave(MyGames(), Edition::BeyondTheSword);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->Path, quick);
    // The name is the file name without folder or extension.
    EXPECT_EQ(newest->Name, "QuickSave");
    EXPECT_EQ(newest->WriteTime, Ticks(30));

    // Later still, in auto; then in single, whatever the order of the folders.
    const std::string autoSave = Put(MyGames(), "single\\auto\\AutoSave_Rome 0200 AD.CivBeyondSwordSave", 40);
    EXPECT_EQ(NewestSave(MyGames(), Edition::BeyondTheSword)->Path, autoSave);
    const std::string single = Put(MyGames(), "single\\Путь домой.CivBeyondSwordSave", 50);
    EXPECT_EQ(NewestSave(MyGames(), Edition::BeyondTheSword)->Path, single);
    EXPECT_EQ(NewestSave(MyGames(), Edition::BeyondTheSword)->Name, "Путь домой");
}

TEST_F(NewestSaveTest, OnlyTheEditionsOwnSavesInTheThreeFolders) {
    const std::string own = Put(MyGames(), "single\\Mine.CivBeyondSwordSave", 10);
    Put(MyGames(), "single\\Warlords game.CivWarlordsSave", 20);
    Put(MyGames(), "single\\auto\\Base game.Civ4SavedGame", 30);
    // The extension must match whole: a ".bak" after it or an extra letter disqualifies the file.
    Put(MyGames(), "single\\Almost.CivBeyondSwordSave.bak", 40);
    Put(MyGames(), "single\\Almost.CivBeyondSwordSaveX", 40);
    Put(MyGames(), "single\\quick\\No extension", 50);
    // A folder with a save's extension under single is not taken for a save.
    MakeFolders(MyGames() + "\\Saves\\single\\Folder.CivBeyondSwordSave");
    // Other folders of saves are not what Continue goes on with.
    Put(MyGames(), "multi\\Network game.CivBeyondSwordSave", 60);
    Put(MyGames(), "pbem\\Mail game.CivBeyondSwordSave", 60);
    // Written later than the save that must win; only single, single\auto and single\quick count,
    // and no deeper folder.
    Put(MyGames(), "single\\auto\\deeper\\Hidden.CivBeyondSwordSave", 60);
    EXPECT_EQ(NewestSave(MyGames(), Edition::BeyondTheSword)->Path, own);

    // The other editions see their own.
    EXPECT_EQ(NewestSave(MyGames(), Edition::Warlords)->Name, "Warlords game");
    EXPECT_EQ(NewestSave(MyGames(), Edition::Base)->Name, "Base game");
}

TEST_F(NewestSaveTest, ExtensionInAnyLetterCase) {
    // The extension is matched in any letter case.
    const std::string save = Put(MyGames(), "single\\Loud.CIVWARLORDSSAVE", 10);
    EXPECT_EQ(NewestSave(MyGames(), Edition::Warlords)->Path, save);
}

TEST_F(NewestSaveTest, NoneWithoutSaves) {
    EXPECT_FALSE(NewestSave(MyGames(), Edition::BeyondTheSword));
    // An empty root finds nothing.
    EXPECT_FALSE(NewestSave("", Edition::BeyondTheSword));
    MakeFolders(MyGames() + "\\Saves\\single\\auto");
    MakeFolders(MyGames() + "\\Saves\\single\\quick");
    // Both subfolders exist and the only save is of another edition, so the folders are searched
    // but nothing matches.
    Put(MyGames(), "single\\Warlords game.CivWarlordsSave", 20);
    EXPECT_FALSE(NewestSave(MyGames(), Edition::BeyondTheSword));
}

// The saves-folder box moves the saves with /ALTROOT: they are then under that folder.
TEST_F(NewestSaveTest, UnderTheSavesFolderWhenTheBoxIsUsed) {
    const std::string ini = MyGames() + "\\CivilizationIV.ini";
    const std::string alt = Root() + "\\Other Saves";
    // Without a saves folder the root is the ini's folder; with one, that folder.
    EXPECT_EQ(SavesRoot(ini, ""), MyGames());
    EXPECT_EQ(SavesRoot(ini, alt), alt);
    // Trimmed where it is given, not here.
    EXPECT_EQ(SavesRoot(ini, CheckSavesFolder(alt + "\\").Path()), alt);
    EXPECT_EQ(SingleSavesFolder(alt), alt + "\\Saves\\single");
    // A drive root "D:\" becomes "D:", so the join gives "D:\Saves\single" with one backslash.
    EXPECT_EQ(SingleSavesFolder(CheckSavesFolder("D:\\").Path()), "D:\\Saves\\single");

    Put(MyGames(), "single\\Usual.CivBeyondSwordSave", 50);
    const std::string moved = Put(alt, "single\\auto\\Moved.CivBeyondSwordSave", 10);
    // The save under My Games is newer, yet only the chosen root is searched.
    EXPECT_EQ(NewestSave(SavesRoot(ini, alt), Edition::BeyondTheSword)->Path, moved);
    EXPECT_EQ(NewestSave(SavesRoot(ini, ""), Edition::BeyondTheSword)->Name, "Usual");
}

// ---- When a save was written, in the language's format ----

TEST(SaveTime, TheUsersLocaleWhenOfTheSameLanguage) {
    struct {
        const char* Language;
        const char* User;
        const char* Expected;
    } const cases[] = {
        {"ru-RU", "en-US", "ru-RU"},
        {"en-US", "en-GB", "en-GB"},
        {"de-DE", "de-AT", "de-AT"},
        {"fr-FR", "fr-FR", "fr-FR"},
        {"es-ES", "", "es-ES"},
        {"", "it-IT", "it-IT"},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateLocale(c.Language, c.User), c.Expected) << c.Language << " " << c.User;
}

TEST(SaveTime, ShortDateAndTimeOfTheLocale) {
    // 5 March 2026, 14:07 in this computer's time zone.
    SYSTEMTIME local{2026, 3, 0, 5, 14, 7, 0, 0}, universal{};
    ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal));
    FILETIME time{};
    ASSERT_TRUE(SystemTimeToFileTime(&universal, &time));
    const unsigned long long ticks =
        (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    EXPECT_EQ(LocalDateTimeText(ticks, "ru-RU"), "05.03.2026 14:07");
    EXPECT_EQ(LocalDateTimeText(ticks, "en-US"), "3/5/2026 2:07 PM");
    // A name the system does not know gives the user's own format, not nothing.
    EXPECT_EQ(LocalDateTimeText(ticks, "xx-Nowhere"), LocalDateTimeText(ticks, UserLocaleName()));
    EXPECT_FALSE(LocalDateTimeText(ticks, "").empty());
    const std::string user = UserLocaleName();
    // SaveTimeText goes through DateLocale with the user's locale: for a user of another Russian
    // locale the user's format is expected, otherwise the Russian one.
    EXPECT_EQ(SaveTimeText(ticks, "ru-RU"),
              DateLocale("ru-RU", user) == "ru-RU" ? "05.03.2026 14:07" : LocalDateTimeText(ticks, user));
}

} // namespace
