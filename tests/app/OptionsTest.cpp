/*
 * Tests the main window's options dialog through the app fixture. Each test writes the launcher
 * ini and game folders, starts the app, and opens the dialog with the main window's speed button.
 * It then changes the dialog's controls and presses Save, Cancel or a browse button. Afterwards it
 * checks the ini text, the save types' registry commands, the main window's state and the messages
 * shown. The parameterized suites share OptionsTest through small case tables, named in output by
 * their PrintTo and CaseName.
 */
#include "AppFixture.h"
#include "CaseName.h"
#include "AssociationRegistry.h"
#include "app/windows/MainForm.h"
#include "app/windows/OptionsForm.h"
#include "platform/FileNames.h"
#include "TIniFile.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include "ui/TOpenDialog.h"

namespace {

// BM_CLICK is sent, not posted, so the button's click handler has finished by the time Press
// returns and the test can check its effects at once.
void Press(const TControl& button) {
    SendMessageW(button.Handle(), BM_CLICK, 0, 0);
}

class OptionsTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        // One mod under the base folder and one under the expansion folder give the mod lists
        // known entries; "Base mod" is what a same-folder failed save shows after Cancel.
        MakeFolders(Game() + "\\Mods\\Base mod");
        MakeFolders(Game() + "\\Warlords\\Mods\\Expansion mod");
        // One map file gives the map list an entry; the browse tests add a second so index 1
        // exists.
        WriteBytes(Game() + "\\PublicMaps\\Continents.py", "");
        SetInstallDir(Game());
    }

    void TearDown() override {
        // Clears the read-only flag that the failure cases put on the ini; it runs in every test
        // and its result is ignored, so a missing ini does no harm.
        SetFileAttributesW(Utf8ToWide(LauncherIni()).c_str(), FILE_ATTRIBUTE_NORMAL);
        // Undoes whatever redirection or refusal the test asked of registry_.
        registry_.Restore();
        AppFixture::TearDown();
    }

    std::string LauncherIni() const { return ProgramFile("Korvanta.ini"); }

    // Reads the text shipped for a key in one language's section; a key that is absent yields the
    // literal "missing" rather than an empty string, so a wrong key cannot pass by comparing two
    // empty texts.
    std::string Shipped(const std::string& language, const std::string& key) const {
        return TIniFile(ProgramFile("KorvantaLanguages.ini")).ReadString(language, key, "missing");
    }

    std::string LauncherText() const { return PlainText(LauncherIni()); }

    // Static because it only reaches the global main window.
    static void Open() { Press(MainWindow()->SpeedButton1); }

    static bool DialogShown() { return OptionsWindow()->Visible(); }

    // The command a save type should hold while the association box is ticked: the program's path
    // in quotes, the -f switch, then the file in quotes.
    std::string Ticked() const { return "\"" + ProgramFile("korvanta.exe") + "\" -f \"%1\""; }
    // Shared by the registry tests and restored in TearDown.
    RegistryStandIns registry_;
};

// One stored state of the ini's [General] section, appended after the fixed VIni and WIni rows,
// with the dialog state expected on opening.
struct OpeningCase {
    const char* what;
    std::string general;
    bool associated;
    int language; // index in the dialog's list
};
// Any nonzero Associated ticks the box and a non-number clears it. The language is matched without
// regard to case, so "deutsch" selects index 3. A name not in the list leaves no selection (-1),
// and no name at all selects English at 0.
const std::vector<OpeningCase> OpeningCases = {
    {"nothing stored", "", false, 0},
    {"associated", "Associated=1\nLanguage=Русский\n", true, 1},
    {"any other number", "Associated=2\nLanguage=deutsch\n", true, 3},
    {"not a number", "Associated=yes\n", false, 0},
    {"unknown language", "Associated=0\nLanguage=Klingon\n", false, -1},
};

void PrintTo(const OpeningCase& c, std::ostream* os) {
    *os << c.what;
}

class OptionsOpeningTest : public OptionsTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OptionsOpeningTest, OpeningShowsTheStoredStateAndDisablesTheMainWindow) {
    const OpeningCase& c = GetParam();
    // VIni and WIni are stored in every case so the two ini edits have known texts to check.
    WriteBytes(LauncherIni(), "[General]\nVIni=V:\\base.ini\nWIni=W:\\expansion.ini\n" + c.general);
    Start();

