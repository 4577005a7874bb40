/*
 * Checks the launcher's start-up and close from inside the process, through AppFixture. Each test
 * prepares registry values, the launcher's Korvanta.ini or files under the game folder, then calls
 * Start, optionally with command-line arguments. It then inspects the main window's fields and
 * controls, the messages shown and the bytes on disk. Tests that start more than once call
 * Application->Forget before each further Start. Expected interface texts are read from the
 * shipped KorvantaLanguages.ini through Shipped, so the checks follow that file's wording. The
 * close tests show how the save-folder list is merged back into [SavePaths].
 */
#include "AppFixture.h"
#include "app/windows/MainForm.h"
#include "app/windows/OptionsForm.h"
#include "TIniFile.h"
#include "ui/TApplication.h"
#include <filesystem>

namespace {

// The game's key under HKEY_LOCAL_MACHINE. The install-folder test deletes its parent tree and
// then checks that start-up only read the key and did not create it again.
const wchar_t* const kGameKey = L"Software\\Firaxis Games\\Sid Meier's Civilization 4";

// Adds helpers that name the two files beside the program that start-up reads.
class StartupTest : public AppFixture {
  protected:
    // A text of the shipped language file.
    std::string Shipped(const std::string& language, const std::string& key) const {
        // A fresh TIniFile is opened on each call. An absent section or key yields "missing", so a
        // text lost from the shipped file fails the comparison instead of matching an empty field.
        return TIniFile(ProgramFile("KorvantaLanguages.ini")).ReadString(language, key, "missing");
    }
    // Lies beside the program. When it does not exist after a run, nothing wrote it.
    std::string LauncherIni() const { return ProgramFile("Korvanta.ini"); }
};

// With no registry value and no Korvanta.ini, every setting takes its fallback.
TEST_F(StartupTest, WithNothingConfiguredUsesEveryDefault) {
    Start();
    TfrmMain& f = *MainWindow();
    EXPECT_EQ(f.GameDir(), "");
    // Both editions' game ini paths fall back to the fixture's defaults. GameIniPath follows the
    // Base one because Warlords is left unticked.
    EXPECT_EQ(f.Install.IniOf(Edition::Base), VanillaIniDefault());
    EXPECT_EQ(f.Install.IniOf(Edition::Warlords), WarlordsIniDefault());
    EXPECT_EQ(f.GameIniPath(), VanillaIniDefault());
    EXPECT_EQ(f.SaveFileToLoad, "");
    EXPECT_EQ(f.UiLanguage, "English");
    EXPECT_EQ(f.NoModText, Shipped("English", "NoMod"));
    EXPECT_EQ(f.LastSettingsText, Shipped("English", "LastSettings"));
    EXPECT_EQ(f.lbProfile.Caption(), Shipped("English", "Profile"));
    EXPECT_EQ(OptionsWindow()->Caption(), Shipped("English", "Perfences"));

    // The profile list holds only the last-settings entry. The mod list holds only the no-mod
    // entry, and it is selected.
    EXPECT_EQ(f.cbProfile.Items().ToVector(), std::vector<std::string>{f.LastSettingsText});
    EXPECT_EQ(f.cbProfile.Text(), f.LastSettingsText);
    EXPECT_EQ(f.cbMod.Items().ToVector(), std::vector<std::string>{f.NoModText});
    EXPECT_EQ(f.cbMod.ItemIndex(), 0);
    EXPECT_EQ(f.Game().cbMap.Items().Count(), 0);
    EXPECT_EQ(f.cbPathToSaves.Items().Count(), 0);
    EXPECT_FALSE(f.cbPathToSaves.Enabled());
    EXPECT_FALSE(f.chbWarlords.Checked());

    // No translation in the game folder: the Russian switch is off for good.
    EXPECT_FALSE(f.chbOffRus.Enabled());
    // The switch is disabled and also checked, so the user cannot turn the translation on.
    EXPECT_TRUE(f.chbOffRus.Checked());
    // Without a translation five interface languages are offered. The Russian-switch test shows a
    // sixth appears when the game holds one.
    EXPECT_EQ(f.cbLanguage.Items().Count(), 5);
    EXPECT_EQ(f.cbLanguage.ItemIndex(), 0);

    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(Messages().empty());
    // Start-up alone writes neither the launcher's settings nor its profiles.
    EXPECT_FALSE(Exists(LauncherIni()));
    EXPECT_FALSE(Exists(ProgramFile("KorvantaProfiles.ini")));
}

// Each case gives the lines after "[General]" and the values start-up must derive from them, with
// a registry folder always present.
TEST_F(StartupTest, ReadsItsOwnConfigurationOverTheDefaults) {
    struct Case {
        const char* what;
        std::string general; // lines of [General]
        std::string gameDir, vanillaIni, warlordsIni, language;
    };
    // Set on every run, so "no keys" shows the registry is used when CivDir is absent. "present
    // but empty game folder" shows that CivDir= with no text still overrides it and yields "".
    const std::string registry = "C:\\From Registry";
    const std::vector<Case> cases = {
        {"no keys", "", registry, VanillaIniDefault(), WarlordsIniDefault(), "English"},
        {"game folder", "CivDir=E:\\Civ4\n", "E:\\Civ4", VanillaIniDefault(), WarlordsIniDefault(),
         "English"},
        {"present but empty game folder", "CivDir=\n", "", VanillaIniDefault(), WarlordsIniDefault(),
         "English"},
        {"both game files", "WIni=E:\\w\\CivilizationIV.ini\nVIni=E:\\v\\CivilizationIV.ini\n", registry,
         "E:\\v\\CivilizationIV.ini", "E:\\w\\CivilizationIV.ini", "English"},
        {"Russian", "Language=Русский\n", registry, VanillaIniDefault(), WarlordsIniDefault(), "Русский"},
        {"language in other letter case", "Language=english\n", registry, VanillaIniDefault(),
         WarlordsIniDefault(), "english"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Overwrites the whole file, so no key from the previous case survives.
        WriteBytes(LauncherIni(), "[General]\n" + c.general);
        SetInstallDir(registry);
        Start();
        TfrmMain& f = *MainWindow();
        EXPECT_EQ(f.GameDir(), c.gameDir);
        EXPECT_EQ(f.Install.IniOf(Edition::Base), c.vanillaIni);
        EXPECT_EQ(f.Install.IniOf(Edition::Warlords), c.warlordsIni);
        EXPECT_EQ(f.GameIniPath(), c.vanillaIni);
        EXPECT_EQ(f.UiLanguage, c.language);
        // Only Русский has a section of its own here. Every other language, including "english" in
        // lower case, is checked against the English texts, while UiLanguage keeps the text as
        // written.
        const std::string section = c.language == "Русский" ? "Русский" : "English";
        EXPECT_EQ(f.lbProfile.Caption(), Shipped(section, "Profile"));
        EXPECT_EQ(f.cbProfile.Text(), Shipped(section, "LastSettings"));
        EXPECT_EQ(OptionsWindow()->btnSave.Caption(), Shipped(section, "Save"));
        // Clears this start before the next case starts again.
        Application->Forget();
    }
}

// The install folder counts only when its registry value is text. A number or binary data gives an
// empty folder and no message, while REG_EXPAND_SZ is taken as text.
TEST_F(StartupTest, ReadsTheInstallFolderWithoutCreatingTheKey) {
    const DWORD number = 42;
    const wchar_t expand[] = L"C:\\Expand";
    struct Case {
        const char* what;
        DWORD type;
        const void* data;
        DWORD size;
        std::string expected;
    };
    // The binary case's four bytes spell a path, yet its type alone makes start-up ignore it.
    const std::vector<Case> cases = {
        {"number", REG_DWORD, &number, sizeof number, ""},
        {"binary", REG_BINARY, "C:\\x", 4, ""},
        {"expandable text", REG_EXPAND_SZ, expand, sizeof expand, "C:\\Expand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetInstallDirValue(c.type, c.data, c.size);
        Start();
        EXPECT_EQ(MainWindow()->GameDir(), c.expected);
        EXPECT_TRUE(Messages().empty());
        Application->Forget();
    }

    SetInstallDir("D:\\Games\\Civilization 4");
    Start();
    EXPECT_EQ(MainWindow()->GameDir(), "D:\\Games\\Civilization 4");
    Application->Forget();

    // Removes the game's key together with its parent, so start-up finds no key at all.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Firaxis Games");
    Start();
    EXPECT_EQ(MainWindow()->GameDir(), "");
    // RegOpenKeyExW leaves key null when it fails, so it is closed only when the key was opened.
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kGameKey, 0, KEY_READ, &key), ERROR_SUCCESS)
        << "start-up created the game's key";
    if (key)
        RegCloseKey(key);
}

// Only the exact lower-case "-f" names the save. Its value is the next argument, and a later "-f"
// replaces an earlier one.
TEST_F(StartupTest, KeepsTheSaveGameNamedAfterTheExactSwitch) {
    const std::string save = "C:\\My Saves\\Rome 1200 AD.CivWarlordsSave";
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{"-f", save}, save},
        {{"other", "-f", save, "more"}, save},
        {{"-F", save}, ""},
        {{"/f", save}, ""},
        {{"--f", save}, ""},
        {{save, "-f"}, ""},                  // a switch in last place takes empty text
        {{"-f", "first", "-f", save}, save}, // the last one wins
        {{"-f", "-f", save}, save},          // the value is tested as a switch too
        {{"-f", ""}, ""},
    };
    for (const Case& c : cases) {
        // The argument list labels any failing case.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Start(c.args);
        EXPECT_EQ(MainWindow()->SaveFileToLoad, c.expected);
        // Even with a save to load, the window stays open and the application keeps running.
        EXPECT_TRUE(MainWindow()->Visible()) << "the window waits for the user";
        EXPECT_FALSE(Application->Terminated());
        Application->Forget();
    }
}

