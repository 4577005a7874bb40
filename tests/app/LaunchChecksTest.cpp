#include "AppFixture.h"
#include "app/game/RussianTexts.h"
#include "app/windows/MainForm.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "TIniFile.h"
#include "ui/TApplication.h"

namespace {

// A start that cannot work changes nothing: what can be checked is checked
// before the first rename or write.
class LaunchChecksTest : public AppFixture {
  protected:
    // The base game with its stub, the translated files, a mod, and its
    // settings file.
    void Install(const std::string& game) {
        GameLayout layout(game);
        layout.Folders = {"Mods\\Alpha"};
        // All 28 translated files, with the Russian version in force.
        for (const char* entry : RussianTextFiles) {
            layout.Files.push_back({entry + 1, "ru"});
            layout.Files.push_back({ChangeFileExt(entry + 1, ".wrusbak"), "stock"});
        }
        InstallGame(layout);
        WriteBytes(VanillaIniDefault(), GameIni);
        Configure(game);
        game_ = game;
    }

    void ExpectNothingChanged() {
        ASSERT_NE(MainWindow(), nullptr);
        EXPECT_TRUE(MainWindow()->Visible() && !Application->Terminated());
        EXPECT_EQ(ReadBytes(VanillaIniDefault()), GameIni);
        for (const char* entry : RussianTextFiles) {
            EXPECT_EQ(ReadBytes(game_ + entry), "ru") << entry;
            EXPECT_EQ(ReadBytes(ChangeFileExt(game_ + entry, ".wrusbak")), "stock") << entry;
            EXPECT_FALSE(Exists(ChangeFileExt(game_ + entry, ".wrusik"))) << entry;
        }
        EXPECT_FALSE(Exists(game_ + "\\" + StubRecordName));
    }

    static void Click() { Dispatch(MainWindow()->sbStart.OnClick, &MainWindow()->sbStart); }

    static constexpr const char* GameIni =
        "[CONFIG]\r\nMod = Mods\\Alpha\r\nScreenShot Format = PNG\r\n[GAME]\r\nMap = Continents\r\n";
    std::string game_;
};

TEST_F(LaunchChecksTest, AMissingSaveIsReportedBeforeAnyChange) {
    Install(Game());
    const std::string save = Root() + "\\Saves\\Gone.CivWarlordsSave";
    Start({"-f", save});
    MainWindow()->chbWarlords.SetChecked(false);
    MainWindow()->chbOffRus.SetChecked(true);

    Click();

    EXPECT_EQ(Messages(), std::vector<std::string>{"The saved game to load does not exist: " + save});
    ExpectNothingChanged();
}

// CreateProcessW takes no application name of 260 characters or more, though
// the file is there.
TEST_F(LaunchChecksTest, AGameFolderTooLongToStartFromIsReportedBeforeAnyChange) {
    std::string game = Root();
    while (game.size() < 270)
        game += "\\A folder of a long name";
    Install(game);
    Start();
    MainWindow()->chbOffRus.SetChecked(true);

    Click();

    ASSERT_EQ(Messages().size(), 1u);
    const std::string named = "Unable to start the game " + game + "\\Civilization4.exe: ";
    EXPECT_EQ(Messages()[0].substr(0, named.size()), named);
    EXPECT_GT(Messages()[0].size(), named.size());
    ExpectNothingChanged();
}

// The game's ini that cannot be replaced stops the start before any rename.
class IniBlockedTest : public LaunchChecksTest, public ::testing::WithParamInterface<bool> {};

TEST_P(IniBlockedTest, IsReportedBeforeAnyChange) {
    const bool readOnly = GetParam();
    {
        Install(Game());
        Start();
        MainWindow()->chbOffRus.SetChecked(true);
        const std::wstring ini = Utf8ToWide(VanillaIniDefault());
        HANDLE held = INVALID_HANDLE_VALUE;
        if (readOnly)
            ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));
        else
            held =
                CreateFileW(ini.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);

        Click();

        ASSERT_EQ(Messages().size(), 1u);
        const std::string named = "Unable to write to " + VanillaIniDefault() + ": ";
        EXPECT_EQ(Messages()[0].substr(0, named.size()), named);
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
        ExpectNothingChanged();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IniBlockedTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ReadOnly" : "HeldOpen");
                         });

