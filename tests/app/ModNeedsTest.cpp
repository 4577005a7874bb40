// What a mod needs of the game, read from its files, and the question a start
// asks when the chosen edition cannot give it.
#include "AppFixture.h"
#include "app/game/Installation.h"
#include "app/game/Launch.h"
#include "app/game/ModNeeds.h"
#include "app/game/Modding.h"
#include "app/game/RussianTexts.h"
#include "app/settings/LanguageTexts.h"
#include "platform/FileNames.h"
#include "ui/TApplication.h"
#include <functional>

namespace {

// Checks how a mod's needs are read from its folder and turned into the question a start asks.
// CvModName and MinVersionDefines write the two places a mod states its patch: a civVersion line
// in CvModName.py and a MIN_VERSION define in GlobalDefines.xml. ReadModNeeds must report the
// needed patch, whether the mod has an Assets folder, and where Assets sits one level too deep.
// ConcernOf and StartQuestion then map those needs and the installed patch to a concern and a
// translated sentence. ModQuestionTest installs a whole game and drives the start button and the
// -p command line. A No must leave the settings file and translated texts unchanged byte for byte
// and launch nothing; a Yes must launch.
std::string CvModName(const std::string& version) {
    return "modName = \"Mod\"\r\ncivName = \"BtS\"\r\ncivVersion = \"" + version + "\"\r\n";
}

// Level is written into the define as given, so "317" stands for the patch the cases below expect
// as 317, the same number civVersion "3.17" gives.
std::string MinVersionDefines(const std::string& level) {
    return "<Civ4Defines><Define><DefineName>MIN_VERSION</DefineName><iDefineIntVal>" + level +
           "</iDefineIntVal></Define></Civ4Defines>";
}

class ModNeedsTest : public AppFixture {};

TEST_F(ModNeedsTest, AModsFilesSayWhatItNeeds) {
    // Each row names a folder under Mods and gives a lambda that lays out its files. It also gives
    // the expected Patch (empty when nothing usable is said), HasAssets, and the suffix that
    // AssetsOneDown must add to the mod's path, where an empty suffix means no path.
    const struct {
        const char* Name;
        std::function<void(const std::string& mod)> Lay;
        std::optional<int> Patch;
        bool HasAssets;
        const char* AssetsOneDown;
    } cases[] = {
        {"SaysNothing", [](const std::string& mod) { MakeFolders(mod + "\\Assets\\XML"); }, {}, true, ""},
        {"CvModName",
         [](const std::string& mod) {
             // A civVersion of "3.19" comes back as the integer 319.
             WriteBytes(mod + "\\Assets\\Python\\CvModName.py", CvModName("3.19"));
         },
         319, true, ""},
        {"CvModNameInContrib",
         [](const std::string& mod) {
             // CvModName.py is also looked for under Python\Contrib.
             WriteBytes(mod + "\\Assets\\Python\\Contrib\\CvModName.py", CvModName("3.17"));
         },
         317, true, ""},
        // Two files that disagree: the start asks for the higher.
        {"TwoFiles",
         [](const std::string& mod) {
             WriteBytes(mod + "\\Assets\\Python\\CvModName.py", CvModName("3.13"));
             WriteBytes(mod + "\\Assets\\Python\\Contrib\\CvModName.py", CvModName("3.19"));
         },
         319, true, ""},
        {"MinVersionRaisesIt",
         [](const std::string& mod) {
             // MIN_VERSION 317 beside a civVersion of 3.13 gives 317: the higher of the two
             // sources wins.
             WriteBytes(mod + "\\Assets\\Python\\CvModName.py", CvModName("3.13"));
             WriteBytes(mod + "\\Assets\\XML\\GlobalDefines.xml", MinVersionDefines("317"));
         },
         317, true, ""},
        // Numbers that are no patch of any edition say nothing.
        {"NoPatchOfAnyEdition",
         [](const std::string& mod) {
             // Both 3.99 and 250 are dropped, so Patch stays empty rather than taking either
             // value.
             WriteBytes(mod + "\\Assets\\Python\\CvModName.py", CvModName("3.99"));
             WriteBytes(mod + "\\Assets\\XML\\GlobalDefines.xml", MinVersionDefines("250"));
         },
         {},
         true,
         ""},
        {"PlausibleBesideImplausible",
         [](const std::string& mod) {
             // An unusable MIN_VERSION of 399 does not hide the usable 3.17 beside it.
             WriteBytes(mod + "\\Assets\\Python\\CvModName.py", CvModName("3.17"));
             WriteBytes(mod + "\\Assets\\XML\\GlobalDefines.xml", MinVersionDefines("399"));
         },
         317, true, ""},
        {"BinaryCvModName",
         [](const std::string& mod) {
             // The length of 14 is four non-text bytes plus the ten letters of civVersion, with no
             // value after them. The explicit length keeps the leading zero byte, where a plain C
             // string would end.
             WriteBytes(mod + "\\Assets\\Python\\CvModName.py", std::string("\0\xFF\xFE\x01"
                                                                            "civVersion",
                                                                            14));
         },
         {},
         true,
         ""},
        {"NoAssets",
         [](const std::string& mod) { WriteBytes(mod + "\\Readme.txt", "unzip me"); },
         {},
         false,
         ""},
        {"NestedOneFolderTooDeep",
         [](const std::string& mod) {
             // The extra Docs folder shows that the nested Assets is still found when the mod
             // folder holds more than one subfolder.
             MakeFolders(mod + "\\Docs");
             WriteBytes(mod + "\\NestedOneFolderTooDeep\\Assets\\Python\\CvModName.py", CvModName("3.19"));
         },
         {},
         false,
         "\\NestedOneFolderTooDeep"},
        // A mod list that has lost the folder since asks nothing.
        {"Missing", [](const std::string&) {}, {}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own folder named after it, so no case sees another's files. The
        // Missing case lays out nothing at all.
        const std::string mod = Game() + "\\Mods\\" + c.Name;
        c.Lay(mod);
        const ModNeeds needs = ReadModNeeds(mod);
        EXPECT_EQ(needs.Patch, c.Patch);
        EXPECT_EQ(needs.HasAssets, c.HasAssets);
        // An empty suffix in the table means AssetsOneDown must be empty; otherwise it must be the
        // mod's full path followed by the suffix.
        EXPECT_EQ(needs.AssetsOneDown, *c.AssetsOneDown ? mod + c.AssetsOneDown : std::string());
    }
}

// ConcernOf is checked apart from any files. NewerPatch comes only when both patches are known and
// the needed one is higher; an unknown patch on either side gives None.
TEST(ModConcerns, AStartAsksOnlyWhenTheModSaysWhatIsMissing) {
    auto needing = [](std::optional<int> patch) {
        ModNeeds needs;
        needs.Patch = patch;
        return needs;
    };
    // The needing rows rely on a default ModNeeds that has Assets. These two values turn that off.
    ModNeeds noAssets;
    noAssets.HasAssets = false;
    // nested is a copy of noAssets that also knows where Assets lies; that row gives AssetsOneDown
    // rather than NoAssets, even with the installed patch unknown.
    ModNeeds nested = noAssets;
    nested.AssetsOneDown = "C:\\Games\\Mods\\X\\X";
    const struct {
        ModNeeds Needs;
        std::optional<int> Installed;
        ModConcern Concern;
    } cases[] = {
        {needing(319), 317, ModConcern::NewerPatch},
        {needing(319), 319, ModConcern::None},
        {needing(317), 319, ModConcern::None},
        {needing(319), std::nullopt, ModConcern::None},
        {needing(std::nullopt), 317, ModConcern::None},
        {noAssets, 319, ModConcern::NoAssets},
        {nested, std::nullopt, ModConcern::AssetsOneDown},
    };
    // The row index is streamed with a failure to tell the rows apart.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ConcernOf(cases[i].Needs, cases[i].Installed), cases[i].Concern) << i;
}

TEST_F(ModNeedsTest, TheQuestionNamesWhatTheModNeedsAndWhatIsInstalled) {
    // The expected sentences are the English texts, so the language is set first.
    Languages().SetLanguage("English");
    ModNeeds needs;
    needs.Patch = 319;
    EXPECT_EQ(StartQuestion("BtsMod", needs, Edition::BeyondTheSword, 317),
              "BtsMod needs Beyond the Sword 3.19; this one is 3.17. Start anyway?");
    // When the installed edition differs from the needed one, the sentence names that edition
    // before its patch.
    EXPECT_EQ(StartQuestion("BtsMod", needs, Edition::Warlords, 213),
              "BtsMod needs Beyond the Sword 3.19; this one is Warlords 2.13. Start anyway?");
    // An installed patch that meets the need gives no question, only an empty string.
    EXPECT_EQ(StartQuestion("BtsMod", needs, Edition::BeyondTheSword, 319), "");
    needs = ModNeeds();
    needs.HasAssets = false;
    // The nested path is shown in the sentence exactly as stored.
    needs.AssetsOneDown = "C:\\Civ4\\Mods\\X\\X";
    EXPECT_EQ(StartQuestion("X", needs, Edition::BeyondTheSword, std::nullopt),
              "The game cannot load the mod X: its Assets folder is one level down, in C:\\Civ4\\Mods\\X\\X. "
              "Move that folder up into Mods in place of X. Start anyway?");
    // With AssetsOneDown cleared and HasAssets still false, the plain NoAssets question remains,
    // checked here in German. The edition and the unknown patch play no part in it.
    needs.AssetsOneDown.clear();
    Languages().SetLanguage("Deutsch");
    EXPECT_EQ(
        StartQuestion("X", needs, Edition::Base, std::nullopt),
        "Das Spiel kann den Mod X nicht laden: sein Ordner enthält keinen Ordner Assets. Trotzdem starten?");
    Languages().SetLanguage("English");
}

TEST_F(ModNeedsTest, TheModsTipAddsThePatchItNeeds) {
    Languages().SetLanguage("English");
    WriteBytes(Game() + "\\Mods\\BtsMod\\BtsMod.ini", "[CONFIG]\r\nName = Bts Mod\r\nDescription = Big\r\n");
    WriteBytes(Game() + "\\Mods\\BtsMod\\Assets\\Python\\CvModName.py", CvModName("3.19"));
    MakeFolders(Game() + "\\Mods\\Quiet\\Assets");
    // The tip joins Name and Description with a dash and puts the needed patch on its own CRLF
    // line.
    EXPECT_EQ(ModInfoText(ReadModInfo(Game(), "BtsMod")),
              "Bts Mod \xE2\x80\x94 Big\r\nNeeds Beyond the Sword 3.19");
    // A mod with no ini and no stated patch shows only its folder name.
    EXPECT_EQ(ModInfoText(ReadModInfo(Game(), "Quiet")), "Quiet");
}

// A mod's own words are outside text: shown without control characters and cut.
TEST_F(ModNeedsTest, TheModsTipShowsItsOwnWordsCleaned) {
    Languages().SetLanguage("English");
    const struct {
        const char* Folder;
        std::string Ini;
        std::string Tip;
    } cases[] = {
        {"Lines", "[CONFIG]\r\nName = Two\x01\x02Parts\r\nDescription = A\tB\x7F\r\n",
         "Two Parts \xE2\x80\x94 A B"},
        {"Long",
         "[CONFIG]\r\nName = " + std::string(200, 'n') + "\r\nDescription = " + std::string(5000, 'd') +
             "\r\n",
         std::string(63, 'n') + "\xE2\x80\xA6 \xE2\x80\x94 " + std::string(63, 'd') + "\xE2\x80\xA6"},
    };
    // In Lines, a run of control characters becomes one space, a tab becomes a space and a
    // trailing DEL leaves nothing. In Long, names of 200 and 5000 characters are cut to 63 each,
    // followed by an ellipsis.
    for (const auto& c : cases) {
        WriteBytes(Game() + "\\Mods\\" + c.Folder + "\\" + c.Folder + ".ini", c.Ini);
        EXPECT_EQ(ModInfoText(ReadModInfo(Game(), c.Folder)), c.Tip) << c.Folder;
    }
}

// Beyond the Sword at 3.17 with the stock texts in force and the Russian
// ones beside them, and a mod that says it needs 3.19, chosen in its
// settings file and in a profile.
class ModQuestionTest : public AppFixture {
  protected:
    // The installed BeyondTheSword edition has CIV4_VERSION 317 and a BtsMod stating 3.19, so
    // every start here sees 319 needed against 317 installed.
    void SetUp() override {
        AppFixture::SetUp();
        const std::string bts = "Beyond the Sword\\";
        GameLayout layout(Game(), {Edition::Base, Edition::BeyondTheSword});
        layout.Files = {{bts + "Assets\\XML\\GlobalDefines.xml",
                         "<Civ4Defines><Define><DefineName>CIV4_VERSION</DefineName>"
                         "<iDefineIntVal>317</iDefineIntVal></Define></Civ4Defines>"},
                        {bts + "Mods\\BtsMod\\Assets\\Python\\CvModName.py", CvModName("3.19")}};
        // Each Russian entry is laid out twice: the stock file holding "stock" and its .wrusik
        // twin holding "ru". Files() joins entries straight onto EditionDir, so they begin with a
        // separator; entry + 1 drops it because bts already ends in one.
        for (const char* entry : RussianTextFiles) {
            layout.Files.push_back({bts + (entry + 1), "stock"});
            layout.Files.push_back({bts + ChangeFileExt(entry + 1, ".wrusik"), "ru"});
        }
        layout.Runnable = true;
        InstallGame(layout);
        // The edition is BeyondTheSword. The game's ini names BtsMod, and so does the profile Big.
        Configure(Game(), "Edition=BeyondTheSword\r\n");
        WriteBytes(Ini(), GameIni);
        WriteBytes(ProgramFile("KorvantaProfiles.ini"),
                   "[Profiles]\r\nBig=0\r\n[Big]\r\nMod=BtsMod\r\nBeyondTheSword=1\r\n");
        // This snapshot, taken before any start, is what each No answer is compared against.
        files_ = Files();
    }

    std::string Ini() const { return Documents() + "\\My Games\\Beyond the Sword\\CivilizationIV.ini"; }
    std::string Exe() const { return EditionExecutable(Game(), Edition::BeyondTheSword); }

    // The edition's translated files and the game's settings, as bytes.
    std::vector<std::string> Files() const {
        std::vector<std::string> bytes{ReadBytes(Ini())};
        for (const char* entry : RussianTextFiles)
            for (const char* extension : {"", ".wrusik", ".wrusbak"}) {
                const std::string path = EditionDir(Game(), Edition::BeyondTheSword) + entry;
                const std::string file = *extension ? ChangeFileExt(path, extension) : path;
                bytes.push_back(Exists(file) ? ReadBytes(file) : "<none>");
            }
        return bytes;
    }

    void ExpectNothingChanged() const {
        EXPECT_EQ(Files(), files_);
        // A launched stub leaves its record in the edition folder; no record means nothing was
        // started.
        EXPECT_FALSE(Exists(EditionDir(Game(), Edition::BeyondTheSword) + "\\" + StubRecordName));
    }

    // Runs the start button's OnClick handler with the button as sender, as a click would.
    static void Click() { Dispatch(MainWindow()->sbStart.OnClick, &MainWindow()->sbStart); }

    static constexpr const char* GameIni = "[CONFIG]\r\nMod = Mods\\BtsMod\r\nLanguage = 0\r\n";
    static constexpr const char* Question =
        "BtsMod needs Beyond the Sword 3.19; this one is 3.17. Start anyway?";
    std::vector<std::string> files_;
};

TEST_F(ModQuestionTest, TheWindowsStartAsksAndNoChangesNoFile) {
    Start();
    ASSERT_EQ(MainWindow()->cbMod.Text(), "BtsMod");
    // The queued answer is used by the next question; false answers No.
    AnswerQuestions({false});
    Click();
    EXPECT_EQ(Messages(), std::vector<std::string>{Question});
    ExpectNothingChanged();
    // After a No, the window stays up and the application keeps running.
    EXPECT_TRUE(MainWindow()->Visible() && !Application->Terminated());

    AnswerQuestions({true});
    Click();
    // On Yes the stub's record appears, the question has been asked a second time, and the start
    // has written to files in the snapshot.
    EXPECT_FALSE(WaitForStubRecord(Exe()).empty());
    EXPECT_EQ(Messages(), (std::vector<std::string>{Question, Question}));
    EXPECT_NE(Files(), files_);
}

TEST_F(ModQuestionTest, AProfileStartedFromTheCommandLineAsksTooAndNoOpensTheWindow) {
    AnswerQuestions({false});
    // With -p the profile starts without the window. After a No the window opens anyway, with the
    // profile and its mod selected.
    Start({"-p", "Big"});
    EXPECT_EQ(Messages(), std::vector<std::string>{Question});
    ExpectNothingChanged();
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_EQ(MainWindow()->cbMod.Text(), "BtsMod");
    EXPECT_EQ(MainWindow()->cbProfile.Text(), "Big");
}

TEST_F(ModQuestionTest, AProfileStartedFromTheCommandLineStartsOnYes) {
    AnswerQuestions({true});
    Start({"-p", "Big"});
    EXPECT_EQ(Messages(), std::vector<std::string>{Question});
    // On Yes no window is created at all.
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_FALSE(WaitForStubRecord(Exe()).empty());
}

// A settings file that names no patch of Beyond the Sword tells nothing of
// what is installed: the start asks nothing.
TEST_F(ModQuestionTest, AnInstalledVersionThatIsNoPatchOfTheEditionAsksNothing) {
    LaunchPlan plan;
    plan.InstallDir = Game();
    plan.GameEdition = Edition::BeyondTheSword;
    plan.Settings.Mod = "Mods\\BtsMod";
    const std::string defines =
        EditionDir(Game(), Edition::BeyondTheSword) + "\\Assets\\XML\\GlobalDefines.xml";
    Languages().SetLanguage("English");
    // 317 is a patch of the edition and brings the question. 100, 174, 399 and 0 are not, so the
    // installed patch counts as unknown and nothing is asked.
    for (const auto& [version, question] : {std::pair<const char*, const char*>{"317", Question},
                                            {"100", ""},
                                            {"174", ""},
                                            {"399", ""},
                                            {"0", ""}}) {
        WriteBytes(defines, "<Civ4Defines><Define><DefineName>CIV4_VERSION</DefineName><iDefineIntVal>" +
                                std::string(version) + "</iDefineIntVal></Define></Civ4Defines>");
        EXPECT_EQ(StartQuestion(plan), question) << version;
    }
}

// A mod that says nothing, and one for a patch that is installed, start as ever.
TEST_F(ModQuestionTest, AModThatNeedsNothingMissingStartsWithoutAQuestion) {
    // The mod now states 3.17, the installed patch, so nothing is missing.
    WriteBytes(EditionDir(Game(), Edition::BeyondTheSword) + "\\Mods\\BtsMod\\Assets\\Python\\CvModName.py",
               CvModName("3.17"));
    Start();
    Click();
    EXPECT_FALSE(WaitForStubRecord(Exe()).empty());
    EXPECT_TRUE(Messages().empty());
}

} // namespace
