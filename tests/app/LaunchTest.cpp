#include "AppFixture.h"
#include "app/game/GameRoot.h"
#include "app/settings/LanguageTexts.h"
#include "app/windows/MainForm.h"
#include "app/windows/OptionsForm.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "TIniFile.h"
#include "ui/TApplication.h"

namespace {

class LaunchFixture : public AppFixture {
  protected:
    // A game folder with both executables; the install folder points at it.
    void Install(const std::string& gameFolder) {
        SetInstallDir(InstallGame({gameFolder, {Edition::Base, Edition::Warlords}}));
    }

    // As the layer runs a user's click: an escaping error goes to the error box.
    static void Click() { Dispatch(MainWindow()->sbStart.OnClick, &MainWindow()->sbStart); }

    static bool MainWindowOpen() {
        return MainWindow() && MainWindow()->Visible() && !Application->Terminated();
    }

    static std::string Content(const std::string& path) { return Exists(path) ? ReadBytes(path) : "<none>"; }

    // The first translated file, with the Russian version in force.
    void LayRussianInForce() {
        WriteBytes(Game() + "\\Assets\\XML\\Text\\CIV4DiplomacyText.xml", "ru");
        WriteBytes(Game() + "\\Assets\\XML\\Text\\CIV4DiplomacyText.wrusbak", "stock");
    }

    void ExpectRussianInForce() {
        EXPECT_EQ(Content(Game() + "\\Assets\\XML\\Text\\CIV4DiplomacyText.xml"), "ru");
        EXPECT_EQ(Content(Game() + "\\Assets\\XML\\Text\\CIV4DiplomacyText.wrusbak"), "stock");
        EXPECT_FALSE(Exists(Game() + "\\Assets\\XML\\Text\\CIV4DiplomacyText.wrusik"));
    }

    void ExpectStockInForce() {
        EXPECT_EQ(Content(Game() + "\\Assets\\XML\\Text\\CIV4DiplomacyText.xml"), "stock");
        EXPECT_EQ(Content(Game() + "\\Assets\\XML\\Text\\CIV4DiplomacyText.wrusik"), "ru");
        EXPECT_FALSE(Exists(Game() + "\\Assets\\XML\\Text\\CIV4DiplomacyText.wrusbak"));
    }
};

// "$ROOT" in a saves folder and the tail stands for the test's own folder,
// where a ticked saves folder already holds the game's settings file.
struct LaunchCase {
    const char* Name;
    const char* GameFolder; // under the test's root; nullptr: the fixture's game folder
    bool Warlords;
    bool SaveFolderTicked;
    const char* SaveFolder;
    const char* SaveFile; // given by "-f"; nullptr: none
    const char* Tail;     // what follows the quoted executable
};

const LaunchCase LaunchCases[] = {
    {"BaseGame", nullptr, false, false, "", nullptr, ""},
    {"Warlords", nullptr, true, false, "", nullptr, ""},
    {"SaveFolder", nullptr, false, true, "$ROOT\\Saves", nullptr, " /ALTROOT=\"$ROOT\\Saves\""},
    {"SaveFile", nullptr, false, false, "", "C:\\My Saves\\Turn 100.CivWarlordsSave",
     " /FXSLOAD=\"C:\\My Saves\\Turn 100.CivWarlordsSave\""},
    {"BothSwitches", nullptr, true, true, "$ROOT\\Saves", "D:\\Saves\\Auto.CivWarlordsSave",
     " /ALTROOT=\"$ROOT\\Saves\" /FXSLOAD=\"D:\\Saves\\Auto.CivWarlordsSave\""},
    // Trimmed where it was typed, so the game gets the folder without it.
    {"SaveFolderWithTrailingBackslash", nullptr, false, true, "$ROOT\\Saves\\", nullptr,
     " /ALTROOT=\"$ROOT\\Saves\""},
    {"SaveFolderNotTicked", nullptr, false, false, "D:\\\"Saves", nullptr, ""},
    {"GameFolderWithBlanks", "Program Files\\Sid Meier's Civilization 4", false, false, "", nullptr, ""},
};

std::string WithRoot(std::string text, const std::string& root) {
    for (size_t at; (at = text.find("$ROOT")) != std::string::npos;)
        text.replace(at, 5, root);
    return text;
}

void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << c.Name;
}