    Open();

    TfrmOptions& o = *OptionsWindow();
    EXPECT_TRUE(DialogShown());
    // The dialog disables the main window for as long as it is shown.
    EXPECT_FALSE(MainWindow()->Enabled());
    EXPECT_EQ(o.cbLanguage.Items().ToVector(),
              (std::vector<std::string>{"English", "Русский", "Français", "Deutsch", "Italiano", "Español"}));
    EXPECT_EQ(o.cbLanguage.ItemIndex(), c.language);
    EXPECT_EQ(o.chbAssoc.Checked(), c.associated);
    EXPECT_EQ(o.edCivDir.Text(), Game());
    EXPECT_EQ(o.edVanillaIniDir.Text(), "V:\\base.ini");
    EXPECT_EQ(o.edWarlordsIniDir.Text(), "W:\\expansion.ini");
    // Opening the dialog must show no message, whatever was stored.
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Stored, OptionsOpeningTest, ::testing::ValuesIn(OpeningCases),
                         [](const auto& info) { return CaseName(info.param.what, info.index); });

// A path longer than its box can be read whole in the box's tip; one that
// fits has no tip.
TEST_F(OptionsTest, APathLongerThanItsBoxIsShownWholeInItsTip) {
    // The 120 repeated characters make this path too wide for its box, while the short base path
    // fits in its own.
    const std::string longPath = "W:\\" + std::string(120, 'x') + "\\My Games\\Warlords\\CivilizationIV.ini";
    WriteBytes(LauncherIni(), "[General]\nVIni=V:\\base.ini\nWIni=" + longPath + "\n");
    Start();

    Open();

    TfrmOptions& o = *OptionsWindow();
    EXPECT_FALSE(o.edWarlordsIniDir.ShowsWholeText());
    EXPECT_EQ(o.tipPaths.TextOf(o.edWarlordsIniDir), longPath);
    EXPECT_TRUE(o.edVanillaIniDir.ShowsWholeText());
    // A box that shows its whole text has an empty tip.
    EXPECT_EQ(o.tipPaths.TextOf(o.edVanillaIniDir), "");
    // The tip follows what the box holds now.
    o.edVanillaIniDir.SetText(longPath);
    EXPECT_EQ(o.tipPaths.TextOf(o.edVanillaIniDir), longPath);
}

TEST_F(OptionsTest, SaveStoresTheDialogAndBringsTheMainWindowUpToDate) {
    // A second game folder with its own mod, so the mod list visibly follows the new folder after
    // Save.
    const std::string newGame = Root() + "\\Other game";
    MakeFolders(newGame + "\\Mods\\Other mod");
    Start();
    // Registers the save types so Save has commands to write and the test can read them back.
    RegisterSaveExtensions();
    Open();
    TfrmOptions& o = *OptionsWindow();
    o.cbLanguage.SetText("Русский");
    o.chbAssoc.SetChecked(true);
    o.edCivDir.SetText(newGame);
    o.edVanillaIniDir.SetText("V:\\base.ini");
    o.edWarlordsIniDir.SetText("W:\\expansion.ini");

    Press(o.btnSave);

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // With no ini stored beforehand, Save writes the keys in this order: CivDir, VIni, WIni,
    // Associated, Language.
    EXPECT_EQ(LauncherText(), "[General]\n"
                              "CivDir=" +
                                  newGame +
                                  "\n"
                                  "VIni=V:\\base.ini\n"
                                  "WIni=W:\\expansion.ini\n"
                                  "Associated=1\n"
                                  "Language=Русский\n");
    TfrmMain& f = *MainWindow();
    EXPECT_EQ(f.GameDir(), newGame);
    EXPECT_EQ(f.Install.IniOf(Edition::Base), "V:\\base.ini");
    EXPECT_EQ(f.Install.IniOf(Edition::Warlords), "W:\\expansion.ini");
    // The base ini is the one in use because the main window's expansion box is not ticked.
    EXPECT_EQ(f.GameIniPath(), "V:\\base.ini");
    EXPECT_EQ(f.UiLanguage, "Русский");
    EXPECT_EQ(f.lbProfile.Caption(), Shipped("Русский", "Profile"));
    EXPECT_EQ(o.Caption(), Shipped("Русский", "Perfences"));
    // Without a profiles file the profile list holds only the last-settings entry, now in the new
    // language. The mod list starts with the no-mod entry, followed by the new folder's mod,
    // selected at index 0.
    EXPECT_EQ(f.cbProfile.Items().ToVector(), std::vector<std::string>{Shipped("Русский", "LastSettings")});
    EXPECT_EQ(f.cbMod.Items().ToVector(),
              (std::vector<std::string>{Shipped("Русский", "NoMod"), "Other mod"}));
    EXPECT_EQ(f.cbMod.ItemIndex(), 0);
    // Both save types take the ticked command.
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, SavedGameKey), Ticked());
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, WarlordsSaveKey), Ticked());
    // A successful Save closes the dialog and gives the main window back its input.
    EXPECT_FALSE(DialogShown());
    EXPECT_TRUE(f.Enabled());

    // Saving again with the box cleared gives the types back to the game.
    Open();
    EXPECT_EQ(o.edCivDir.Text(), newGame);
    EXPECT_TRUE(o.chbAssoc.Checked());
    o.chbAssoc.SetChecked(false);
    Press(o.btnSave);
    // Clearing the box writes the game's own commands for the new folder back into both types, and
    // stores Associated as 0.
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, SavedGameKey), BaseGameCommand(newGame));
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, WarlordsSaveKey), ExpansionCommand(newGame));
    EXPECT_EQ(TIniFile(LauncherIni()).ReadString("General", "Associated", "<absent>"), "0");
}

