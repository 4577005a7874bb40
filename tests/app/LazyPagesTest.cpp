#include "AppFixture.h"
#include "TIniFile.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include <filesystem>

namespace {

// The Game tab's controls and the options dialog are made when first seen;
// what was never seen is still saved, profiled and written from the data.
class LazyPagesTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        GameLayout game;
        game.Folders = {"Mods\\Alpha"};
        game.Files = {{"PublicMaps\\Continents.py", ""}, {"PublicMaps\\Highlands.py", ""}};
        Configure(InstallGame(game), "[SavePaths]\r\nC:\\A=\r\n");
        WriteBytes(ProgramFile("KorvantaProfiles.ini"),
                   "[Profiles]\r\nDuel=0\r\n[Duel]\r\nMap=highlands\r\nWorldSize=1\r\nClimate=2\r\n"
                   "SeaLevel=3\r\nEra=4\r\nGameSpeed=1\r\nQuickStart=1\r\n");
        WriteBytes(VanillaIniDefault(), GameIni);
    }

    std::string Exe() const { return Game() + "\\Civilization4.exe"; }

    // The bytes of the three files after a profile save, a start and its close.
    std::vector<std::string> SaveStartAndClose(bool showGameTab) {
        WriteBytes(VanillaIniDefault(), GameIni);
        const std::string profiles = ReadBytes(ProgramFile("KorvantaProfiles.ini"));
        Start();
        if (showGameTab)
            ShowTab(1);
        EXPECT_EQ(MainWindow()->GamePageMade(), showGameTab);
        MainWindow()->cbProfile.SetText("Saved");
        Dispatch(MainWindow()->sbSaveProfile.OnClick, &MainWindow()->sbSaveProfile);
        MainWindow()->cbPathToSaves.Items().Add("D:\\New");
        Dispatch(MainWindow()->sbStart.OnClick, &MainWindow()->sbStart);
        EXPECT_FALSE(WaitForStubRecord(Exe()).empty());
        std::vector<std::string> bytes = {ReadBytes(ProgramFile("KorvantaProfiles.ini")),
                                          ReadBytes(VanillaIniDefault()),
                                          ReadBytes(ProgramFile("Korvanta.ini"))};
        EXPECT_EQ(MainWindow()->GamePageMade(), showGameTab);
        Application->Forget();
        std::filesystem::remove(Utf8ToWide(Game() + "\\" + StubRecordName));
        WriteBytes(ProgramFile("KorvantaProfiles.ini"), profiles);
        WriteBytes(ProgramFile("Korvanta.ini"),
                   "[General]\r\nCivDir=" + Game() + "\r\n[SavePaths]\r\nC:\\A=\r\n");
        return bytes;
    }

    static constexpr const char* GameIni =
        "[CONFIG]\r\nMod = Mods\\Alpha\r\nLanguage = 2\r\n[GAME]\r\n"
        "Map = Highlands\r\nWorldSize = WORLDSIZE_LARGE\r\nEra = ERA_MODERN\r\n"
        "GameSpeed = GAMESPEED_QUICK\r\nQuickStart = 1\r\n";
};

TEST_F(LazyPagesTest, OnlyTheShownTabIsMadeAndTheOtherOnItsFirstShow) {
    WriteBytes(ProgramFile("Korvanta.ini"), "[General]\r\nCivDir=" + Game() + "\r\nLanguage=Deutsch\r\n");
    Start();
    TfrmMain& f = *MainWindow();
    EXPECT_FALSE(f.GamePageMade());
    EXPECT_FALSE(f.OptionsMade());
    EXPECT_EQ(FindWindowExW(f.TabSheet2.Handle(), nullptr, nullptr, nullptr), nullptr);

    ShowTab(1);
    ASSERT_TRUE(f.GamePageMade());
    TGamePage& page = f.Game();
    EXPECT_TRUE(IsWindowVisible(page.cbWorldSize.Handle()));
    // The values the game's file gave at start-up, in the language in force.
    EXPECT_EQ(page.cbMap.Items().ToVector(), (std::vector<std::string>{"Continents", "Highlands"}));
    EXPECT_EQ(page.cbMap.Text(), "Highlands");
    EXPECT_EQ(page.cbWorldSize.ItemIndex(), 5);
    EXPECT_EQ(page.cbEra.ItemIndex(), 6);
    EXPECT_EQ(page.cbGameSpeed.ItemIndex(), 3);
    EXPECT_TRUE(page.chbQuickStart.Checked());
    const TIniFile shipped(ProgramFile("KorvantaLanguages.ini"));
    EXPECT_EQ(page.lbMap.Caption(), shipped.ReadString("Deutsch", "Map", "missing"));
    EXPECT_EQ(page.cbWorldSize.Text(), shipped.ReadString("Deutsch", "WorldSize5", "missing"));

    // The options dialog opened for the first time speaks the language in force.
    f.ApplyLanguage("Français");
    Dispatch(f.SpeedButton1.OnClick, &f.SpeedButton1);
    ASSERT_TRUE(f.OptionsMade());
    EXPECT_EQ(OptionsWindow()->btnSave.Caption(), shipped.ReadString("Français", "Save", "missing"));
    EXPECT_EQ(OptionsWindow()->Caption(), shipped.ReadString("Français", "Perfences", "missing"));
}

// A profile chosen, a save, a start and its close write the same bytes
// whether or not the Game tab was ever shown.
TEST_F(LazyPagesTest, WhatWasNeverShownIsWrittenAsIfItHadBeen) {
    const std::vector<std::string> hidden = SaveStartAndClose(false);
    const std::vector<std::string> shown = SaveStartAndClose(true);
    EXPECT_EQ(hidden, shown);
    EXPECT_NE(hidden[0].find("[Saved]"), std::string::npos);
    EXPECT_NE(hidden[1].find("WorldSize = WORLDSIZE_LARGE"), std::string::npos);
    EXPECT_NE(hidden[2].find("D:\\New="), std::string::npos);

    // A profile chosen in the box, then started, with the tab never shown and shown.
    std::vector<std::string> started;
    for (const bool show : {false, true}) {
        WriteBytes(VanillaIniDefault(), GameIni);
        Start();
        if (show)
            ShowTab(1);
        MainWindow()->cbProfile.SetText("Duel");
        Dispatch(MainWindow()->cbProfile.OnSelect, &MainWindow()->cbProfile);
        Dispatch(MainWindow()->sbStart.OnClick, &MainWindow()->sbStart);
        EXPECT_FALSE(WaitForStubRecord(Exe()).empty());
        started.push_back(ReadBytes(VanillaIniDefault()));
        Application->Forget();
        std::filesystem::remove(Utf8ToWide(Game() + "\\" + StubRecordName));
    }
    // And by "-p", which makes no window at all.
    WriteBytes(VanillaIniDefault(), GameIni);
    Start({"-p", "Duel"});
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_FALSE(WaitForStubRecord(Exe()).empty());
    started.push_back(ReadBytes(VanillaIniDefault()));
    EXPECT_EQ(started[0], started[1]);
    EXPECT_EQ(started[2], started[1]);
    EXPECT_NE(started[1].find("Map = Highlands"), std::string::npos);
    EXPECT_NE(started[1].find("WorldSize = WORLDSIZE_DUEL"), std::string::npos);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

} // namespace
