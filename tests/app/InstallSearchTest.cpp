/*
 * Tests the installation search in two parts. First, a table of well-formed and malformed texts is
 * run through the parsers of Steam's key-value files. Then FindInstallFolder is run over folders
 * and registry values laid out for each case. Each ParseCase gives the result of both
 * SteamLibraryFolders and AcfInstallDir for the same text, so every text checks both parsers. Each
 * SearchCase's Make builds its layout under a fresh InstallLayout root, may move the program
 * folder, and returns the folder the search must report, or an empty string where nothing must be
 * found. The InstallSearchTest fixture redirects the current user's registry root in SetUp and
 * restores it in TearDown before the base fixture cleans up.
 */
#include "AppFixture.h"
#include "AssociationRegistry.h"
#include "InstallLayout.h"
#include "app/game/Editions.h"
#include "app/game/InstallSearch.h"
#include "app/game/SteamFiles.h"
#include "platform/System.h"
#include "platform/Text.h"
#include <cctype>
#include <functional>

namespace {

// ---- The parsers of Steam's files ----

struct ParseCase {
    // The name generator in INSTANTIATE_TEST_SUITE_P turns this into the test's name, so it must
    // hold only letters, digits and underscores.
    const char* Name;
    std::string Text;
    // What each parser makes of the same text.
    std::vector<std::string> Libraries;
    // Empty where AcfInstallDir must find nothing. That covers malformed text, a top block other
    // than AppState, and an installdir nested below the top block.
    std::string InstallDir;
};

// Libraries as numbered blocks whose path value names the folder. The parser must pass over label,
// apps and the other keys of each block.
const char TodaysVdf[] = R"("libraryfolders"
{
	"0"
	{
		"path"		"C:\\Program Files (x86)\\Steam"
		"label"		""
		"contentid"		"4290118546231396214"
		"totalsize"		"0"
		"update_clean_bytes_tally"		"0"
		"time_last_update_corruption"		"0"
		"apps"
		{
			"228980"		"441363891"
		}
	}
	"1"
	{
		"path"		"D:\\SteamLibrary"
		"label"		""
		"apps"
		{
			"8800"		"1043871498"
		}
	}
}
)";

// Libraries as numbered keys whose value is the folder itself, mixed with keys that are not
// numbers, which the parser must pass over.
const char OlderVdf[] = R"("LibraryFolders"
{
	"TimeNextStatsReport"		"1616261024"
	"ContentStatsID"		"-1469420196212372218"
	"1"		"D:\\SteamLibrary"
	"2"		"E:\\Games\\Steam"
}
)";

// Only the top block's installdir counts; the nested UserConfig block sits after it and must not
// disturb the result.
const char Acf[] = R"("AppState"
{
	"appid"		"8800"
	"Universe"		"1"
	"name"		"Sid Meier's Civilization IV: Beyond the Sword"
	"StateFlags"		"4"
	"installdir"		"Sid Meier's Civilization IV Beyond the Sword"
	"LastUpdated"		"1612345678"
	"UserConfig"
	{
		"language"		"english"
	}
}
)";

// Bytes of a literal, NULs included.
template <size_t N> std::string Bytes(const char (&text)[N]) {
    // N counts the NUL the literal adds at its end, so N - 1 keeps every byte written, embedded
    // NULs included. The pointer constructor would stop at the first NUL and make the
    // BinaryKeyValues text empty.
    return std::string(text, N - 1);
}