// A key's default value as stored: its kind, then its text with every
// character it holds (the terminating one too), or "<none>".
std::string StoredDefault(const std::string& key) {
    // The first call passes no buffer and only learns the value's kind and its size in bytes; a
    // failing call means the key or its default is absent.
    DWORD kind = 0, size = 0;
    const std::wstring wide = Utf8ToWide(key);
    if (RegGetValueW(HKEY_CLASSES_ROOT, wide.c_str(), nullptr, RRF_RT_ANY | RRF_NOEXPAND, &kind, nullptr,
                     &size) != ERROR_SUCCESS)
        return "<none>";
    // One spare wide character beyond the reported size so the buffer is never short.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    // RRF_NOEXPAND keeps an expandable string as written, so a comparison sees the exact stored
    // text and not the expanded path.
    RegGetValueW(HKEY_CLASSES_ROOT, wide.c_str(), nullptr, RRF_RT_ANY | RRF_NOEXPAND, nullptr, text.data(),
                 &size);
    // The size from the second call is used, so the terminating null is kept: a five-character
    // value gives 12 bytes, 6 wide characters. The kind prints as a number, e.g. 2 for
    // REG_EXPAND_SZ.
    return std::to_string(kind) + ":" + WideToUtf8(std::wstring_view(text.data(), size / sizeof(wchar_t)));
}

// A save type that another program took keeps its command through Saves with
// the box ticked and cleared, the game's other types follow the box, and the
// player is told each time.
TEST_F(OptionsTest, AnotherProgramsCommandSurvivesSavesTickedAndCleared) {
    Start();
    // The current user's classes are redirected by registry_ before anything is written, so the
    // writes below stay within the test.
    registry_.RedirectCurrentUser();
    RegisterSaveExtensions();
    const std::string notepad = "%SystemRoot%\\system32\\NOTEPAD.EXE %1";
    // The base save type gets another program's command directly, while the expansion's Beyond the
    // Sword type points at the txtfile class, which holds that same command.
    SetDefault(SavedGameKey, notepad, REG_EXPAND_SZ);
    SetDefault(".CivBeyondSwordSave", "txtfile");
    SetDefault("txtfile\\shell\\open\\command", notepad, REG_EXPAND_SZ);
    // Snapshots taken after setup, kind included, so any rewrite of either value by Save shows up
    // even if the text stayed the same.
    const std::string savedGame = StoredDefault(SavedGameKey);
    const std::string txtfile = StoredDefault("txtfile\\shell\\open\\command");
    // A single message with one line for each save type that was left alone.
    const std::vector<std::string> told = {
        "The association of saved games ending in .Civ4SavedGame was left as it was: their file type "
        "\"Civ4SavedGame\" is not one of the game's own, or it opens another program.\n"
        "The association of saved games ending in .CivBeyondSwordSave was left as it was: their file type "
        "\"txtfile\" is not one of the game's own, or it opens another program."};

    // Runs once ticked and once cleared; ClearMessages makes each pass check only the messages of
    // its own Save.
    for (bool ticked : {true, false}) {
        ClearMessages();
        Open();
        OptionsWindow()->chbAssoc.SetChecked(ticked);

        Press(OptionsWindow()->btnSave);

        EXPECT_EQ(Messages(), told) << ticked;
        EXPECT_EQ(StoredDefault(SavedGameKey), savedGame) << ticked;
        EXPECT_EQ(StoredDefault("txtfile\\shell\\open\\command"), txtfile) << ticked;
        // The Warlords type was not taken by another program, so it follows the box.
        EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, WarlordsSaveKey),
                  ticked ? Ticked() : ExpansionCommand(Game()));
        EXPECT_FALSE(DialogShown());
    }
}

