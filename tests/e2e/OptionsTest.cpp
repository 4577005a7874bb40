// The options dialog used as a user does, and the very next launch.
#include "e2e/GameContent.h"
#include <gtest/gtest.h>

using namespace e2e;

namespace {

// A key's default value in the prefix's own HKEY_CLASSES_ROOT, or "<none>".
std::string DefaultOf(const std::string& key) {
    wchar_t data[4096];
    DWORD size = sizeof data;
    if (RegGetValueW(HKEY_CLASSES_ROOT, Widen(key).c_str(), nullptr, RRF_RT_REG_SZ, nullptr, data, &size) !=
        ERROR_SUCCESS)
        return "<none>";
    return Narrow(data);
}

void SetDefault(const std::string& key, const std::string& value) {
    const std::wstring text = Widen(value);
    ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, Widen(key).c_str(), nullptr, REG_SZ, text.c_str(),
                              static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

const char SavedGameCommand[] = "Civ4SavedGame\\shell\\open\\command";
const char WarlordsSaveCommand[] = "CivWarlordsSave\\shell\\open\\command";

// Save writes the association into the prefix's registry, which every test
// shares: these tests claim the prefix (tests/CMakeLists.txt) and put back
// what was there, so the next test finds the prefix as they did.
class OptionsDialog : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        for (const Kept& kept : kKept)
            before_.push_back(DefaultOf(kept.value));
    }
    void TearDown() override {
        for (size_t i = 0; i < before_.size(); ++i) {
            if (before_[i] == "<none>")
                RegDeleteTreeW(HKEY_CLASSES_ROOT, Widen(kKept[i].tree).c_str());
            else
                SetDefault(kKept[i].value, before_[i]);
        }
    }
    // A key whose default value the test changes, and the key that goes with
    // it when it had none.
    struct Kept {
        const char* value;
        const char* tree;
    };
    static constexpr Kept kKept[] = {{".Civ4SavedGame", ".Civ4SavedGame"},
                                     {".CivWarlordsSave", ".CivWarlordsSave"},
                                     {SavedGameCommand, "Civ4SavedGame"},
                                     {WarlordsSaveCommand, "CivWarlordsSave"}};

  private:
    std::vector<std::string> before_;
};

