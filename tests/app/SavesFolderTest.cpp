// The saves folder as the player gives it: typed, picked, from a profile or
// from Korvanta.ini's list. One checked folder serves Continue's line, the
// save it loads and the /ALTROOT the start passes; a folder that cannot
// serve is refused before anything changes, naming what was given.
#include "AppFixture.h"
#include "SaveBytes.h"
#include "app/game/SaveGame.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include <set>

namespace {

using testsave::SaveBytes;

// Every file and folder under a folder, by its path relative to it, with a file's bytes.
void AddEntries(const std::string& folder, const std::string& prefix,
                std::map<std::string, std::string>& out) {
    // Walks one level with FindFirstFileW and recurses into each subfolder, so the map ends up
    // holding the whole tree; a folder's key ends in a backslash and maps to "", so an empty
    // folder made or removed still changes the map.
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(Utf8ToWide(folder + "\\*").c_str(), &data);
    // A folder that is not there, or cannot be listed, adds nothing, so the snapshot of a missing
    // folder is an empty map.
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = WideToUtf8(data.cFileName);
        // Without skipping these two entries the recursion would enter the same folder and its
        // parent again without end.
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[prefix + name + "\\"] = "";
            AddEntries(path, prefix + name + "\\", out);
        } else {
            // The file's bytes are kept, so a file rewritten under the same name still shows as a
            // change when two snapshots are compared.
            out[prefix + name] = ReadBytes(path);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// A snapshot of the tree under folder, keyed relative to it: tests take one before a press and
// compare after, so any file or folder made, removed or rewritten under Root() fails the test.
std::map<std::string, std::string> Entries(const std::string& folder) {
    std::map<std::string, std::string> out;
    AddEntries(folder, "", out);
    return out;
}

// The process's working folder, where a relative folder such as "RelRoot" would land if it were
// used as it stands.
std::string CurrentFolder() {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetCurrentDirectoryW(MAX_PATH, buffer);
    // n is the count of characters written, without the terminating zero, so the string carries no
    // trailing null.
    return WideToUtf8(std::wstring(buffer, n));
}

class SavesFolderTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        Configure(InstallGame({}));
        // My Games' newest save is newer than the typed folder's.
        myGamesSave_ =
            WriteBytesMinutesAgo(MyGames() + "\\Saves\\single\\Mine.Civ4SavedGame", SaveBytes(161, ""), 1);
        // The typed folder gets its own CivilizationIV.ini and a save written 30 minutes ago,
        // older than My Games' one-minute-old save, so a line naming Theirs can only come from the
        // typed folder.
        typed_ = Root() + "\\NR";
        WriteBytes(typed_ + "\\CivilizationIV.ini", "[CONFIG]\r\nMod = 0\r\n");
        typedSave_ =
            WriteBytesMinutesAgo(typed_ + "\\Saves\\single\\Theirs.Civ4SavedGame", SaveBytes(161, ""), 30);
    }

    std::string MyGames() const { return Documents() + "\\My Games\\Sid Meier's Civilization 4"; }
    std::string Exe() const { return Game() + "\\Civilization4.exe"; }

    // The window with Continue's first listing shown.
    TfrmMain& Open(const std::vector<std::string>& args = {}) {
        // After waiting for the listing, pending messages are handled so that whatever the listing
        // posted reaches the window before the test reads it.
        Start(args);
        TfrmMain& f = *MainWindow();
        f.Continue.WaitForListing();
        Application->ProcessMessages();
        return f;
    }

    // Keys pressed in the box's edit, one character at a time, as the player types.
    static void Type(TfrmMain& f, const std::string& text) {
        // The combo box's own Edit child receives the keys, as it would from the keyboard.
        HWND edit = FindWindowExW(f.cbPathToSaves.Handle(), nullptr, L"Edit", nullptr);
        ASSERT_NE(edit, nullptr);
        // The edit is emptied first, so the typed text replaces what the box held rather than
        // adding to it.
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        for (wchar_t c : Utf8ToWide(text))
            SendMessageW(edit, WM_CHAR, c, 0);
        // Checks that every WM_CHAR landed and the box shows exactly the text, character for
        // character.
        ASSERT_EQ(f.cbPathToSaves.Text(), text);
    }