// With the box cleared before and after, Save writes no command: not the
// game's own, nor another copy of Korvanta's, nor one where there was none.
TEST_F(OptionsTest, AClearedBoxThatStaysClearedWritesNoCommand) {
    // Associated=0 makes the box start cleared; the assertion below checks that before Save.
    WriteBytes(LauncherIni(), "[General]\nAssociated=0\n");
    Start();
    registry_.RedirectCurrentUser();
    RegisterSaveExtensions();
    // Another copy's command on the base type and the game's own command on the expansion type's
    // class; both must survive untouched.
    SetDefault(SavedGameKey, "\"D:\\Other copy\\korvanta.exe\" -f \"%1\"");
    SetDefault(".CivBeyondSwordSave", "CivBeyondSwordSave");
    const std::string bts = "CivBeyondSwordSave\\shell\\open\\command";
    SetDefault(bts, "\"" + Game() + "\\Beyond the Sword\\Civ4BeyondSword.exe\" \"%1\"");
    const std::string savedGame = StoredDefault(SavedGameKey);
    const std::string beyondTheSword = StoredDefault(bts);
    Open();
    ASSERT_FALSE(OptionsWindow()->chbAssoc.Checked());

    Press(OptionsWindow()->btnSave);

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(StoredDefault(SavedGameKey), savedGame);
    EXPECT_EQ(StoredDefault(bts), beyondTheSword);
    // The Warlords type had no command and must still have none.
    EXPECT_EQ(StoredDefault(WarlordsSaveKey), "<none>");
    EXPECT_FALSE(DialogShown());
}

// iniReadOnly picks which step fails; otherFolder decides whether the game folder changes too.
struct FailureCase {
    const char* what;
    bool iniReadOnly; // else the registry refuses
    bool otherFolder; // else only the language changes
};
const std::vector<FailureCase> FailureCases = {
    {"Korvanta.ini read-only", true, true},
    {"registry refused", false, true},
    {"Korvanta.ini read-only, same folder", true, false},
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.what;
}

class OptionsFailedSaveTest : public OptionsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(OptionsFailedSaveTest, AFailedSaveStopsAtTheFailureAndKeepsTheDialogOpen) {
    const FailureCase& c = GetParam();
    // In the same-folder case only the language and other fields change; the game folder stays as
    // SetUp made it.
    const std::string newGame = c.otherFolder ? Root() + "\\Other game" : Game();
    if (c.otherFolder)
        MakeFolders(newGame + "\\Mods\\Other mod");
    const std::string stored = "[General]\nLanguage=English\n";
    WriteBytes(LauncherIni(), stored);
    if (c.iniReadOnly) {
        ASSERT_TRUE(SetFileAttributesW(Utf8ToWide(LauncherIni()).c_str(), FILE_ATTRIBUTE_READONLY));
    }
    Start();
    TfrmMain& f = *MainWindow();
    // Snapshots of the lists before the save, to show that the steps after the failure left them
    // alone.
    const std::vector<std::string> mods = f.cbMod.Items().ToVector();
    const std::string lastSettings = f.LastSettingsText;
    Open();
    TfrmOptions& o = *OptionsWindow();
    o.cbLanguage.SetText("Deutsch");
    o.chbAssoc.SetChecked(true);
    o.edCivDir.SetText(newGame);
    o.edVanillaIniDir.SetText("V:\\base.ini");
    // Class writes are refused only after the dialog is filled, so opening the dialog was
    // unaffected.
    if (!c.iniReadOnly)
        RegisterSaveExtensions(registry_.RefuseClasses(true), REG_OPTION_VOLATILE);