// Keys of [SavePaths] are listed in the order they are written. Their values and the other
// sections are ignored, and a name outside ASCII comes back as the same UTF-8 text.
TEST_F(StartupTest, ListsTheStoredSaveFoldersInFileOrder) {
    WriteBytes(LauncherIni(), "[General]\nLanguage=English\n"
                              "[SavePaths]\nD:\\Saves\\Second=\nC:\\Saves\\First=ignored\n"
                              "E:\\Ще одна папка=\n[Other]\nX=\n");
    Start();
    EXPECT_EQ(MainWindow()->cbPathToSaves.Items().ToVector(),
              (std::vector<std::string>{"D:\\Saves\\Second", "C:\\Saves\\First", "E:\\Ще одна папка"}));
}

// A .wrusbak or .wrusik marker in the base game's Assets\XML\Text folder enables the Russian
// switch, unticks it and adds a sixth language. The same marker only under Warlords does not.
TEST_F(StartupTest, TheRussianSwitchStaysWhenTheGameHoldsATranslation) {
    struct Case {
        const char* marker; // under GameDir; nullptr for none
        bool warlords;      // the marker lies in the expansion's folder
        bool enabled;
    };
    const std::vector<Case> cases = {
        {nullptr, false, false},
        {"CIV4DiplomacyText.wrusbak", false, true},
        {"CIV4DiplomacyText.wrusik", false, true},
        {"CIV4DiplomacyText.wrusik", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker ? c.marker : "none");
        // Clears the previous case's marker. u8path is used because Game() is UTF-8 text.
        std::filesystem::remove_all(std::filesystem::u8path(Game()));
        MakeFolders(Game());
        if (c.marker)
            WriteBytes(Game() + (c.warlords ? "\\Warlords" : "") + "\\Assets\\XML\\Text\\" + c.marker, "");
        SetInstallDir(Game());
        Start();
        EXPECT_EQ(MainWindow()->chbOffRus.Enabled(), c.enabled);
        EXPECT_EQ(MainWindow()->chbOffRus.Checked(), !c.enabled);
        EXPECT_EQ(MainWindow()->cbLanguage.Items().Count(), c.enabled ? 6 : 5);
        Application->Forget();
    }
}

