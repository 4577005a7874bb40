// Starts with a saved game on the real program: the save's own edition and
// mod, a save whose mod is missing, Continue and "-c".
#include "SaveBytes.h"
#include "e2e/GameContent.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>

using namespace e2e;

namespace {

using testsave::SaveBytes;

// Each test gets a new fixture, with all three editions' executables, the mods and maps, a
// PBMod_v10 folder under Beyond the Sword's Mods, and every edition's settings file holding
// kGameIni. A test can then check that a settings file was left alone by comparing its bytes with
// kGameIni.
class SaveStart : public testing::Test {
  protected:
    SaveStart() : install("savestart") {
        install.AddGameExecutables();
        install.AddBeyondTheSword();
        AddModsAndMaps(install);
        // Any file inside the mod's folder makes PBMod_v10 present, so saves that name it find it
        // installed. Fall from Heaven 2 has no such folder and counts as missing.
        install.AddGameFile("Beyond the Sword\\Mods\\PBMod_v10\\Assets\\readme.txt");
        WriteBytes(install.VanillaIni(), kGameIni);
        WriteBytes(install.WarlordsIni(), kGameIni);
        WriteBytes(install.BeyondTheSwordIni(), kGameIni);
    }

    // Names only the Beyond the Sword settings file. An empty edition writes no Edition line at
    // all, so the window starts from its own default edition.
    void Configure(const std::string& edition) {
        install.Configure("BIni=" + install.BeyondTheSwordIni() + "\r\n" +
                          (edition.empty() ? "" : "Edition=" + edition + "\r\n"));
    }

    // The single-player saves folder of Beyond the Sword in the test's documents folder. Continue
    // also looks in its auto and quick subfolders.
    std::string BtsSingle() const {
        return install.DocumentsDir() + "\\My Games\\Beyond the Sword\\Saves\\single";
    }
    std::string BtsExe() const { return install.GameDir() + "\\Beyond the Sword\\Civ4BeyondSword.exe"; }

    // The text beside Continue once the saves are listed, after the first paint.
    std::string WaitForContinueText(HWND main) {
        HWND label = korvanta.Control(main, "lbContinue");
        // Polls every 20 ms for up to 30 s, because the saves are listed after the window appears.
        // Sync then lets pending messages finish before the text is read. On a timeout the label
        // may still be empty, and the callers' prefix checks fail.
        for (int waited = 0; waited < 30000 && Text(label).empty(); waited += 20)
            Sleep(20);
        korvanta.Sync(main);
        return Text(label);
    }

    HWND Control(HWND main, const char* name) { return korvanta.Control(main, name); }