// The game's ini in UTF-16 without a byte-order mark is written as UTF-16,
// never with ANSI text added to it.
TEST_F(LaunchChecksTest, AnIniInUtf16WithoutAMarkStaysUtf16) {
    Install(Game());
    const std::string text = "[CONFIG]\r\nMod = 0\r\nLanguage = 2\r\n";
    std::string utf16;
    for (char c : text)
        utf16 += std::string{c, '\0'};
    WriteBytes(VanillaIniDefault(), utf16);
    Start();
    MainWindow()->cbLanguage.SetItemIndex(3);

    Click();

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    WaitForStubRecord(Game() + "\\Civilization4.exe");
    const std::string written = ReadBytes(VanillaIniDefault());
    ASSERT_EQ(written.size() % 2, 0u);
    std::string narrow;
    for (size_t i = 0; i < written.size(); i += 2) {
        EXPECT_EQ(written[i + 1], '\0') << "at byte " << i + 1;
        narrow += written[i];
    }
    EXPECT_EQ(narrow.rfind("[CONFIG]\r\nMod = 0\r\nLanguage = 3\r\n", 0), 0u) << narrow;
}

// A start the system refuses after the ini was written and the texts swapped
// puts both back: the game's language and settings are as they were.
TEST_F(LaunchChecksTest, AFailedStartUndoesTheSwapAndTheWrite) {
    Install(Game());
    // A file by the executable's name that is no program: it passes every check but the start itself.
    WriteBytes(Game() + "\\Civilization4.exe", "not a program");
    Start();
    MainWindow()->chbOffRus.SetChecked(true);
    MainWindow()->seAutoSaveMax.SetValue(42);

    Click();

    ASSERT_EQ(Messages().size(), 1u);
    const std::string named = "Unable to start the game " + Game() + "\\Civilization4.exe: ";
    EXPECT_EQ(Messages()[0].substr(0, named.size()), named);
    ExpectNothingChanged();

    // An ini the start created is removed again.
    RemoveFile(VanillaIniDefault());
    Click();
    EXPECT_FALSE(Exists(VanillaIniDefault()));
}

// A mod removed since leaves its box empty, and a screenshot format Korvanta
// does not list shows as it is; the start then keeps the game's own values.
TEST_F(LaunchChecksTest, AListWithNoSelectionKeepsTheGamesValue) {
    Install(Game());
    WriteBytes(VanillaIniDefault(), "[CONFIG]\r\nMod = Mods\\Removed\r\nScreenShot Format = PNG\r\n");
    Start();
    ASSERT_EQ(MainWindow()->cbMod.ItemIndex(), -1);
    // A format the list does not offer shows as it is, after the list's own.
    ASSERT_EQ(MainWindow()->cbSSFormat.ItemIndex(), 3);
    ASSERT_EQ(MainWindow()->cbSSFormat.Text(), "PNG");

    Click();

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(WaitForStubRecord(Game() + "\\Civilization4.exe"), "\"" + Game() + "\\Civilization4.exe\"\r\n");
    const std::string written = ReadBytes(VanillaIniDefault());
    EXPECT_EQ(written.rfind("[CONFIG]\r\nMod = Mods\\Removed\r\nScreenShot Format = PNG\r\n", 0), 0u)
        << written;
}

// "-p" with a profile whose listed values the window cannot take as stored:
// the value is named, nothing starts, and the window opens on the game's
// settings, not on half the profile.
struct StoredCase {
    const char* name;
    const char* keys;
    const char* named;
};

