#include "support/Files.h"
#include "platform/Exception.h"
#include "TIniFile.h"
#include "platform/System.h"
#include "platform/TMemIniFile.h"
#include <gtest/gtest.h>
#include <shellapi.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <utility>

using testfiles::TempFolder;

namespace {

const char WriterSwitch[] = "--ini-writer=";
const char CreatorSwitch[] = "--ini-creator=";

// A large file, so that a write takes long enough to be cut short.
std::string BigFile(const std::string& round) {
    std::string bytes = "[Big]\r\nRound=" + round + "\r\n";
    for (int i = 0; i < 40000; ++i)
        bytes += "Key" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
    return bytes;
}

// Run as a child process: writes the file over and over until killed.
void RunWriter(const std::string& path) {
    for (int i = 0;; ++i) {
        TMemIniFile ini(path);
        ini.WriteString("Big", "Round", i % 2 ? "odd" : "even");
        ini.UpdateFile();
    }
}

// Run as a child process: makes the file anew over and over until killed.
void RunCreator(const std::string& path) {
    for (;;) {
        DeleteFileW(testfiles::Extended(path).c_str());
        TMemIniFile ini(path);
        ini.WriteString("Big", "Round", "new");
        ini.UpdateFile();
    }
}

const bool writerRan = [] {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; argv && i < argc; ++i) {
        std::string arg = testfiles::Narrow(argv[i]);
        if (arg.rfind(WriterSwitch, 0) == 0) {
            RunWriter(arg.substr(sizeof WriterSwitch - 1));
            ExitProcess(0);
        }
        if (arg.rfind(CreatorSwitch, 0) == 0) {
            RunCreator(arg.substr(sizeof CreatorSwitch - 1));
            ExitProcess(0);
        }
    }
    LocalFree(argv);
    return false;
}();

std::wstring OwnPath() {
    wchar_t module[32768];
    DWORD n = GetModuleFileNameW(nullptr, module, 32768);
    return std::wstring(module, n);
}

// This test program started again with a switch and a path, killed when the test says.
class Child {
  public:
    Child(const char* switchName, const std::string& path) {
        std::wstring line = L"\"" + OwnPath() + L"\" " + testfiles::Widen(switchName + path);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process_) != 0;
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Kill(); }
    bool Started() const { return started_; }
    void Kill() {
        if (!std::exchange(started_, false))
            return;
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, INFINITE);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }

  private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

TEST(IniReplace, AWriteKilledAtAnyMomentLeavesTheOldOrNewFileAndOneTemporaryAtMost) {
    TempFolder folder;
    std::string path = folder.File("CivilizationIV.ini");
    const std::string even = BigFile("even"), odd = BigFile("odd");
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testfiles::WriteBytes(path, odd);
        Child writer(WriterSwitch, path);
        ASSERT_TRUE(writer.Started());
        // Half the rounds kill the writer as soon as its temporary file shows,
        // the others at some moment after its first write.
        if (round % 2 == 0) {
            for (int wait = 0; wait < 1000000 && !testfiles::Exists(path + ".korvanta.tmp"); ++wait)
                ;
        } else {
            for (int wait = 0; wait < 3000 && testfiles::ReadBytes(path) == odd; ++wait)
                Sleep(10);
            Sleep(std::uniform_int_distribution<DWORD>(0, 60)(random));
        }
        writer.Kill();

        std::string left = testfiles::ReadBytes(path);
        EXPECT_TRUE(left == even || left == odd) << "the file is neither old nor new";
        std::vector<std::string> names = testfiles::List(folder.Path());
        EXPECT_LE(names.size(), 2u);
        for (const std::string& name : names)
            EXPECT_TRUE(name == "CivilizationIV.ini" || name == "CivilizationIV.ini.korvanta.tmp") << name;
        // The killed copy's lock is free, and its temporary file goes.
        TIniFile(path).WriteString("Big", "Round", "after");
        EXPECT_TRUE(testfiles::ReadBytes(path) == BigFile("after"));
        EXPECT_EQ(testfiles::List(folder.Path()), std::vector<std::string>{"CivilizationIV.ini"});
    }
}

