// The profile box's menu: deleting a saved profile and putting a shortcut
// to it on the desktop.
#include "AppFixture.h"
#include "app/windows/MainForm.h"
#include "platform/FileNames.h"
#include "platform/System.h"
#include "TIniFile.h"
#include "platform/TShellLink.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include <filesystem>

namespace {

class ProfileMenuTest : public AppFixture {
  protected:
    std::string ProfilesIni() const { return ProgramFile("KorvantaProfiles.ini"); }

    // Answers every question with answer and keeps its text.
    void Answer(bool answer) {
        questions_.clear();
        Application->QuestionHook = [this, answer](const std::string& text) {
            questions_.push_back(text);
            return answer;
        };
    }
    const std::vector<std::string>& Questions() const { return questions_; }

    // What the menu does when opened on the box showing name: its captions
    // and states are set, then the command runs as if chosen.
    void Choose(const std::string& name, const std::string& item) {
        MainWindow()->cbProfile.SetText(name);
        MainWindow()->pmProfilePopup(&MainWindow()->cbProfile);
        MainWindow()->pmProfile.Click(item);
    }

    std::vector<std::string> Listed() const { return MainWindow()->cbProfile.Items().ToVector(); }

  private:
    std::vector<std::string> questions_;
};

struct DeleteCase {
    const char* label;
    const char* typed; // the box's text when the menu opens
    const char* before;
    const char* after;
    std::vector<std::string> listed; // the profile entries left, last-settings entry not included
};

const DeleteCase kDeleteCases[] = {
    // Comments, blanks and odd spacing of the other sections keep their bytes.
    {"MiddleSection",
     "Mid Game",
     "; my profiles\r\n[Profiles]\r\nFirst=0\r\nMid Game=0\r\nLast = 0\r\n\r\n"
     "[First]\r\nMod = Alpha\r\nAutoSaveMax=3\r\n\r\n"
     "[Mid Game]\r\nMod=Beta\r\nAutoSaveMax=9\r\n; about Mid Game\r\n\r\n"
     "[Last]\r\n  AutoSaveMax =  7\r\n",
     "; my profiles\r\n[Profiles]\r\nFirst=0\r\nLast = 0\r\n\r\n"
     "[First]\r\nMod = Alpha\r\nAutoSaveMax=3\r\n\r\n"
     "[Last]\r\n  AutoSaveMax =  7\r\n",
     {"First", "Last"}},
    // The last section of a file without a final newline.
    {"LastSectionNoFinalNewline",
     "Z",
     "[Profiles]\nA=0\nZ=0\n[A]\nMod=x\n[Z]\nMod=y",
     "[Profiles]\nA=0\n[A]\nMod=x\n",
     {"A"}},
    // Ini names ignore case: the box's text finds the stored profile, and a
    // second section of that name (hand-edited) goes as well.
    {"OtherLetterCaseAndDuplicateSection",
     "mid game",
     "[Profiles]\nMid Game=0\nKeep=0\n[MID GAME]\nMod=a\n[Keep]\nMod=b\n[Mid Game]\nMod=c\n",
     "[Profiles]\nKeep=0\n[Keep]\nMod=b\n",
     {"Keep"}},
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.label;
}

class ProfileDeleteTest : public ProfileMenuTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(ProfileDeleteTest, DeletingRemovesTheNameAndSectionAndKeepsEveryOtherByte) {
    const DeleteCase& c = GetParam();
    WriteBytes(ProfilesIni(), c.before);
    Start();
    Answer(true);
    Choose(c.typed, "miDeleteProfile");