    Press(o.btnSave);

    // In the language the save has just put in force.
    const std::string refusal = c.iniReadOnly ? "In " + LauncherIni() + " kann nicht geschrieben werden"
                                              : "Die Daten für '' konnten nicht gesetzt werden";
    EXPECT_EQ(Messages(), std::vector<std::string>{refusal});
    EXPECT_TRUE(DialogShown());
    EXPECT_FALSE(f.Enabled());
    // The steps before the failure took effect.
    EXPECT_EQ(f.UiLanguage, "Deutsch");
    EXPECT_EQ(f.lbProfile.Caption(), Shipped("Deutsch", "Profile"));
    EXPECT_EQ(f.GameDir(), newGame);
    EXPECT_EQ(f.Install.IniOf(Edition::Base), "V:\\base.ini");
    if (!c.iniReadOnly) {
        // The stored Language row is rewritten in place and the other rows are appended after it.
        // WIni gets its default because its box was never changed.
        EXPECT_EQ(LauncherText(), "[General]\nLanguage=Deutsch\nCivDir=" + newGame +
                                      "\nVIni=V:\\base.ini\nWIni=" + WarlordsIniDefault() +
                                      "\nAssociated=1\n");
    } else {
        // A read-only ini stays byte for byte as stored.
        EXPECT_EQ(ReadBytes(LauncherIni()), stored);
    }
    // The chosen edition's file follows the rows the window took.
    EXPECT_EQ(f.GameIniPath(), "V:\\base.ini");
    // The steps after it did not.
    EXPECT_EQ(f.cbProfile.Items().ToVector(), std::vector<std::string>{lastSettings});
    EXPECT_EQ(f.cbMod.Items().ToVector(), mods);

    // Leaving by Cancel puts the main window in order for what the dialog took.
    Press(o.btnCancle);
    EXPECT_FALSE(DialogShown());
    EXPECT_TRUE(f.Enabled());
    EXPECT_EQ(f.GameIniPath(), "V:\\base.ini");
    // Cancel rebuilds the mod list for the folder already applied; in the same-folder case that is
    // SetUp's base mod.
    EXPECT_EQ(f.cbMod.Items().ToVector(),
              (std::vector<std::string>{f.NoModText, c.otherFolder ? "Other mod" : "Base mod"}));
    // The last-settings entry carries the caption the profile box's choice is compared with.
    EXPECT_EQ(f.cbProfile.Items().ToVector(), std::vector<std::string>{f.LastSettingsText});
    // Cancel adds no message to the one from the failed Save.
    EXPECT_EQ(Messages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Failures, OptionsFailedSaveTest, ::testing::ValuesIn(FailureCases),
                         [](const auto& info) { return CaseName(info.param.what, info.index); });

TEST_F(OptionsTest, WhenTheClassesRefuseTheCommandsGoToTheUsersClasses) {
    // Stored as associated, so clearing the box makes Save write the game's commands.
    WriteBytes(LauncherIni(), "[General]\nAssociated=1\n");
    Start();
    Open();
    OptionsWindow()->chbAssoc.SetChecked(false);
    // The shared classes refuse writes; the user's classes key returned below is where the
    // commands must land instead.
    RegisterSaveExtensions(registry_.RefuseClasses(false), REG_OPTION_VOLATILE);
    HKEY user = registry_.RedirectCurrentUser();

    Press(OptionsWindow()->btnSave);

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(DefaultValue(user, std::string("Software\\Classes\\") + SavedGameKey), BaseGameCommand(Game()));
    EXPECT_EQ(DefaultValue(user, std::string("Software\\Classes\\") + WarlordsSaveKey),
              ExpansionCommand(Game()));
    // Nothing reaches the shared classes.
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, SavedGameKey), "<none>");
}

