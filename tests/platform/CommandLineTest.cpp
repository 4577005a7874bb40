// Every kind of argument Korvanta puts on a command line, split back by
// CommandLineToArgvW and by the C runtime (a program of ours records its
// argv), and the path forms an ANSI program can read.
#include "support/Files.h"
#include "platform/System.h"
#include "platform/Text.h"
#include <gtest/gtest.h>
#include <shellapi.h>

using testfiles::TempFolder;

namespace {

using testtext::AnsiHolds;

enum class Kind {
    Path, // a folder or file behind a switch of the game: name="value"
    Text, // a separate argument, such as a profile's name after "-p"
};

struct ArgumentCase {
    const char* Name;
    Kind Kind;
    const char* Switch; // "/ALTROOT" or "/FXSLOAD" for a path; the argument before a text
    const char* Value;
    const char* Expected; // the argument as split, without the switch's name
};

// Each value is what a caller hands over; Expected is what must arrive.
const ArgumentCase ArgumentCases[] = {
    {"Folder", Kind::Path, "/ALTROOT", "C:\\NR", "C:\\NR"},
    {"FolderEndingInBackslash", Kind::Path, "/ALTROOT", "C:\\NR\\", "C:\\NR"},
    {"FolderEndingInTwoBackslashes", Kind::Path, "/ALTROOT", "C:\\NR\\\\", "C:\\NR"},
    {"DriveRoot", Kind::Path, "/ALTROOT", "D:\\", "D:\\."},
    {"DriveRootTwoBackslashes", Kind::Path, "/ALTROOT", "D:\\\\", "D:\\."},
    {"Unc", Kind::Path, "/ALTROOT", "\\\\server\\share\\Civ 4", "\\\\server\\share\\Civ 4"},
    {"UncShareRoot", Kind::Path, "/ALTROOT", "\\\\server\\share\\", "\\\\server\\share"},
    {"Spaces", Kind::Path, "/ALTROOT", "C:\\Program Files\\My  Saves\\", "C:\\Program Files\\My  Saves"},
    {"Cyrillic", Kind::Path, "/ALTROOT", "C:\\Сохранения Civ\\", "C:\\Сохранения Civ"},
    {"ShortName", Kind::Path, "/ALTROOT", "C:\\____~2XC", "C:\\____~2XC"},
    {"EmptyFolder", Kind::Path, "/ALTROOT", "", ""},
    {"Save", Kind::Path, "/FXSLOAD", "C:\\My Saves\\Turn 100.CivWarlordsSave",
     "C:\\My Saves\\Turn 100.CivWarlordsSave"},
    {"CyrillicSave", Kind::Path, "/FXSLOAD", "D:\\Сохранения\\Ход 5.CivBeyondSwordSave",
     "D:\\Сохранения\\Ход 5.CivBeyondSwordSave"},
    {"AssociationPlaceholder", Kind::Path, "/FXSLOAD", "%1", "%1"},
    {"Profile", Kind::Text, "-p", "Duel", "Duel"},
    {"ProfileWithBlanks", Kind::Text, "-p", "two  words ", "two  words "},
    {"ProfileWithQuotes", Kind::Text, "-p", "say \"hi\"", "say \"hi\""},
    {"ProfileQuoted", Kind::Text, "-p", "\"quoted\"", "\"quoted\""},
    {"ProfileTwoQuotes", Kind::Text, "-p", "a\"\"b", "a\"\"b"},
    {"ProfileEndingInBackslash", Kind::Text, "-p", "ends\\", "ends\\"},
    {"ProfileEndingInTwoBackslashes", Kind::Text, "-p", "ends\\\\", "ends\\\\"},
    {"ProfileBackslashQuote", Kind::Text, "-p", "a\\\"b", "a\\\"b"},
    {"ProfileQuoteAlone", Kind::Text, "-p", "\"", "\""},
    {"ProfileLikeAShare", Kind::Text, "-p", "\\\\server\\", "\\\\server\\"},
    {"ProfileInRussian", Kind::Text, "-p", "Русский \"Ё\"\\", "Русский \"Ё\"\\"},
    {"ProfileWithTab", Kind::Text, "-p", "tab\there", "tab\there"},
    {"ProfileEmpty", Kind::Text, "-p", "", ""},
};

// The command line and the arguments it must split into, after the program.
struct Line {
    std::string Text;
    std::vector<std::string> Expected;
};

Line LineOf(const std::vector<ArgumentCase>& cases) {
    Line line;
    for (const ArgumentCase& c : cases) {
        if (c.Kind == Kind::Path) {
            line.Text += std::string(" ") + c.Switch + "=" + QuotePathArgument(c.Value);
            line.Expected.push_back(std::string(c.Switch) + "=" + c.Expected);
        } else {
            line.Text += std::string(" ") + c.Switch + " " + QuoteArgument(c.Value);
            line.Expected.push_back(c.Switch);
            line.Expected.push_back(c.Expected);
        }
    }
    return line;
}

std::vector<std::string> SplitByShell(const std::wstring& line) {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; argv && i < count; ++i)
        arguments.push_back(testfiles::Narrow(argv[i]));
    LocalFree(argv);
    return arguments;
}

