/*
 * Tests how TIniFile and TMemIniFile refuse writes they cannot complete: a missing folder, a
 * read-only file, a file held open by another handle, a folder where the file should be, names or
 * values that would add other lines or keys, text the ANSI code page cannot hold, and a malformed
 * UTF-16 file. Each refusal must throw Exception with the message Unable to write to followed by
 * the path. It must also leave the file's bytes and the folder's listing as they were. The last
 * test checks that WriteProblem foretells, without touching the disk, whether UpdateFile will
 * throw.
 */
#include "support/Files.h"
#include "platform/Exception.h"
#include "TIniFile.h"
#include "platform/TMemIniFile.h"
#include <gtest/gtest.h>
#include <functional>

using testfiles::TempFolder;

namespace {

// The comment line makes the byte comparison also catch a rewrite that loses comments.
const std::string Original = "[A]\r\nx=1\r\n; keep me\r\n";

// The write must fail with the one message, and leave the folder exactly as
// it was: the same bytes and no temporary file.
void ExpectRefused(const std::string& path, const std::function<void(TIniFile&)>& write,
                   IniEncoding encoding = IniEncoding::Own) {
    // The folder is everything before the last backslash. Its listing, taken before and after,
    // catches any temporary file a failed write leaves behind.
    std::string folder = path.substr(0, path.find_last_of('\\'));
    std::string before = testfiles::ReadBytes(path);
    std::vector<std::string> names = testfiles::List(folder);
    TIniFile ini(path, encoding);
    try {
        write(ini);
        // Reached only when write returned without throwing.
        ADD_FAILURE() << "the write was not refused: " << path;
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + path);
    }
    EXPECT_EQ(testfiles::ReadBytes(path), before);
    EXPECT_EQ(testfiles::List(folder), names);
}

TEST(IniFailure, MissingFolder) {
    TempFolder folder;
    std::string path = folder.File("missing\\Korvanta.ini");
    ExpectRefused(path, [](TIniFile& ini) { ini.WriteString("General", "CivDir", "C:\\Games"); });
    // The failed write must not create the folder it needed.
    EXPECT_FALSE(testfiles::Exists(folder.File("missing")));
}

TEST(IniFailure, ReadOnlyFile) {
    TempFolder folder;
    std::string path = folder.File("readonly.ini");
    testfiles::WriteBytes(path, Original);
    // The read-only attribute must still be set after both refusals, which the final check
    // confirms.
    ASSERT_TRUE(SetFileAttributesW(testfiles::Extended(path).c_str(), FILE_ATTRIBUTE_READONLY));
    ExpectRefused(path, [](TIniFile& ini) { ini.WriteString("A", "x", "2"); });
    ExpectRefused(path, [](TIniFile& ini) { ini.WriteBool("New", "y", true); });
    EXPECT_TRUE(testfiles::Attributes(path) & FILE_ATTRIBUTE_READONLY);
}