class LaunchShapeTest : public LaunchFixture, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchShapeTest, StartsTheGameWithItsCommandLineAndCloses) {
    const LaunchCase& c = GetParam();
    const std::string game = c.GameFolder ? Root() + "\\" + c.GameFolder : Game();
    Install(game);
    // The save must exist; it lies in this test's folder under the name the case gives.
    std::string tail = c.Tail;
    std::string save;
    if (c.SaveFile) {
        save = Root() + "\\" + ExtractFileName(c.SaveFile);
        WriteBytes(save, "a saved game");
        tail.replace(tail.find(c.SaveFile), std::string(c.SaveFile).size(), save);
    }
    tail = WithRoot(tail, Root());
    const std::string folder = WithRoot(c.SaveFolder, Root());
    const bool rooted = c.SaveFolderTicked && !folder.empty();
    if (rooted)
        WriteBytes(folder + (folder.back() == '\\' ? "" : "\\") + "CivilizationIV.ini",
                   "[CONFIG]\r\nMod = 1\r\n");
    Start(c.SaveFile ? std::vector<std::string>{"-f", save} : std::vector<std::string>{});
    MainWindow()->chbWarlords.SetChecked(c.Warlords);
    MainWindow()->chbPathToSaves.SetChecked(c.SaveFolderTicked);
    MainWindow()->cbPathToSaves.SetText(folder);