// On close the list is merged into the file. C:\A, no longer in the list, keeps its line, C:\B
// keeps "old value", and only D:\New is added, at the end of [SavePaths] before [Later]. Text that
// was typed but is not an item is not stored, and the \r\n line ends stay.
TEST_F(StartupTest, ClosingStoresTheSaveFoldersAddingNeverRemoving) {
    const std::string before = "[General]\r\nCivDir=C:\\Civ4\r\n[SavePaths]\r\nC:\\A=\r\nC:\\B=old value\r\n"
                               "[Later]\r\nKeep=1\r\n";
    WriteBytes(LauncherIni(), before);
    Start();
    TfrmMain& f = *MainWindow();
    ASSERT_EQ(f.cbPathToSaves.Items().ToVector(), (std::vector<std::string>{"C:\\A", "C:\\B"}));
    f.cbPathToSaves.Items().Assign({"C:\\B", "D:\\New"});
    // Changes only the edit text, not Items, so it must not reach the file.
    f.cbPathToSaves.SetText("E:\\Typed only");

    f.sbCancel.Click();

    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(ReadBytes(LauncherIni()),
              "[General]\r\nCivDir=C:\\Civ4\r\n[SavePaths]\r\nC:\\A=\r\nC:\\B=old value\r\n"
              "D:\\New=\r\n[Later]\r\nKeep=1\r\n");
    EXPECT_TRUE(Messages().empty());
}