    // Both buttons are pressed by calling their OnClick handlers with the button as sender, not
    // through window messages.
    static void ClickStart() { Dispatch(MainWindow()->sbStart.OnClick, &MainWindow()->sbStart); }
    static void ClickContinue() { Dispatch(MainWindow()->sbContinue.OnClick, &MainWindow()->sbContinue); }

    static bool MainWindowOpen() {
        // After a launched start this is false and after a refused one true, so tests use it to
        // tell the two apart.
        return MainWindow() && MainWindow()->Visible() && !Application->Terminated();
    }
    static std::string LineWhole(const TfrmMain& f) {
        // The tooltip's text when there is one, else the label's caption; Continue's line is
        // compared in full against this.
        const std::string tip = f.tipContinue.TextOf(f.lbContinue);
        return tip.empty() ? f.lbContinue.Caption() : tip;
    }

    // Handles the window's messages until Continue names the save, or a bound passes.
    static bool WaitForContinueOn(TfrmMain& f, const std::string& save) {
        // 1000 rounds of 10 ms give Continue about ten seconds to follow the typing.
        for (int i = 0; i < 1000; ++i) {
            Application->ProcessMessages();
            // Save() is checked before its Path, since it may hold no save.
            if (f.Continue.Save() && f.Continue.Save()->Path == save)
                return true;
            Sleep(10);
        }
        return false;
    }

    std::string myGamesSave_, typed_, typedSave_;
};

// Continue pressed while the line still stands for the folder the box held
// a moment before the typing: the typed folder's save is loaded, from that
// folder as the game's root.
TEST_F(SavesFolderTest, ContinueRightAfterTypingLoadsTheTypedFoldersSave) {
    // A second root whose save, two minutes old, sits beside the typed folder's thirty-minute-old
    // one.
    const std::string other = Root() + "\\Other";
    WriteBytes(other + "\\CivilizationIV.ini", "[CONFIG]\r\nMod = 0\r\n");
    const std::string otherSave =
        WriteBytesMinutesAgo(other + "\\Saves\\single\\Old.Civ4SavedGame", SaveBytes(161, ""), 2);
    TfrmMain& f = Open();
    // Setting the text and ticking the box point Continue at Old at once, as the asserts below
    // show, before any typing.
    f.cbPathToSaves.SetText(other);
    f.chbPathToSaves.SetChecked(true);
    ASSERT_TRUE(f.Continue.Save().has_value());
    ASSERT_EQ(f.Continue.Save()->Path, otherSave);
    // No messages are handled after the keys, so Continue's line still names Old when the button
    // is pressed.
    Type(f, typed_);
    ASSERT_TRUE(f.sbContinue.Enabled());

    ClickContinue();

    // The press shows no message at all: it neither asks nor refuses.
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // The stub records its command line: /ALTROOT names the typed folder and /FXSLOAD its save,
    // not Old from the folder the line still showed.
    EXPECT_EQ(WaitForStubRecord(Exe()),
              "\"" + Exe() + "\" /ALTROOT=\"" + typed_ + "\" /FXSLOAD=\"" + typedSave_ + "\"\r\n");
    EXPECT_FALSE(MainWindowOpen());
}