void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileAsStoredTest : public LaunchChecksTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(ProfileAsStoredTest, IsReportedAndNothingStarts) {
    Install(Game());
    WriteBytes(ProgramFile("KorvantaProfiles.ini"),
               std::string("[Profiles]\r\nDuel=0\r\n[Duel]\r\nOffRus=1\r\nWarlords=1\r\n") + GetParam().keys);
    MakeFolders(Game() + "\\Warlords\\Mods\\Omaha\\Assets");
    WriteBytes(Game() + "\\Warlords\\Civ4Warlords.exe", "");

    Start({"-p", "Duel"});

    EXPECT_EQ(Messages(),
              std::vector<std::string>{
                  std::string("The profile \"Duel\" cannot be started as it was saved: ") + GetParam().named +
                  " is not in its list. Nothing was changed and the game "
                  "was not started."});
    ExpectNothingChanged();
    EXPECT_FALSE(MainWindow()->chbWarlords.Checked());
    EXPECT_EQ(MainWindow()->GameDir(), Game());
    EXPECT_EQ(MainWindow()->cbMod.Text(), "Alpha");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileAsStoredTest,
    ::testing::Values(StoredCase{"RemovedMod", "Mod=Charlemagne\r\n", "Mod = \"Charlemagne\""},
                      StoredCase{"FormatPastTheList", "Mod=Omaha\r\nSSFormat=7\r\n", "SSFormat = 7"},
                      StoredCase{"EraPastTheList", "Mod=Omaha\r\nEra=8\r\n", "Era = 8"},
                      StoredCase{"RemovedMap", "Mod=Omaha\r\nMap=Highlands\r\n", "Map = \"Highlands\""},
                      // Numbers are numbers: -1 is nothing chosen, no other is wrapped around.
                      StoredCase{"NegativeLanguage", "Mod=Omaha\r\nLanguage=-2\r\n", "Language = -2"},
                      StoredCase{"NothingChosenAutoSave", "Mod=Omaha\r\nAutoSaveMax=-1\r\n",
                                 "AutoSaveMax = -1"},
                      StoredCase{"NoNumber", "Mod=Omaha\r\nWorldSize=big\r\n", "WorldSize = big"},
                      StoredCase{"OverflowingResolution", "Mod=Omaha\r\nResolution=4294967299\r\n",
                                 "Resolution = 4294967299"},
                      StoredCase{"OverflowingAutoSave", "Mod=Omaha\r\nAutoSaveMax=99999999999\r\n",
                                 "AutoSaveMax = 99999999999"}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

// What the window saves for a list with nothing chosen (-1, or an empty mod or
// map) starts, and the game keeps its own value for that list.
TEST_F(LaunchChecksTest, AProfileWithNothingChosenInAListStartsAndKeepsTheGamesValues) {
    Install(Game());
    const std::string game =
        "[CONFIG]\r\nMod = Mods\\Alpha\r\nGame Language = 2\r\nScreenShot Format = PNG\r\n"
        "[DEBUG]\r\nScreenWidth = 1280\r\nScreenHeight = 1024\r\n"
        "[GAME]\r\nMap = Highlands.py\r\nWorldSize = WORLDSIZE_HUGE\r\nEra = ERA_MODERN\r\n";
    WriteBytes(VanillaIniDefault(), game);
    WriteBytes(ProgramFile("KorvantaProfiles.ini"),
               "[Profiles]\r\nDuel=0\r\n[Duel]\r\nMod=\r\nLanguage=-1\r\nResolution=-1\r\nMap=\r\n"
               "WorldSize=-1\r\nClimate=-1\r\nSeaLevel=-1\r\nEra=-1\r\nGameSpeed=-1\r\nSSFormat=-1\r\n");

    Start({"-p", "Duel"});

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_EQ(WaitForStubRecord(Game() + "\\Civilization4.exe"), "\"" + Game() + "\\Civilization4.exe\"\r\n");
    const TIniFile written(VanillaIniDefault(), IniEncoding::Ansi);
    const char* const kept[][3] = {
        {"CONFIG", "Mod", "Mods\\Alpha"},       {"CONFIG", "Game Language", "2"},
        {"CONFIG", "ScreenShot Format", "PNG"}, {"DEBUG", "ScreenWidth", "1280"},
        {"DEBUG", "ScreenHeight", "1024"},      {"GAME", "WorldSize", "WORLDSIZE_HUGE"},
        {"GAME", "Era", "ERA_MODERN"}};
    for (const auto& key : kept)
        EXPECT_EQ(written.ReadString(key[0], key[1], "<absent>"), key[2]) << key[1];
}

// After a refused profile the window is as if it had not been asked for: its
// saves folder is not on show, and the next start passes none.
TEST_F(LaunchChecksTest, ARefusedProfileLeavesNoSavesFolderBehind) {
    Install(Game());
    WriteBytes(ProgramFile("KorvantaProfiles.ini"),
               "[Profiles]\r\nDuel=0\r\n[Duel]\r\nMod=Charlemagne\r\nPathToSaves=1\r\n"
               "PathToSavess=D:\\Duel saves\r\n");

    Start({"-p", "Duel"});
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_FALSE(MainWindow()->chbPathToSaves.Checked());
    EXPECT_EQ(MainWindow()->cbPathToSaves.Text(), "");

    Click();
    EXPECT_EQ(WaitForStubRecord(Game() + "\\Civilization4.exe"), "\"" + Game() + "\\Civilization4.exe\"\r\n");
}

// No game found and no folder configured: a start says so and opens the
// options, and never runs a Civilization4.exe from the root of the drive.
TEST_F(LaunchChecksTest, WithNoGameTheStartSaysSoAndOpensTheOptions) {
    const std::string notFound = "The game is not found: choose the Civilization IV folder in the options. "
                                 "Nothing was changed and the game was not started.";
    WriteBytes(ProgramFile("KorvantaProfiles.ini"), "[Profiles]\r\nDuel=0\r\n[Duel]\r\nWorldSize=1\r\n");
    for (const bool profile : {false, true}) {
        SCOPED_TRACE(profile ? "-p" : "the start button");
        Start(profile ? std::vector<std::string>{"-p", "Duel"} : std::vector<std::string>{});
        if (!profile)
            Click();
        EXPECT_EQ(Messages(), std::vector<std::string>{notFound});
        ASSERT_NE(MainWindow(), nullptr);
        EXPECT_TRUE(MainWindow()->OptionsMade() && OptionsWindow()->Visible());
        EXPECT_FALSE(Exists(VanillaIniDefault()));
        Application->Forget();
        ClearMessages();
    }
}

// A profile saved in another interface language names the no-mod entry in
// that language; it still stands for no mod.
TEST_F(LaunchChecksTest, TheNoModEntryOfAnyLanguageIsNoMod) {
    Install(Game());
    WriteBytes(ProgramFile("KorvantaProfiles.ini"), "[Profiles]\r\nDuel=0\r\n[Duel]\r\nMod=[Без мода]\r\n");
    Start();
    ASSERT_NE(MainWindow()->NoModText, "[Без мода]");
    MainWindow()->LoadProfile("Duel");
    EXPECT_EQ(MainWindow()->cbMod.ItemIndex(), 0);
}

// Several unknown names are named in one message, in the quotes of the
// interface language.
struct UnknownCase {
    const char* language;
    const char* expected;
};

void PrintTo(const UnknownCase& c, std::ostream* os) {
    *os << c.language;
}

class UnknownProfilesTest : public LaunchChecksTest, public ::testing::WithParamInterface<UnknownCase> {};

TEST_P(UnknownProfilesTest, AreNamedInOneMessage) {
    Install(Game());
    WriteBytes(ProgramFile("KorvantaProfiles.ini"), "[Profiles]\r\nDuel=0\r\n[Duel]\r\nMod=Alpha\r\n");
    WriteBytes(ProgramFile("Korvanta.ini"),
               "[General]\r\nCivDir=" + Game() + "\r\nLanguage=" + GetParam().language + "\r\n");
    Start({"-p", "Fats", "-p", "", "-p", "Typo"});
    EXPECT_EQ(Messages(), std::vector<std::string>{GetParam().expected});
    ExpectNothingChanged();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, UnknownProfilesTest,
    ::testing::Values(
        UnknownCase{"English", "There is no saved profile named \"Fats\", \"\", \"Typo\". Nothing was "
                               "changed and the game was not started."},
        UnknownCase{"Русский", "Нет сохранённого профиля с именем «Fats», «», «Typo». Ничего не "
                               "изменено, игра не запущена."},
        UnknownCase{"Français", "Aucun profil enregistré ne porte le nom « Fats », «  », « Typo ». "
                                "Rien n'a été modifié et le jeu n'a pas été lancé."}),
    [](const ::testing::TestParamInfo<UnknownCase>& info) { return std::to_string(info.index); });

} // namespace
