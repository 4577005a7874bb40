#include "AppFixture.h"
#include "app/game/Editions.h"
#include "app/windows/MainForm.h"
#include "app/windows/OptionsForm.h"
#include "platform/Text.h"
#include "TIniFile.h"
#include "ui/TApplication.h"
#include "WideText.h"

using testtext::Lower;

namespace {

class EditionsTest : public AppFixture {
  protected:
    // The editions' executables under the game folder, each with a mod of
    // its own so the lists tell which folder they were filled from.
    void Install(std::initializer_list<Edition> editions, bool runnable = false) {
        GameLayout game(Game(), editions);
        game.Runnable = runnable;
        InstallGame(game);
        for (Edition edition : editions)
            MakeFolders(EditionDir(Game(), edition) + "\\Mods\\" + InfoOf(edition).Name + " mod\\Assets");
    }

    void Configure(const std::string& extraLines = "") { AppFixture::Configure(Game(), extraLines); }

    std::string BeyondTheSwordIniDefault() const {
        return Documents() + "\\My Games\\Beyond the Sword\\CivilizationIV.ini";
    }

    static std::string Ticked() {
        TfrmMain& f = *MainWindow();
        return std::string(f.chbWarlords.Checked() ? "W" : "") + (f.chbBeyondTheSword.Checked() ? "B" : "");
    }