// The line follows the typing once it pauses, with the window's messages,
// not while the keys are pressed.
TEST_F(SavesFolderTest, ContinuesLineFollowsTypingAfterAPause) {
    TfrmMain& f = Open();
    // Ticking the box with nothing typed gives the Empty case's refusal as the line, and Continue
    // is disabled.
    f.chbPathToSaves.SetChecked(true);
    const std::string refused = LineWhole(f);
    EXPECT_FALSE(f.sbContinue.Enabled());
    // The trailing backslash is typed too; the wait below and the /ALTROOT at the end show the
    // folder taken without it.
    Type(f, typed_ + "\\");
    // Nothing has been handled since the keys: the line is as it was.
    EXPECT_EQ(LineWhole(f), refused);

    ASSERT_TRUE(WaitForContinueOn(f, typedSave_));
    EXPECT_TRUE(f.sbContinue.Enabled());
    // rfind from position 0 returns 0 only when the caption begins with the text, so this checks a
    // prefix.
    EXPECT_EQ(f.lbContinue.Caption().rfind("Theirs, saved ", 0), 0u) << f.lbContinue.Caption();
    ClickContinue();
    EXPECT_EQ(WaitForStubRecord(Exe()),
              "\"" + Exe() + "\" /ALTROOT=\"" + typed_ + "\" /FXSLOAD=\"" + typedSave_ + "\"\r\n");
}

// "$ROOT" stands for the test's own folder.
struct RefusedCase {
    // Name labels the instantiated test; Typed and Message may hold $ROOT, which WithRoot fills
    // in.
    const char* Name;
    const char* Typed;
    const char* Message;
};

const std::string LongName(240, 'x');

// Each case is one entry the box cannot use, with the exact message expected both as Continue's
// line and when Start is pressed.
const RefusedCase RefusedCases[] = {
    {"Empty", "", "\"Saves folder\" is ticked, but no folder is typed or chosen."},
    {"Relative", "RelRoot",
     "The saves folder \"RelRoot\" is not a full path: give it from its drive or share, such as C:\\Civ4 "
     "Saves "
     "or \\\\server\\share\\Civ4."},
    {"Dot", ".",
     "The saves folder \".\" is not a full path: give it from its drive or share, such as C:\\Civ4 Saves or "
     "\\\\server\\share\\Civ4."},
    {"LeadingSpace", " $ROOT\\LeadSp",
     "The saves folder \" $ROOT\\LeadSp\" begins or ends with a space or a tab, which a folder's name cannot "
     "keep: remove it."},
    {"TrailingSpace", "$ROOT\\TrailSp ",
     "The saves folder \"$ROOT\\TrailSp \" begins or ends with a space or a tab, which a folder's name "
     "cannot "
     "keep: remove it."},
    {"LongPrefix", "\\\\?\\$ROOT\\CivQ",
     "The saves folder \"\\\\?\\$ROOT\\CivQ\" starts with \\\\?\\ or \\\\.\\, a form the game cannot take: "
     "give "
     "it as C:\\... or \\\\server\\share\\... instead."},
    {"DevicePrefix", "\\\\.\\$ROOT\\CivD",
     "The saves folder \"\\\\.\\$ROOT\\CivD\" starts with \\\\?\\ or \\\\.\\, a form the game cannot take: "
     "give "
     "it as C:\\... or \\\\server\\share\\... instead."},
    {"Device", "$ROOT\\CON",
     "The saves folder \"$ROOT\\CON\" cannot be used: \"CON\" names a device (such as CON, NUL, COM1 or "
     "LPT1), "
     "not a folder."},
    {"DeviceWithExtension", "$ROOT\\Com1.saves\\Duel",
     "The saves folder \"$ROOT\\Com1.saves\\Duel\" cannot be used: \"Com1.saves\" names a device (such as "
     "CON, "
     "NUL, COM1 or LPT1), not a folder."},
    {"Quote", "$ROOT\\Civ\"Q",
     "The saves folder \"$ROOT\\Civ\"Q\" cannot be used: a folder's name cannot hold the character \" "
     "(U+0022)."},
};

std::string WithRoot(std::string text, const std::string& root) {
    // Each pass searches from the start again and replaces one "$ROOT", 5 characters long; with
    // Root() as C:\T, "$ROOT\CON" becomes "C:\T\CON".
    for (size_t at; (at = text.find("$ROOT")) != std::string::npos;)
        text.replace(at, 5, root);
    return text;
}

// Lets gtest print a failing parameter by its Name instead of by its bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.Name;
}