TEST_P(OptionsDialog, SavedPathsAndLanguageAreUsedByTheNextLaunch) {
    const bool warlords = GetParam();
    Installation install("options");
    AddSampleGame(install);
    // Korvanta is still configured for a game folder that was moved away.
    const std::string oldGame = install.Root() + "\\Old Game";
    const std::string oldVanilla = install.Root() + "\\Old\\CivilizationIV.ini";
    const std::string oldWarlords = install.Root() + "\\Old\\Warlords\\CivilizationIV.ini";
    WriteBytes(oldGame + "\\Mods\\OldMod\\readme.txt", "old");
    WriteBytes(oldGame + "\\Warlords\\Mods\\OldWarlordsMod\\readme.txt", "old");
    WriteBytes(install.LauncherIni(), "[General]\r\nCivDir=" + oldGame + "\r\nVIni=" + oldVanilla +
                                          "\r\nWIni=" + oldWarlords + "\r\nLanguage=English\r\n");

    // The game's types, one taken by another program; the box was never ticked.
    SetDefault(".Civ4SavedGame", "Civ4SavedGame");
    SetDefault(".CivWarlordsSave", "CivWarlordsSave");
    const std::string notepad = "C:\\windows\\system32\\notepad.exe %1";
    const std::string warlordsOwn = "\"" + install.GameDir() + "\\Warlords\\Civ4Warlords.exe\" \"%1\"";
    SetDefault(SavedGameCommand, notepad);
    SetDefault(WarlordsSaveCommand, warlordsOwn);

    Korvanta korvanta;
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    HWND mods = korvanta.Control(main, "cbMod");
    if (warlords)
        Click(korvanta.Control(main, "chbWarlords"));
    ASSERT_EQ(Items(mods).at(1), warlords ? "OldWarlordsMod" : "OldMod");

    Click(korvanta.Control(main, "SpeedButton1"));
    HWND options = korvanta.WaitForForm("frmOptions");
    EXPECT_FALSE(Enabled(main));
    // The dialog shows the base game's folder whatever the box says.
    EXPECT_EQ(Text(korvanta.Control(options, "edCivDir")), oldGame);
    EXPECT_EQ(Text(korvanta.Control(options, "edVanillaIniDir")), oldVanilla);
    EXPECT_EQ(Text(korvanta.Control(options, "edWarlordsIniDir")), oldWarlords);
    HWND languages = korvanta.Control(options, "cbLanguage");
    const std::vector<std::string> sections = {"English", "Русский",  "Français",
                                               "Deutsch", "Italiano", "Español"};
    EXPECT_EQ(Items(languages), sections);
    EXPECT_EQ(Selected(languages), 0);

    Type(korvanta.Control(options, "edCivDir"), install.GameDir());
    Type(korvanta.Control(options, "edVanillaIniDir"), install.VanillaIni());
    Type(korvanta.Control(options, "edWarlordsIniDir"), install.WarlordsIni());
    Choose(languages, 1);
    Click(korvanta.Control(options, "btnSave"));

    EXPECT_FALSE(Visible(options));
    EXPECT_TRUE(Enabled(main));
    const std::string languageFile = ReadBytes(install.ProgramDir() + "\\KorvantaLanguages.ini");
    const std::string noMod = IniValue(languageFile, "Русский", "NoMod");
    const std::vector<std::string> baseMods = {noMod, "afterworld", "Blue Marble", "Rhye's and Fall"};
    const std::vector<std::string> warlordsMods = {noMod, "Charlemagne", "Omaha"};
    EXPECT_EQ(Items(mods), warlords ? warlordsMods : baseMods);
    EXPECT_EQ(Text(korvanta.Control(main, "lbProfile")), "Профиль");
    EXPECT_EQ(Text(korvanta.Control(options, "btnSave")), "Сохранить");
    HWND profiles = korvanta.Control(main, "cbProfile");
    const std::vector<std::string> profileItems = {IniValue(languageFile, "Русский", "LastSettings")};
    EXPECT_EQ(Items(profiles), profileItems);

    const std::string launcherIni = ReadBytes(install.LauncherIni());
    EXPECT_EQ(IniValue(launcherIni, "General", "CivDir"), install.GameDir());
    EXPECT_EQ(IniValue(launcherIni, "General", "VIni"), install.VanillaIni());
    EXPECT_EQ(IniValue(launcherIni, "General", "WIni"), install.WarlordsIni());
    EXPECT_EQ(IniValue(launcherIni, "General", "Associated"), "0");
    // Not associated before or now: both commands stay as they were.
    EXPECT_EQ(DefaultOf(SavedGameCommand), notepad);
    EXPECT_EQ(DefaultOf(WarlordsSaveCommand), warlordsOwn);
    EXPECT_EQ(IniValue(launcherIni, "General", "Language"), "Русский");

    Click(korvanta.Control(main, "sbStart"));
    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.ExitCode(), 0u);
    const std::string exe = warlords ? "\\Warlords\\Civ4Warlords.exe" : "\\Civilization4.exe";
    EXPECT_EQ(install.StubCommandLine(warlords), "\"" + install.GameDir() + exe + "\"\r\n");

    // The new ini of the chosen game was written (lists refilled: first map,
    // no mod); the other one and the old paths were not touched.
    const std::string written = ReadBytes(warlords ? install.WarlordsIni() : install.VanillaIni());
    EXPECT_EQ(IniValue(written, "CONFIG", "Mod"), "0");
    EXPECT_EQ(IniValue(written, "GAME", "Map"), warlords ? "Hub" : "archipelago");
    EXPECT_EQ(ReadBytes(warlords ? install.VanillaIni() : install.WarlordsIni()), kGameIni);
    EXPECT_FALSE(Exists(oldVanilla));
    EXPECT_FALSE(Exists(oldWarlords));
}

INSTANTIATE_TEST_SUITE_P(Options, OptionsDialog, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WarlordsTicked" : "BaseGame";
                         });

} // namespace
