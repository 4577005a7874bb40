// A mod that needs a newer patch than the installed game: the real program
// asks before the start changes anything.
#include "e2e/GameContent.h"
#include <gtest/gtest.h>

using namespace e2e;

namespace {

// Beyond the Sword at 3.17 with its Russian texts beside the stock ones, and
// a mod whose CvModName.py says it needs 3.19, chosen in the game's file.
TEST(ModNeeds, TheStartAsksAndNoLeavesEveryFileYesStartsTheGame) {
    Installation install("modneeds");
    install.AddGameExecutables();
    install.AddBeyondTheSword();
    // GlobalDefines gives CIV4_VERSION 317, which the expected message shows as 3.17, below the
    // 3.19 that the mod's CvModName.py asks for in civVersion.
    install.AddGameFile(
        "Beyond the Sword\\Assets\\XML\\GlobalDefines.xml",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Civ4Defines>\r\n\t<Define>\r\n"
        "\t\t<DefineName>CIV4_VERSION</DefineName>\r\n\t\t<iDefineIntVal>317</iDefineIntVal>\r\n"
        "\t</Define>\r\n</Civ4Defines>\r\n");
    install.AddGameFile("Beyond the Sword\\Mods\\BtsMod\\Assets\\Python\\CvModName.py",
                        "modName = \"BtsMod\"\r\ncivName = \"BtS\"\r\ncivVersion = \"3.19\"\r\n");
    // Each text gets a stock .xml and a Russian .wrusik beside it, so a start with chbOffRus
    // unticked puts the Russian bytes in place, as checked at the end.
    for (const char* text : {"CIV4DiplomacyText", "CIV4GameText_BTS"}) {
        const std::string stem = std::string("Beyond the Sword\\Assets\\XML\\Text\\") + text;
        install.AddGameFile(stem + ".xml", "stock " + stem);
        install.AddGameFile(stem + ".wrusik", "russian " + stem);
    }
    // The game's own ini chooses the mod, and Configure points Korvanta at that ini and edition;
    // this is why the window opens with BtsMod selected.
    WriteBytes(install.BeyondTheSwordIni(), WithValue(kGameIni, "CONFIG", "Mod", "Mods\\BtsMod"));
    install.Configure("BIni=" + install.BeyondTheSwordIni() + "\r\nEdition=BeyondTheSword\r\n");
    // Both are taken before any click, so the No answer can be checked against every byte of the
    // ini and the game folder.
    const std::string iniBefore = ReadBytes(install.BeyondTheSwordIni());
    const Snapshot gameBefore = TakeSnapshot(install.GameDir());

    Korvanta korvanta;
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    ASSERT_TRUE(Checked(korvanta.Control(main, "chbBeyondTheSword")));
    ASSERT_EQ(Text(korvanta.Control(main, "cbMod")), "BtsMod");
    ASSERT_FALSE(Checked(korvanta.Control(main, "chbOffRus")));

    Click(korvanta.Control(main, "sbStart"));
    MessageBoxInfo box;
    ASSERT_TRUE(korvanta.WaitForMessageBox(box));
    EXPECT_EQ(box.Title, "Korvanta");
    EXPECT_EQ(box.Text, "BtsMod needs Beyond the Sword 3.19; this one is 3.17. Start anyway?");
    // No must undo nothing, because nothing has happened yet: the question comes before the ini
    // write, the Russian swap and the game's launch.
    korvanta.Answer(box, IDNO);
    korvanta.Sync(main);
    EXPECT_TRUE(korvanta.Running());
    EXPECT_TRUE(Enabled(main));
    EXPECT_EQ(ReadBytes(install.BeyondTheSwordIni()), iniBefore);
    EXPECT_EQ(TakeSnapshot(install.GameDir()), gameBefore);
    EXPECT_FALSE(install.StubStartedIn("Beyond the Sword"));

    // The earlier No is not remembered, so a second start asks the same question again.
    Click(korvanta.Control(main, "sbStart"));
    ASSERT_TRUE(korvanta.WaitForMessageBox(box));
    EXPECT_EQ(box.Text, "BtsMod needs Beyond the Sword 3.19; this one is 3.17. Start anyway?");
    korvanta.Answer(box, IDYES);
    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.ExitCode(), 0u);
    EXPECT_EQ(install.StubCommandLineIn("Beyond the Sword"),
              "\"" + install.GameDir() + "\\Beyond the Sword\\Civ4BeyondSword.exe\"\r\n");
    EXPECT_EQ(IniValue(ReadBytes(install.BeyondTheSwordIni()), "CONFIG", "Mod"), "Mods\\BtsMod");
    // The Russian text is in force only after Yes, which shows the swap follows the answer.
    EXPECT_EQ(ReadBytes(install.GameDir() + "\\Beyond the Sword\\Assets\\XML\\Text\\CIV4DiplomacyText.xml"),
              "russian Beyond the Sword\\Assets\\XML\\Text\\CIV4DiplomacyText");
}

} // namespace
