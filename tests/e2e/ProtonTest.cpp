// Korvanta run inside a Steam game's Proton prefix: no registry key and no
// Korvanta.ini names the game; only the libraryfolders.vdf that Proton's
// steam.exe writes into the prefix's 32-bit Program Files folder tells where
// Steam's libraries are, as folders of the Unix side on Wine's Z: drive.
#include "support/StubGame.h"
#include "e2e/Installation.h"
#include "platform/System.h"
#include "SampleGameIni.h"
#include "TestTree.h"
#include <gtest/gtest.h>
#include <stdexcept>

using namespace e2e;

namespace {

// "Steam" in the prefix's 32-bit Program Files folder, which every test of
// the prefix sees: made for the test and removed with everything in it.
class ProtonSteamFolder {
  public:
    ProtonSteamFolder() : path_(ProgramFilesX86Folder() + "\\Steam") {
        if (path_ == "\\Steam")
            throw std::runtime_error("the prefix reports no 32-bit Program Files folder");
        // Not ours to remove afterwards.
        if (GetFileAttributesW(Widen(path_).c_str()) != INVALID_FILE_ATTRIBUTES)
            throw std::runtime_error("the test prefix must hold no " + path_);
        MakeFolders(path_ + "\\steamapps");
    }
    ~ProtonSteamFolder() { testtree::RemoveTree(Widen(path_)); }
    ProtonSteamFolder(const ProtonSteamFolder&) = delete;
    ProtonSteamFolder& operator=(const ProtonSteamFolder&) = delete;

    void ListLibrary(const std::string& library) const {
        std::string escaped;
        for (char c : library)
            escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        WriteBytes(
            path_ + "\\steamapps\\libraryfolders.vdf",
            "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + escaped +
                "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"8800\"\t\t\"0\"\n\t\t}\n\t}\n}\n");
    }

  private:
    std::string path_;
};

TEST(ProtonPrefix, OnlyProtonsLibraryListFindsTheGame) {
    Installation install("proton");
    // Beyond the Sword's Steam app, in a library of the Unix side.
    const std::string library = install.Root() + "\\home\\steamuser\\.local\\share\\Steam";
    const std::string app = "Sid Meier's Civilization IV Beyond the Sword";
    const std::string game = library + "\\steamapps\\common\\" + app;
    const std::string stub = ProgramFolder() + "\\stubgame.exe";
    for (const std::string exe :
         {"Civilization4.exe", "Warlords\\Civ4Warlords.exe", "Beyond the Sword\\Civ4BeyondSword.exe"}) {
        const std::string path = game + "\\" + exe;
        MakeFolders(path.substr(0, path.find_last_of('\\')));
        ASSERT_TRUE(CopyFileW(Widen(stub).c_str(), Widen(path).c_str(), FALSE)) << path;
    }
    WriteBytes(library + "\\steamapps\\appmanifest_8800.acf",
               "\"AppState\"\n{\n\t\"appid\"\t\t\"8800\"\n\t\"installdir\"\t\t\"" + app + "\"\n}\n");
    const std::string unixLibrary = testfiles::OnUnixDrive(library);
    if (unixLibrary.empty())
        GTEST_SKIP() << "a Proton prefix is a Wine prefix";
    const ProtonSteamFolder steam;
    steam.ListLibrary(unixLibrary);
    // The game's own settings files are the test's; nothing names the game.
    WriteBytes(install.VanillaIni(), kGameIni);
    WriteBytes(install.LauncherIni(), "[General]\r\nVIni=" + install.VanillaIni() +
                                          "\r\nWIni=" + install.WarlordsIni() +
                                          "\r\nBIni=" + install.BeyondTheSwordIni() + "\r\n");

    Korvanta korvanta;
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    // The folder found holds Beyond the Sword, so its box shows; a start
    // starts the game there.
    EXPECT_TRUE(Visible(korvanta.Control(main, "chbBeyondTheSword")));
    Click(korvanta.Control(main, "sbStart"));
    ASSERT_TRUE(korvanta.WaitForExit());

    EXPECT_EQ(testgame::WaitForStubRecord(game + "\\Civilization4.exe"),
              "\"" + testfiles::OnUnixDrive(game) + "\\Civilization4.exe\"\r\n");
}

} // namespace