// Builds the DeepNesting text: 100000 copies of a six-byte opened block, 600000 bytes in all, none
// of the blocks closed.
std::string Repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// Each text is either a library list or a manifest, so in every row at least one of Libraries and
// InstallDir is empty.
const ParseCase ParseCases[] = {
    {"TodaysLibraryLayout", TodaysVdf, {"C:\\Program Files (x86)\\Steam", "D:\\SteamLibrary"}, ""},
    {"OlderLibraryLayout", OlderVdf, {"D:\\SteamLibrary", "E:\\Games\\Steam"}, ""},
    {"LibraryKeysInAnyCase", "\"LIBRARYFOLDERS\" { \"0\" { \"Path\" \"E:\\\\Games\" } }", {"E:\\Games"}, ""},
    // A byte-order mark, comments, bare words, a condition tag, an escaped
    // quote, and a lone backslash kept as it is.
    {"EscapesCommentsAndBareWords",
     "\xEF\xBB\xBF// by hand\nlibraryfolders { 1 \"D:\\\\Say \\\"Hi\\\"\\\\Lib\" // one\n"
     "\"2\" \"E:\\Single\" [$WIN32] \"3\" { path F:\\Bare } }",
     {"D:\\Say \"Hi\"\\Lib", "E:\\Single", "F:\\Bare"},
     ""},
    {"LibraryEntriesWithoutAPath",
     "\"libraryfolders\" { \"0\" { \"label\" \"x\" } \"contentstatsid\" \"5\" \"1\" { \"path\" \"\" } "
     "\"2\" { \"path\" \"G:\\\\Lib\" } }",
     {"G:\\Lib"},
     ""},
    {"OtherTopBlock", "\"config\" { \"1\" \"D:\\\\Lib\" \"installdir\" \"Civ4\" }", {}, ""},
    {"Manifest", Acf, {}, "Sid Meier's Civilization IV Beyond the Sword"},
    {"ManifestKeysInAnyCase", "\"appstate\" { \"InstallDir\" \"Civ4\" }", {}, "Civ4"},
    {"ManifestEscapes",
     "\"AppState\" { \"installdir\" \"Civ \\\"IV\\\"\\\\Complete\" }",
     {},
     "Civ \"IV\"\\Complete"},
    {"InstallDirOnlyInANestedBlock", "\"AppState\" { \"UserConfig\" { \"installdir\" \"Civ4\" } }", {}, ""},
    {"NoInstallDir", "\"AppState\" { \"appid\" \"8800\" }", {}, ""},
    // Malformed: nothing of the text is taken.
    {"Empty", "", {}, ""},
    {"Blank", " \r\n\t ", {}, ""},
    {"TruncatedInAString",
     std::string(Acf).substr(0, std::string(Acf).find("Meier's Civilization IV Beyond")),
     {},
     ""},
    {"TruncatedBeforeTheClose", "\"libraryfolders\"\n{\n\t\"1\"\t\t\"D:\\\\Lib\"\n", {}, ""},
    {"TruncatedAfterAKey", "\"AppState\" { \"appid\" \"8800\" \"installdir\"", {}, ""},
    {"ExtraClosingBrace", "\"AppState\" { \"installdir\" \"Civ4\" } }", {}, ""},
    {"KeyWithoutValue", "\"AppState\" { \"installdir\" }", {}, ""},
    {"BlockWithoutKey", "{ \"installdir\" \"Civ4\" }", {}, ""},
    {"UnclosedCondition", "\"libraryfolders\" { \"1\" \"D:\\\\Lib\" [$WIN32 }", {}, ""},
    // Steam's binary key-values, as in its appinfo.vdf.
    {"BinaryKeyValues", Bytes("\0AppState\0\1installdir\0Civ4\0\x08\x08"), {}, ""},
    {"BinaryJunk", Bytes("\"AppState\" {\xFF\xFE\x00\x01 \"installdir\" \"Civ4\" }"), {}, ""},
    {"DeepNesting", Repeated("\"a\" { ", 100000), {}, ""},
};

// gtest finds this overload by argument lookup, so a failing case prints its name instead of the
// bytes of its text.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.Name;
}

class SteamFileTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SteamFileTest, ParsesOrPassesOver) {
    const ParseCase& c = GetParam();
    // Both parsers see every text. A library list must yield no install dir, and a manifest no
    // libraries.
    EXPECT_EQ(SteamLibraryFolders(c.Text), c.Libraries);
    EXPECT_EQ(AcfInstallDir(c.Text), c.InstallDir);
}

