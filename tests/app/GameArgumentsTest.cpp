// The game's switches as the started game splits and reads them: each path
// one argument, its raw text the folder itself, in a form the game (an ANSI
// program) can read, or a refusal before anything changes.
#include "AppFixture.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include <shellapi.h>

namespace {

using testtext::AnsiHolds;

using testfiles::Snapshot;
using testfiles::TakeSnapshot;

std::vector<std::string> SplitByShell(std::string line) {
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
        line.resize(line.size() - 2);
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(testfiles::Widen(line).c_str(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; argv && i < count; ++i)
        arguments.push_back(testfiles::Narrow(argv[i]));
    LocalFree(argv);
    return arguments;
}

std::string ShortName(const std::string& path) {
    const std::wstring wide = testfiles::Widen(path);
    wchar_t shortName[MAX_PATH];
    const DWORD n = GetShortPathNameW(wide.c_str(), shortName, MAX_PATH);
    return n > 0 && n < MAX_PATH ? testfiles::Narrow(shortName) : std::string();
}

class GameArgumentsTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        GameLayout game;
        // The Russian version in force, so that a start's swap shows.
        game.Files = {{"Assets\\XML\\Text\\CIV4DiplomacyText.xml", "ru"},
                      {"Assets\\XML\\Text\\CIV4DiplomacyText.wrusbak", "stock"}};
        Configure(InstallGame(game));
        WriteBytes(VanillaIniDefault(), "[CONFIG]\r\nMod = 0\r\n[DEBUG]\r\nScreenWidth = 1024\r\n");
    }

    std::string Exe() const { return Game() + "\\Civilization4.exe"; }

    static void ChooseFolder(const std::string& folder) {
        TfrmMain& f = *MainWindow();
        f.chbPathToSaves.SetChecked(true);
        f.cbPathToSaves.SetText(folder);
        f.chbOffRus.SetChecked(true);
        f.cbResolution.SetItemIndex(6);
    }

    static void Click() { Dispatch(MainWindow()->sbStart.OnClick, &MainWindow()->sbStart); }

    // A folder holding its settings file, as after an earlier start.
    static void MakeRoot(const std::string& folder) {
        WriteBytes(folder + "\\CivilizationIV.ini", "[CONFIG]\r\nMod = 0\r\n");
    }

    // The game read the file in the folder, which the start wrote.
    void ExpectGameRead(const std::string& readPath, const std::string& folder) {
        const testgame::StubIniRead read = testgame::StubIniRecord(Exe());
        EXPECT_EQ(read.Path, readPath);
        const std::string written = ReadBytes(folder + "\\CivilizationIV.ini");
        EXPECT_NE(written.find("ScreenWidth=1280"), std::string::npos) << written;
        EXPECT_EQ(read.Bytes, written);
    }
};

// A folder typed with a backslash at its end: the game gets two switches,
// not one that swallowed the other.
TEST_F(GameArgumentsTest, AFolderEndingInABackslashAndASaveSplitRight) {
    const std::string folder = Root() + "\\NR";
    MakeRoot(folder);
    const std::string save = Root() + "\\My Saves\\Turn 1.Civ4SavedGame";
    WriteBytes(save, "a save");
    Start({"-f", save});
    ChooseFolder(folder + "\\");

    Click();

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(SplitByShell(WaitForStubRecord(Exe())),
              (std::vector<std::string>{Exe(), "/ALTROOT=" + folder, "/FXSLOAD=" + save}));
    ExpectGameRead(folder + "\\CivilizationIV.ini", folder);
}