struct LeavingCase {
    const char* what;
    // Captureless lambdas convert to this plain function pointer, so each case carries its own way
    // of closing.
    void (*leave)();
};
const std::vector<LeavingCase> LeavingCases = {
    {"Cancel", [] { Press(OptionsWindow()->btnCancle); }},
    {"close box", [] { SendMessageW(OptionsWindow()->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
};

void PrintTo(const LeavingCase& c, std::ostream* os) {
    *os << c.what;
}

class OptionsLeavingTest : public OptionsTest, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(OptionsLeavingTest, LeavingWithoutSaveChangesNothing) {
    const LeavingCase& c = GetParam();
    const std::string stored = "[General]\nCivDir=" + Game() + "\nAssociated=1\nLanguage=English\n";
    WriteBytes(LauncherIni(), stored);
    Start();
    TfrmMain& f = *MainWindow();
    // A non-default mod selection that leaving the dialog must not reset.
    f.cbMod.SetItemIndex(1);
    const std::string caption = f.lbProfile.Caption();
    Open();
    TfrmOptions& o = *OptionsWindow();
    o.cbLanguage.SetText("Español");
    o.chbAssoc.SetChecked(false);
    o.edCivDir.SetText("X:\\Elsewhere");
    o.edVanillaIniDir.SetText("X:\\v.ini");
    o.edWarlordsIniDir.SetText("X:\\w.ini");
    // Enter and Escape are no shortcuts for Save and Cancel.
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
        // Posted, then pumped, so each key goes through the message loop as a real key press would
        // instead of reaching the edit directly.
        PostMessageW(o.edCivDir.Handle(), WM_KEYDOWN, key, 0);
        Application->ProcessMessages();
    }
    EXPECT_TRUE(DialogShown());

    c.leave();

    EXPECT_FALSE(DialogShown());
    EXPECT_TRUE(f.Enabled());
    EXPECT_EQ(ReadBytes(LauncherIni()), stored);
    // No save type was registered and Save was never pressed, so no command exists.
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, SavedGameKey), "<none>");
    EXPECT_EQ(f.GameDir(), Game());
    EXPECT_EQ(f.Install.IniOf(Edition::Base), VanillaIniDefault());
    EXPECT_EQ(f.Install.IniOf(Edition::Warlords), WarlordsIniDefault());
    EXPECT_EQ(f.GameIniPath(), VanillaIniDefault());
    EXPECT_EQ(f.UiLanguage, "English");
    EXPECT_EQ(f.lbProfile.Caption(), caption);
    EXPECT_EQ(f.cbMod.ItemIndex(), 1);

    // Reopening shows the stored values; the edits typed before leaving are discarded.
    Open();
    EXPECT_EQ(o.cbLanguage.Text(), "English");
    EXPECT_TRUE(o.chbAssoc.Checked());
    EXPECT_EQ(o.edCivDir.Text(), Game());
    EXPECT_EQ(o.edVanillaIniDir.Text(), VanillaIniDefault());
    EXPECT_EQ(o.edWarlordsIniDir.Text(), WarlordsIniDefault());
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Ways, OptionsLeavingTest, ::testing::ValuesIn(LeavingCases),
                         [](const auto& info) { return CaseName(info.param.what, info.index); });

struct SelectionCase {
    const char* what;
    void (*select)();
    int index;
    // The expected profile box text after the language change.
    const char* text; // nullptr: the new last-settings caption
};
// With profiles First and Second, the last-settings entry sits at index 2 and is selected after
// start-up.
const std::vector<SelectionCase> SelectionCases = {
    {"the last-settings entry, as after start-up", [] {}, 2, nullptr},
    {"a profile", [] { MainWindow()->cbProfile.SetItemIndex(1); }, 1, "Second"},
    {"a name typed over a profile",
     [] {
         MainWindow()->cbProfile.SetItemIndex(0);
         // The combo box's child edit is found and given text directly, so the box shows "Typed"
         // while its index stays at 0.
         HWND edit = FindWindowExW(MainWindow()->cbProfile.Handle(), nullptr, L"Edit", nullptr);
         SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Typed"));
     },
     0, "Typed"},
};

void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << c.what;
}