    // Members are destroyed in reverse order of declaration, so korvanta is destroyed before
    // install.
    Installation install;
    Korvanta korvanta;
};

// The save's edition and mod win over the Warlords box and the no-mod entry shown.
TEST_F(SaveStart, ASaveMadeWithAModStartsItsEditionWithThatMod) {
    // The window starts with Warlords chosen, so the save must override the configured edition.
    Configure("Warlords");
    // The final argument is the file's age in minutes. Continue ranks saves by that age, newest
    // first.
    const std::string save = WriteBytesMinutesAgo(install.Root() + "\\Turn 90.CivBeyondSwordSave",
                                                  SaveBytes(302, "Mods\\PBMod_v10\\"), 1);
    korvanta.Start(install.Exe(), {"-f", save});
    HWND main = korvanta.WaitForForm("frmMain");
    EXPECT_TRUE(Checked(Control(main, "chbBeyondTheSword")));
    EXPECT_EQ(Text(Control(main, "cbMod")), "PBMod_v10");
    // Changing the edition box and the mod after the load changes nothing: the start still uses
    // the save's edition and mod, and the Warlords settings stay kGameIni.
    Click(Control(main, "chbWarlords"));
    Choose(Control(main, "cbMod"), 0);
    korvanta.Sync(main);
    ASSERT_TRUE(Checked(Control(main, "chbWarlords")));
    Click(Control(main, "sbStart"));

    ASSERT_TRUE(korvanta.WaitForExit());
    // /FXSLOAD carries the save's full path in quotes. StubStarted(true) being false shows the
    // Warlords executable never ran.
    EXPECT_EQ(install.StubCommandLineIn("Beyond the Sword"),
              "\"" + BtsExe() + "\" /FXSLOAD=\"" + save + "\"\r\n");
    EXPECT_FALSE(install.StubStarted(true));
    // The mod is stored as the save's mod path without its trailing backslash.
    EXPECT_EQ(IniValue(ReadBytes(install.BeyondTheSwordIni()), "CONFIG", "Mod"), "Mods\\PBMod_v10");
    EXPECT_EQ(ReadBytes(install.WarlordsIni()), kGameIni);
}

TEST_F(SaveStart, ASaveWhoseModIsMissingStartsNothingAndNamesIt) {
    Configure("");
    const std::string save = WriteBytesMinutesAgo(install.Root() + "\\Turn 12.CivBeyondSwordSave",
                                                  SaveBytes(302, "Mods\\Fall from Heaven 2\\"), 1);
    korvanta.Start(install.Exe(), {"-f", save});

    MessageBoxInfo box;
    ASSERT_TRUE(korvanta.WaitForMessageBox(box));
    // The box names the save by file name and the Mods folder by full path. The mod's name is the
    // save's path with "Mods\" and the trailing backslash removed.
    EXPECT_EQ(box.Text,
              "The saved game Turn 12.CivBeyondSwordSave needs the mod \"Fall from Heaven 2\", which is "
              "not in " +
                  install.GameDir() + "\\Beyond the Sword\\Mods. The game was not started.");
    // Once the box is answered, the window still opens with the save's edition ticked, but nothing
    // has started.
    korvanta.Answer(box);
    HWND main = korvanta.WaitForForm("frmMain");
    EXPECT_TRUE(Checked(Control(main, "chbBeyondTheSword")));
    EXPECT_FALSE(install.StubStartedIn("Beyond the Sword"));
    Click(Control(main, "sbCancel"));
    ASSERT_TRUE(korvanta.WaitForExit());
    // Checked again after Cancel: neither the failed load nor the cancel starts the game or
    // rewrites its settings file.
    EXPECT_FALSE(install.StubStartedIn("Beyond the Sword"));
    EXPECT_EQ(ReadBytes(install.BeyondTheSwordIni()), kGameIni);
}

TEST_F(SaveStart, ContinueStartsTheNewestOfThreeSaves) {
    Configure("BeyondTheSword");
    // Ages are 30, 5 and 20 minutes across the folder itself, auto and quick. The 5-minute
    // autosave is the newest, so Continue takes it from a subfolder and applies its mod.
    WriteBytesMinutesAgo(BtsSingle() + "\\Turn 40.CivBeyondSwordSave", SaveBytes(302, ""), 30);
    const std::string autoSave = WriteBytesMinutesAgo(
        BtsSingle() + "\\auto\\AutoSave_Turn 42.CivBeyondSwordSave", SaveBytes(302, "Mods\\PBMod_v10\\"), 5);
    WriteBytesMinutesAgo(BtsSingle() + "\\quick\\QuickSave.CivBeyondSwordSave", SaveBytes(302, ""), 20);
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    HWND button = Control(main, "sbContinue");
    EXPECT_EQ(ClassName(button), "Button");
    EXPECT_EQ(Text(button), "Continue");
    // rfind with position 0 is a prefix test. The label starts with the save's name without its
    // extension, then "saved ", then a time the test leaves unchecked.
    EXPECT_EQ(WaitForContinueText(main).rfind("AutoSave_Turn 42, saved ", 0), 0u);
    ASSERT_TRUE(Enabled(button));
    Click(button);

    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(install.StubCommandLineIn("Beyond the Sword"),
              "\"" + BtsExe() + "\" /FXSLOAD=\"" + autoSave + "\"\r\n");
    EXPECT_EQ(IniValue(ReadBytes(install.BeyondTheSwordIni()), "CONFIG", "Mod"), "Mods\\PBMod_v10");
}

// The save shown is the save started, though its header names another
// edition, whose own saves Continue then lists instead.
TEST_F(SaveStart, ContinueStartsTheSaveItShowsWhenItsHeaderChangesTheEdition) {
    Configure("BeyondTheSword");
    // This autosave's header value, 119, differs from the other Beyond the Sword saves' 302. The
    // 60-minute-old save in the vanilla folder is older, and the label still shows AutoSave.
    const std::string autoSave =
        WriteBytesMinutesAgo(BtsSingle() + "\\auto\\AutoSave.CivBeyondSwordSave", SaveBytes(119, ""), 5);
    WriteBytesMinutesAgo(install.DocumentsDir() +
                             "\\My Games\\Sid Meier's Civilization 4\\Saves\\single\\Older.Civ4SavedGame",
                         SaveBytes(119, ""), 60);
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    EXPECT_EQ(WaitForContinueText(main).rfind("AutoSave, saved ", 0), 0u);
    Click(Control(main, "sbContinue"));

    ASSERT_TRUE(korvanta.WaitForExit());
    // Civilization4.exe runs instead of the Beyond the Sword executable, with the save that was
    // shown.
    EXPECT_EQ(install.StubCommandLine(false),
              "\"" + install.GameDir() + "\\Civilization4.exe\" /FXSLOAD=\"" + autoSave + "\"\r\n");
    EXPECT_FALSE(install.StubStartedIn("Beyond the Sword"));
}

// A save still being written, or one whose name no Windows path can hold,
// gives way to the newest save that can be started.
TEST_F(SaveStart, ContinuePassesOverASaveItCannotStart) {
    Configure("BeyondTheSword");
    const std::string complete =
        WriteBytesMinutesAgo(BtsSingle() + "\\Turn 40.CivBeyondSwordSave", SaveBytes(302, ""), 30);
    // Only the first six bytes of a save are written. It is the newest file, but it is incomplete,
    // so it must be passed over.
    WriteBytesMinutesAgo(BtsSingle() + "\\auto\\AutoSave_Turn 41.CivBeyondSwordSave",
                         SaveBytes(302, "").substr(0, 6), 1);
    // Made on the Unix side, where a name may hold a double quote; the
    // folder's removal cannot name it, so the Unix side takes it away too.
    const std::string quick = BtsSingle() + "\\quick";
    const std::string plain =
        WriteBytesMinutesAgo(quick + "\\Plain.CivBeyondSwordSave", SaveBytes(302, ""), 1);
    // The backslash-quotes are for the command line that RunUnixProgram runs. The name on disk is
    // Say "hi".CivBeyondSwordSave, as the expected listing shows.
    const std::string quoted = testfiles::UnixPath(quick) + "/Say \\\"hi\\\".CivBeyondSwordSave";
    // Runs a command and then waits up to 10 s for the Windows view of the quick folder to match
    // the expected listing. An ASSERT inside the lambda returns only from the lambda.
    auto onUnix = [&](const std::string& command, const std::vector<std::string>& expected) {
        ASSERT_TRUE(testfiles::RunUnixProgram(command));
        for (int waited = 0; waited < 10000 && testfiles::List(quick) != expected; waited += 50)
            Sleep(50);
        ASSERT_EQ(testfiles::List(quick), expected);
    };
    onUnix("/bin/mv \"" + testfiles::UnixPath(plain) + "\" \"" + quoted + "\"",
           {"Say \"hi\".CivBeyondSwordSave"});
    // A shared_ptr holding null with a custom deleter still calls that deleter when it is
    // destroyed. It acts as a scope guard: the quoted file is removed at the end of the test, even
    // after a failed assertion, and before the fixture removes the installation.
    std::shared_ptr<void> removeQuoted(nullptr, [&](void*) { onUnix("/bin/rm \"" + quoted + "\"", {}); });
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    // Turn 40 is 30 minutes old against 1 minute for the other two saves, yet it wins because both
    // newer saves cannot be started.
    EXPECT_EQ(WaitForContinueText(main).rfind("Turn 40, saved ", 0), 0u);
    Click(Control(main, "sbContinue"));

    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(install.StubCommandLineIn("Beyond the Sword"),
              "\"" + BtsExe() + "\" /FXSLOAD=\"" + complete + "\"\r\n");
}

TEST_F(SaveStart, ContinueIsDisabledWithItsReasonWhenThereIsNoSave) {
    Configure("BeyondTheSword");
    // A save of another edition is none of Beyond the Sword's.
    WriteBytesMinutesAgo(BtsSingle() + "\\Other.CivWarlordsSave", SaveBytes(213, ""), 1);
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    // The folder is shortened in its middle where the label lacks room.
    const std::string shown = WaitForContinueText(main);
    const std::string whole = "No saved game yet in " + BtsSingle();
    // "\xE2\x80\xA6" is the three-byte UTF-8 ellipsis. If it appears, the text before it must
    // start the whole message and the text after it must end it. For example, "No saved game yet
    // in C:\Us…\single" passes. The cut must also lie after the fixed words.
    const size_t cut = shown.find("\xE2\x80\xA6");
    if (cut == std::string::npos) {
        EXPECT_EQ(shown, whole);
    } else {
        EXPECT_EQ(whole.rfind(shown.substr(0, cut), 0), 0u) << shown;
        const std::string tail = shown.substr(cut + 3);
        EXPECT_EQ(whole.substr(whole.size() - tail.size()), tail) << shown;
        EXPECT_GE(cut, std::string("No saved game yet in ").size()) << shown;
    }
    EXPECT_FALSE(Enabled(Control(main, "sbContinue")));
    Click(Control(main, "sbCancel"));
    ASSERT_TRUE(korvanta.WaitForExit());
}

TEST_F(SaveStart, ContinueSwitchStartsTheNewestSaveWithoutAWindow) {
    Configure("BeyondTheSword");
    const std::string newest =
        WriteBytesMinutesAgo(BtsSingle() + "\\quick\\QuickSave.CivBeyondSwordSave", SaveBytes(302, ""), 1);
    WriteBytesMinutesAgo(BtsSingle() + "\\Turn 1.CivBeyondSwordSave", SaveBytes(302, ""), 10);
    // -c with no profile starts the newest of the two saves: QuickSave at 1 minute beats Turn 1 at
    // 10 minutes.
    korvanta.Start(install.Exe(), {"-c"});

    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.Form("frmMain"), nullptr);
    EXPECT_EQ(install.StubCommandLineIn("Beyond the Sword"),
              "\"" + BtsExe() + "\" /FXSLOAD=\"" + newest + "\"\r\n");
    // The save names no mod, and the stored Mod value becomes "0".
    EXPECT_EQ(IniValue(ReadBytes(install.BeyondTheSwordIni()), "CONFIG", "Mod"), "0");
}

