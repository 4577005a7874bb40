#include "AppFixture.h"
#include "CaseName.h"
#include "app/settings/LauncherConfig.h"
#include "app/windows/MainForm.h"
#include "app/windows/OptionsForm.h"
#include "ui/TApplication.h"
#include <functional>

namespace {

class FileLayoutTest : public AppFixture {};

struct LayoutCase {
    const char* what;
    std::function<std::string()> act; // returns the path of the file it created
    std::string bytes;
};
const std::vector<LayoutCase> LayoutCases = {
    {"the launch's game ini",
     [] {
         WriteGameIni();
         return MainWindow()->GameIniPath();
     },
     "[CONFIG]\r\nMod=0\r\nLanguage=0\r\nFullScreen=0\r\nMaxAutoSaves=0\r\nAutoSaveInterval=0\r\n"
     // No screenshot format is selected at start-up with no ini, so none is written.
     "NoIntroMovie=0\r\nForceNumlock=0\r\nAllowFlying=0\r\nMemSaver=0\r\n"
     "[DEBUG]\r\nScreenWidth=1280\r\nScreenHeight=1024\r\n"
     "[GAME]\r\nQuickStart=0\r\nMap=Continents\r\nWorldSize=NO_WORLDSIZE\r\nClimate=NO_CLIMATE\r\n"
     "SeaLevel=NO_SEALEVEL\r\nEra=NO_ERA\r\nGameSpeed=GAMESPEED_MARATHON\r\n"},
    {"a saved profile",
     [] {
         MainWindow()->SaveProfile("Mine");
         return ProfilesIniPath();
     },
     "\xEF\xBB\xBF[Profiles]\r\nMine=0\r\n"
     "[Mine]\r\nMod=[No mod]\r\nLanguage=0\r\nResolution=6\r\nFullScreen=0\r\nAutoSaveMax=0\r\n"
     "AutoSaveInterval=0\r\nIntro=1\r\nNumLock=0\r\nOffRus=1\r\nQuickStart=0\r\nMap=Continents\r\n"
     "WorldSize=0\r\nClimate=0\r\nSeaLevel=0\r\nEra=0\r\nGameSpeed=0\r\nWarlords=0\r\nPathToSaves=0\r\n"
     "PathToSavess=\r\nFlyingCamera=0\r\nMemSaver=0\r\nSSFormat=-1\r\n"
     // Then the frame cap: nothing chosen, as the game's file has none.
     "MaxFrameRate=-1\r\n"
     // Then the modding boxes, which a profile stores as shown.
     "WriteLogs=0\r\nShowPythonErrors=0\r\nNoCache=0\r\nCheatConsole=0\r\nNoMinSpecWarning=0\r\n"},
    {"the options' Save",
     [] {
         MainWindow()->SpeedButton1.Click();
         OptionsWindow()->edCivDir.SetText("C:\\Civ4");
         OptionsWindow()->edVanillaIniDir.SetText("C:\\V.ini");
         OptionsWindow()->edWarlordsIniDir.SetText("C:\\W.ini");
         OptionsWindow()->btnSave.Click();
         return LauncherIniPath();
     },
     "\xEF\xBB\xBF[General]\r\nCivDir=C:\\Civ4\r\nVIni=C:\\V.ini\r\nWIni=C:\\W.ini\r\nAssociated=0\r\n"
     "Language=English\r\n"},
    {"the close",
     [] {
         MainWindow()->cbPathToSaves.Items().Assign({"C:\\Saves\\B", "C:\\Saves\\A"});
         MainWindow()->Close();
         return LauncherIniPath();
     },
     "\xEF\xBB\xBF[SavePaths]\r\nC:\\Saves\\B=\r\nC:\\Saves\\A=\r\n"},
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.what;
}

class CreatedFileLayoutTest : public FileLayoutTest, public ::testing::WithParamInterface<LayoutCase> {};

// Files Korvanta creates keep the layout earlier versions gave them: the keys
// in the order they were always added, byte for byte.
TEST_P(CreatedFileLayoutTest, AFileCreatedByEachActionHasItsLayoutOfOld) {
    const LayoutCase& c = GetParam();
    SetInstallDir(Game());
    WriteBytes(Game() + "\\PublicMaps\\Continents.py", "");
    MakeFolders(Documents() + "\\My Games\\Sid Meier's Civilization 4");
    Start();
    MainWindow()->cbResolution.SetItemIndex(6);
    const std::string path = c.act();
    EXPECT_EQ(ReadBytes(path), c.bytes);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Actions, CreatedFileLayoutTest, ::testing::ValuesIn(LayoutCases),
                         [](const auto& info) { return CaseName(info.param.what, info.index); });

} // namespace