class RefusedFolderTest : public SavesFolderTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFolderTest, ChangesNothingAndNamesWhatWasTyped) {
    const RefusedCase& c = GetParam();
    const std::string typed = WithRoot(c.Typed, Root());
    const std::string message = WithRoot(c.Message, Root());
    // Taken before the window opens, so it is the folder a relative path would resolve against.
    const std::string here = CurrentFolder();
    TfrmMain& f = Open();
    f.chbPathToSaves.SetChecked(true);
    Type(f, typed);
    // Taken after typing and before any press, so only what the presses do is compared.
    const auto before = Entries(Root());

    // Continue names no save of another folder, and says why.
    EXPECT_FALSE(f.Continue.SaveNow().has_value());
    EXPECT_FALSE(f.sbContinue.Enabled());
    EXPECT_EQ(LineWhole(f), message);
    // Both presses are made, and together they must yield exactly one message, the refusal the
    // case names.
    ClickContinue();
    ClickStart();

    EXPECT_EQ(Messages(), std::vector<std::string>{message});
    EXPECT_TRUE(MainWindowOpen());
    EXPECT_EQ(Entries(Root()), before);
    // Nothing made where a relative folder would have led.
    for (const char* name : {"RelRoot", "CivilizationIV.ini", "Saves", "Logs"})
        EXPECT_FALSE(Exists(here + "\\" + name)) << name;
    // The stub's record in the game folder exists only if the game was started.
    EXPECT_FALSE(Exists(Game() + "\\" + StubRecordName));
}

// The name generator makes each case's Name the test's suffix, such as
// Typed/RefusedFolderTest.ChangesNothingAndNamesWhatWasTyped/Device.
INSTANTIATE_TEST_SUITE_P(Typed, RefusedFolderTest, ::testing::ValuesIn(RefusedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A folder whose settings file would pass the classic limit: refused with the file's length.
TEST_F(SavesFolderTest, AFolderTooLongForItsSettingsFileIsRefused) {
    std::string folder = Root() + "\\";
    // "\CivilizationIV.ini" is 19 characters, so with Root() plus its backslash at 40 characters
    // the folder gets 201 x's, is 241 long, and its settings file exactly 260.
    folder += std::string(260 - folder.size() - std::string("\\CivilizationIV.ini").size(), 'x');
    const std::string ini = folder + "\\CivilizationIV.ini";
    // Guards the arithmetic: the file's length is one past the 259 the message names.
    ASSERT_EQ(ini.size(), 260u);
    TfrmMain& f = Open();
    f.chbPathToSaves.SetChecked(true);
    Type(f, folder);
    const auto before = Entries(Root());
    // Only Start is pressed; the refusal names both the folder and its settings file with that
    // file's length.
    ClickStart();
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"The saves folder \"" + folder +
                                       "\" is too long: the game's settings file in it, " + ini +
                                       ", would have 260 characters, and the game reaches no file "
                                       "past 259."});
    EXPECT_EQ(Entries(Root()), before);
    EXPECT_FALSE(Exists(Game() + "\\" + StubRecordName));
}

// Inside the game's folder, or holding My Games' or the game's folder: asked
// first; No changes nothing.
enum class Asked { InsideTheGame, TheGameItself, AboveMyGames, AboveTheGame };

struct AskedCase {
    const char* Name;
    Asked Where;
    const char* Question;
};

// Shared by the InsideTheGame and TheGameItself cases; %1 is the folder typed, %2 the game's
// folder.
const char InGameQuestion[] = "The saves folder %1 is inside the game's folder %2. The game would keep its "
                              "settings, saves and logs there, among its own files. Use it anyway?";

const AskedCase AskedCases[] = {
    {"InsideTheGame", Asked::InsideTheGame, InGameQuestion},
    {"TheGameItself", Asked::TheGameItself, InGameQuestion},
    {"AboveMyGames", Asked::AboveMyGames,
     "The saves folder %1 holds the game's own folder %2. The game would put its settings, saves and logs "
     "straight into %1, beside everything else it holds. Use it anyway?"},
    {"AboveTheGame", Asked::AboveTheGame,
     "The saves folder %1 holds the game's folder %2. The game would put its settings, saves and logs "
     "straight into %1, beside its own install. Use it anyway?"},
};