// A close that adds no folder leaves every line of the list as it was, a
// value behind a name included, and writes nothing.
TEST_F(StartupTest, APlainCloseKeepsTheSaveFolderLinesAsTheyAre) {
    // Z:\Other and z:\other are both listed, so names differing only in letter case are not folded
    // together on reading.
    const std::string before = "[SavePaths]\r\nZ:\\Other=1\r\nC:\\A=\r\nz:\\other=\r\n";
    WriteBytes(LauncherIni(), before);
    Start();
    ASSERT_EQ(MainWindow()->cbPathToSaves.Items().ToVector(),
              (std::vector<std::string>{"Z:\\Other", "C:\\A", "z:\\other"}));

    MainWindow()->sbCancel.Click();

    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(ReadBytes(LauncherIni()), before);
    EXPECT_TRUE(Messages().empty());
}

// A key with a NUL, or with bytes that are no UTF-8 in a file that says it is
// UTF-8, is neither listed nor written back cut short or mended: its line
// stays as it is and no other key appears.
TEST_F(StartupTest, BogusSaveFolderKeysAreLeftAsTheyAre) {
    // The explicit length 12 keeps the NUL and the rest of that line, which a plain literal would
    // end at the NUL.
    const std::string before = std::string("\xEF\xBB\xBF[General]\r\nCivDir=C:\\Civ4\r\n[SavePaths]\r\n") +
                               std::string("C:\\Sa\0ves=\r\n", 12) + "C:\\Bad\xFF\xFEName=\r\nC:\\Good=\r\n";
    WriteBytes(LauncherIni(), before);
    Start();
    TfrmMain& f = *MainWindow();
    // Only the well-formed key is listed. The other two lines are still expected byte for byte in
    // the file afterwards.
    EXPECT_EQ(f.cbPathToSaves.Items().ToVector(), std::vector<std::string>{"C:\\Good"});
    f.cbPathToSaves.Items().Add("D:\\New");

    f.sbCancel.Click();

    // The new folder goes after the last line, and every earlier byte is unchanged.
    EXPECT_EQ(ReadBytes(LauncherIni()), before + "D:\\New=\r\n");
    EXPECT_TRUE(Messages().empty());
}

// The first close has no file and an empty list, and creates no file. The second shows a file
// without [SavePaths] is left untouched.
TEST_F(StartupTest, ClosingWithNoSaveFoldersWritesNothing) {
    Start();
    MainWindow()->Close();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Exists(LauncherIni()));

    const std::string content = "[General]\nLanguage=English\n";
    WriteBytes(LauncherIni(), content);
    Application->Forget();
    Start();
    MainWindow()->Close();
    EXPECT_EQ(ReadBytes(LauncherIni()), content);
}