// A drive letter of its own for a folder, while the test runs: under Wine a
// link among the prefix's drives, on Windows a substituted drive.
class MappedDrive {
  public:
    explicit MappedDrive(const std::string& folder) {
        const DWORD used = GetLogicalDrives();
        for (char letter = 'K'; letter <= 'U' && !letter_; ++letter)
            if (!(used & (1u << (letter - 'A'))))
                letter_ = letter;
        if (!letter_)
            return;
        const std::wstring drive = {static_cast<wchar_t>(letter_), L':'};
        if (testfiles::UnderWine()) {
            // "C:\" is the prefix's dosdevices/c: link.
            const std::string c = testfiles::UnixPath("C:\\");
            const size_t at = c.rfind("/c:");
            if (at == std::string::npos)
                return;
            link_ = c.substr(0, at) + "/" + static_cast<char>(letter_ - 'A' + 'a') + ":";
            testfiles::RunUnixProgram("/bin/ln -s \"" + testfiles::UnixPath(folder) + "\" \"" + link_ + "\"");
        } else if (!DefineDosDeviceW(0, drive.c_str(), testfiles::Widen(folder).c_str())) {
            return;
        }
        for (int wait = 0; wait < 600 && !Ready(); ++wait)
            Sleep(50);
    }
    ~MappedDrive() {
        if (!letter_)
            return;
        if (!link_.empty()) {
            testfiles::RunUnixProgram("/bin/rm -f \"" + link_ + "\"");
            for (int wait = 0; wait < 600 && Ready(); ++wait)
                Sleep(50);
        } else {
            const std::wstring drive = {static_cast<wchar_t>(letter_), L':'};
            DefineDosDeviceW(DDD_REMOVE_DEFINITION, drive.c_str(), nullptr);
        }
    }
    MappedDrive(const MappedDrive&) = delete;
    MappedDrive& operator=(const MappedDrive&) = delete;

