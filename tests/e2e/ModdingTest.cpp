// The Modding tab of the real program: two boxes ticked for Beyond the Sword
// reach that edition's ini with the start, and nothing else changes; a link
// in the game's cache refuses Clear cache, from the button and at a start.
#include "e2e/GameContent.h"
#include <gtest/gtest.h>
#include <shlobj.h>

using namespace e2e;

namespace {

// The bytes without the lines that begin with key; how many there were.
int WithoutLinesOf(std::string& bytes, const std::string& key) {
    int removed = 0;
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find('\n', at);
        const size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (bytes.compare(at, key.size(), key) == 0) {
            bytes.erase(at, next - at);
            ++removed;
        } else {
            at = next;
        }
    }
    return removed;
}

TEST(Modding, TickedBoxesOfBeyondTheSwordReachItsIniAndNothingElse) {
    Installation install("modding");
    AddSampleGame(install);
    install.AddBeyondTheSword();
    install.AddGameFile("Beyond the Sword\\PublicMaps\\Continents.py");
    WriteBytes(install.BeyondTheSwordIni(), kGameIni);
    install.Configure("BIni=" + install.BeyondTheSwordIni() + "\r\n");

    Korvanta korvanta;
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    Click(korvanta.Control(main, "chbBeyondTheSword"));
    HWND tabs = korvanta.Control(main, "PageControl1");
    ASSERT_EQ(TabText(tabs, 2), "Modding");
    ChooseTab(tabs, 2);
    korvanta.Sync(main);
    HWND logs = korvanta.Control(main, "chbWriteLogs");
    HWND python = korvanta.Control(main, "chbShowPythonErrors");
    ASSERT_TRUE(Visible(logs));
    // As the file has them: no logging, Python errors hidden (the key is missing).
    EXPECT_FALSE(Checked(logs));
    EXPECT_FALSE(Checked(python));
    Click(logs);
    Click(python);
    korvanta.Sync(main);
    EXPECT_TRUE(Checked(logs));
    EXPECT_TRUE(Checked(python));
    Click(korvanta.Control(main, "sbStart"));

    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(install.StubCommandLineIn("Beyond the Sword"),
              "\"" + install.GameDir() + "\\Beyond the Sword\\Civ4BeyondSword.exe\"\r\n");
    std::string written = ReadBytes(install.BeyondTheSwordIni());
    EXPECT_EQ(IniValue(written, "CONFIG", "LoggingEnabled"), "1") << written;
    EXPECT_EQ(IniValue(written, "CONFIG", "HidePythonExceptions"), "0") << written;
    // Every other byte as before, but for the two keys the file lacked: the
    // Python errors' key, and the message log that goes with the logs.
    EXPECT_EQ(WithoutLinesOf(written, "HidePythonExceptions"), 1) << written;
    EXPECT_EQ(WithoutLinesOf(written, "MessageLog"), 1) << written;
    EXPECT_EQ(written, WithValue(kGameIni, "CONFIG", "LoggingEnabled", "1"));
    EXPECT_EQ(ReadBytes(install.VanillaIni()), kGameIni);
    EXPECT_EQ(ReadBytes(install.WarlordsIni()), kGameIni);
}

// Unix links, as a player or another program may leave them in the cache:
// one to a file outside it, one to a save. Neither clear removes anything,
// and the start that was to clear first starts nothing.
TEST(Modding, ClearCacheRefusesLinksToAFileAndToASave) {
    Installation install("cachelink");
    AddSampleGame(install);
    install.AddBeyondTheSword();
    // The cache is cleared only inside the player's own folders: the edition's
    // folder goes into a folder of this test's own under local application data.
    wchar_t local[MAX_PATH] = L"";
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local), S_OK);
    const TempFolder own("cachelink", Narrow(local));
    const std::string myGames = own.File("My Games\\Beyond the Sword");
    const std::string ini = myGames + "\\CivilizationIV.ini";
    WriteBytes(ini, kGameIni);
    install.Configure("BIni=" + ini + "\r\n");
    const std::string cache = myGames + "\\cache";
    const std::string precious = install.Root() + "\\precious.txt";
    const std::string save = myGames + "\\Saves\\single\\Turn 200.CivBeyondSwordSave";
    WriteBytes(precious, "precious bytes");
    WriteBytes(save, "CIV4 save bytes");
    WriteBytes(cache + "\\CIV4Info.dat", "cached");
    const std::string toFile = cache + "\\CIV4ArtDefines.dat", toSave = cache + "\\CIV4Saved.dat";
    // They go before the installation's folder.
    const testfiles::SymbolicLink fileLink(toFile, precious), saveLink(toSave, save);
    ASSERT_TRUE(fileLink.Made());
    ASSERT_TRUE(saveLink.Made());
    // Either link is named, whichever the folder lists first.
    auto expectRefused = [&](const std::string& message) {
        const std::string start = cache + " was not cleared: ", end = " Nothing was removed.";
        EXPECT_TRUE(message.rfind(start + toFile + " ", 0) == 0 ||
                    message.rfind(start + toSave + " ", 0) == 0)
            << message;
        EXPECT_TRUE(message.size() > end.size() &&
                    message.compare(message.size() - end.size(), end.size(), end) == 0)
            << message;
        EXPECT_EQ(ReadBytes(precious), "precious bytes");
        EXPECT_EQ(ReadBytes(save), "CIV4 save bytes");
        EXPECT_EQ(ReadBytes(cache + "\\CIV4Info.dat"), "cached");
    };

    Korvanta korvanta;
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    Click(korvanta.Control(main, "chbBeyondTheSword"));
    HWND tabs = korvanta.Control(main, "PageControl1");
    ChooseTab(tabs, 2);
    korvanta.Sync(main);
    Click(korvanta.Control(main, "btClearCache"));
    MessageBoxInfo box;
    ASSERT_TRUE(korvanta.WaitForMessageBox(box));
    expectRefused(box.Text);
    korvanta.Answer(box);
    korvanta.Sync(main);

    // Whatever the button did, the start is judged on its own.
    WriteBytes(precious, "precious bytes");
    WriteBytes(save, "CIV4 save bytes");
    HWND clearOnStart = korvanta.Control(main, "chbClearCacheOnStart");
    Click(clearOnStart);
    korvanta.Sync(main);
    ASSERT_TRUE(Checked(clearOnStart));
    Click(korvanta.Control(main, "sbStart"));
    const bool asked = korvanta.WaitForMessageBox(box);
    EXPECT_TRUE(asked) << "no refusal";
    expectRefused(asked ? box.Text : "");
    if (asked)
        korvanta.Answer(box);
    EXPECT_FALSE(install.StubStartedIn("Beyond the Sword"));
    EXPECT_EQ(ReadBytes(ini), kGameIni);
    EXPECT_TRUE(korvanta.Running());
}

} // namespace