INSTANTIATE_TEST_SUITE_P(Texts, SteamFileTest, ::testing::ValuesIn(ParseCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The search takes libraries until it has enough; a text malformed after
// its first entries hands on none of them.
TEST(SteamLibraryList, HandsOnFoldersUntilToldToStop) {
    std::vector<std::string> taken;
    // Returns false once two folders are taken, which tells ForEachSteamLibrary to stop. taken is
    // captured by reference, so its size carries between calls.
    auto takeTwo = [&](const std::string& folder) {
        taken.push_back(folder);
        return taken.size() < 2;
    };
    // The walk reports true although the callback ended it early. Exactly TodaysVdf's two folders
    // arrive, so nothing of the appended OlderVdf text is handed on.
    EXPECT_TRUE(ForEachSteamLibrary(TodaysVdf + std::string(OlderVdf), takeTwo));
    EXPECT_EQ(taken, (std::vector<std::string>{"C:\\Program Files (x86)\\Steam", "D:\\SteamLibrary"}));
    // Without clearing, takeTwo would count the two folders of the first call and stop at once.
    taken.clear();
    // The stray brace makes the whole text malformed. The result is false, and neither of the two
    // well-formed entries before the brace reaches the callback.
    EXPECT_FALSE(ForEachSteamLibrary(std::string(OlderVdf) + "}", takeTwo));
    EXPECT_TRUE(taken.empty());
}

// ---- The search over installations on disk and in the registry ----

// Builds the places of one case and returns the folder the search must find;
// it may move the program's folder from the fixture's own.
using Build = std::function<std::string(const InstallLayout&, std::string& programDir)>;

struct SearchCase {
    const char* Name;
    Build Make;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.Name;
}

// Editions is used by position: 0, 1 and 2 are taken as Base, Warlords and BtS, whose RegistryKey
// and SteamApp the cases write.
const EditionInfo& Base = Editions[0];
const EditionInfo& Warlords = Editions[1];
const EditionInfo& BtS = Editions[2];
// A Firaxis key name the search also reads INSTALLDIR from; the CompleteKey and MachineBeforeUser
// cases rely on it.
const char* const CompleteKey = "Sid Meier's Civilization 4 Complete";
// The game name a GOG entry must carry. GogPassesOverColonization shows that entries with other
// names are skipped.
const char* const GogCiv = "Sid Meier's Civilization IV: The Complete Edition";
// The app's folder name under steamapps\common, which the manifests written by SteamGame name as
// installdir.
const std::string BtSApp = "Sid Meier's Civilization IV Beyond the Sword";

// Steam's own folder first and four more; the current user's SteamPath names Steam.
std::vector<std::string> FiveLibraries(const InstallLayout& l, bool todays) {
    const std::string steam = l.Root() + "\\Steam";
    std::vector<std::string> libraries = {steam};
    for (const char* name : {"D\\SteamLibrary", "E\\Steam Library", "F\\Lib", "G\\Lib"})
        libraries.push_back(l.Root() + "\\" + name);
    // SteamPath points the current user at Steam's folder. The library list is then written there
    // in the layout chosen by todays.
    InstallLayout::SteamPath(steam);
    InstallLayout::LibraryFolders(steam, todays ? InstallLayout::TodaysLibraryFolders(libraries)
                                                : InstallLayout::OlderLibraryFolders(libraries));
    // Index 0 is Steam's folder and 1 to 4 follow in listed order; EarlierLibraryBeforeLater
    // relies on that order.
    return libraries;
}

// Steam's folder, then 20,000 entries of the older layout; the one at position
// `at` of the distinct libraries (Steam's own folder being the first) holds the
// game. Each library is listed `times` times, in other letter cases and with
// trailing slashes.
std::string AmongTwentyThousand(const InstallLayout& l, size_t at, int times) {
    const std::string steam = l.Root() + "\\Steam";
    InstallLayout::SteamPath(steam);
    std::vector<std::string> listed = {steam};
    std::string game;
    // Library i is distinct position i + 1, because Steam's folder is position 1. So the game goes
    // where i + 1 == at: with at = 64, that is Library 63.
    for (size_t i = 1; listed.size() < 20000; ++i) {
        const std::string library = l.Root() + "\\Lib\\Library " + std::to_string(i);
        if (i + 1 == at)
            game = InstallLayout::SteamGame(library, BtS.SteamApp, BtSApp, {Edition::Base});
        std::string upper = library;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The four spellings cycle by time % 4. With times = 300, each library fills 300 entries,
        // so the 19999 entries after Steam hold Libraries 1 to 67, the last cut to 199 entries.
        const std::string names[] = {library, upper + "\\", library + "/", upper};
        // The size check also ends a library's run part way through, so the list never exceeds
        // 20000 entries.
        for (int time = 0; time < times && listed.size() < 20000; ++time)
            listed.push_back(names[time % 4]);
    }
    InstallLayout::LibraryFolders(steam, InstallLayout::OlderLibraryFolders(listed));
    return game;
}

// The game in the third of five libraries; the first two hold manifests that
// lead nowhere, so only the third library's folder holds an executable.
std::string ThirdOfFive(const InstallLayout& l, bool todays) {
    const std::vector<std::string> libraries = FiveLibraries(l, todays);
    // The manifest in Steam's folder names a folder "Gone" that is never made, so this library
    // leads nowhere.
    InstallLayout::WriteManifest(libraries[0], BtS.SteamApp, InstallLayout::Manifest(BtS.SteamApp, "Gone"));
    // The empty editions list leaves this app's folder without any executable.
    InstallLayout::SteamGame(libraries[1], Base.SteamApp, "Sid Meier's Civilization IV", {});
    return InstallLayout::SteamGame(libraries[2], BtS.SteamApp, BtSApp,
                                    {Edition::Base, Edition::BeyondTheSword});
}

// The folder on Wine's Z: drive; the folder itself where no Wine runs the test.
std::string OnUnixDrive(const std::string& folder) {
    const std::string onUnix = testfiles::OnUnixDrive(folder);
    return onUnix.empty() ? folder : onUnix;
}

// Steam where Proton's steam.exe keeps it: in the 32-bit Program Files
// folder of the prefix, which no registry key names.
std::string ProtonSteam(const InstallLayout& l) {
    // Points the search's 32-bit Program Files folder into the layout through TestOverrides. Only
    // the Proton cases set it.
    TestOverrides().ProgramFilesX86Folder = l.Root() + "\\Program Files (x86)";
    return *TestOverrides().ProgramFilesX86Folder + "\\Steam";
}

// The edition installed, and INSTALLDIR of a key under the root naming the
// install folder or the edition's own folder.
Build FromKey(HKEY root, const char* key, Edition edition, bool ownFolder, const char* tail = "") {
    // The lambda captures by value because it outlives this call, which only fills the table. The
    // folder holds just the one edition, so the key alone must lead the search there.
    return [=](const InstallLayout& l, std::string&) {
        const std::string game = l.Game("Civ4", {edition});
        // With ownFolder set, the key names the edition's own folder, and the search must still
        // return the install folder above it. tail adds the trailing backslash for
        // UserKeyWithTrailingBackslash.
        InstallLayout::Firaxis(root, key, (ownFolder ? EditionDir(game, edition) : game) + tail);
        return game;
    };
}

// The cases marked "before" fix the search order: program folder, then the Firaxis keys (machine
// before user, base before expansions), then Steam (the registry-named Steam before Proton's),
// then GOG.
const SearchCase SearchCases[] = {
    {"NothingAnywhere",
     [](const InstallLayout& l, std::string&) {
         // The game exists, but no key or library names it, so the search must return nothing.
         l.Game("NotRegistered", {Edition::Base});
         return std::string();
     }},
    // With nothing found, the base game's key stands as it is, game or not.
    {"OnlyABaseKeyWithoutTheGame",
     [](const InstallLayout& l, std::string&) {
         const std::string folder = l.Game("Emptied", {});
         InstallLayout::Firaxis(HKEY_LOCAL_MACHINE, Base.RegistryKey, folder);
         // The Warlords key also names a folder in it. With no game anywhere, the result is still
         // the base key's folder.
         InstallLayout::Firaxis(HKEY_LOCAL_MACHINE, Warlords.RegistryKey, folder + "\\Warlords");
         return folder;
     }},
    {"ProgramInTheGameFolder",
     [](const InstallLayout& l, std::string& programDir) {
         const std::string game = l.Game("Civ4", {Edition::Base});
         // The trailing backslash matches the form the test body gives Program().
         programDir = game + "\\";
         return game;
     }},
    {"ProgramInBeyondTheSword",
     [](const InstallLayout& l, std::string& programDir) {
         const std::string game = l.Game("Civ4", {Edition::BeyondTheSword});
         // The program sits in the edition's folder, yet the search must report the install folder
         // above it.
         programDir = EditionDir(game, Edition::BeyondTheSword) + "\\";
         return game;
     }},
    {"MachineKeyOfTheBaseGame", FromKey(HKEY_LOCAL_MACHINE, Base.RegistryKey, Edition::Base, false)},
    {"WarlordsKeyNamingItsOwnFolder",
     FromKey(HKEY_LOCAL_MACHINE, Warlords.RegistryKey, Edition::Warlords, true)},
    {"WarlordsKeyNamingTheInstallFolder",
     FromKey(HKEY_LOCAL_MACHINE, Warlords.RegistryKey, Edition::Warlords, false)},
    {"BeyondTheSwordKeyNamingItsOwnFolder",
     FromKey(HKEY_LOCAL_MACHINE, BtS.RegistryKey, Edition::BeyondTheSword, true)},
    {"CompleteKey", FromKey(HKEY_LOCAL_MACHINE, CompleteKey, Edition::BeyondTheSword, false)},
    {"UserKeyWithTrailingBackslash",
     FromKey(HKEY_CURRENT_USER, Base.RegistryKey, Edition::Base, false, "\\")},
    {"SteamTodaysLayoutThirdOfFive",
     [](const InstallLayout& l, std::string&) { return ThirdOfFive(l, true); }},
    {"SteamOlderLayoutThirdOfFive",
     [](const InstallLayout& l, std::string&) { return ThirdOfFive(l, false); }},
    {"SteamFromTheMachineKey",
     [](const InstallLayout& l, std::string&) {
         const std::string steam = l.Root() + "\\Steam";
         // No SteamPath is set for the user, so Steam is found only through the machine key's
         // InstallPath.
         InstallLayout::SetValue(HKEY_LOCAL_MACHINE, "Software\\Valve\\Steam", "InstallPath", steam);
         return InstallLayout::SteamGame(steam, BtS.SteamApp, BtSApp, {Edition::Base});
     }},
    {"SteamWarlordsApp",
     [](const InstallLayout& l, std::string&) {
         const std::string steam = l.Root() + "\\Steam";
         InstallLayout::SteamPath(steam);
         // Warlords' own app, whose folder holds only the Warlords edition.
         return InstallLayout::SteamGame(steam, Warlords.SteamApp, "Warlords App", {Edition::Warlords});
     }},
    // Whether the app's root holds the base game's executable is not known:
    // an expansion's executable is enough.
    {"SteamAppWithTheExpansionsOnly",
     [](const InstallLayout& l, std::string&) {
         const std::string steam = l.Root() + "\\Steam";
         InstallLayout::SteamPath(steam);
         return InstallLayout::SteamGame(steam, BtS.SteamApp, BtSApp,
                                         {Edition::Warlords, Edition::BeyondTheSword});
     }},
    {"SteamPassesOverMalformedManifests",
     [](const InstallLayout& l, std::string&) {
         // Library 0 holds the game folder, but its manifest loses its last three bytes, so that
         // folder must not be reached. Library 1 holds binary junk and a manifest without
         // installdir. Only library 2 leads to the game.
         const std::vector<std::string> libraries = FiveLibraries(l, true);
         const std::string truncated = InstallLayout::Manifest(BtS.SteamApp, BtSApp);
         InstallLayout::Installed(libraries[0] + "\\steamapps\\common\\" + BtSApp, {Edition::Base});
         InstallLayout::WriteManifest(libraries[0], BtS.SteamApp, truncated.substr(0, truncated.size() - 3));
         InstallLayout::WriteManifest(libraries[1], BtS.SteamApp, Bytes("\0\1\2\xFF{{"));
         InstallLayout::WriteManifest(libraries[1], Warlords.SteamApp, "\"AppState\" { \"appid\" \"3990\" }");
         return InstallLayout::SteamGame(libraries[2], BtS.SteamApp, BtSApp, {Edition::Base});
     }},
    {"SteamMalformedLibraryListStillSearchesSteam",
     [](const InstallLayout& l, std::string&) {
         const std::string steam = l.Root() + "\\Steam";
         InstallLayout::SteamPath(steam);
         // The list lacks its final closing brace, so the libraries it names are dropped, but
         // Steam's own folder is still searched.
         InstallLayout::LibraryFolders(steam, "\"libraryfolders\" { \"1\" { \"path\" \"D:\\\\Lib\" }");
         return InstallLayout::SteamGame(steam, BtS.SteamApp, BtSApp, {Edition::Base});
     }},
    // Inside a Steam game's Proton prefix the libraries are Z: paths.
    {"ProtonSteamLibraryOnTheUnixSide",
     [](const InstallLayout& l, std::string&) {
         // No SteamPath is written here; Steam is found only through the overridden Program Files
         // folder.
         const std::string steam = ProtonSteam(l);
         const std::string library = l.Root() + "\\home\\player\\.local\\share\\Steam";
         // Made first: Wine names only folders that exist on the Unix side.
         const std::string game = InstallLayout::SteamGame(library, BtS.SteamApp, BtSApp, {Edition::Base});
         InstallLayout::LibraryFolders(
             steam, InstallLayout::TodaysLibraryFolders({OnUnixDrive(library), "Z:\\media\\none"}));
         // The expected result is the Z: form, as the library is listed that way.
         return OnUnixDrive(game);
     }},
    {"ProtonSteamFolderItself",
     [](const InstallLayout& l, std::string&) {
         return InstallLayout::SteamGame(ProtonSteam(l), Warlords.SteamApp, "Warlords App",
                                         {Edition::Warlords});
     }},
    {"RegistrySteamBeforeProtonSteam",
     [](const InstallLayout& l, std::string&) {
         // Proton's Steam also holds the game, but the SteamPath-named Steam that ThirdOfFive
         // writes is searched first.
         InstallLayout::SteamGame(ProtonSteam(l), BtS.SteamApp, BtSApp, {Edition::Base});
         return ThirdOfFive(l, true);
     }},
    // Installers may store the folder as expandable text.
    {"ExpandableInstallDir",
     [](const InstallLayout& l, std::string&) {
         // The variable is set for this process only. Stored as REG_EXPAND_SZ, the value must be
         // expanded by the search before the folder can be found.
         SetEnvironmentVariableW(L"KORVANTA_TEST_GAMES", Utf8ToWide(l.Root()).c_str());
         const std::string game = l.Game("Civ4", {Edition::Base});
         InstallLayout::SetValue(HKEY_LOCAL_MACHINE,
                                 std::string("Software\\Firaxis Games\\") + Base.RegistryKey, "INSTALLDIR",
                                 "%KORVANTA_TEST_GAMES%\\Civ4", REG_EXPAND_SZ);
         return game;
     }},
    {"ExpandableGogPath",
     [](const InstallLayout& l, std::string&) {
         SetEnvironmentVariableW(L"KORVANTA_TEST_GOG", Utf8ToWide(l.Root() + "\\GOG Games").c_str());
         const std::string game = l.Game("GOG Games\\Civilization IV", {Edition::Base});
         // The entry is written with the literal folder; the path value under
         // SOFTWARE\GOG.com\Games for the same id is then set to expandable text.
         InstallLayout::Gog("1207658691", GogCiv, game);
         InstallLayout::SetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\GOG.com\\Games\\1207658691", "path",
                                 "%KORVANTA_TEST_GOG%\\Civilization IV", REG_EXPAND_SZ);
         return game;
     }},
    // The libraries are counted once each, up to 64, the Steam folder first;
    // the rest of the list is ignored.
    {"SteamSixtyFourthLibraryAmongRepeatedEntries",
     [](const InstallLayout& l, std::string&) { return AmongTwentyThousand(l, 64, 300); }},
    {"SteamLibrariesAfterTheSixtyFourthIgnored",
     [](const InstallLayout& l, std::string&) {
         // Each library is listed once, so the game sits in the 65th distinct library, one past
         // the limit, and must not be found.
         AmongTwentyThousand(l, 65, 1);
         return std::string();
     }},
    {"GogPath",
     [](const InstallLayout& l, std::string&) {
         const std::string game = l.Game("GOG Games\\Civilization IV", {Edition::Base});
         InstallLayout::Gog("1207658691", GogCiv, game);
         return game;
     }},
    {"GogCiv4Folder",
     [](const InstallLayout& l, std::string&) {
         const std::string game = l.Game("GOG Games\\Civilization IV\\Civ4", {Edition::BeyondTheSword});
         // The GOG path names the parent with a trailing backslash, and the edition sits in its
         // Civ4 subfolder, which the search must try.
         InstallLayout::Gog("1207658691", GogCiv, l.Root() + "\\GOG Games\\Civilization IV\\");
         return game;
     }},
    {"GogPassesOverColonization",
     [](const InstallLayout& l, std::string&) {
         // A Colonization entry and an unrelated one come first, each with a game folder, and both
         // must be passed over.
         InstallLayout::Gog("1000", "Sid Meier's Civilization IV: Colonization",
                            l.Game("Col", {Edition::Base}));
         InstallLayout::Gog("1500", "Another Game", l.Game("Other", {Edition::Base}));
         const std::string game = l.Game("Civ4", {Edition::Base});
         InstallLayout::Gog("2000", GogCiv, game);
         return game;
     }},
    // Two places hold the game: the one searched first wins.
    {"ProgramFolderBeforeTheRegistry",
     [](const InstallLayout& l, std::string& programDir) {
         const std::string first = l.Game("First", {Edition::Base});
         programDir = first + "\\";
         InstallLayout::Firaxis(HKEY_LOCAL_MACHINE, Base.RegistryKey, l.Game("Second", {Edition::Base}));
         return first;
     }},
    {"BaseKeyBeforeExpansionKey",
     [](const InstallLayout& l, std::string&) {
         const std::string first = l.Game("First", {Edition::Base});
         // The BtS key is written first, yet the base key wins: order comes from the search, not
         // from the order of writing.
         InstallLayout::Firaxis(
             HKEY_LOCAL_MACHINE, BtS.RegistryKey,
             EditionDir(l.Game("Second", {Edition::BeyondTheSword}), Edition::BeyondTheSword));
         InstallLayout::Firaxis(HKEY_LOCAL_MACHINE, Base.RegistryKey, first);
         return first;
     }},
    {"MachineBeforeUser",
     [](const InstallLayout& l, std::string&) {
         const std::string first = l.Game("First", {Edition::Base});
         // A user base key against a machine Complete key: the machine root wins although the key
         // names differ.
         InstallLayout::Firaxis(HKEY_CURRENT_USER, Base.RegistryKey, l.Game("Second", {Edition::Base}));
         InstallLayout::Firaxis(HKEY_LOCAL_MACHINE, CompleteKey, first);
         return first;
     }},
    {"RegistryBeforeSteam",
     [](const InstallLayout& l, std::string&) {
         const std::string first = l.Game("First", {Edition::Base});
         // A user key is enough to come before the fully laid-out Steam libraries.
         InstallLayout::Firaxis(HKEY_CURRENT_USER, CompleteKey, first);
         ThirdOfFive(l, true);
         return first;
     }},
    {"StaleRegistryFallsThroughToSteam",
     [](const InstallLayout& l, std::string&) {
         // The key names a folder with no edition, so the search must fall through to Steam.
         InstallLayout::Firaxis(HKEY_LOCAL_MACHINE, Base.RegistryKey, l.Game("Uninstalled", {}));
         return ThirdOfFive(l, true);
     }},
    {"EarlierLibraryBeforeLater",
     [](const InstallLayout& l, std::string&) {
         const std::vector<std::string> libraries = FiveLibraries(l, false);
         // Library 4 holds the BtS app and library 3 the base app. The earlier library wins
         // whatever app it holds.
         InstallLayout::SteamGame(libraries[4], BtS.SteamApp, BtSApp, {Edition::Base});
         return InstallLayout::SteamGame(libraries[3], Base.SteamApp, "Civ4", {Edition::Base});
     }},
    {"NewestAppBeforeOlder",
     [](const InstallLayout& l, std::string&) {
         const std::string steam = l.Root() + "\\Steam";
         InstallLayout::SteamPath(steam);
         // All three apps sit in one Steam folder, each in its own app folder; the BtS app's
         // folder must be returned.
         InstallLayout::SteamGame(steam, Base.SteamApp, "Civ4", {Edition::Base});
         InstallLayout::SteamGame(steam, Warlords.SteamApp, "Warlords App", {Edition::Base});
         return InstallLayout::SteamGame(steam, BtS.SteamApp, BtSApp, {Edition::Base});
     }},
    {"SteamBeforeGog",
     [](const InstallLayout& l, std::string&) {
         InstallLayout::Gog("1207658691", GogCiv, l.Game("Gog", {Edition::Base}));
         // The GOG entry names a real game, but Steam's libraries are searched first.
         return ThirdOfFive(l, false);
     }},
    {"GogPathBeforeItsCiv4Folder",
     [](const InstallLayout& l, std::string&) {
         const std::string game = l.Game("Gog", {Edition::Base});
         // The path's Civ4 subfolder also holds the game, but the path itself is tried first.
         InstallLayout::Installed(game + "\\Civ4", {Edition::Base});
         InstallLayout::Gog("1207658691", GogCiv, game);
         return game;
     }},
};

class InstallSearchTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Keys written under HKEY_CURRENT_USER land below user_, which ReadsWithoutCreatingAnyKey
        // inspects.
        user_ = standIns_.RedirectCurrentUser();
    }
    // The stand-in for the current user goes before the fixture removes its
    // own keys from the real one.
    void TearDown() override {
        standIns_.Restore();
        AppFixture::TearDown();
    }

    // Counts the subkeys directly below key through RegQueryInfoKeyW; the EXPECT records a failed
    // query.
    static DWORD Subkeys(HKEY key) {
        DWORD count = 0;
        EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        return count;
    }

    RegistryStandIns standIns_;
    HKEY user_ = nullptr;
};

