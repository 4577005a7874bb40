// What a mod needs of the game, read from its files, and the question a start
// asks when the chosen edition cannot give it.
#include "AppFixture.h"
#include "app/game/Installation.h"
#include "app/game/ModNeeds.h"
#include "app/game/Modding.h"
#include "app/settings/LanguageTexts.h"
#include <functional>

namespace {

std::string CvModName(const std::string& version) {
    return "modName = \"Mod\"\r\ncivName = \"BtS\"\r\ncivVersion = \"" + version + "\"\r\n";
}

std::string MinVersionDefines(const std::string& level) {
    return "<Civ4Defines><Define><DefineName>MIN_VERSION</DefineName><iDefineIntVal>" + level +
           "</iDefineIntVal></Define></Civ4Defines>";
}

class ModNeedsTest : public AppFixture {};

TEST_F(ModNeedsTest, AModsFilesSayWhatItNeeds) {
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
             WriteBytes(mod + "\\Assets\\Python\\CvModName.py", CvModName("3.19"));
         },
         319, true, ""},
        {"CvModNameInContrib",
         [](const std::string& mod) {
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
             WriteBytes(mod + "\\Assets\\Python\\CvModName.py", CvModName("3.13"));
             WriteBytes(mod + "\\Assets\\XML\\GlobalDefines.xml", MinVersionDefines("317"));
         },
         317, true, ""},
        {"BinaryCvModName",
         [](const std::string& mod) {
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
        const std::string mod = Game() + "\\Mods\\" + c.Name;
        c.Lay(mod);
        const ModNeeds needs = ReadModNeeds(mod);
        EXPECT_EQ(needs.Patch, c.Patch);
        EXPECT_EQ(needs.HasAssets, c.HasAssets);
        EXPECT_EQ(needs.AssetsOneDown, *c.AssetsOneDown ? mod + c.AssetsOneDown : std::string());
    }
}

TEST(ModConcerns, AStartAsksOnlyWhenTheModSaysWhatIsMissing) {
    auto needing = [](std::optional<int> patch) {
        ModNeeds needs;
        needs.Patch = patch;
        return needs;
    };
    ModNeeds noAssets;
    noAssets.HasAssets = false;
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
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ConcernOf(cases[i].Needs, cases[i].Installed), cases[i].Concern) << i;
}

TEST_F(ModNeedsTest, TheQuestionNamesWhatTheModNeedsAndWhatIsInstalled) {
    Languages().SetLanguage("English");
    ModNeeds needs;
    needs.Patch = 319;
    EXPECT_EQ(StartQuestion("BtsMod", needs, Edition::BeyondTheSword, 317),
              "BtsMod needs Beyond the Sword 3.19; this one is 3.17. Start anyway?");
    EXPECT_EQ(StartQuestion("BtsMod", needs, Edition::Warlords, 213),
              "BtsMod needs Beyond the Sword 3.19; this one is Warlords 2.13. Start anyway?");
    EXPECT_EQ(StartQuestion("BtsMod", needs, Edition::BeyondTheSword, 319), "");
    needs = ModNeeds();
    needs.HasAssets = false;
    needs.AssetsOneDown = "C:\\Civ4\\Mods\\X\\X";
    EXPECT_EQ(StartQuestion("X", needs, Edition::BeyondTheSword, std::nullopt),
              "The game cannot load the mod X: its Assets folder is one level down, in C:\\Civ4\\Mods\\X\\X. "
              "Move that folder up into Mods in place of X. Start anyway?");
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
    EXPECT_EQ(ModInfoText(ReadModInfo(Game(), "BtsMod")),
              "Bts Mod \xE2\x80\x94 Big\r\nNeeds Beyond the Sword 3.19");
    EXPECT_EQ(ModInfoText(ReadModInfo(Game(), "Quiet")), "Quiet");
}

} // namespace
