// The Modding tab of the real program: two boxes ticked for Beyond the Sword
// reach that edition's ini with the start, and nothing else changes.
#include "e2e/GameContent.h"
#include <gtest/gtest.h>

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

} // namespace