TEST(IniFailure, FileHeldOpenWithoutSharing) {
    TempFolder folder;
    std::string path = folder.File("locked.ini");
    testfiles::WriteBytes(path, Original);
    // Share mode 0 denies every other open, reads included.
    HANDLE holder = CreateFileW(testfiles::Extended(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    std::vector<std::string> names = testfiles::List(folder.Path());
    try {
        TIniFile(path).WriteInteger("A", "x", 2);
        ADD_FAILURE() << "the write was not refused";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + path);
    }
    // Reads never fail: they give the default while the file cannot be read.
    EXPECT_EQ(TIniFile(path).ReadString("A", "x", "d"), "d");
    // The handle is closed before the byte and listing checks, which have to open the file
    // themselves.
    CloseHandle(holder);
    EXPECT_EQ(testfiles::ReadBytes(path), Original);
    EXPECT_EQ(testfiles::List(folder.Path()), names);
}

// Read sharing alone allows reading but not writing or deleting, and the write must still be
// refused without leaving anything behind.
TEST(IniFailure, FileHeldOpenForReadingWithoutDeleteSharing) {
    TempFolder folder;
    std::string path = folder.File("reading.ini");
    testfiles::WriteBytes(path, Original);
    HANDLE holder = CreateFileW(testfiles::Extended(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    ExpectRefused(path, [](TIniFile& ini) { ini.WriteString("A", "x", "2"); });
    CloseHandle(holder);
    EXPECT_EQ(testfiles::ReadBytes(path), Original);
}

TEST(IniFailure, FolderInPlaceOfTheFile) {
    TempFolder folder;
    std::string path = folder.File("folder.ini");
    ASSERT_TRUE(CreateDirectoryW(testfiles::Extended(path).c_str(), nullptr));
    ExpectRefused(path, [](TIniFile& ini) { ini.WriteString("A", "x", "2"); });
    // What stands at the file's path must still be a folder afterwards.
    EXPECT_TRUE(testfiles::Attributes(path) & FILE_ATTRIBUTE_DIRECTORY);
}

// Each case puts a line break in a section, key or value; a bracket in a section name; or a key
// that starts with [ or ;, even after a space, or that holds =. Once written, any of these would
// read back as another section, key or comment.
TEST(IniFailure, WritesThatWouldAddOtherLinesOrKeys) {
    const struct {
        const char* Section;
        const char* Key;
        const char* Value;
    } cases[] = {
        {"A", "x", "2\r\n[Evil]\r\nrun=1"},
        {"A", "x", "2\n"},
        {"A", "x", "2\rz=3"},
        {"A]\r\n[B", "x", "2"},
        {"A\nB", "x", "2"},
        {"A]", "x", "2"},
        {"A", "k\r\nj", "2"},
        {"A", "[B]", "2"},
        {"A", "[x", "2"},
        {"A", " [x", "2"},
        {"A", "a=b", "2"},
        {"A", ";x", "2"},
    };
    TempFolder folder;
    std::string existing = folder.File("existing.ini");
    testfiles::WriteBytes(existing, Original);
    std::string absent = folder.File("absent.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.Section + "] " + c.Key + " = " + c.Value);
        // Both an existing file and one not yet created must refuse, and the absent one must stay
        // absent.
        for (const std::string& path : {existing, absent})
            ExpectRefused(path, [&](TIniFile& ini) { ini.WriteString(c.Section, c.Key, c.Value); });
    }
    EXPECT_FALSE(testfiles::Exists(absent));
}

TEST(IniFailure, TextTheAnsiCodePageCannotHold) {
    TempFolder folder;
    std::string path = folder.File("CivilizationIV.ini");
    testfiles::WriteBytes(path, Original);
    // A Chinese character exists in no single-byte code page.
    ExpectRefused(
        path, [](TIniFile& ini) { ini.WriteString("A", "Mod", "Mods\\\xE4\xB8\xAD"); }, IniEncoding::Ansi);
}

TEST(IniFailure, Utf16FileWithAStrayLastByte) {
    TempFolder folder;
    std::string path = folder.File("unicode.ini");
    // Two byte-order bytes, then five UTF-16 characters (10 bytes) and one stray x byte, 13 in
    // all. Reading still finds section A, but a write is refused.
    const std::string utf16("\xFF\xFE[\0A\0]\0\r\0\n\0x", 13);
    testfiles::WriteBytes(path, utf16);
    EXPECT_EQ(TIniFile(path).ReadSections(), std::vector<std::string>{"A"});
    ExpectRefused(path, [](TIniFile& ini) { ini.WriteString("A", "x", "1"); });
}

// WriteProblem tells, before any change and changing nothing itself, whether
// UpdateFile would fail, and says why.
TEST(IniFailure, WriteProblemForetellsTheWrite) {
    // What a case leaves open while the file is used; closed at its end.
    struct Holder {
        // INVALID_HANDLE_VALUE marks that nothing was opened, so cases that hold nothing close
        // nothing.
        HANDLE Handle = INVALID_HANDLE_VALUE;
        ~Holder() {
            if (Handle != INVALID_HANDLE_VALUE)
                CloseHandle(Handle);
        }
    };
    auto hold = [](const std::string& path, DWORD access, DWORD share) {
        return CreateFileW(testfiles::Extended(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const struct {
        const char* Name;
        const char* File; // within the case's folder
        // Make sets up the file's state and may leave a handle in holder, which stays open through
        // both WriteProblem and UpdateFile.
        std::function<void(const std::string& path, Holder& holder)> Make;
        IniAccess Access;
        bool Writable;
    } cases[] = {
        {"a plain file", "a.ini",
         [](const std::string& path, Holder&) { testfiles::WriteBytes(path, Original); },
         IniAccess::ReadWrite, true},
        {"a new file", "a.ini", [](const std::string&, Holder&) {}, IniAccess::ReadWrite, true},
        {"held for writing without delete sharing: written in place", "a.ini",
         [&](const std::string& path, Holder& holder) {
             testfiles::WriteBytes(path, Original);
             // Sharing read and write but not delete still lets the file be written in place, so
             // this case expects success.
             holder.Handle = hold(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
             ASSERT_NE(holder.Handle, INVALID_HANDLE_VALUE);
         },
         IniAccess::ReadWrite, true},
        {"a missing folder", "missing\\a.ini", [](const std::string&, Holder&) {}, IniAccess::ReadWrite,
         false},
        {"read-only", "a.ini",
         [](const std::string& path, Holder&) {
             testfiles::WriteBytes(path, Original);
             SetFileAttributesW(testfiles::Extended(path).c_str(), FILE_ATTRIBUTE_READONLY);
         },
         IniAccess::ReadWrite, false},
        {"a folder", "a.ini",
         [](const std::string& path, Holder&) {
             CreateDirectoryW(testfiles::Extended(path).c_str(), nullptr);
         },
         IniAccess::ReadWrite, false},
        {"held without sharing", "a.ini",
         [&](const std::string& path, Holder& holder) {
             testfiles::WriteBytes(path, Original);
             holder.Handle = hold(path, GENERIC_READ | GENERIC_WRITE, 0);
             ASSERT_NE(holder.Handle, INVALID_HANDLE_VALUE);
         },
         IniAccess::ReadWrite, false},
        {"held for reading without delete sharing", "a.ini",
         [&](const std::string& path, Holder& holder) {
             testfiles::WriteBytes(path, Original);
             holder.Handle = hold(path, GENERIC_READ, FILE_SHARE_READ);
             ASSERT_NE(holder.Handle, INVALID_HANDLE_VALUE);
         },
         IniAccess::ReadWrite, false},
        {"opened for reading only", "a.ini",
         [](const std::string& path, Holder&) { testfiles::WriteBytes(path, Original); }, IniAccess::ReadOnly,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh folder for each case keeps one case's file or handle from affecting the next.
        // holder is declared after folder, so its handle is closed first when the iteration ends.
        TempFolder folder;
        std::string path = folder.File(c.File);
        Holder holder;
        c.Make(path, holder);
        std::string before = testfiles::ReadBytes(path);
        std::vector<std::string> names = testfiles::List(folder.Path());

        // With IniAccess::ReadOnly, even a plain writable file must be reported as unwritable, and
        // UpdateFile must throw.
        TMemIniFile ini(path, IniEncoding::Own, c.Access);
        // WriteProblem runs before any change and must leave the bytes and the listing untouched.
        std::string problem = ini.WriteProblem();
        EXPECT_EQ(testfiles::ReadBytes(path), before);
        EXPECT_EQ(testfiles::List(folder.Path()), names);
        if (c.Writable) {
            EXPECT_EQ(problem, "");
        } else {
            const std::string prefix = "Unable to write to " + path + ": ";
            // rfind from position 0 checks that the message starts with the prefix. A reason must
            // follow the colon.
            EXPECT_EQ(problem.rfind(prefix, 0), 0u) << problem;
            EXPECT_GT(problem.size(), prefix.size()) << "no reason given";
        }

        // The real write then runs, and whether it throws must match what WriteProblem foretold.
        ini.WriteString("A", "x", "2");
        bool written = true;
        try {
            ini.UpdateFile();
        } catch (const Exception&) {
            written = false;
        }
        EXPECT_EQ(written, c.Writable) << problem;
    }
}

} // namespace