    bool Ready() const {
        return letter_ && GetFileAttributesW(testfiles::Widen(Root()).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    std::string Root() const { return std::string(1, letter_) + ":\\"; }

  private:
    char letter_ = 0;
    std::string link_;
};

// A drive's root cannot lose its backslash; "D:\." names it without one
// before the closing quote.
TEST_F(GameArgumentsTest, ADrivesRootSplitsRight) {
    const std::string folder = Root() + "\\Drive";
    MakeRoot(folder);
    const MappedDrive drive(folder);
    ASSERT_TRUE(drive.Ready()) << "no drive letter could be given to " << folder;
    const std::string save = Root() + "\\Turn 2.Civ4SavedGame";
    WriteBytes(save, "a save");
    Start({"-f", save});
    ChooseFolder(drive.Root());

    Click();

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(SplitByShell(WaitForStubRecord(Exe())),
              (std::vector<std::string>{Exe(), "/ALTROOT=" + drive.Root() + ".", "/FXSLOAD=" + save}));
    ExpectGameRead(drive.Root() + ".\\CivilizationIV.ini", folder);
}

// Wine's drives, like most Windows volumes, give short names: the game gets
// them, and finds its settings file.
TEST_F(GameArgumentsTest, AFolderAndASaveTheCodePageCannotHoldGoByTheirShortNames) {
    const std::string folder = Root() + "\\Сохранения Civ";
    if (AnsiHolds(folder))
        GTEST_SKIP() << "this system's code page holds Cyrillic";
    MakeRoot(folder);
    const std::string save = folder + "\\Saves\\single\\Ход 5.Civ4SavedGame";
    WriteBytes(save, "a save");
    const std::string shortFolder = ShortName(folder), shortSave = ShortName(save);
    if (shortFolder.empty() || !AnsiHolds(shortFolder) || !AnsiHolds(shortSave))
        GTEST_SKIP() << "this volume gives no short names the code page holds";
    Start({"-f", save});
    ChooseFolder(folder);

    Click();

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(WaitForStubRecord(Exe()),
              "\"" + Exe() + "\" /ALTROOT=\"" + shortFolder + "\" /FXSLOAD=\"" + shortSave + "\"\r\n");
    ExpectGameRead(shortFolder + "\\CivilizationIV.ini", folder);
}

struct RefusalCase {
    const char* Name;
    const char* Language;
    const char* Folder; // under the test's root, ticked; nullptr: none
    bool FolderMade;
    const char* Save;    // under the test's root, given by "-f"; nullptr: none
    const char* Message; // $PATH stands for the folder or the save
};

const RefusalCase RefusalCases[] = {
    {"FolderToSeed", "English", "Сохранения Civ", true, nullptr,
     "The game cannot be given the saves folder $PATH: it reads its command line in the system's code page, "
     "which cannot hold С о х р а н е и я, and the drive gives the folder no short name without them. Rename "
     "the folder. Nothing was changed and the game was not started."},
    {"FolderInRussian", "Русский", "Сохранения Civ", true, nullptr,
     "Игре нельзя передать папку для сейвов $PATH: игра читает свою командную строку в кодовой странице "
     "системы, в которой нет символов С о х р а н е и я, а диск не даёт папке короткого имени без них. "
     "Переименуйте папку. Ничего не изменено, игра не запущена."},
    {"FolderNotMadeYet", "English", "Roots\\Новая", false, nullptr,
     "The saves folder $PATH does not exist yet, and the game cannot be given its name: it reads its command "
     "line in the system's code page, which cannot hold Н о в а я. Make the folder first, so that the system "
     "can give it a short name, or choose a name without these characters. Nothing was changed and the game "
     "was not started."},
    {"Save", "English", nullptr, false, "Saves\\Ход 5.Civ4SavedGame",
     "The game cannot be given the saved game $PATH: it reads its command line in the system's code page, "
     "which cannot hold Х о д, and the drive gives the file no short name without them. Rename the file or "
     "its folder. Nothing was changed and the game was not started."},
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.Name;
}

class GameArgumentsRefusalTest : public GameArgumentsTest,
                                 public ::testing::WithParamInterface<RefusalCase> {};

// A volume that makes no short names (the system's answer stood in for), or
// a folder not made yet: refused before anything is made, renamed or written.
TEST_P(GameArgumentsRefusalTest, NoNameTheGameCanReadIsRefusedBeforeAnythingChanges) {
    const RefusalCase& c = GetParam();
    if (AnsiHolds("Сохранения Новая Ход"))
        GTEST_SKIP() << "this system's code page holds Cyrillic";
    const std::string folder = c.Folder ? Root() + "\\" + c.Folder : std::string();
    if (c.FolderMade)
        MakeFolders(folder);
    const std::string save = c.Save ? Root() + "\\" + c.Save : std::string();
    if (c.Save)
        WriteBytes(save, "a save");
    TestOverrides().ShortPathName = [](const std::string&) { return std::string(); };
    Configure(Game(), "Language=" + std::string(c.Language) + "\r\n");
    Start(c.Save ? std::vector<std::string>{"-f", save} : std::vector<std::string>{});
    if (c.Folder)
        ChooseFolder(folder);
    else
        MainWindow()->chbOffRus.SetChecked(true);
    const Snapshot before = TakeSnapshot(Root());

    Click();

    std::string expected = c.Message;
    expected.replace(expected.find("$PATH"), 5, c.Folder ? folder : save);
    EXPECT_EQ(Messages(), std::vector<std::string>{expected});
    EXPECT_EQ(TakeSnapshot(Root()), before);
    EXPECT_EQ(ReadBytes(Game() + "\\Assets\\XML\\Text\\CIV4DiplomacyText.xml"), "ru");
    EXPECT_FALSE(Exists(Game() + "\\" + StubRecordName));
    if (c.Folder) {
        EXPECT_EQ(c.FolderMade, Exists(folder));
        if (c.FolderMade)
            EXPECT_EQ(testfiles::List(folder), std::vector<std::string>{});
        else
            EXPECT_FALSE(Exists(Root() + "\\Roots"));
    }
}

INSTANTIATE_TEST_SUITE_P(Refused, GameArgumentsRefusalTest, ::testing::ValuesIn(RefusalCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