class InstallSearchLayoutTest : public InstallSearchTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(InstallSearchLayoutTest, FindsTheFirstPlaceThatHoldsTheGame) {
    // A case may replace this folder through Make.
    std::string programDir = Program() + "\\";
    // Make runs before the search, so every key and folder of the case is in place. The layout
    // lies below the fixture root's Layout folder.
    const std::string expected = GetParam().Make(InstallLayout(Root() + "\\Layout"), programDir);
    EXPECT_EQ(FindInstallFolder(programDir), expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, InstallSearchLayoutTest, ::testing::ValuesIn(SearchCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(InstallSearchTest, ReadsWithoutCreatingAnyKey) {
    const std::string game = InstallLayout(Root()).Game("Civ4", {Edition::Base});
    // The game folder exists, but nothing names it, so nothing is found.
    EXPECT_EQ(FindInstallFolder(Program() + "\\"), "");
    // Both roots still have no subkeys after a full search, so every step only read.
    EXPECT_EQ(Subkeys(HKEY_LOCAL_MACHINE), 0u);
    EXPECT_EQ(Subkeys(user_), 0u);
    // Only GOG's entry: every earlier step has read its keys by then.
    InstallLayout::Gog("1207658691", GogCiv, game);
    EXPECT_EQ(FindInstallFolder(Program() + "\\"), game);
    EXPECT_EQ(Subkeys(user_), 0u);
}

} // namespace