    // The mod list's own entries, after the no-mod entry.
    static std::vector<std::string> Mods() {
        std::vector<std::string> mods = MainWindow()->cbMod.Items().ToVector();
        mods.erase(mods.begin());
        return mods;
    }
};

// Ticking one expansion clears the other; the folder, the settings file and
// the lists follow the box, derived from the install folder each time.
TEST_F(EditionsTest, TheBoxesChooseOneEditionAtATime) {
    Install({Edition::Base, Edition::Warlords, Edition::BeyondTheSword});
    Configure();
    Start();
    TfrmMain& f = *MainWindow();
    ASSERT_TRUE(f.chbBeyondTheSword.Visible());
    struct Step {
        TCheckBox TfrmMain::*box;
        bool checked;
        const char* ticked;
        std::string dir;
        std::string ini;
        const char* mod;
    };
    const Step steps[] = {
        {&TfrmMain::chbWarlords, true, "W", Game() + "\\Warlords", WarlordsIniDefault(), "Warlords mod"},
        {&TfrmMain::chbBeyondTheSword, true, "B", Game() + "\\Beyond the Sword", BeyondTheSwordIniDefault(),
         "BeyondTheSword mod"},
        {&TfrmMain::chbWarlords, true, "W", Game() + "\\Warlords", WarlordsIniDefault(), "Warlords mod"},
        {&TfrmMain::chbWarlords, false, "", Game(), VanillaIniDefault(), "Base mod"},
        {&TfrmMain::chbBeyondTheSword, true, "B", Game() + "\\Beyond the Sword", BeyondTheSwordIniDefault(),
         "BeyondTheSword mod"},
        {&TfrmMain::chbBeyondTheSword, false, "", Game(), VanillaIniDefault(), "Base mod"},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(++n);
        Dispatch([&](TControl*) { (f.*step.box).SetChecked(step.checked); }, nullptr);
        EXPECT_EQ(Ticked(), step.ticked);
        EXPECT_EQ(f.GameDir(), step.dir);
        EXPECT_EQ(f.GameIniPath(), step.ini);
        EXPECT_EQ(Mods(), std::vector<std::string>{step.mod});
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// The box Korvanta opens on: the edition stored, if installed; else the base
// game, if installed; else the newest installed expansion.
struct StartCase {
    const char* name;
    std::vector<Edition> installed;
    const char* stored; // Edition= in Korvanta.ini; nullptr: no key
    const char* ticked;
    bool btsBox;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartEditionTest : public EditionsTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartEditionTest, OpensOnTheRightEdition) {
    const StartCase& c = GetParam();
    for (Edition edition : c.installed)
        Install({edition});
    Configure(c.stored ? std::string("Edition=") + c.stored + "\r\n" : "");
    Start();
    EXPECT_EQ(Ticked(), c.ticked);
    EXPECT_EQ(MainWindow()->chbBeyondTheSword.Visible(), c.btsBox);
    EXPECT_EQ(MainWindow()->GameDir(), EditionDir(Game(), MainWindow()->ChosenEdition()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartEditionTest,
    ::testing::Values(
        StartCase{"BaseAndWarlords", {Edition::Base, Edition::Warlords}, nullptr, "", false},
        StartCase{"Complete", {Edition::Base, Edition::Warlords, Edition::BeyondTheSword}, nullptr, "", true},
        StartCase{"StoredWarlords", {Edition::Base, Edition::Warlords}, "Warlords", "W", false},
        StartCase{"StoredBts", {Edition::Base, Edition::BeyondTheSword}, "beyondthesword", "B", true},
        StartCase{"StoredButGone", {Edition::Base, Edition::Warlords}, "BeyondTheSword", "", false},
        StartCase{"StoredNonsense", {Edition::Base}, "Colonization", "", false},
        StartCase{"ExpansionsOnly", {Edition::Warlords, Edition::BeyondTheSword}, nullptr, "B", true},
        StartCase{"WarlordsOnly", {Edition::Warlords}, nullptr, "W", false},
        StartCase{"Nothing", {}, nullptr, "", false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// A saved game opens in the edition that wrote it.
struct SaveCase {
    const char* name;
    const char* file;
    const char* ticked;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveEditionTest : public EditionsTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveEditionTest, TicksTheEditionOfTheSave) {
    Install({Edition::Base, Edition::Warlords, Edition::BeyondTheSword});
    Configure("Edition=Warlords\r\n");
    Start({"-f", GetParam().file});
    EXPECT_EQ(Ticked(), GetParam().ticked);
    EXPECT_EQ(MainWindow()->SaveFileToLoad, GetParam().file);
    EXPECT_EQ(Mods().size(), 1u);
    EXPECT_EQ(Mods()[0].substr(0, 4), std::string(GetParam().ticked) == "B" ? "Beyo" : "Warl");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveEditionTest,
    ::testing::Values(SaveCase{"Warlords", "C:\\Saves\\Turn 1.CivWarlordsSave", "W"},
                      SaveCase{"BeyondTheSword", "C:\\Saves\\Turn 1.CivBeyondSwordSave", "B"},
                      SaveCase{"LetterCase", "C:\\Saves\\Turn 1.civbeyondswordsave", "B"},
                      SaveCase{"OtherFileKeepsTheBoxes", "C:\\Saves\\Turn 1.CivIVSave", "W"},
                      SaveCase{"NoExtension", "C:\\Saves.CivBeyondSwordSave\\Turn", "W"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// Each edition starts its own executable from its own folder, and the close
// stores an edition other than the one stored, and nothing for the base game.
struct LaunchEditionCase {
    const char* name;
    Edition edition;
    const char* storedBefore; // nullptr: none
    const char* storedAfter;  // nullptr: none
};

void PrintTo(const LaunchEditionCase& c, std::ostream* os) {
    *os << c.name;
}

class LaunchEditionTest : public EditionsTest, public ::testing::WithParamInterface<LaunchEditionCase> {};

TEST_P(LaunchEditionTest, StartsItsExecutableAndRemembersIt) {
    const LaunchEditionCase& c = GetParam();
    Install({Edition::Base, Edition::Warlords, Edition::BeyondTheSword}, true);
    Configure(c.storedBefore ? std::string("Edition=") + c.storedBefore + "\r\n" : "");
    const std::string before = ReadBytes(ProgramFile("Korvanta.ini"));
    // A saves folder the game has used before: the settings go into its own file.
    const std::string saves = Root() + "\\Saves";
    WriteBytes(saves + "\\CivilizationIV.ini", "[CONFIG]\r\nMod = 1\r\n");
    Start();
    MainWindow()->chbWarlords.SetChecked(c.edition == Edition::Warlords);
    MainWindow()->chbBeyondTheSword.SetChecked(c.edition == Edition::BeyondTheSword);
    MainWindow()->chbPathToSaves.SetChecked(true);
    MainWindow()->cbPathToSaves.SetText(saves);

    Dispatch(MainWindow()->sbStart.OnClick, &MainWindow()->sbStart);

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const std::string exe = EditionExecutable(Game(), c.edition);
    EXPECT_EQ(WaitForStubRecord(exe), "\"" + exe + "\" /ALTROOT=\"" + saves + "\"\r\n");
    const std::string ini = c.edition == Edition::Base       ? VanillaIniDefault()
                            : c.edition == Edition::Warlords ? WarlordsIniDefault()
                                                             : BeyondTheSwordIniDefault();
    EXPECT_EQ(
        TIniFile(saves + "\\CivilizationIV.ini", IniEncoding::Ansi).ReadString("CONFIG", "Mod", "<absent>"),
        "0");
    EXPECT_FALSE(Exists(ini));
    const std::string after = ReadBytes(ProgramFile("Korvanta.ini"));
    if (c.storedAfter && (!c.storedBefore || std::string(c.storedAfter) != c.storedBefore))
        EXPECT_EQ(after, before + "Edition=" + c.storedAfter + "\r\n");
    else
        EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchEditionTest,
    ::testing::Values(LaunchEditionCase{"Base", Edition::Base, nullptr, nullptr},
                      LaunchEditionCase{"Warlords", Edition::Warlords, nullptr, "Warlords"},
                      LaunchEditionCase{"BeyondTheSword", Edition::BeyondTheSword, nullptr, "BeyondTheSword"},
                      LaunchEditionCase{"SameAsStored", Edition::BeyondTheSword, "BeyondTheSword",
                                        "BeyondTheSword"}),
    [](const ::testing::TestParamInfo<LaunchEditionCase>& info) { return std::string(info.param.name); });

// A profile records Beyond the Sword after the 22 keys, only while it is ticked;
// one with both expansions ticked is a Beyond the Sword profile.
TEST_F(EditionsTest, ProfilesKeepTheirLayoutWithoutBeyondTheSword) {
    Install({Edition::Base, Edition::Warlords, Edition::BeyondTheSword});
    Configure();
    Start();
    TfrmMain& f = *MainWindow();
    f.chbBeyondTheSword.SetChecked(true);
    MainWindow()->SaveProfile("Bts");
    f.chbWarlords.SetChecked(true);
    MainWindow()->SaveProfile("War");
    const std::string text = PlainText(ProgramFile("KorvantaProfiles.ini"));
    const size_t bts = text.find("[Bts]"), war = text.find("[War]");
    ASSERT_NE(bts, std::string::npos);
    ASSERT_NE(war, std::string::npos);
    const std::string section = text.substr(bts, war - bts);
    const size_t key = section.find("\nBeyondTheSword=1\n");
    ASSERT_NE(key, std::string::npos);
    // After the 22 keys, before the frame cap and the modding boxes.
    EXPECT_EQ(section.find("\nMaxFrameRate="), key + 17) << section;
    EXPECT_GT(section.find("\nWriteLogs="), key + 17) << section;
    EXPECT_LT(section.find("\nSSFormat="), key);
    EXPECT_EQ(text.substr(war).find("BeyondTheSword"), std::string::npos);
    EXPECT_NE(text.substr(war).find("Warlords=1\n"), std::string::npos);

    // Saving the Beyond the Sword profile again without it takes the key away.
    f.chbBeyondTheSword.SetChecked(false);
    MainWindow()->SaveProfile("Bts");
    EXPECT_EQ(PlainText(ProgramFile("KorvantaProfiles.ini")).find("BeyondTheSword"), std::string::npos);

    WriteBytes(ProgramFile("KorvantaProfiles.ini"),
               "[Profiles]\r\nBoth=0\r\n[Both]\r\nWarlords=1\r\nBeyondTheSword=1\r\n");
    f.chbWarlords.SetChecked(true);
    MainWindow()->LoadProfile("Both");
    EXPECT_EQ(Ticked(), "B");
    EXPECT_EQ(f.GameDir(), Game() + "\\Beyond the Sword");
}

// The options dialog shows the Beyond the Sword row only for an installation
// that holds it, stores its path as BIni, and its Save shows or hides the box.
TEST_F(EditionsTest, OptionsRowAndBoxFollowTheInstallation) {
    Install({Edition::Base, Edition::Warlords});
    Configure();
    Start();
    TfrmMain& f = *MainWindow();
    TfrmOptions& o = *OptionsWindow();
    const TBounds closedGroup = o.gbIniPaths.Bounds();
    Dispatch(f.SpeedButton1.OnClick, &f.SpeedButton1);
    EXPECT_FALSE(o.edBeyondTheSwordIniDir.Visible());
    EXPECT_EQ(o.gbIniPaths.Bounds().Height, closedGroup.Height);
    Dispatch(o.btnSave.OnClick, &o.btnSave);
    EXPECT_EQ(PlainText(ProgramFile("Korvanta.ini")).find("BIni"), std::string::npos);
    EXPECT_FALSE(f.chbBeyondTheSword.Visible());

    const std::string other = Root() + "\\Complete";
    WriteBytes(EditionExecutable(other, Edition::Base), "");
    WriteBytes(EditionExecutable(other, Edition::BeyondTheSword), "");
    Dispatch(f.SpeedButton1.OnClick, &f.SpeedButton1);
    o.edCivDir.SetText(other);
    Dispatch(o.btnSave.OnClick, &o.btnSave);
    EXPECT_TRUE(f.chbBeyondTheSword.Visible());
    f.chbBeyondTheSword.SetChecked(true);
    EXPECT_EQ(f.GameDir(), other + "\\Beyond the Sword");

    Dispatch(f.SpeedButton1.OnClick, &f.SpeedButton1);
    EXPECT_TRUE(o.edBeyondTheSwordIniDir.Visible());
    EXPECT_GT(o.gbIniPaths.Bounds().Height, closedGroup.Height);
    EXPECT_EQ(o.edBeyondTheSwordIniDir.Text(), BeyondTheSwordIniDefault());
    o.edBeyondTheSwordIniDir.SetText("B:\\bts.ini");
    Dispatch(o.btnSave.OnClick, &o.btnSave);
    EXPECT_NE(PlainText(ProgramFile("Korvanta.ini")).find("\nBIni=B:\\bts.ini\n"), std::string::npos);
    EXPECT_EQ(f.GameIniPath(), "B:\\bts.ini");

    // Back to a folder without it: the box goes, and the base game is chosen.
    Dispatch(f.SpeedButton1.OnClick, &f.SpeedButton1);
    o.edCivDir.SetText(Game());
    Dispatch(o.btnSave.OnClick, &o.btnSave);
    EXPECT_FALSE(f.chbBeyondTheSword.Visible());
    EXPECT_EQ(Ticked(), "");
    EXPECT_EQ(f.GameDir(), Game());
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// The settings file of each edition: the usual place when it is there, else
// another store's spelling or the folder's own name, else the usual place.
TEST_F(EditionsTest, DefaultGameIniLooksWhereTheStoresPutIt) {
    struct Case {
        const char* what;
        Edition edition;
        std::string install;
        std::vector<std::string> present; // folders under My Games holding the file
        std::string expected;             // the folder chosen
    };
    const std::string gog = "C:\\GOG Games\\Civilization IV Complete";
    const std::vector<Case> cases = {
        {"nothing there", Edition::Base, gog, {}, "Sid Meier's Civilization 4"},
        {"usual wins",
         Edition::Base,
         gog,
         {"Sid Meier's Civilization 4", "Civ4"},
         "Sid Meier's Civilization 4"},
        {"GOG", Edition::Base, gog, {"Civ4"}, "Civ4"},
        {"named after the folder",
         Edition::Base,
         gog,
         {"Civilization IV Complete"},
         "Civilization IV Complete"},
        {"BtS GOG spelling", Edition::BeyondTheSword, gog, {"Beyond The Sword"}, "Beyond The Sword"},
        {"Warlords", Edition::Warlords, gog, {}, "Warlords"},
        {"no install folder", Edition::Base, "", {"Civ4"}, "Civ4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string docs = Root() + "\\Docs " + std::to_string(&c - &cases[0]);
        for (const std::string& folder : c.present)
            WriteBytes(docs + "\\My Games\\" + folder + "\\CivilizationIV.ini", "");
        const std::string got = DefaultGameIni(docs, c.install, c.edition);
        // Names are not case-sensitive, so the spelling found may differ from the one on disk.
        EXPECT_EQ(Lower(got), Lower(docs + "\\My Games\\" + c.expected + "\\CivilizationIV.ini"));
    }
}

} // namespace

namespace {

// The folder browsed to is the base game's, also when the player picks an
// expansion's executable in that expansion's own folder.
struct PickCase {
    const char* name;
    const char* picked;
    const char* folder;
};

void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

class BrowseGameFolderTest : public EditionsTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(BrowseGameFolderTest, TakesTheBaseGamesFolder) {
    Start();
    TfrmOptions& o = *OptionsWindow();
    Dispatch(MainWindow()->SpeedButton1.OnClick, &MainWindow()->SpeedButton1);
    TOpenDialog::ExecuteHook = [&](TOpenDialog& dialog) {
        dialog.FileName = GetParam().picked;
        return true;
    };
    Dispatch(o.btnBrowseCivDir.OnClick, &o.btnBrowseCivDir);
    TOpenDialog::ExecuteHook = nullptr;
    EXPECT_EQ(o.edCivDir.Text(), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrowseGameFolderTest,
    ::testing::Values(
        PickCase{"Base", "E:\\Civ4\\Civilization4.exe", "E:\\Civ4\\"},
        PickCase{"Warlords", "E:\\Civ4\\Warlords\\civ4warlords.exe", "E:\\Civ4\\"},
        PickCase{"BeyondTheSword", "E:\\Civ4\\Beyond the Sword\\Civ4BeyondSword.exe", "E:\\Civ4\\"},
        PickCase{"ExpansionElsewhere", "E:\\Copy\\Civ4BeyondSword.exe", "E:\\Copy\\"},
        PickCase{"OtherFileInAnExpansionFolder", "E:\\Civ4\\Warlords\\readme.txt", "E:\\Civ4\\Warlords\\"}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

} // namespace
