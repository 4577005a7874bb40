/*
 * Tests the Windows path helpers and file operations against real files in a temporary folder:
 * splitting a path into folder, name and extension, changing extensions and trailing backslashes,
 * normalizing paths, checking existence, wildcard search, renaming, removal with a reason, and
 * making and removing folders. Paths are UTF-8 byte strings, so multi-byte names pass through as
 * bytes. Each file test builds its own TempFolder and writes files through the testfiles helpers.
 * Results are checked both through the functions under test and through those helpers, so an error
 * in one cannot hide behind the other. The last test repeats the operations past 300 characters.
 */
#include "support/Files.h"
#include "platform/FileNames.h"
#include "platform/FileSearch.h"
#include "TIniFile.h"
#include <gtest/gtest.h>
#include <algorithm>

using testfiles::TempFolder;

namespace {

// Each row gives what the three extractors return for one path. The folder keeps its trailing
// separator, or just the drive and colon. The extension comes from the last dot in the name part
// only, so the dot in the Civ.4 folder yields no extension. A name that starts with a dot counts
// whole as its own extension.
TEST(FileNames, PartsOfAPath) {
    const struct {
        const char* Path;
        const char* Folder;
        const char* Name;
        const char* Ext;
    } cases[] = {
        {"C:\\Games\\Civ4\\Civ4.exe", "C:\\Games\\Civ4\\", "Civ4.exe", ".exe"},
        {"C:\\Games\\Civ.4\\Readme", "C:\\Games\\Civ.4\\", "Readme", ""},
        {"C:file.txt", "C:", "file.txt", ".txt"},
        {"name.tar.gz", "", "name.tar.gz", ".gz"},
        {"C:\\dir\\", "C:\\dir\\", "", ""},
        {"C:\\dir\\.hidden", "C:\\dir\\", ".hidden", ".hidden"},
        {"C:\\dir\\name.", "C:\\dir\\", "name.", "."},
        {"\\\\server\\share\\f.ini", "\\\\server\\share\\", "f.ini", ".ini"},
        {"", "", "", ""},
        {"C:\\\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B\\\xD0\xA1\xD0\xB5\xD0\xB9\xD0\xB2.CivWarlordsSave",
         "C:\\\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B\\", "\xD0\xA1\xD0\xB5\xD0\xB9\xD0\xB2.CivWarlordsSave",
         ".CivWarlordsSave"},
    };
    // Each expectation streams the path, so a failing row names itself.
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.Path), c.Folder) << c.Path;
        EXPECT_EQ(ExtractFileName(c.Path), c.Name) << c.Path;
        EXPECT_EQ(ExtractFileExt(c.Path), c.Ext) << c.Path;
    }
}

