#include "support/Files.h"
#include "support/StubGame.h"
#include "platform/System.h"
#include <gtest/gtest.h>

using testfiles::TempFolder;

namespace {

TEST(System, SplitCommandLineLikeWindows) {
    const struct {
        const wchar_t* Line;
        std::vector<std::string> Expected;
    } cases[] = {
        {L"prog a b", {"prog", "a", "b"}},
        {L"prog\t a  \t b  ", {"prog", "a", "b"}},
        {L" prog a", {"", "prog", "a"}},
        {L"\"C:\\Program Files\\K\\korvanta.exe\" -p \"My profile\"",
         {"C:\\Program Files\\K\\korvanta.exe", "-p", "My profile"}},
        {L"prog -f \"C:\\Saves\\My Game.CivWarlordsSave\"",
         {"prog", "-f", "C:\\Saves\\My Game.CivWarlordsSave"}},
        {L"prog \"a b\"c d", {"prog", "a bc", "d"}},
        {L"prog a\\\\b", {"prog", "a\\\\b"}},
        {L"prog a\\\"b", {"prog", "a\"b"}},
        {L"prog a\\\\\\\"b", {"prog", "a\\\"b"}},
        {L"prog \"a\\\\\" b", {"prog", "a\\", "b"}},
        {L"prog \"\"", {"prog", ""}},
        {L"prog -p \"\u041C\u043E\u0439\"", {"prog", "-p", "\xD0\x9C\xD0\xBE\xD0\xB9"}},
        {L"\"C:\\dir\\\" x", {"C:\\dir\\", "x"}},
        {L"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(c.Line), c.Expected) << testfiles::Narrow(c.Line);
}

class Params : public ::testing::Test {
  protected:
    void TearDown() override { TestOverrides() = SystemOverrides(); }
};

TEST_F(Params, FromTheGivenCommandLine) {
    TestOverrides().CommandLine = L"\"C:\\Program Files\\K\\korvanta.exe\" -p \"My profile\"";
    TestOverrides().ProgramPath = "C:\\Program Files\\K\\korvanta.exe";
    EXPECT_EQ(ParamCount(), 2);
    EXPECT_EQ(ParamStr(0), "C:\\Program Files\\K\\korvanta.exe");
    EXPECT_EQ(ParamStr(1), "-p");
    EXPECT_EQ(ParamStr(2), "My profile");
    EXPECT_EQ(ParamStr(3), "");
    EXPECT_EQ(ParamStr(-1), "");
    EXPECT_EQ(ProgramDir(), "C:\\Program Files\\K\\");

    TestOverrides().CommandLine = L"korvanta";
    EXPECT_EQ(ParamCount(), 0);
    EXPECT_EQ(ParamStr(1), "");
}

TEST_F(Params, ArgumentZeroIsTheFullPathWhateverTheCommandLineSays) {
    TestOverrides().CommandLine = L"platform_tests -x";
    wchar_t module[32768];
    DWORD n = GetModuleFileNameW(nullptr, module, 32768);
    std::string path = testfiles::Narrow(std::wstring(module, n));
    EXPECT_EQ(ParamStr(0), path);
    EXPECT_EQ(ProgramPath(), path);
    EXPECT_EQ(ParamStr(1), "-x");
    std::string dir = ProgramDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '\\');
    EXPECT_EQ(dir + "platform_tests.exe", path);
}

TEST_F(Params, DocumentsFolder) {
    std::string documents = DocumentsFolder();
    ASSERT_FALSE(documents.empty());
    EXPECT_TRUE(testfiles::Attributes(documents) & FILE_ATTRIBUTE_DIRECTORY) << documents;
    TestOverrides().DocumentsFolder = "D:\\Docs";
    EXPECT_EQ(DocumentsFolder(), "D:\\Docs");
}

// Only a folder is handed to the shell: a missing path or a file is refused
// with the system's words, and nothing is opened or started.
TEST(System, OpenFolderWindowRefusesWhatIsNoFolder) {
    TempFolder folder;
    testfiles::WriteBytes(folder.File("Logs.exe"), "MZ");
    EXPECT_EQ(OpenFolderWindow(folder.File("Logs")), SystemErrorMessage(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(OpenFolderWindow(folder.File("Logs.exe")), SystemErrorMessage(ERROR_DIRECTORY));
    EXPECT_EQ(OpenFolderWindow(""), SystemErrorMessage(ERROR_PATH_NOT_FOUND));
}

TEST(System, ErrorMessages) {
    std::string text = SystemErrorMessage(ERROR_FILE_NOT_FOUND);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text, SystemErrorMessage(ERROR_ACCESS_DENIED));
    EXPECT_EQ(SystemErrorMessage(0x2FFFFFFF), "System error 805306367");
}

// Texts that name what failed by an insert get it filled: the subject, or an
// ellipsis where none is known, never a bare "%1".
TEST(System, ErrorMessagesFillTheirInserts) {
    const std::string exe = "C:\\Games\\Civ 100%\\Civilization4.exe";
    const unsigned long codes[] = {ERROR_BAD_EXE_FORMAT, ERROR_EXE_MACHINE_TYPE_MISMATCH,
                                   ERROR_INVALID_ORDINAL, ERROR_WRONG_DISK, ERROR_FILE_NOT_FOUND};
    for (unsigned long code : codes) {
        SCOPED_TRACE(code);
        for (const std::string& subject : {exe, std::string()}) {
            const std::string text = SystemErrorMessage(code, subject);
            EXPECT_FALSE(text.empty());
            for (const char* insert : {"%1", "%2", "%3"})
                EXPECT_EQ(text.find(insert), std::string::npos) << text;
        }
    }
    EXPECT_NE(SystemErrorMessage(ERROR_BAD_EXE_FORMAT, exe).find(exe), std::string::npos);
    EXPECT_EQ(SystemErrorMessage(ERROR_FILE_NOT_FOUND, exe), SystemErrorMessage(ERROR_FILE_NOT_FOUND));
}

// The stub game appends the command line it received to a file beside itself.
class StartStub : public ::testing::Test {
  protected:
    void SetUp() override {
        SetEnvironmentVariableW(L"KORVANTA_STUB_QUIET", L"1");
        // Its My Games is this test's own, never the prefix's.
        SetEnvironmentVariableW(L"KORVANTA_STUB_DOCUMENTS",
                                testtext::Widen(folder.File("Documents")).c_str());
        gameDir = folder.File("Sid Meier's \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0 \xC3\xA9t\xC3\xA9");
        ASSERT_TRUE(CreateDirectoryW(testfiles::Extended(gameDir).c_str(), nullptr));
        exe = gameDir + "\\Civ4 Warlords.exe";
        testgame::PutStubGame(exe);
    }

    TempFolder folder{" \xD0\x96 x"};
    std::string gameDir;
    std::string exe;
};

TEST_F(StartStub, ExecutableQuotedAtTheHeadThenTheArguments) {
    std::string arguments = "/ALTROOT=\"C:\\My Saves\\\xD0\x98\" /FXSLOAD=\"D:\\a b.CivWarlordsSave\"";
    StartResult result = StartProgram(exe, arguments);
    ASSERT_TRUE(result.Started) << result.Error;
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(testgame::WaitForStubRecord(exe), "\"" + exe + "\" " + arguments + "\r\n");
}

TEST_F(StartStub, NoArgumentsNoTrailingBlank) {
    StartResult result = StartProgram(exe, "");
    ASSERT_TRUE(result.Started) << result.Error;
    EXPECT_EQ(testgame::WaitForStubRecord(exe), "\"" + exe + "\"\r\n");
}

// The short name of a path that exists, which an ANSI program such as the
// game (and the stub) reads intact whatever the code page.
std::string ShortName(const std::string& path) {
    wchar_t shortName[MAX_PATH];
    const DWORD n = GetShortPathNameW(testtext::Widen(path).c_str(), shortName, MAX_PATH);
    return n > 0 && n < MAX_PATH ? testtext::Narrow(shortName) : path;
}

// The path as it arrives through the ANSI code page.
std::string ThroughAnsi(const std::string& path) {
    const std::wstring wide = testtext::Widen(path);
    char bytes[MAX_PATH * 2] = {};
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, bytes, sizeof bytes, nullptr,
                        nullptr);
    wchar_t back[MAX_PATH * 2] = {};
    MultiByteToWideChar(CP_ACP, 0, bytes, -1, back, MAX_PATH * 2);
    return testtext::Narrow(back);
}

// The stub stands in for the game in what the saves folder does to My Games:
// a root with its own settings file is read, a root without one gets
// everything in My Games moved into it. Like the game it reads its command
// line in the ANSI code page: this test's folder holds a Cyrillic letter,
// so the roots go by their short names.
TEST_F(StartStub, TakesItsRootAsTheGameDoes) {
    const std::string myGames = folder.File("Documents\\My Games\\Sid Meier's Civilization 4");
    const std::string ini = "[CONFIG]\r\nMod = 0\r\n";
    testfiles::WriteBytes(myGames + "\\CivilizationIV.ini", ini);
    testfiles::WriteBytes(myGames + "\\Saves\\single\\Turn 1.Civ4SavedGame", "a save");
    const std::string seeded = folder.File("Seeded");
    testfiles::WriteBytes(seeded + "\\CivilizationIV.ini", "[DEBUG]\r\nScreenWidth = 1024\r\n");
    const std::string empty = folder.File("Empty");
    testfiles::MakeFolders(empty);
    const testfiles::Snapshot before = testfiles::TakeSnapshot(myGames);

    struct Case {
        std::string Arguments;
        std::string Read;
        std::string Bytes;
    };
    const Case cases[] = {{"", myGames + "\\CivilizationIV.ini", ini},
                          {"/ALTROOT=\"" + ShortName(seeded) + "\\\"",
                           ShortName(seeded) + "\\CivilizationIV.ini", "[DEBUG]\r\nScreenWidth = 1024\r\n"},
                          {"/ALTROOT=\"\"", myGames + "\\CivilizationIV.ini", ini},
                          // By its long name the root is lost where the code page lacks its letter.
                          {"/ALTROOT=\"" + seeded + "\"", ThroughAnsi(seeded) + "\\CivilizationIV.ini",
                           ThroughAnsi(seeded) == seeded ? "[DEBUG]\r\nScreenWidth = 1024\r\n" : ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments);
        ASSERT_TRUE(StartProgram(exe, c.Arguments).Started);
        ASSERT_NE(testgame::WaitForStubRecord(exe), "");
        const testgame::StubIniRead read = testgame::StubIniRecord(exe);
        EXPECT_EQ(read.Path, c.Read);
        EXPECT_EQ(read.Bytes, c.Bytes);
        EXPECT_EQ(testfiles::TakeSnapshot(myGames), before);
        ASSERT_TRUE(DeleteFileW(testfiles::Extended(testgame::StubRecord(exe)).c_str()));
    }

    ASSERT_TRUE(StartProgram(exe, "/ALTROOT=\"" + ShortName(empty) + "\"").Started);
    ASSERT_NE(testgame::WaitForStubRecord(exe), "");
    EXPECT_EQ(testgame::StubIniRecord(exe).Path, ShortName(empty) + "\\CivilizationIV.ini");
    EXPECT_EQ(testgame::StubIniRecord(exe).Bytes, ini);
    EXPECT_EQ(testfiles::TakeSnapshot(empty), before);
    EXPECT_EQ(testfiles::TakeSnapshot(myGames), testfiles::Snapshot{});
}

TEST_F(StartStub, FailuresCarryTheSystemsReason) {
    StartResult missing = StartProgram(gameDir + "\\Civilization4.exe", "-x");
    EXPECT_FALSE(missing.Started);
    EXPECT_EQ(missing.Error, SystemErrorMessage(ERROR_FILE_NOT_FOUND));

    // A file that is no program: the system's reason names it.
    const std::string garbage = gameDir + "\\Civ4 Garbage.exe";
    testfiles::WriteBytes(garbage, "not a program at all");
    StartResult broken = StartProgram(garbage, "");
    EXPECT_FALSE(broken.Started);
    EXPECT_EQ(broken.Error.find('%'), std::string::npos) << broken.Error;
    EXPECT_NE(broken.Error.find(garbage), std::string::npos) << broken.Error;

    // A quote would end the quoted path early and turn its tail into switches.
    StartResult quoted = StartProgram(gameDir + "\\Civ4 Warlords.exe\" -evil \"", "");
    EXPECT_FALSE(quoted.Started);
    EXPECT_FALSE(quoted.Error.empty());
}

} // namespace