    Click();

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const std::string exe = c.Warlords ? game + "\\Warlords\\Civ4Warlords.exe" : game + "\\Civilization4.exe";
    EXPECT_EQ(WaitForStubRecord(exe), "\"" + exe + "\"" + tail + "\r\n");
    EXPECT_FALSE(MainWindowOpen());
    // The settings went to the file the started game reads: the saves folder's, when it has one.
    const std::string edition = c.Warlords ? WarlordsIniDefault() : VanillaIniDefault();
    const std::string ini = rooted ? StartIniPath(edition, folder) : edition;
    EXPECT_EQ(TIniFile(ini, IniEncoding::Ansi).ReadString("CONFIG", "Mod", "<absent>"), "0");
    if (rooted) {
        EXPECT_FALSE(Exists(edition));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LaunchShapeTest, ::testing::ValuesIn(LaunchCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct MissingCase {
    const char* Name;
    bool Warlords;
    bool Folder; // a folder stands where the executable should be
};

const MissingCase MissingCases[] = {
    {"BaseGame", false, false},
    {"Warlords", true, false},
    {"FolderInstead", false, true},
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.Name;
}

class LaunchMissingTest : public LaunchFixture, public ::testing::WithParamInterface<MissingCase> {};

// The executable is looked for before anything changes: the error gives the
// system's reason, no text file moves, the game's ini keeps its bytes, and
// Korvanta stays open for the user to mend the folder.
TEST_P(LaunchMissingTest, ReportedBeforeAnyFileChanges) {
    const MissingCase& c = GetParam();
    Install(Game());
    const std::string exe =
        c.Warlords ? Game() + "\\Warlords\\Civ4Warlords.exe" : Game() + "\\Civilization4.exe";
    ASSERT_TRUE(DeleteFileW(Utf8ToWide(exe).c_str()));
    if (c.Folder)
        MakeFolders(exe);
    // The first translated file of the game in use, with the Russian version in force.
    const std::string text =
        (c.Warlords ? Game() + "\\Warlords" : Game()) + "\\Assets\\XML\\Text\\CIV4DiplomacyText";
    WriteBytes(text + ".xml", "ru");
    WriteBytes(text + ".wrusbak", "stock");
    const std::string ini = c.Warlords ? WarlordsIniDefault() : VanillaIniDefault();
    const std::string bytes = "[CONFIG]\r\nMod = 0\r\nLanguage = 2\r\n";
    WriteBytes(ini, bytes);
    Start();
    MainWindow()->chbWarlords.SetChecked(c.Warlords);
    MainWindow()->chbOffRus.SetChecked(true);
    MainWindow()->cbLanguage.SetItemIndex(4);

    Click();

    ASSERT_EQ(Messages().size(), 1u);
    const std::string& message = Messages()[0];
    const std::string named = "Unable to start the game " + exe + ": ";
    EXPECT_EQ(message.substr(0, named.size()), named);
    EXPECT_GT(message.size(), named.size()) << "the system's reason is missing";
    EXPECT_TRUE(MainWindowOpen());
    EXPECT_EQ(ReadBytes(ini), bytes);
    EXPECT_EQ(Content(text + ".xml"), "ru");
    EXPECT_EQ(Content(text + ".wrusbak"), "stock");
    EXPECT_FALSE(Exists(text + ".wrusik"));
    EXPECT_FALSE(Exists(ExtractFilePath(exe) + StubRecordName));
}

INSTANTIATE_TEST_SUITE_P(Missing, LaunchMissingTest, ::testing::ValuesIn(MissingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct QuoteCase {
    const char* Name;
    const char* SaveFolder; // ticked when not nullptr
    const char* SaveFile;
    const char* Language;
    const char* Refusal; // the message, %1 for the value
};

const QuoteCase QuoteCases[] = {
    // The saves folder's is refused where it is given, with what no folder's name may hold.
    {"SaveFolder", "D:\\Saves\" /ALTROOT=\"C:\\Other", nullptr, "English",
     "The saves folder \"%1\" cannot be used: a folder's name cannot hold the character \" (U+0022)."},
    {"SaveFile", nullptr, "C:\\a\".CivWarlordsSave", "English",
     "The save file to load contains a double quote (\"), which no Windows path can hold: %1"},
    {"SaveFolderInRussian", "D:\\Saves\"", nullptr, "Русский",
     "Папку сохранений «%1» нельзя использовать: имя папки не может содержать символ \" (U+0022)."},
};

void PrintTo(const QuoteCase& c, std::ostream* os) {
    *os << c.Name;
}

class LaunchQuoteTest : public LaunchFixture, public ::testing::WithParamInterface<QuoteCase> {};

TEST_P(LaunchQuoteTest, DoubleQuoteIsRefusedBeforeAnyFileChanges) {
    const QuoteCase& c = GetParam();
    Install(Game());
    LayRussianInForce();
    Start(c.SaveFile ? std::vector<std::string>{"-f", c.SaveFile} : std::vector<std::string>{});
    MainWindow()->chbOffRus.SetChecked(true);
    MainWindow()->ApplyLanguage(c.Language);
    if (c.SaveFolder) {
        MainWindow()->chbPathToSaves.SetChecked(true);
        MainWindow()->cbPathToSaves.SetText(c.SaveFolder);
    }

    Click();

    ASSERT_EQ(Messages().size(), 1u);
    std::string refusal = c.Refusal;
    refusal.replace(refusal.find("%1"), 2, c.SaveFolder ? c.SaveFolder : c.SaveFile);
    EXPECT_EQ(Messages()[0], refusal);
    EXPECT_TRUE(MainWindowOpen());
    EXPECT_FALSE(Exists(VanillaIniDefault()));
    ExpectRussianInForce();
    EXPECT_FALSE(Exists(Game() + "\\" + StubRecordName));
}

INSTANTIATE_TEST_SUITE_P(Refused, LaunchQuoteTest, ::testing::ValuesIn(QuoteCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A message as shown in one interface language.
struct LanguageCase {
    const char* Name;
    const char* language;
    std::string message; // %s stands for the game's ini
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.Name;
}

const LanguageCase UnholdableCases[] = {
    {"English", "English",
     "\"Mods\\Мой мод\" cannot be written to %s: the game reads this file in the system's code "
     "page, which cannot hold some of its characters. Nothing was changed."},
    {"Russian", "Русский",
     "Значение \"Mods\\Мой мод\" нельзя записать в %s: игра читает этот файл в кодовой "
     "странице системы, в которой нет некоторых его символов. Ничего не изменено."},
};

class UnholdableValueTest : public LaunchFixture, public ::testing::WithParamInterface<LanguageCase> {};

// A mod folder named in Cyrillic on a system whose code page has no Cyrillic
// (Wine's is 1252 here): the game's file cannot hold it.
TEST_P(UnholdableValueTest, AValueTheGamesFileCannotHoldIsRefusedBeforeAnyFileChanges) {
    const LanguageCase& c = GetParam();
    const std::wstring mod = L"Мой мод";
    BOOL lossy = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, mod.c_str(), -1, nullptr, 0, nullptr, &lossy);
    if (!lossy)
        GTEST_SKIP() << "this system's code page holds Cyrillic";
    Install(Game());
    LayRussianInForce();
    MakeFolders(Game() + "\\Mods\\" + WideToUtf8(mod) + "\\Assets");
    WriteBytes(ProgramFile("Korvanta.ini"), std::string("[General]\r\nLanguage=") + c.language + "\r\n");
    const std::string ini = VanillaIniDefault();
    const std::string before = "[CONFIG]\r\n; caf\xE9\r\nMod = 0\r\n";
    WriteBytes(ini, before);
    Start();
    TfrmMain& f = *MainWindow();
    f.chbOffRus.SetChecked(true); // the launch would swap the texts
    f.cbMod.SetItemIndex(f.cbMod.Items().IndexOf(WideToUtf8(mod)));
    ASSERT_EQ(f.cbMod.Text(), WideToUtf8(mod));

    Click();

    std::string expected = c.message;
    expected.replace(expected.find("%s"), 2, ini);
    EXPECT_EQ(Messages(), std::vector<std::string>{expected});
    EXPECT_TRUE(MainWindowOpen());
    EXPECT_EQ(ReadBytes(ini), before);
    ExpectRussianInForce();
    EXPECT_FALSE(Exists(Game() + "\\" + StubRecordName));
}

INSTANTIATE_TEST_SUITE_P(Languages, UnholdableValueTest, ::testing::ValuesIn(UnholdableCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The reason comes from the file layer, in the interface language too.
const LanguageCase ReadOnlyCases[] = {
    {"English", "English", "Unable to write to %s: The file is read-only."},
    {"German", "Deutsch", "In %s kann nicht geschrieben werden: Die Datei ist schreibgeschützt."},
};

class UnwritableGameIniTest : public LaunchFixture, public ::testing::WithParamInterface<LanguageCase> {};

// The ini is checked before the text switch, so a refused start leaves the
// translation as it was.
TEST_P(UnwritableGameIniTest, StopsTheLaunchBeforeTheTextSwitch) {
    const LanguageCase& c = GetParam();
    Install(Game());
    LayRussianInForce();
    WriteBytes(ProgramFile("Korvanta.ini"), std::string("[General]\r\nLanguage=") + c.language + "\r\n");
    const std::string ini = VanillaIniDefault();
    WriteBytes(ini, "[CONFIG]\r\nMod = 0\r\n");
    const std::wstring wide = Utf8ToWide(ini);
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    Start();
    MainWindow()->chbOffRus.SetChecked(true);

    Click();
    std::string expected = c.message;
    expected.replace(expected.find("%s"), 2, ini);
    EXPECT_EQ(Messages(), std::vector<std::string>{expected});
    EXPECT_TRUE(MainWindowOpen());
    ExpectRussianInForce();
    EXPECT_EQ(ReadBytes(ini), "[CONFIG]\r\nMod = 0\r\n");

    // Once the file can be written, the next press starts the game: the stub
    // then has one start to record, this one.
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL));
    Click();
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(WaitForStubRecord(Game() + "\\Civilization4.exe"), "\"" + Game() + "\\Civilization4.exe\"\r\n");
    EXPECT_FALSE(MainWindowOpen());
}

INSTANTIATE_TEST_SUITE_P(Languages, UnwritableGameIniTest, ::testing::ValuesIn(ReadOnlyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The game has started when the close finds Korvanta.ini read-only: the
// error is shown, no question is asked, and Korvanta ends, so the start
// button cannot start a second game.
TEST_F(LaunchFixture, AFailedCloseAfterTheStartEndsKorvanta) {
    Install(Game());
    const std::string launcherIni = ProgramFile("Korvanta.ini");
    WriteBytes(launcherIni, "[SavePaths]\r\nC:\\A=\r\n");
    Start();
    MainWindow()->cbPathToSaves.Items().Add("D:\\New");
    ASSERT_TRUE(SetFileAttributesW(Utf8ToWide(launcherIni).c_str(), FILE_ATTRIBUTE_READONLY));

    Click();

    EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to write to " + launcherIni});
    EXPECT_FALSE(MainWindowOpen());
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(WaitForStubRecord(Game() + "\\Civilization4.exe"), "\"" + Game() + "\\Civilization4.exe\"\r\n");
    SetFileAttributesW(Utf8ToWide(launcherIni).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(launcherIni), "[SavePaths]\r\nC:\\A=\r\n");
}

// Without the Russian translation the start-up ticks its switch-off box,
// which drops Russian from the list: a language the file chose stays chosen
// and its line is left as it was; Russian itself gives way to English.
class NoTranslationTest : public LaunchFixture, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(NoTranslationTest, KeepsTheFilesLanguageButRussian) {
    const auto [inFile, shown] = GetParam();
    Install(Game());
    const std::string line = "Language = " + std::to_string(inFile);
    WriteBytes(VanillaIniDefault(), "[CONFIG]\r\n" + line + "\r\nMod = 0\r\n");
    Start();
    TfrmMain& f = *MainWindow();
    ASSERT_TRUE(f.chbOffRus.Checked());
    EXPECT_EQ(f.cbLanguage.ItemIndex(), shown);
    Click();
    const std::string after = ReadBytes(VanillaIniDefault());
    if (shown == inFile)
        EXPECT_EQ(after.rfind("[CONFIG]\r\n" + line + "\r\nMod = 0\r\n", 0), 0u) << after;
    else
        EXPECT_EQ(TIniFile(VanillaIniDefault(), IniEncoding::Ansi).ReadInteger("CONFIG", "Language", -1),
                  shown);
    EXPECT_EQ(WaitForStubRecord(Game() + "\\Civilization4.exe"), "\"" + Game() + "\\Civilization4.exe\"\r\n");
}

INSTANTIATE_TEST_SUITE_P(Languages, NoTranslationTest,
                         testing::Values(std::make_pair(2, 2), std::make_pair(4, 4), std::make_pair(1, 1),
                                         std::make_pair(5, 0)));

} // namespace