// ChangeFileExt replaces from the name's last dot, or appends when the name has none. An empty
// extension removes the old one. In a.b.c only .c goes, giving a.b.d, and a dot in a folder name
// is never taken for the extension.
TEST(FileNames, ChangeFileExtAndTrailingBackslash) {
    const struct {
        const char* Path;
        const char* Ext;
        const char* Expected;
    } cases[] = {
        {"C:\\Civ4\\Assets\\XML\\Text\\CIV4GameText.xml", ".wrusbak",
         "C:\\Civ4\\Assets\\XML\\Text\\CIV4GameText.wrusbak"},
        {"C:\\a.b\\file", ".wrusik", "C:\\a.b\\file.wrusik"},
        {"file.txt", "", "file"},
        {"file.", ".x", "file.x"},
        {"a.b.c", ".d", "a.b.d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeFileExt(c.Path, c.Ext), c.Expected) << c.Path;
    EXPECT_EQ(IncludeTrailingBackslash("C:\\Games"), "C:\\Games\\");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\Games\\"), "C:\\Games\\");
    // Even an empty path gains a backslash: there is no special case for empty input.
    EXPECT_EQ(IncludeTrailingBackslash(""), "\\");
    // A drive's root keeps its backslash; every other one goes.
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\Games\\\\"), "C:\\Games");
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\Games"), "C:\\Games");
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\\\"), "C:\\");
    // An empty path stays empty rather than turning into a root.
    EXPECT_EQ(ExcludeTrailingBackslash(""), "");
}

// ExpandFileName resolves . and .. segments and turns forward slashes into backslashes.
TEST(FileNames, ExpandFileName) {
    EXPECT_EQ(ExpandFileName("C:\\a\\b\\..\\.\\c.txt"), "C:\\a\\c.txt");
    EXPECT_EQ(ExpandFileName("C:/a/b"), "C:\\a\\b");
    std::string longPath = "C:\\" + std::string(300, 'x') + "\\..\\" + std::string(300, 'y');
    EXPECT_EQ(ExpandFileName(longPath), "C:\\" + std::string(300, 'y'));
}

// The folder holds two ASCII files, one file with a multi-byte UTF-8 name and a subfolder whose
// name contains a dot.
TEST(Files, ExistsRenameAndSearch) {
    TempFolder folder;
    const std::string cyrillic = "\xD0\xA1\xD0\xBE\xD1\x85\xD1\x80.txt";
    testfiles::WriteBytes(folder.File("a.txt"), "a");
    testfiles::WriteBytes(folder.File("b.ini"), "b");
    testfiles::WriteBytes(folder.File(cyrillic), "c");
    ASSERT_TRUE(CreateDirectoryW(testfiles::Extended(folder.File("Sub.dir")).c_str(), nullptr));

    EXPECT_TRUE(FileExists(folder.File("a.txt")));
    EXPECT_TRUE(FileExists(folder.File(cyrillic)));
    // FileExists is false for a folder and for an empty path, just as DirectoryExists is false for
    // a file.
    EXPECT_FALSE(FileExists(folder.File("Sub.dir")));
    EXPECT_FALSE(FileExists(folder.File("none.txt")));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(DirectoryExists(folder.File("Sub.dir")));
    EXPECT_FALSE(DirectoryExists(folder.File("a.txt")));

    std::vector<std::pair<std::string, bool>> found;
    // A *.* search also returns the . and .. entries. Search order is not relied on, hence the
    // sorts on both sides before comparing.
    TFileSearch search(folder.Path() + "\\*.*");
    TSearchRec entry;
    while (search.Next(entry))
        found.emplace_back(entry.Name, entry.IsDirectory());
    std::sort(found.begin(), found.end());
    std::vector<std::pair<std::string, bool>> expected = {
        {".", true}, {"..", true}, {"Sub.dir", true}, {"a.txt", false}, {"b.ini", false}, {cyrillic, false}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);

    std::vector<std::string> texts;
    // The *.txt pattern must also match the multi-byte name, which comes back as the same UTF-8
    // bytes it was written with.
    TFileSearch txt(folder.Path() + "\\*.txt");
    while (txt.Next(entry))
        texts.push_back(entry.Name);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"a.txt", cyrillic}));

    TFileSearch none(folder.Path() + "\\*.none");
    EXPECT_FALSE(none.Next(entry));
    // A pattern inside a folder that does not exist simply yields no entries.
    TFileSearch missing(folder.File("missing\\*.*"));
    EXPECT_FALSE(missing.Next(entry));

    // A rename replaces a file of the new name.
    EXPECT_TRUE(RenameFile(folder.File("a.txt"), folder.File("b.ini")));
    EXPECT_EQ(testfiles::ReadBytes(folder.File("b.ini")), "a");
    EXPECT_FALSE(testfiles::Exists(folder.File("a.txt")));
    // Renaming a source that no longer exists fails and creates nothing at the target.
    EXPECT_FALSE(RenameFile(folder.File("a.txt"), folder.File("c.txt")));
    EXPECT_FALSE(testfiles::Exists(folder.File("c.txt")));
}

// What the cache's clearing relies on: each file's size from the search, a
// removal's reason, and a plain file or folder is no link.
TEST(Files, SizesRemovalReasonsAndLinks) {
    TempFolder folder;
    testfiles::WriteBytes(folder.File("empty.dat"), "");
    testfiles::WriteBytes(folder.File("five.dat"), std::string(5000, 'x'));
    std::vector<std::pair<std::string, unsigned long long>> sizes;
    TFileSearch search(folder.Path() + "\\*.dat");
    // Size carries the full byte count as a 64-bit value, and the empty file must be reported with
    // 0, not skipped.
    for (TSearchRec entry; search.Next(entry);)
        sizes.emplace_back(entry.Name, entry.Size);
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::pair<std::string, unsigned long long>>{{"empty.dat", 0},
                                                                              {"five.dat", 5000}}));

    // IsLink is false for ordinary files and folders, and equally for a missing path or an empty
    // one.
    EXPECT_FALSE(IsLink(folder.File("five.dat")));
    EXPECT_FALSE(IsLink(folder.Path()));
    EXPECT_FALSE(IsLink(folder.File("none")));
    EXPECT_FALSE(IsLink(""));

    std::string reason;
    EXPECT_TRUE(RemoveFile(folder.File("empty.dat"), reason));
    EXPECT_EQ(reason, "");
    EXPECT_FALSE(testfiles::Exists(folder.File("empty.dat")));
    // A second removal of the same file fails and fills in a non-empty reason. That reason is kept
    // to compare with the held-file case below.
    EXPECT_FALSE(RemoveFile(folder.File("empty.dat"), reason));
    EXPECT_NE(reason, "");
    // Held open without leave to delete, as a running program holds its files.
    HANDLE held = CreateFileW(testfiles::Extended(folder.File("five.dat")).c_str(), GENERIC_READ,
                              FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string heldReason;
    // The handle shares only reading, so delete access is denied. Removal fails and the file
    // stays. heldReason must differ from the missing-file reason, so a caller can tell the two
    // failures apart.
    EXPECT_FALSE(RemoveFile(folder.File("five.dat"), heldReason));
    CloseHandle(held);
    EXPECT_NE(heldReason, "");
    EXPECT_NE(heldReason, reason) << "a file held open is no missing file";
    EXPECT_TRUE(testfiles::Exists(folder.File("five.dat")));
}