class OptionsRecaptionTest : public OptionsTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(OptionsRecaptionTest, ALanguageChangeReCaptionsTheLastSettingsEntryAndKeepsTheSelection) {
    const SelectionCase& c = GetParam();
    const std::string english = Shipped("English", "LastSettings");
    const std::string french = Shipped("Français", "LastSettings");
    // The two captions must differ, or the re-captioning could not be observed.
    ASSERT_NE(english, french);
    // Two profiles put the last-settings entry third in the list.
    WriteBytes(ProgramFile("KorvantaProfiles.ini"), "[Profiles]\nFirst=0\nSecond=0\n");
    Start();
    TfrmMain& f = *MainWindow();
    c.select();
    Open();
    OptionsWindow()->cbLanguage.SetText("Français");

    Press(OptionsWindow()->btnSave);

    EXPECT_EQ(f.cbProfile.Items().ToVector(), (std::vector<std::string>{"First", "Second", french}));
    EXPECT_EQ(f.cbProfile.ItemIndex(), c.index);
    // Cases with no text expect the French last-settings caption.
    EXPECT_EQ(f.cbProfile.Text(), c.text ? c.text : french);
    EXPECT_EQ(f.LastSettingsText, french);
    EXPECT_EQ(f.lbProfile.Caption(), Shipped("Français", "Profile"));
    EXPECT_EQ(OptionsWindow()->btnSave.Caption(), Shipped("Français", "Save"));
    EXPECT_EQ(f.cbMod.Items()[0], Shipped("Français", "NoMod"));
}

INSTANTIATE_TEST_SUITE_P(Selections, OptionsRecaptionTest, ::testing::ValuesIn(SelectionCases),
                         [](const auto& info) { return CaseName(info.param.what, info.index); });

struct BaseFolderCase {
    const char* what;
    const char* base; // the base game's folder typed at Save, under the test's root
};
// The browse button leaves a trailing backslash. A base folder named Warlords checks that the
// expansion folder is still found beneath it.
const std::vector<BaseFolderCase> BaseFolderCases = {
    {"plain folder", "\\Moved"},
    {"folder from the browse button", "\\Moved\\"},
    {"base folder itself named Warlords", "\\Warlords"},
};

void PrintTo(const BaseFolderCase& c, std::ostream* os) {
    *os << c.what;
}

class OptionsExpansionTest : public OptionsTest, public ::testing::WithParamInterface<BaseFolderCase> {};

TEST_P(OptionsExpansionTest, TheExpansionStateHoldsAcrossOpenCancelAndSave) {
    const BaseFolderCase& c = GetParam();
    const std::string base = Root() + c.base;
    // The only mod lies in the expansion folder under the new base, so the mod list after Save
    // shows that the expansion state held.
    MakeFolders(base + "\\Warlords\\Mods\\Moved mod");
    // Associated before: clearing the box gives the types the game's commands.
    WriteBytes(LauncherIni(), "[General]\nAssociated=1\n");
    Start();
    RegisterSaveExtensions();
    TfrmMain& f = *MainWindow();
    // Ticking the expansion box makes the game folder the Warlords subfolder.
    f.chbWarlords.SetChecked(true);
    ASSERT_EQ(f.GameDir(), Game() + "\\Warlords");

    Open();
    TfrmOptions& o = *OptionsWindow();
    // The dialog shows the base folder even while the expansion is in use.
    EXPECT_EQ(o.edCivDir.Text(), Game());
    Press(o.btnCancle);
    EXPECT_EQ(f.GameDir(), Game() + "\\Warlords");
    EXPECT_EQ(f.GameIniPath(), WarlordsIniDefault());

    Open();
    EXPECT_EQ(o.edCivDir.Text(), Game());
    o.edCivDir.SetText(base);
    o.edWarlordsIniDir.SetText("W:\\expansion.ini");
    o.chbAssoc.SetChecked(false);
    Press(o.btnSave);

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(TIniFile(LauncherIni()).ReadString("General", "CivDir", "<absent>"), base);
    EXPECT_EQ(f.GameDir(), base + "\\Warlords");
    EXPECT_EQ(f.GameIniPath(), "W:\\expansion.ini");
    EXPECT_EQ(f.cbMod.Items().ToVector(), (std::vector<std::string>{f.NoModText, "Moved mod"}));
    // The box was stored as ticked and is now cleared, so both types get the game's commands for
    // the new base.
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, SavedGameKey), BaseGameCommand(base));
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, WarlordsSaveKey), ExpansionCommand(base));

    Open();
    EXPECT_EQ(o.edCivDir.Text(), base);
    Press(o.btnCancle);
    EXPECT_EQ(f.GameDir(), base + "\\Warlords");

    // Unticking goes back to the base folder and the base ini's default, which the Save left as it
    // was.
    f.chbWarlords.SetChecked(false);
    EXPECT_EQ(f.GameDir(), base);
    EXPECT_EQ(f.GameIniPath(), VanillaIniDefault());
}