    EXPECT_EQ(Questions(), std::vector<std::string>{std::string("Delete the profile \"") + c.typed + "\"?"});
    EXPECT_EQ(ReadBytes(ProfilesIni()), c.after);
    std::vector<std::string> listed = c.listed;
    listed.push_back(MainWindow()->LastSettingsText);
    EXPECT_EQ(Listed(), listed);
    EXPECT_EQ(MainWindow()->cbProfile.ItemIndex(), static_cast<int>(listed.size()) - 1);
    EXPECT_EQ(MainWindow()->cbProfile.Text(), MainWindow()->LastSettingsText);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileDeleteTest, ::testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProfileMenuTest, DecliningTheQuestionDeletesNothing) {
    const std::string before = "[Profiles]\nKeep=0\n[Keep]\nMod=x\n";
    WriteBytes(ProfilesIni(), before);
    Start();
    Answer(false);
    Choose("Keep", "miDeleteProfile");
    EXPECT_EQ(Questions().size(), 1u);
    EXPECT_EQ(ReadBytes(ProfilesIni()), before);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Keep", MainWindow()->LastSettingsText}));
    EXPECT_EQ(MainWindow()->cbProfile.Text(), "Keep");
}

TEST_F(ProfileMenuTest, TheMenuSpeaksTheInterfaceLanguage) {
    WriteBytes(ProgramFile("Korvanta.ini"), "[General]\nLanguage=Deutsch\n");
    WriteBytes(ProfilesIni(), "[Profiles]\nAbend=0\n");
    Start();
    Answer(false);
    Choose("Abend", "miDeleteProfile");
    EXPECT_EQ(MainWindow()->pmProfile.Item("miDeleteProfile").Caption, "Profil löschen");
    EXPECT_EQ(MainWindow()->pmProfile.Item("miCreateShortcut").Caption,
              "Verknüpfung auf dem Desktop erstellen");
    EXPECT_EQ(Questions(), std::vector<std::string>{"Das Profil „Abend“ löschen?"});
}

TEST_F(ProfileMenuTest, BothCommandsWorkOnlyOnASavedProfile) {
    // "Orphan" has a section but is not listed; "Profiles" is the list itself.
    const std::string before = "[Profiles]\nSaved=0\nProfiles=0\n[Saved]\nMod=x\n[Orphan]\nMod=y\n";
    WriteBytes(ProfilesIni(), before);
    Start();
    struct Case {
        std::string typed;
        bool enabled;
    };
    const Case cases[] = {{"Saved", true},       {"SAVED", true},   {MainWindow()->LastSettingsText, false},
                          {"Typed only", false}, {"Orphan", false}, {"Profiles", false},
                          {"", false},           {" Saved", false}};
    Answer(true);
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.typed + "\"");
        MainWindow()->cbProfile.SetText(c.typed);
        MainWindow()->pmProfilePopup(&MainWindow()->cbProfile);
        EXPECT_EQ(MainWindow()->pmProfile.Item("miDeleteProfile").Enabled, c.enabled);
        EXPECT_EQ(MainWindow()->pmProfile.Item("miCreateShortcut").Enabled, c.enabled);
        if (c.enabled)
            continue;
        MainWindow()->pmProfile.Click("miDeleteProfile");
        MainWindow()->pmProfile.Click("miCreateShortcut");
        EXPECT_EQ(Questions(), std::vector<std::string>{});
        EXPECT_EQ(ReadBytes(ProfilesIni()), before);
        EXPECT_TRUE(std::filesystem::is_empty(Utf8ToWide(Desktop())));
    }
}

// A profile saved under the last-settings caption can still be started with
// -p, but the box entry of that text stands for the game's settings.
TEST_F(ProfileMenuTest, AProfileNamedLikeTheLastSettingsEntryIsLeftAlone) {
    Start();
    const std::string caption = MainWindow()->LastSettingsText;
    WriteBytes(ProfilesIni(), "[Profiles]\n" + caption + "=0\n");
    MainWindow()->cbProfile.SetText(caption);
    MainWindow()->pmProfilePopup(&MainWindow()->cbProfile);
    EXPECT_FALSE(MainWindow()->pmProfile.Item("miDeleteProfile").Enabled);
    EXPECT_FALSE(MainWindow()->pmProfile.Item("miCreateShortcut").Enabled);
}

struct LinkCase {
    const char* name;
    const char* file;      // the link's file name on the desktop
    const char* arguments; // as the link stores them
};

// The arguments are spelled out here, so the quoting is checked against the
// rules themselves and not against the program's own routine.
const LinkCase kLinkCases[] = {
    {"Quick Game", "Korvanta - Quick Game.lnk", R"(-p "Quick Game")"},
    {"Duel; no mods", "Korvanta - Duel; no mods.lnk", R"(-p "Duel; no mods")"},
    {R"(The "Best" one)", "Korvanta - The _Best_ one.lnk", R"(-p "The \"Best\" one")"},
    {R"(ends\)", "Korvanta - ends_.lnk", R"(-p "ends\\")"},
    {R"(a\\"b)", "Korvanta - a___b.lnk", R"(-p "a\\\\\"b")"},
    {"x/y:z*?<>|", "Korvanta - x_y_z_____.lnk", R"(-p "x/y:z*?<>|")"},
    {"Русская партия", "Korvanta - Русская партия.lnk", R"(-p "Русская партия")"},
};

