#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include <string>
#include <vector>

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
//       WriteTextFile(ProgramFile("Korvanta.ini"), "[General]\nCivDir=" + Game() + "\n");
//       Start({"-f", "C:\\a.CivWarlordsSave"});   // Initialize, both forms, FormShow
//       EXPECT_EQ(MainWindow()->SaveFileToLoad, "C:\\a.CivWarlordsSave");
//   }
//
// Folders are returned without a trailing backslash, like the program's own
// folder values. Everything is undone in TearDown.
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

    // Writes the bytes of content, creating missing folders.
    static void WriteTextFile(const std::string& path, const std::string& content);
    // The file's bytes; empty when it cannot be read.
    static std::string ReadTextFile(const std::string& path);
    // The file's text without its byte-order mark and with LF line ends.
    static std::string ReadPlainText(const std::string& path);
    static bool PathExists(const std::string& path);
    // Creates the folder and every missing parent.
    static void MakeFolder(const std::string& path);

    // The stub game beside the test program; tests copy it in place of the
    // game's executables. A copy records each command line it is started
    // with in the file StubRecordName beside itself.
    static std::string StubGame();
    static constexpr const char* StubRecordName = "stubgame-commandline.txt";
    // The lines the copy of the stub game at exe recorded, once at least one
    // full line is there; empty if none came within a minute.
    static std::string WaitForStubRecord(const std::string& exe);

    // Texts of the message boxes shown since SetUp, in order; a question
    // (Yes or No) is listed too.
    const std::vector<std::string>& Messages() const { return messages_; }
    void ClearMessages() { messages_.clear(); }
    // The answers to the next questions, in order: true for Yes. A question
    // with no answer left fails the test.
    void AnswerQuestions(std::vector<bool> answers) { answers_ = std::move(answers); }

  private:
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
