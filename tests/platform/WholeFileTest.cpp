/*
 * Tests ReadWholeFile, which reads a whole file up to a byte cap into a WholeFile holding Bytes, a
 * system error code, the system's text for it, and Read(). A table of cases runs through one
 * parameterised test. Each case builds its input inside a fresh TempFolder and states the expected
 * error and bytes. Separate tests cover a path beyond MAX_PATH and files held open by another
 * handle.
 */
#include "support/Files.h"
#include "platform/System.h"
#include "platform/WholeFile.h"
#include <gtest/gtest.h>
#include <functional>

using testfiles::TempFolder;

namespace {

// Built with an explicit length of 17, so the embedded null byte is kept; construction from a
// plain literal would stop at it.
const std::string Binary("\xEF\xBB\xBF\"AppState\"\0\r\n\xFF{", 17);

struct ReadCase {
    const char* Name;
    // Makes what the case reads in the folder and returns the path to read.
    std::function<std::string(const TempFolder&)> Make;
    // The largest size read; a larger file fails. Error is 0 for success, and Bytes is what must
    // come back.
    size_t Cap;
    DWORD Error;
    std::string Bytes;
};

std::string File(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    const std::string path = folder.File(name);
    testfiles::WriteBytes(path, bytes);
    return path;
}

// With the 17-byte file, a cap of 17 succeeds and a cap of 16 gives ERROR_FILE_TOO_LARGE with no
// bytes, so the cap is inclusive.
const ReadCase ReadCases[] = {
    {"EveryByteAsItIs", [](const TempFolder& f) { return File(f, "a.vdf", Binary); }, 100, 0, Binary},
    {"EmptyFile", [](const TempFolder& f) { return File(f, "empty.vdf", ""); }, 100, 0, ""},
    {"ExactlyTheCap", [](const TempFolder& f) { return File(f, "cap.vdf", Binary); }, Binary.size(), 0,
     Binary},
    {"OneByteOverTheCap", [](const TempFolder& f) { return File(f, "over.vdf", Binary); }, Binary.size() - 1,
     ERROR_FILE_TOO_LARGE, ""},
    {"NameInAnyScript",
     [](const TempFolder& f) { return File(f, "\xD0\x91\xD0\xB8\xD0\xB1 \xE2\x98\x85.acf", "x"); }, 100, 0,
     "x"},
    {"MissingFile", [](const TempFolder& f) { return f.File("missing.vdf"); }, 100, ERROR_FILE_NOT_FOUND, ""},
    {"MissingFolder", [](const TempFolder& f) { return f.File("gone\\a.vdf"); }, 100, ERROR_PATH_NOT_FOUND,
     ""},
    {"Folder",
     [](const TempFolder& f) {
         // The result is not checked; a failure here would show as a different error below.
         CreateDirectoryW(testfiles::Extended(f.File("steamapps")).c_str(), nullptr);
         return f.File("steamapps");
     },
     100, ERROR_ACCESS_DENIED, ""},
    {"EmptyPath", [](const TempFolder&) { return std::string(); }, 100, ERROR_INVALID_NAME, ""},
};

// Lets gtest print a case by its name instead of dumping the struct, which holds a std::function.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.Name;
}

class WholeFileTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(WholeFileTest, ReadsWholeOrSaysWhyNot) {
    const ReadCase& c = GetParam();
    TempFolder folder;
    const WholeFile file = ReadWholeFile(c.Make(folder), c.Cap);
    EXPECT_EQ(file.Error, c.Error);
    // Read() must agree with Error being 0.
    EXPECT_EQ(file.Read(), c.Error == 0);
    EXPECT_EQ(file.Bytes, c.Bytes);
    // The reason is the system's own text for the error.
    EXPECT_EQ(file.Problem, c.Error == 0 ? std::string() : SystemErrorMessage(c.Error));
}

// Each instance is named after its case, so every Name must be a valid test name.
INSTANTIATE_TEST_SUITE_P(Files, WholeFileTest, ::testing::ValuesIn(ReadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(WholeFile, PathLongerThanMaxPath) {
    TempFolder folder;
    std::string deep = folder.Path();
    // Each level adds 61 characters until the path reaches 300, past MAX_PATH (260). The folders
    // are made through the prefixed form, while ReadWholeFile gets the plain path.
    while (deep.size() < 300) {
        deep += "\\" + std::string(60, 'd');
        ASSERT_TRUE(CreateDirectoryW(testfiles::Extended(deep).c_str(), nullptr)) << deep.size();
    }
    const std::string path = deep + "\\libraryfolders.vdf";
    testfiles::WriteBytes(path, Binary);
    EXPECT_EQ(ReadWholeFile(path, 100).Bytes, Binary);
}

// No lock: a file another program is writing is read; one it holds without
// any sharing gives the system's reason.
TEST(WholeFile, FileHeldOpenByAnother) {
    TempFolder folder;
    const std::string path = File(folder, "appmanifest_8800.acf", Binary);
    // FILE_SHARE_READ lets a reader open the file alongside this writer.
    HANDLE writer = CreateFileW(testfiles::Extended(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadWholeFile(path, 100).Bytes, Binary);
    CloseHandle(writer);

    // Share mode 0 refuses every other opener, so the read must fail with a sharing violation.
    HANDLE holder = CreateFileW(testfiles::Extended(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const WholeFile held = ReadWholeFile(path, 100);
    // Closed before the checks, so a failed expectation does not leave the file locked for the
    // folder's removal.
    CloseHandle(holder);
    EXPECT_EQ(held.Error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(held.Bytes, "");
    EXPECT_EQ(held.Problem, SystemErrorMessage(ERROR_SHARING_VIOLATION));
}

} // namespace