// The arguments as argv_echo's C runtime split them: wide and ANSI.
struct RuntimeSplit {
    std::vector<std::string> Wide, Ansi;
};

RuntimeSplit SplitByRuntime(const std::string& arguments) {
    const TempFolder folder("argv");
    const std::string record = folder.File("argv.txt");
    SetEnvironmentVariableW(L"KORVANTA_ARGV_RECORD", testfiles::Widen(record).c_str());
    const std::wstring exe = testfiles::Widen(testfiles::ProgramFolder() + "\\argv_echo.exe");
    std::wstring line = L"\"" + exe + L"\"" + testfiles::Widen(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    RuntimeSplit split;
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        ADD_FAILURE() << "argv_echo.exe did not start: " << GetLastError();
        return split;
    }
    const DWORD waited = WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    SetEnvironmentVariableW(L"KORVANTA_ARGV_RECORD", nullptr);
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_EQ(code, 0u);
    const std::string text = testfiles::ReadBytes(record);
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
        const std::string entry = text.substr(at, end - at);
        (entry.rfind("w:", 0) == 0 ? split.Wide : split.Ansi).push_back(entry.substr(2));
    }
    return split;
}

TEST(CommandLineArguments, EveryKindSplitsBackByTheShellAndTheRuntime) {
    const std::vector<ArgumentCase> cases(std::begin(ArgumentCases), std::end(ArgumentCases));
    const Line line = LineOf(cases);

    EXPECT_EQ(SplitByShell(L"\"C:\\K\\korvanta.exe\"" + testfiles::Widen(line.Text)), line.Expected);
    const RuntimeSplit runtime = SplitByRuntime(line.Text);
    EXPECT_EQ(runtime.Wide, line.Expected);
    // An ANSI program gets the same, where its code page holds the text.
    ASSERT_EQ(runtime.Ansi.size(), line.Expected.size());
    for (size_t i = 0; i < line.Expected.size(); ++i)
        if (AnsiHolds(line.Expected[i])) {
            EXPECT_EQ(runtime.Ansi[i], line.Expected[i]);
        }
}

// Each case alone, so that a failure names it; and a path's raw text between
// the quotes is the path itself, as the game reads it.
TEST(CommandLineArguments, EachAloneAndAPathsRawTextNamesIt) {
    for (const ArgumentCase& c : ArgumentCases) {
        const Line line = LineOf({c});
        EXPECT_EQ(SplitByShell(L"prog.exe" + testfiles::Widen(line.Text)), line.Expected) << c.Name;
        if (c.Kind == Kind::Path) {
            EXPECT_EQ(QuotePathArgument(c.Value), "\"" + std::string(c.Expected) + "\"") << c.Name;
        }
    }
}

// The old form of the game's switches with a folder ending in a backslash:
// the closing quote was escaped and took the next switch with it.
TEST(CommandLineArguments, ATrailingBackslashNoLongerSwallowsTheNextSwitch) {
    const std::string line = " /ALTROOT=" + QuotePathArgument("C:\\NR\\") + " /FXSLOAD=" +
                             QuotePathArgument("C:\\users\\Me\\My Games\\Turn 1.CivWarlordsSave");
    const std::vector<std::string> expected = {"/ALTROOT=C:\\NR",
                                               "/FXSLOAD=C:\\users\\Me\\My Games\\Turn 1.CivWarlordsSave"};
    EXPECT_EQ(SplitByShell(L"game.exe" + testfiles::Widen(line)), expected);
    EXPECT_EQ(SplitByRuntime(line).Wide, expected);
}

class AnsiPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (AnsiHolds("Сохранения"))
            GTEST_SKIP() << "this system's code page holds Cyrillic";
    }
    void TearDown() override { TestOverrides() = SystemOverrides(); }
    const TempFolder folder_{"ansipath"};
};

TEST_F(AnsiPathTest, APathTheCodePageHoldsStaysAsItIs) {
    TestOverrides().ShortPathName = [](const std::string&) { return std::string("C:\\WRONG~1"); };
    const std::string path = folder_.Path() + "\\Café Saves\\";
    EXPECT_EQ(AnsiCommandLinePath(path), path);
    EXPECT_EQ(AnsiCommandLinePath(""), "");
}

// Wine, and Windows volumes that make them, give short names.
TEST_F(AnsiPathTest, AFolderTheCodePageCannotHoldGoesByItsShortName) {
    const std::string folder = folder_.Path() + "\\Сохранения Civ";
    testfiles::MakeFolders(folder);
    const std::string shortName = AnsiCommandLinePath(folder);
    if (shortName.empty())
        GTEST_SKIP() << "this volume makes no short names";
    EXPECT_TRUE(AnsiHolds(shortName)) << shortName;
    // The same folder: a file made through the short name is in the long one.
    testfiles::WriteBytes(shortName + "\\CivilizationIV.ini", "[CONFIG]\r\n");
    EXPECT_EQ(testfiles::ReadBytes(folder + "\\CivilizationIV.ini"), "[CONFIG]\r\n");
    // A folder still to be made under it keeps its own name after the short one.
    EXPECT_EQ(AnsiCommandLinePath(folder + "\\New\\Duel"), shortName + "\\New\\Duel");
}

TEST_F(AnsiPathTest, NoFormTheGameCanReadIsEmpty) {
    const std::string folder = folder_.Path() + "\\Сохранения Civ";
    testfiles::MakeFolders(folder);
    testfiles::WriteBytes(folder + "\\Ход 5.CivBeyondSwordSave", "a save");
    std::vector<std::string> asked;
    TestOverrides().ShortPathName = [&asked](const std::string& path) {
        asked.push_back(path);
        return std::string();
    };
    EXPECT_EQ(AnsiCommandLinePath(folder), "");
    EXPECT_EQ(AnsiCommandLinePath(folder + "\\Ход 5.CivBeyondSwordSave"), "");
    EXPECT_EQ(asked, (std::vector<std::string>{folder, folder + "\\Ход 5.CivBeyondSwordSave"}));
    // A short name with characters the code page lacks is no help either.
    TestOverrides().ShortPathName = [](const std::string&) { return std::string("C:\\СОХРАН~1"); };
    EXPECT_EQ(AnsiCommandLinePath(folder), "");
    // Nor a folder not made yet whose own name the code page cannot hold:
    // the system gives a short name only to what exists.
    TestOverrides() = SystemOverrides();
    EXPECT_EQ(AnsiCommandLinePath(folder_.Path() + "\\Новая"), "");
    EXPECT_EQ(AnsiCommandLinePath(folder + "\\Новая\\Civ"), "");
}

TEST_F(AnsiPathTest, TheCharactersTheCodePageCannotHoldAreNamedOnce) {
    EXPECT_EQ(CharactersAnsiCannotHold("C:\\Сохранения Civ\\Café"),
              (std::vector<std::string>{"С", "о", "х", "р", "а", "н", "е", "и", "я"}));
    EXPECT_EQ(CharactersAnsiCannotHold("a\xF0\x9F\x98\x80 b \xF0\x9F\x98\x80"),
              std::vector<std::string>{"\xF0\x9F\x98\x80"});
    EXPECT_EQ(CharactersAnsiCannotHold("C:\\Saves"), std::vector<std::string>{});
}

} // namespace