void PrintTo(const AskedCase& c, std::ostream* os) {
    *os << c.Name;
}

std::string Filled(std::string text, const std::string& one, const std::string& two) {
    // %1 appears twice in the Above questions, so every one is replaced; each question holds %2
    // once, so a single replace suffices.
    for (size_t at; (at = text.find("%1")) != std::string::npos;)
        text.replace(at, 2, one);
    text.replace(text.find("%2"), 2, two);
    return text;
}

class AskedFolderTest : public SavesFolderTest, public ::testing::WithParamInterface<AskedCase> {};

TEST_P(AskedFolderTest, AskedFirstNoChangesNothing) {
    const AskedCase& c = GetParam();
    std::string folder, holds;
    // folder is what gets typed, and holds is the folder the question names as %2.
    switch (c.Where) {
    case Asked::InsideTheGame:
        holds = Game();
        folder = Game() + "\\My saves";
        break;
    case Asked::TheGameItself:
        folder = holds = Game();
        break;
    case Asked::AboveMyGames:
        holds = MyGames();
        folder = Documents() + "\\My Games";
        break;
    case Asked::AboveTheGame:
        // A game of its own, whose parent holds no My Games.
        holds = InstallGame({Root() + "\\Games\\Civ4"});
        Configure(holds);
        folder = Root() + "\\Games";
        break;
    }
    TfrmMain& f = Open();
    f.chbPathToSaves.SetChecked(true);
    // Typed with a backslash at its end, while the question expects the folder without it.
    Type(f, folder + "\\");
    const auto before = Entries(Root());

    // The first question is answered No before Start is pressed.
    AnswerQuestions({false});
    ClickStart();
    EXPECT_EQ(Messages(), std::vector<std::string>{Filled(c.Question, folder, holds)});
    EXPECT_TRUE(MainWindowOpen());
    EXPECT_EQ(Entries(Root()), before);
    EXPECT_FALSE(Exists(Game() + "\\" + StubRecordName));
}

