// The game's settings file as a symbolic link, in My Games or in a saves
// folder: the start refuses it, naming where it leads, and writes nothing
// through it.
#include "AppFixture.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "ui/TApplication.h"

namespace {

using testfiles::Snapshot;
using testfiles::SymbolicLink;
using testfiles::TakeSnapshot;

// What a case's link points at: Nowhere is a link whose target is written, linked to and then
// deleted, so the link dangles.
enum class Leads { ToAFile, ToAFolder, Nowhere };

class GameIniLinkTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        GameLayout game;
        game.Files = {{"Assets\\XML\\GlobalDefines.xml", "<Civ4Defines>\r\n</Civ4Defines>\r\n"}};
        // The installed game holds only GlobalDefines.xml, which Defines() names as the file the
        // My Games links lead to.
        Configure(InstallGame(game));
    }
    std::string MyGames() const { return Documents() + "\\My Games\\Sid Meier's Civilization 4"; }
    std::string Exe() const { return Game() + "\\Civilization4.exe"; }
    std::string Defines() const { return Game() + "\\Assets\\XML\\GlobalDefines.xml"; }

    static constexpr const char* MyGamesIni = "[CONFIG]\r\nMod = 0\r\n[DEBUG]\r\nScreenWidth = 1024\r\n";
};

struct LinkCase {
    const char* Name;
    bool InSavesFolder;
    Leads Target;
};

// In My Games cases the link takes the place of CivilizationIV.ini and leads into the game folder;
// in saves-folder cases the link sits beside Saves and leads to the real My Games file.
const LinkCase LinkCases[] = {
    {"MyGamesToAGameFile", false, Leads::ToAFile},    {"MyGamesToAFolder", false, Leads::ToAFolder},
    {"MyGamesToNothing", false, Leads::Nowhere},      {"SavesFolderToMyGames", true, Leads::ToAFile},
    {"SavesFolderToAFolder", true, Leads::ToAFolder}, {"SavesFolderToNothing", true, Leads::Nowhere},
};

TEST_F(GameIniLinkTest, ASettingsFileThatIsALinkIsRefusedAndWhatItLeadsToStays) {
    for (const LinkCase& c : LinkCases) {
        SCOPED_TRACE(c.Name);
        const std::string myIni = MyGames() + "\\CivilizationIV.ini";
        WriteBytes(myIni, MyGamesIni);
        const std::string folder = Root() + "\\Root " + c.Name;
        MakeFolders(folder + "\\Saves\\single");
        // The real file is removed first so that the link can be made under its name.
        if (!c.InSavesFolder)
            ASSERT_TRUE(DeleteFileW(Utf8ToWide(myIni).c_str()));
        const std::string link = c.InSavesFolder ? folder + "\\CivilizationIV.ini" : myIni;
        std::string target = c.InSavesFolder ? myIni : Defines();
        if (c.Target == Leads::ToAFolder)
            target = folder + "\\Saves";
        if (c.Target == Leads::Nowhere) {
            target = folder + "\\Gone.ini";
            WriteBytes(target, "");
        }
        // The last argument asks for a folder link, true only for the ToAFolder cases.
        SymbolicLink linked(link, target, c.Target == Leads::ToAFolder);
        ASSERT_TRUE(linked.Made());
        if (c.Target == Leads::Nowhere)
            ASSERT_TRUE(DeleteFileW(Utf8ToWide(target).c_str()));
        // Snapshots are taken once every link is in place, so any later difference is a write made
        // by the start.
        const Snapshot game = TakeSnapshot(Game());
        const Snapshot myGames = TakeSnapshot(MyGames());
        const Snapshot root = TakeSnapshot(folder);

        Start();
        ASSERT_EQ(MainWindow()->GameIniPath(), myIni);
        // Saves-folder cases choose the case's folder, whose CivilizationIV.ini is the link.
        if (c.InSavesFolder) {
            MainWindow()->chbPathToSaves.SetChecked(true);
            MainWindow()->cbPathToSaves.SetText(folder);
        }
        // Picking another resolution gives the start a setting it would write to the file.
        MainWindow()->cbResolution.SetItemIndex(6);
        Dispatch(MainWindow()->sbStart.OnClick, &MainWindow()->sbStart);

        EXPECT_EQ(Messages().size(), 1u);
        // Guarded so that an empty message list fails the checks instead of being indexed.
        const std::string said = Messages().empty() ? std::string() : Messages()[0];
        const std::string head = link + " is a symbolic link to ";
        EXPECT_EQ(said.substr(0, head.size()), head) << said;
        // A dangling link has no file name to report, so only the missing file is checked for.
        if (c.Target == Leads::Nowhere)
            EXPECT_NE(said.find("to a file that does not exist"), std::string::npos) << said;
        else
            EXPECT_NE(said.find(ExtractFileName(target) + ". Korvanta does not write"), std::string::npos)
                << said;
        EXPECT_FALSE(testgame::StubStarted(Exe()));
        EXPECT_EQ(TakeSnapshot(Game()), game);
        EXPECT_EQ(TakeSnapshot(MyGames()), myGames);
        EXPECT_EQ(TakeSnapshot(folder), root);
        // The application and its messages are reset so that the next case starts clean.
        Application->Forget();
        ClearMessages();
    }
}

} // namespace