TEST_F(ProfileMenuTest, TheShortcutStartsKorvantaWithTheProfileInItsFolder) {
    std::string profiles = "[Profiles]\n";
    for (const LinkCase& c : kLinkCases)
        profiles += std::string(c.name) + "=0\n";
    WriteBytes(ProfilesIni(), profiles);
    Start();
    for (const LinkCase& c : kLinkCases) {
        SCOPED_TRACE(c.name);
        Choose(c.name, "miCreateShortcut");
        const std::string path = Desktop() + "\\" + c.file;
        ASSERT_TRUE(FileExists(path));
        const TShellLink link = TShellLink::LoadFromFile(path);
        EXPECT_EQ(link.Target, ProgramFile("korvanta.exe"));
        EXPECT_EQ(link.Arguments, c.arguments);
        EXPECT_EQ(link.WorkingDirectory, Program());
        EXPECT_EQ(link.IconPath, ProgramFile("korvanta.exe"));
        EXPECT_EQ(link.IconIndex, 0);
        EXPECT_EQ(SplitCommandLine(L"korvanta.exe " + Utf8ToWide(link.Arguments)),
                  (std::vector<std::string>{"korvanta.exe", "-p", c.name}));
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(PlainText(ProfilesIni()), profiles);
    size_t links = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Utf8ToWide(Desktop()))) {
        (void)entry;
        ++links;
    }
    EXPECT_EQ(links, std::size(kLinkCases));
}

TEST_F(ProfileMenuTest, AnExistingShortcutIsReplacedOnlyAfterYes) {
    WriteBytes(ProfilesIni(), "[Profiles]\nNight=0\n");
    const std::string path = Desktop() + "\\Korvanta - Night.lnk";
    WriteBytes(path, "not a link of ours");
    Start();

    Answer(false);
    Choose("Night", "miCreateShortcut");
    EXPECT_EQ(Questions(), std::vector<std::string>{
                               "The desktop already has the shortcut \"Korvanta - Night.lnk\". Replace it?"});
    EXPECT_EQ(ReadBytes(path), "not a link of ours");

    Answer(true);
    Choose("Night", "miCreateShortcut");
    EXPECT_EQ(TShellLink::LoadFromFile(path).Arguments, R"(-p "Night")");
}

TEST_F(ProfileMenuTest, AShortcutThatCannotBeWrittenIsReported) {
    WriteBytes(ProfilesIni(), "[Profiles]\nNight=0\n");
    TestOverrides().DesktopFolder = Root() + "\\No such folder";
    Start();
    Choose("Night", "miCreateShortcut");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind(
                  "Unable to create the shortcut " + Root() + "\\No such folder\\Korvanta - Night.lnk", 0),
              0u)
        << Messages()[0];
}

// The link's own command line, run as the shell would run it, starts the
// real program in a copy of the installation and the game on the profile.
TEST_F(ProfileMenuTest, StartingTheShortcutStartsTheGameWithTheProfilesSettings) {
    const std::string name = R"(Late "Night"; \Era\)";
    testfiles::Copy(testfiles::ProgramFolder() + "\\korvanta.exe", ProgramFile("korvanta.exe"));
    InstallGame({});
    const std::string gameIni = Documents() + "\\CivilizationIV.ini";
    WriteBytes(gameIni, "[CONFIG]\nMaxAutoSaves=1\nAutoSaveInterval=1\n[GAME]\nEra=ERA_ANCIENT\n");
    WriteBytes(ProgramFile("Korvanta.ini"),
               "[General]\nCivDir=" + Game() + "\nVIni=" + gameIni + "\nWIni=" + gameIni + "\n");
    // Another profile with other values, so the test sees which one was applied.
    WriteBytes(ProfilesIni(), "[Profiles]\nOther=0\n" + name + "=0\n[Other]\nAutoSaveMax=2\nEra=1\n[" + name +
                                  "]\nAutoSaveMax=17\nAutoSaveInterval=6\nEra=7\nOffRus=1\n");
    Start();
    Choose(name, "miCreateShortcut");
    const TShellLink link = TShellLink::LoadFromFile(Desktop() + "\\Korvanta - Late _Night_; _Era_.lnk");

    std::wstring line = L"\"" + Utf8ToWide(link.Target) + L"\" " + Utf8ToWide(link.Arguments);
    std::wstring folder = Utf8ToWide(link.WorkingDirectory);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(Utf8ToWide(link.Target).c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, folder.c_str(), &startup, &process));
    const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_TRUE(ended) << "Korvanta waited for the user";

    EXPECT_EQ(WaitForStubRecord(Game() + "\\Civilization4.exe"), "\"" + Game() + "\\Civilization4.exe\"\r\n");
    const TIniFile written(gameIni, IniEncoding::Ansi);
    EXPECT_EQ(written.ReadString("CONFIG", "MaxAutoSaves", ""), "17");
    EXPECT_EQ(written.ReadString("CONFIG", "AutoSaveInterval", ""), "6");
    EXPECT_EQ(written.ReadString("GAME", "Era", ""), "ERA_FUTURE");
}

} // namespace