// A file that did not exist appears whole or not at all: killed the moment
// its name shows, the writer has left the whole file or none.
TEST(IniReplace, ANewFileKilledAsItAppearsIsWholeOrAbsent) {
    TempFolder folder;
    std::string path = folder.File("CivilizationIV.ini");
    const std::wstring extended = testfiles::Extended(path);
    // As Korvanta makes a file: UTF-8 with a byte-order mark.
    const std::string whole = "\xEF\xBB\xBF[Big]\r\nRound=new\r\n";
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child creator(CreatorSwitch, path);
        ASSERT_TRUE(creator.Started());
        for (int wait = 0; wait < 10000000 && GetFileAttributesW(extended.c_str()) == INVALID_FILE_ATTRIBUTES;
             ++wait)
            ;
        creator.Kill();

        if (testfiles::Exists(path)) {
            EXPECT_TRUE(testfiles::ReadBytes(path) == whole)
                << "a new file of " << testfiles::ReadBytes(path).size() << " bytes, not whole";
        }
        for (const std::string& name : testfiles::List(folder.Path()))
            EXPECT_TRUE(name == "CivilizationIV.ini" || name == "CivilizationIV.ini.korvanta.tmp") << name;
        DeleteFileW(extended.c_str());
        DeleteFileW((extended + L".korvanta.tmp").c_str());
    }
}

// A volume that refuses a second name, whatever error it gives for it,
// still gets a new file whole, moved into place.
TEST(IniReplace, ANewFileOnAVolumeWithoutSecondNamesIsMovedIntoPlace) {
    struct Overrides {
        ~Overrides() { TestOverrides().SecondNameRefused.reset(); }
    } restore;
    for (unsigned long error : {ERROR_INVALID_FUNCTION, ERROR_NOT_SUPPORTED, ERROR_ACCESS_DENIED,
                                ERROR_INVALID_PARAMETER, ERROR_TOO_MANY_LINKS}) {
        SCOPED_TRACE(error);
        TestOverrides().SecondNameRefused = error;
        TempFolder folder;
        const std::string path = folder.File("Korvanta.ini");
        TIniFile(path).WriteString("A", "x", "1");
        EXPECT_EQ(testfiles::ReadBytes(path), "\xEF\xBB\xBF[A]\r\nx=1\r\n");
        EXPECT_EQ(testfiles::List(folder.Path()), std::vector<std::string>{"Korvanta.ini"});
    }
}