// Korvanta.ini that cannot be written (read-only, as under Program Files):
// the close asks; No keeps the window open and the next close asks again;
// Yes closes with the file as it was.
TEST_F(StartupTest, AFailedWriteOnCloseAsksWhetherToCloseWithoutTheList) {
    WriteBytes(LauncherIni(), "[SavePaths]\nC:\\A=\n");
    Start();
    MainWindow()->cbPathToSaves.Items().Add("C:\\B");
    // Makes the write on close fail, which leads to the question.
    ASSERT_TRUE(SetFileAttributesW(std::filesystem::u8path(LauncherIni()).c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string question =
        "Unable to write to " + LauncherIni() + "\n\n" + Shipped("English", "CloseWithoutSaving");
    // Answers the questions in order: No to the first, Yes to the second.
    AnswerQuestions({false, true});

    // WM_CLOSE takes the same path as the close box, and the No answer keeps the window.
    SendMessageW(MainWindow()->Handle(), WM_CLOSE, 0, 0); // the close box
    EXPECT_EQ(Messages(), std::vector<std::string>{question});
    EXPECT_TRUE(MainWindow()->Visible());
    EXPECT_FALSE(Application->Terminated());

    // Runs the button's handler directly, as a click would.
    Dispatch(MainWindow()->sbCancel.OnClick, &MainWindow()->sbCancel);
    EXPECT_EQ(Messages(), (std::vector<std::string>{question, question}));
    EXPECT_FALSE(MainWindow()->Visible());
    EXPECT_TRUE(Application->Terminated());
    // Cleared so the file can be read back, which shows the refused write left it as it was.
    SetFileAttributesW(std::filesystem::u8path(LauncherIni()).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(LauncherIni()), "[SavePaths]\nC:\\A=\n");
}

// The error and the question are in the interface language in force.
TEST_F(StartupTest, TheCloseQuestionFollowsTheInterfaceLanguage) {
    WriteBytes(LauncherIni(), "[General]\nLanguage=Deutsch\n[SavePaths]\nC:\\A=\n");
    Start();
    // A folder to add, so that the close has something to write.
    MainWindow()->cbPathToSaves.Items().Add("C:\\B");
    ASSERT_TRUE(SetFileAttributesW(std::filesystem::u8path(LauncherIni()).c_str(), FILE_ATTRIBUTE_READONLY));
    AnswerQuestions({true});

    Dispatch(MainWindow()->sbCancel.OnClick, &MainWindow()->sbCancel);
    ASSERT_EQ(Messages().size(), 1u);
    const std::string german = Shipped("Deutsch", "CloseWithoutSaving");
    // Without this guard, the test could not tell which language the question used.
    ASSERT_NE(german, Shipped("English", "CloseWithoutSaving"));
    // The error line before the question is in German as well.
    EXPECT_EQ(Messages()[0], "In " + LauncherIni() + " kann nicht geschrieben werden\n\n" + german);
    EXPECT_TRUE(Application->Terminated());
    SetFileAttributesW(std::filesystem::u8path(LauncherIni()).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A close whose folders are all in the file already changes no byte, so it
// writes nothing and asks nothing, even where the file cannot be written.
TEST_F(StartupTest, ACloseThatChangesNothingWritesNothingAndAsksNothing) {
    // No folder is added, so the read-only file needs no write and raises no question.
    WriteBytes(LauncherIni(), "[SavePaths]\nC:\\A=\n");
    Start();
    ASSERT_TRUE(SetFileAttributesW(std::filesystem::u8path(LauncherIni()).c_str(), FILE_ATTRIBUTE_READONLY));

    Dispatch(MainWindow()->sbCancel.OnClick, &MainWindow()->sbCancel);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_TRUE(Application->Terminated());
    SetFileAttributesW(std::filesystem::u8path(LauncherIni()).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(LauncherIni()), "[SavePaths]\nC:\\A=\n");
}

// Folders the ini format cannot hold as keys are left out; the others are
// written and the window closes without a word.
TEST_F(StartupTest, FoldersThatCannotBeKeysAreLeftOutOfTheWrite) {
    WriteBytes(LauncherIni(), "[SavePaths]\r\nC:\\A=\r\n");
    Start();
    // Left out: "D:\x=y" and "I:\ends=" for the '=' they hold, and names starting with ';' or '['
    // even after blanks. Kept: ';' and '[' later in a name. C:\A is already present and is not
    // written twice.
    MainWindow()->cbPathToSaves.Items().Assign({"C:\\A", "D:\\x=y", "E:\\B", ";F:\\semi", "[G:\\bracket",
                                                "  ;H:\\after blanks",
                                                "I:\\ends=", "J:\\C; not first [ either"});

    Dispatch(MainWindow()->sbCancel.OnClick, &MainWindow()->sbCancel);

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(ReadBytes(LauncherIni()), "[SavePaths]\r\nC:\\A=\r\nE:\\B=\r\nJ:\\C; not first [ either=\r\n");
}

// Only unstorable folders: nothing to write, so the file is not touched.
TEST_F(StartupTest, OnlyFoldersThatCannotBeKeysWriteNothing) {
    // No file exists before, and since nothing can be stored, none is created.
    Start();
    MainWindow()->cbPathToSaves.Items().Assign({"D:\\x=y"});
    Dispatch(MainWindow()->sbCancel.OnClick, &MainWindow()->sbCancel);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Exists(LauncherIni()));
}

} // namespace