TEST_F(SaveStart, ContinueSwitchAfterAProfileTakesThatProfilesEdition) {
    Configure("BeyondTheSword");
    // The profile Duel ticks Warlords and sets WorldSize to 1. Because -p comes before -c,
    // Continue searches the Warlords folder, and the 10-minute Warlords autosave beats the newer
    // Beyond the Sword save.
    WriteBytes(install.ProfilesIni(), "[Profiles]\r\nDuel=0\r\n[Duel]\r\nWarlords=1\r\nWorldSize=1\r\n");
    WriteBytesMinutesAgo(BtsSingle() + "\\Newer.CivBeyondSwordSave", SaveBytes(302, ""), 1);
    const std::string warlords =
        WriteBytesMinutesAgo(install.DocumentsDir() + "\\My Games\\Warlords\\Saves\\single\\auto\\"
                                                      "AutoSave.CivWarlordsSave",
                             SaveBytes(213, ""), 10);
    korvanta.Start(install.Exe(), {"-p", "Duel", "-c"});

    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(install.StubCommandLine(true),
              "\"" + install.GameDir() + "\\Warlords\\Civ4Warlords.exe\" /FXSLOAD=\"" + warlords + "\"\r\n");
    EXPECT_FALSE(install.StubStartedIn("Beyond the Sword"));
    // The profile's world size 1 is written into the Warlords settings as WORLDSIZE_DUEL.
    EXPECT_EQ(IniValue(ReadBytes(install.WarlordsIni()), "GAME", "WorldSize"), "WORLDSIZE_DUEL");
}

} // namespace