INSTANTIATE_TEST_SUITE_P(Folders, OptionsExpansionTest, ::testing::ValuesIn(BaseFolderCases),
                         [](const auto& info) { return CaseName(info.param.what, info.index); });

struct BrowseCase {
    const char* what;
    // Members are chosen by pointer, so one test body drives each browse button, its open dialog
    // and the edit it fills.
    TButton TfrmOptions::*button;
    TOpenDialog TfrmOptions::*dialog;
    std::string filter;
    std::string picked;
    TEdit TfrmOptions::*edit;
    std::string filled;
};
// The folder case fills the edit with the picked file's folder and a trailing backslash; the ini
// cases take the picked path as it is. Both ini buttons share OpenDialog2.
const std::vector<BrowseCase> BrowseCases = {
    {"game folder", &TfrmOptions::btnBrowseCivDir, &TfrmOptions::OpenDialog1,
     "Civilization IV|Civilization4.exe|All files|*", "E:\\Games\\Civ4\\Civilization4.exe",
     &TfrmOptions::edCivDir, "E:\\Games\\Civ4\\"},
    {"base game's ini", &TfrmOptions::btnBrowseIni, &TfrmOptions::OpenDialog2, "Ini files|*.ini|All files|*",
     "E:\\Docs\\CivilizationIV.ini", &TfrmOptions::edVanillaIniDir, "E:\\Docs\\CivilizationIV.ini"},
    {"expansion's ini", &TfrmOptions::btnBrowseIniW, &TfrmOptions::OpenDialog2, "Ini files|*.ini|All files|*",
     "E:\\Docs\\Warlords.ini", &TfrmOptions::edWarlordsIniDir, "E:\\Docs\\Warlords.ini"},
};

void PrintTo(const BrowseCase& c, std::ostream* os) {
    *os << c.what;
}

class OptionsBrowseTest : public OptionsTest, public ::testing::WithParamInterface<BrowseCase> {};

// Browsing applies nothing yet: the edit takes the file picked, and the mod
// and map chosen in the main window stay.
TEST_P(OptionsBrowseTest, BrowsingFillsItsEditAndKeepsTheChosenModAndMap) {
    const BrowseCase& c = GetParam();
    // A second map so the map list has an index 1 to select.
    WriteBytes(Game() + "\\PublicMaps\\Pangaea.py", "");
    Start();
    TfrmMain& f = *MainWindow();
    Open();
    TfrmOptions& o = *OptionsWindow();
    const std::string before = (o.*c.edit).Text();
    // A cancelled pick must leave the edit as it was; an accepted pick fills it.
    for (bool pick : {false, true}) {
        // Mod and map are selected again on each pass so the checks below see that this press kept
        // them.
        f.cbMod.SetItemIndex(1);
        f.Game().cbMap.SetItemIndex(1);
        int runs = 0;
        // The hook runs in place of showing the dialog. It checks that the right dialog and filter
        // are used, sets the picked file, and returns the pass's choice as if the user had
        // accepted or cancelled.
        TOpenDialog::ExecuteHook = [&](TOpenDialog& dialog) {
            ++runs;
            EXPECT_EQ(&dialog, &(o.*c.dialog));
            EXPECT_EQ(dialog.Filter, c.filter);
            dialog.FileName = c.picked;
            return pick;
        };

        Press(o.*c.button);

        EXPECT_EQ(runs, 1);
        EXPECT_EQ((o.*c.edit).Text(), pick ? c.filled : before);
        EXPECT_EQ(f.cbMod.ItemIndex(), 1);
        EXPECT_EQ(f.Game().cbMap.ItemIndex(), 1);
        // Browsing does not apply the folder; only Save does.
        EXPECT_EQ(f.GameDir(), Game());
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Buttons, OptionsBrowseTest, ::testing::ValuesIn(BrowseCases),
                         [](const auto& info) { return CaseName(info.param.what, info.index); });

} // namespace