INSTANTIATE_TEST_SUITE_P(Folders, AskedFolderTest, ::testing::ValuesIn(AskedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SavesFolderTest, YesStartsInTheFolderInsideTheGame) {
    const std::string folder = Game() + "\\My saves";
    TfrmMain& f = Open();
    f.chbPathToSaves.SetChecked(true);
    Type(f, folder);
    // Yes to the question, so the start goes on.
    AnswerQuestions({true});
    ClickStart();
    // Two messages: the question first, then one more from the start itself.
    ASSERT_EQ(Messages().size(), 2u) << testing::PrintToString(Messages());
    EXPECT_EQ(Messages()[0].rfind("The saves folder " + folder + " is inside the game's folder", 0), 0u);
    // No /FXSLOAD here: Start names only the root, no save.
    EXPECT_EQ(WaitForStubRecord(Exe()), "\"" + Exe() + "\" /ALTROOT=\"" + folder + "\"\r\n");
    // The settings file now in the folder shows the start seeded it.
    EXPECT_TRUE(Exists(folder + "\\CivilizationIV.ini"));
}

// "-p": a profile whose folder cannot serve starts nothing and opens the
// window on it; one inside the game's folder is asked about first.
TEST_F(SavesFolderTest, AProfilesFolderIsCheckedToo) {
    // Duel's folder is relative and so refused; Inside's lies under the game's folder, given with
    // a trailing backslash that the question drops.
    WriteBytes(ProgramFile("KorvantaProfiles.ini"),
               "[Profiles]\r\nDuel=0\r\nInside=0\r\n[Duel]\r\nPathToSaves=1\r\nPathToSavess=RelRoot\r\n"
               "[Inside]\r\nPathToSaves=1\r\nPathToSavess=" +
                   Game() + "\\Saves\\\r\n");
    const auto before = Entries(Root());
    // "-p" alone and "-p" with "-c" both refuse Duel the same way, opening the window on the
    // profile instead of starting.
    for (const char* switches : {"-p", "-c"}) {
        SCOPED_TRACE(switches);
        ClearMessages();
        std::vector<std::string> args = {"-p", "Duel"};
        if (std::string(switches) == "-c")
            args.push_back("-c");
        Start(args);
        EXPECT_EQ(Messages(),
                  std::vector<std::string>{
                      "The saves folder \"RelRoot\" is not a full path: give it from its drive or "
                      "share, such as C:\\Civ4 Saves or \\\\server\\share\\Civ4."});
        ASSERT_TRUE(MainWindowOpen());
        EXPECT_EQ(MainWindow()->cbProfile.Text(), "Duel");
        EXPECT_EQ(MainWindow()->cbPathToSaves.Text(), "RelRoot");
        EXPECT_TRUE(MainWindow()->chbPathToSaves.Checked());
        // Called between rounds, so the next Start begins on its own.
        Application->Forget();
    }

    ClearMessages();
    // No to the Inside question: the window opens and nothing under Root() changes.
    AnswerQuestions({false});
    Start({"-p", "Inside"});
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "The saves folder " + Game() + "\\Saves is inside the game's folder " + Game() +
                                 ". The game would keep its settings, saves and logs there, among its own "
                                 "files. Use it anyway?");
    EXPECT_TRUE(MainWindowOpen());
    EXPECT_EQ(Entries(Root()), before);
    EXPECT_FALSE(Exists(Game() + "\\" + StubRecordName));
}

// Korvanta.ini's list may hold folders that cannot serve: they stay listed,
// and picking one refuses the start as typing it would.
TEST_F(SavesFolderTest, AStoredFolderThatCannotServeIsKeptButRefused) {
    const std::string stored = "\\\\?\\" + typed_;
    // Each key of [SavePaths] becomes an item in the box, in the order written; the values are
    // empty.
    Configure(Game(), "[SavePaths]\r\n" + stored + "=\r\nRelRoot=\r\n" + typed_ + "\\=\r\n");
    TfrmMain& f = Open();
    ASSERT_EQ(f.cbPathToSaves.Items().ToVector(),
              (std::vector<std::string>{stored, "RelRoot", typed_ + "\\"}));
    f.chbPathToSaves.SetChecked(true);
    const auto before = Entries(Root());
    // CB_SETCURSEL selects without sending CBN_SELCHANGE, so the Command call right after delivers
    // the notice a player's pick would.
    SendMessageW(f.cbPathToSaves.Handle(), CB_SETCURSEL, 0, 0);
    f.cbPathToSaves.Command(CBN_SELCHANGE);
    // The same words as the LongPrefix case, as typing the folder would give.
    const std::string message = "The saves folder \"" + stored +
                                "\" starts with \\\\?\\ or \\\\.\\, a form the game cannot take: give it as "
                                "C:\\... or \\\\server\\share\\... instead.";
    EXPECT_EQ(LineWhole(f), message);
    ClickStart();
    EXPECT_EQ(Messages(), std::vector<std::string>{message});
    EXPECT_EQ(Entries(Root()), before);

    // The same folder as stored with its backslash: Continue and the start take it trimmed.
    SendMessageW(f.cbPathToSaves.Handle(), CB_SETCURSEL, 2, 0);
    f.cbPathToSaves.Command(CBN_SELCHANGE);
    ASSERT_TRUE(f.Continue.Save().has_value());
    EXPECT_EQ(f.Continue.Save()->Path, typedSave_);
    ClickContinue();
    EXPECT_EQ(WaitForStubRecord(Exe()),
              "\"" + Exe() + "\" /ALTROOT=\"" + typed_ + "\" /FXSLOAD=\"" + typedSave_ + "\"\r\n");
}

} // namespace