TEST(IniReplace, TheNextWriteRemovesItsOwnLeftoverAndNoOtherFile) {
    TempFolder folder;
    std::string path = folder.File("Korvanta.ini");
    testfiles::WriteBytes(path, "[A]\r\n");
    const std::vector<std::string> others = {"Other.ini.korvanta.tmp", "~ini1A2B.tmp", "Korvanta.ini.tmp"};
    for (const std::string& name : others)
        testfiles::WriteBytes(folder.File(name), "someone else's");
    testfiles::WriteBytes(path + ".korvanta.tmp", "[A]\r\nhalf a wri");
    TIniFile(path).WriteString("A", "k", "v");
    EXPECT_EQ(testfiles::ReadBytes(path), "[A]\r\nk=v\r\n");
    std::vector<std::string> names = testfiles::List(folder.Path()), expected = others;
    expected.push_back("Korvanta.ini");
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

// Another program holds the file open for writing without delete sharing, so
// it cannot be replaced; the write goes into the file instead.
TEST(IniReplace, FileThatCannotBeReplacedIsWrittenInPlace) {
    TempFolder folder;
    std::string path = folder.File("held.ini");
    testfiles::WriteBytes(path, "[A]\r\nx=1\r\n; a longer tail than the new content has\r\n");
    HANDLE holder = CreateFileW(testfiles::Extended(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    TMemIniFile ini(path);
    ini.WriteString("A", "x", "2");
    ini.WriteString("A", "y", "3");
    ini.UpdateFile();
    const std::string expected = "[A]\r\nx=2\r\ny=3\r\n; a longer tail than the new content has\r\n";
    char buffer[256] = {};
    DWORD got = 0;
    // The holder's own handle sees the new bytes: the same file, not a new one.
    ASSERT_TRUE(ReadFile(holder, buffer, sizeof buffer, &got, nullptr));
    EXPECT_EQ(std::string(buffer, got), expected);
    CloseHandle(holder);
    EXPECT_EQ(testfiles::ReadBytes(path), expected);
    EXPECT_EQ(testfiles::List(folder.Path()), std::vector<std::string>{"held.ini"});

    // Shorter content: the old tail must not stay behind.
    testfiles::WriteBytes(path, expected);
    holder = CreateFileW(testfiles::Extended(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    TMemIniFile shorter(path);
    shorter.WriteString("A", "x", "");
    shorter.UpdateFile();
    CloseHandle(holder);
    EXPECT_EQ(testfiles::ReadBytes(path), "[A]\r\nx=\r\ny=3\r\n; a longer tail than the new content has\r\n");
}

// Where no temporary file can be made beside it, the file is written in place.
TEST(IniReplace, NoRoomForATemporaryFile) {
    TempFolder folder;
    std::string path = folder.File("game.ini");
    testfiles::WriteBytes(path, "[A]\r\nx=1\r\n");
    std::string blocker = path + ".korvanta.tmp";
    ASSERT_TRUE(CreateDirectoryW(testfiles::Extended(blocker).c_str(), nullptr));
    TIniFile(path).WriteString("A", "x", "2");
    EXPECT_EQ(testfiles::ReadBytes(path), "[A]\r\nx=2\r\n");
    EXPECT_TRUE(testfiles::Attributes(blocker) & FILE_ATTRIBUTE_DIRECTORY);
}

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Two copies change the same file at once: the second reads only after the
// first has written, whatever spelling of the path each one uses.
TEST(IniReplace, TwoWritersKeepEachOthersKeys) {
    TempFolder folder;
    std::string path = folder.File("Korvanta.ini");
    testfiles::WriteBytes(path, "[A]\r\n");
    auto first = std::make_unique<TMemIniFile>(path);
    first->WriteString("A", "first", "1");

    // The second writer, on a thread of its own, tells when it asks for the
    // file and when it has read it.
    HANDLE asking = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE read = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread second([&] {
        SetEvent(asking);
        TMemIniFile ini(Upper(path));
        SetEvent(read);
        ini.WriteString("A", "second", "2");
        ini.UpdateFile();
    });
    EXPECT_EQ(WaitForSingleObject(asking, 10000), WAIT_OBJECT_0);
    // While the first holds the file, the second waits for it: had it read
    // now, it would have read the file without the first's key and written
    // it back so.
    EXPECT_EQ(WaitForSingleObject(read, 1000), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the second writer read the file while the first held it";
    EXPECT_EQ(testfiles::ReadBytes(path), "[A]\r\n");
    first->UpdateFile();
    first.reset();
    EXPECT_EQ(WaitForSingleObject(read, 10000), WAIT_OBJECT_0);
    second.join();
    CloseHandle(asking);
    CloseHandle(read);
    EXPECT_EQ(testfiles::ReadBytes(path), "[A]\r\nfirst=1\r\nsecond=2\r\n");
}

// A folder with target.ini and link.ini, a symbolic link to it.
class IniReplaceLink : public ::testing::Test {
  protected:
    void SetUp() override {
        testfiles::WriteBytes(target_, "[A]\r\nx=1\r\n");
        linked_ = std::make_unique<testfiles::SymbolicLink>(link_, "target.ini");
        if (!linked_->Made())
            GTEST_SKIP() << "no symbolic link could be made";
    }

    // Still the link: a change to the target shows through it, and the
    // folder holds the two names alone.
    void ExpectStillALink() {
        testfiles::WriteBytes(target_, "[A]\r\nx=3\r\n");
        EXPECT_EQ(TIniFile(link_).ReadString("A", "x", ""), "3");
        std::vector<std::string> names = testfiles::List(folder_.Path());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"link.ini", "target.ini"}));
    }

    TempFolder folder_;
    const std::string target_ = folder_.File("target.ini"), link_ = folder_.File("link.ini");
    // Goes before the folder.
    std::unique_ptr<testfiles::SymbolicLink> linked_;
};

TEST_F(IniReplaceLink, SymbolicLinkIsFollowedAndStays) {
    TIniFile(link_).WriteString("A", "x", "2");
    EXPECT_EQ(testfiles::ReadBytes(target_), "[A]\r\nx=2\r\n");
    ExpectStillALink();
}

// A link whose target is gone reads as a missing file; a write through it is
// refused, the check before it (as the start button makes) gives the reason,
// and the link is never replaced by a plain file.
TEST_F(IniReplaceLink, SymbolicLinkToNothingIsRefusedWithItsReasonAndStays) {
    ASSERT_TRUE(DeleteFileW(testfiles::Extended(target_).c_str()));
    for (IniEncoding encoding : {IniEncoding::Own, IniEncoding::Ansi}) {
        TMemIniFile ini(link_, encoding);
        EXPECT_EQ(ini.ReadString("A", "x", "default"), "default");
        ini.WriteString("A", "x", "2");
        EXPECT_EQ(ini.WriteProblem(),
                  "Unable to write to " + link_ + ": It is a symbolic link to a file that does not exist.");
        try {
            ini.UpdateFile();
            ADD_FAILURE() << "the write through a link to nothing was not refused";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Unable to write to " + link_);
        }
    }
    EXPECT_FALSE(testfiles::Exists(target_));
    ExpectStillALink();
}

FILETIME LastWrite(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(testfiles::Extended(path).c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// The file system's identity of the file: a replace makes a new one.
unsigned long long FileIndex(const std::string& path) {
    HANDLE file = CreateFileW(testfiles::Extended(path).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return static_cast<unsigned long long>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
}

// Changes that come back to the bytes the file has leave the file alone: the
// same file, its bytes and its last-write time, and no temporary file.
TEST(IniReplace, AWriteThatChangesNoByteLeavesTheFileUntouched) {
    using namespace std::string_literals;
    const struct {
        const char* Name;
        std::string Bytes;
        IniEncoding Encoding;
        std::function<void(TMemIniFile&)> Change;
    } cases[] = {
        {"the value it has", "[A]\r\nx=1\r\n", IniEncoding::Own,
         [](TMemIniFile& ini) { ini.WriteString("A", "x", "1"); }},
        {"changed and changed back", "\xEF\xBB\xBF[A]\nx = 1\n", IniEncoding::Own,
         [](TMemIniFile& ini) {
             ini.WriteString("a", "X", "2");
             ini.WriteString("A", "x", "1");
         }},
        {"the game's file", "[CONFIG]\r\nMod=0", IniEncoding::Ansi,
         [](TMemIniFile& ini) { ini.WriteInteger("CONFIG", "Mod", 0); }},
        {"UTF-16 without a BOM", "[\0A\0]\0\r\0\n\0x\0=\0\x31\0"s, IniEncoding::Ansi,
         [](TMemIniFile& ini) { ini.WriteBool("A", "x", true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        std::string path = folder.File("same.ini");
        testfiles::WriteBytes(path, c.Bytes);
        // A last-write time long past, which any write would change.
        FILETIME past{0x12345678, 0x01C00000};
        HANDLE file = CreateFileW(testfiles::Extended(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &past));
        CloseHandle(file);
        const unsigned long long index = FileIndex(path);

        TMemIniFile ini(path, c.Encoding);
        c.Change(ini);
        EXPECT_TRUE(ini.Modified());
        ini.UpdateFile();
        EXPECT_FALSE(ini.Modified());
        EXPECT_TRUE(testfiles::ReadBytes(path) == c.Bytes);
        FILETIME now = LastWrite(path);
        EXPECT_EQ(now.dwLowDateTime, past.dwLowDateTime);
        EXPECT_EQ(now.dwHighDateTime, past.dwHighDateTime);
        EXPECT_EQ(FileIndex(path), index);
        EXPECT_EQ(testfiles::List(folder.Path()), std::vector<std::string>{"same.ini"});
    }
}

// A read-only use takes no lock, so a writer beside it goes ahead, and
// leaves a cut-short write's temporary file to the writers.
TEST(IniReplace, AReadOnlyFileTakesNoLockAndRemovesNothing) {
    TempFolder folder;
    std::string path = folder.File("Korvanta.ini"), leftover = path + ".korvanta.tmp";
    testfiles::WriteBytes(path, "[A]\r\nx=1\r\n");
    testfiles::WriteBytes(leftover, "[A]\r\nhalf a wri");
    const TMemIniFile reader(path, IniEncoding::Own, IniAccess::ReadOnly);
    EXPECT_EQ(reader.ReadString("A", "x", ""), "1");
    EXPECT_TRUE(testfiles::Exists(leftover));
    EXPECT_EQ(reader.WriteProblem(), "Unable to write to " + path + ": It was opened for reading only.");

    // Another thread, as another copy would: it gets the lock while the reader lives.
    std::string problem = "<not run>";
    std::thread writer([&] {
        TMemIniFile ini(path);
        problem = ini.WriteProblem();
        ini.WriteString("A", "x", "2");
        ini.UpdateFile();
    });
    writer.join();
    EXPECT_EQ(problem, "");
    EXPECT_EQ(testfiles::ReadBytes(path), "[A]\r\nx=2\r\n");
    EXPECT_FALSE(testfiles::Exists(leftover));
    EXPECT_EQ(reader.ReadString("A", "x", ""), "1");

    TMemIniFile again(path, IniEncoding::Own, IniAccess::ReadOnly);
    again.WriteString("A", "x", "3");
    EXPECT_THROW(again.UpdateFile(), Exception);
    EXPECT_EQ(testfiles::ReadBytes(path), "[A]\r\nx=2\r\n");
}

} // namespace
