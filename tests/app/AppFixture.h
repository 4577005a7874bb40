#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include "app/game/Editions.h"
#include "app/windows/MainForm.h"
#include "app/windows/OptionsForm.h"
#include "support/Files.h"
#include "support/StubGame.h"
#include <memory>
#include <string>
#include <vector>

using testfiles::Exists;
using testfiles::MakeFolders;
using testfiles::PlainText;
using testfiles::ReadBytes;
using testfiles::WriteBytes;
using testfiles::WriteBytesMinutesAgo;
using testgame::PutStubGame;
using testgame::StubGame;
using testgame::StubRecordName;
using testgame::WaitForStubRecord;

// In-process tests of the two windows against a temporary installation.
//
// Each test gets its own program folder (holding korvanta.exe's path and a
// copy of the shipped KorvantaLanguages.ini), an empty game folder and an
// empty documents folder. HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT are
// redirected to scratch keys of this process only, so the game's install
// folder can be set (SetInstallDir) and association writes land there,
// without touching keys that parallel tests share. Message boxes are
// captured into Messages() instead of being shown.
//
//   class StartupTest : public AppFixture {};
//   TEST_F(StartupTest, KeepsTheSaveGame) {
//       Configure(Game());
//       Start({"-f", "C:\\a.CivWarlordsSave"});   // Initialize, the main window, FormShow
//       EXPECT_EQ(MainWindow()->SaveFileToLoad, "C:\\a.CivWarlordsSave");
//   }
//
// Folders are returned without a trailing backslash, like the program's own
// folder values. Everything is undone in TearDown.
// A window's automation name (its "Name" property), as UI automation reads it; empty when it has none.
std::string NameOf(HWND hwnd);

class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the process's command line to the program path followed by args,
    // then does what the program entry does: starts the game with no window,
    // or makes the main window and shows it, which runs its start-up sequence.
    void Start(const std::vector<std::string>& args = {});
    // The main window and its options dialog built on nothing read, nothing
    // shown, no start-up sequence run.
    void CreateForms();

    const std::string& Root() const { return root_; }
    const std::string& Program() const { return program_; }
    const std::string& Game() const { return game_; }
    const std::string& Documents() const { return documents_; }
    std::string ProgramFile(const std::string& name) const { return program_ + "\\" + name; }
    // The desktop folder the program sees: one of this test's own.
    std::string Desktop() const { return root_ + "\\Desktop"; }
    // The 32-bit Program Files folder the program sees; not made until a test needs it.
    std::string ProgramFilesX86() const { return root_ + "\\Program Files (x86)"; }
    // The local application-data folder the program sees: one of this test's own.
    std::string LocalAppData() const { return root_ + "\\LocalAppData"; }
    // The base game's and the expansion's CivilizationIV.ini at their default places.
    std::string VanillaIniDefault() const;
    std::string WarlordsIniDefault() const;

    // The game's install folder as the registry reports it (REG_SZ).
    void SetInstallDir(const std::string& folder);
    // Any value under INSTALLDIR, of any type.
    void SetInstallDirValue(DWORD type, const void* data, DWORD size);

    // A game as its installer leaves it. The stub game records how it was
    // started (see support/StubGame.h).
    struct GameLayout {
        // folder: empty for Game(); each edition with its executable.
        GameLayout(std::string folder = "", std::vector<Edition> editions = {Edition::Base})
            : Folder(std::move(folder)), Editions(std::move(editions)) {}

        std::string Folder;
        std::vector<Edition> Editions;
        bool Runnable = true; // copies of the stub game; false: empty files
        // Folders (mods, say) and files (map scripts, translated texts) by
        // their path under the game folder; a file with its bytes. A folder
        // directly in a Mods folder is a mod with its Assets folder.
        std::vector<std::string> Folders;
        std::vector<std::pair<std::string, std::string>> Files;
        // Each edition's folder under My Games, as the game's first run makes it.
        bool SettingsFolders = true;
    };
    // Lays the game out; returns its folder.
    std::string InstallGame(const GameLayout& layout);
    // Korvanta.ini naming the game folder, then the extra lines.
    void Configure(const std::string& gameFolder, const std::string& extraLines = "");

    // The main window's tab at index chosen as a click does: the tab
    // control's selection, then its notification.
    static void ShowTab(int index);

    // Texts of the message boxes shown since SetUp, in order; a question
    // (Yes or No) is listed too.
    const std::vector<std::string>& Messages() const { return messages_; }
    void ClearMessages() { messages_.clear(); }
    // The answers to the next questions, in order: true for Yes. A question
    // with no answer left fails the test.
    void AnswerQuestions(std::vector<bool> answers) { answers_ = std::move(answers); }

  private:
    std::unique_ptr<testfiles::TempFolder> folder_;
    std::string root_, program_, game_, documents_;
    std::wstring scratchKey_;
    HKEY machine_ = nullptr;
    HKEY classes_ = nullptr;
    std::vector<std::string> messages_;
    std::vector<bool> answers_;
};

// The main window the test started or created; nullptr when there is none
// (a profile started from the command line makes none).
TfrmMain* MainWindow();
// The main window's options dialog, made now if it was not made yet.
TfrmOptions* OptionsWindow();

// The main window's settings into its game ini, as a start writes them.
void WriteGameIni();