// What a saves folder's seeding relies on: one folder made at a time, never
// over anything, and taken back only while nothing has come into it.
TEST(Files, FoldersMadeAndRemovedOnlyWhenEmpty) {
    TempFolder folder;
    std::string reason;
    EXPECT_TRUE(MakeFolder(folder.File("Root"), reason));
    EXPECT_EQ(reason, "");
    EXPECT_TRUE(DirectoryExists(folder.File("Root")));

    // Each refused case carries a name, so a failed expectation says which path was wrongly
    // accepted.
    struct Refused {
        const char* Name;
        std::string Path;
    };
    testfiles::WriteBytes(folder.File("a file"), "x");
    const Refused refused[] = {{"there already", folder.File("Root")},
                               {"a file of that name", folder.File("a file")},
                               {"no parent", folder.File("Missing\\Child")},
                               {"no path", ""}};
    // reason is cleared for every case, so a message left by an earlier call cannot satisfy the
    // non-empty check.
    for (const Refused& r : refused) {
        reason.clear();
        EXPECT_FALSE(MakeFolder(r.Path, reason)) << r.Name;
        EXPECT_NE(reason, "") << r.Name;
    }
    // The refusal over an existing file must leave its contents untouched, and the missing-parent
    // case must not create Missing on the way.
    EXPECT_EQ(testfiles::ReadBytes(folder.File("a file")), "x");
    EXPECT_FALSE(DirectoryExists(folder.File("Missing")));

    testfiles::WriteBytes(folder.File("Root\\Saved.Civ4SavedGame"), "a save");
    // RemoveEmptyFolder refuses a folder holding a file, and also a path that is a plain file;
    // both are left in place.
    EXPECT_FALSE(RemoveEmptyFolder(folder.File("Root")));
    EXPECT_EQ(testfiles::ReadBytes(folder.File("Root\\Saved.Civ4SavedGame")), "a save");
    EXPECT_FALSE(RemoveEmptyFolder(folder.File("a file")));
    EXPECT_TRUE(testfiles::Exists(folder.File("a file")));
    // RemoveFile also accepts just a path, without a reason argument.
    ASSERT_TRUE(RemoveFile(folder.File("Root\\Saved.Civ4SavedGame")));
    EXPECT_TRUE(RemoveEmptyFolder(folder.File("Root")));
    EXPECT_FALSE(DirectoryExists(folder.File("Root")));
    EXPECT_FALSE(RemoveEmptyFolder(""));
}

TEST(Files, PathsLongerThanMaxPath) {
    TempFolder folder;
    std::string deep = folder.Path();
    // Each pass adds 61 characters. Starting from, say, a 40-character folder, four levels reach
    // 284 and a fifth reaches 345, ending the loop.
    while (deep.size() < 300) {
        deep += "\\" + std::string(60, 'd');
        ASSERT_TRUE(CreateDirectoryW(testfiles::Extended(deep).c_str(), nullptr)) << deep.size();
    }
    std::string ini = deep + "\\Korvanta.ini";
    ASSERT_GT(ini.size(), 300u);

    // Three separate TIniFile objects each do one write and go away, so each write must reach the
    // disk. The second write replaces CivDir in place rather than adding a line.
    TIniFile(ini).WriteString("General", "CivDir", "C:\\Games");
    TIniFile(ini).WriteString("General", "CivDir", "D:\\Games");
    TIniFile(ini).WriteString("SavePaths", "Path0", "E:\\Saves");
    // The file is stored as UTF-8 with a byte-order mark and CRLF line ends, and its sections
    // appear in the order they were first written.
    EXPECT_EQ(testfiles::ReadBytes(ini),
              "\xEF\xBB\xBF[General]\r\nCivDir=D:\\Games\r\n[SavePaths]\r\nPath0=E:\\Saves\r\n");
    EXPECT_EQ(TIniFile(ini).ReadString("General", "CivDir", ""), "D:\\Games");

    EXPECT_TRUE(FileExists(ini));
    EXPECT_TRUE(DirectoryExists(deep));
    // ExpandFileName must return an already full long path unchanged, not cut short.
    EXPECT_EQ(ExpandFileName(ini), ini);

    TFileSearch search(deep + "\\*.ini");
    TSearchRec entry;
    ASSERT_TRUE(search.Next(entry));
    EXPECT_EQ(entry.Name, "Korvanta.ini");
    EXPECT_FALSE(search.Next(entry));

    std::string reason;
    EXPECT_TRUE(MakeFolder(deep + "\\Made", reason)) << reason;
    EXPECT_TRUE(DirectoryExists(deep + "\\Made"));
    EXPECT_TRUE(RemoveEmptyFolder(deep + "\\Made"));

    std::string renamed = deep + "\\Renamed.ini";
    EXPECT_TRUE(RenameFile(ini, renamed));
    EXPECT_TRUE(FileExists(renamed));
    EXPECT_FALSE(FileExists(ini));
    // The listing holds only the renamed file: the Made folder is gone and the old name left
    // nothing behind.
    EXPECT_EQ(testfiles::List(deep), std::vector<std::string>{"Renamed.ini"});
}

} // namespace
