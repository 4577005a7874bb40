/*
 * Tests how the main window fills its mod and map lists from the game folder's Mods and PublicMaps
 * folders, and the FindFiles, AddMapName and ScanDir helpers behind that. The fixture builds
 * folders and files under the game folder through extended-length paths. Each test then calls
 * FillModAndMapLists or a helper and compares the resulting lists with expected ones. FindFiles
 * results reach the shared `found` vector through Collect. SetUp clears that vector for each test,
 * and per-case loops clear it again.
 */
#include "AppFixture.h"
#include "app/game/Discovery.h"
#include "app/windows/MainForm.h"
#include "platform/Text.h"
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Plain ASCII names, ordered as a person reads them: letter case ignored,
// equal names in their given order.
Names SortedNoCase(Names names) {
    // Case is folded per character, so "zed", "Alpha", "beta" becomes "Alpha", "beta", "zed". The
    // cast to unsigned char keeps std::tolower away from negative char values, which it does not
    // accept.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    });
    return names;
}

// Plain byte order, used where only the set of results is checked and not the order they arrive
// in.
Names Sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

// The extended-length form, so folders and files deeper than 260 characters
// can be made on any Windows.
using testfiles::Extended;

// Collect keeps no state of its own, so every reported path lands here; it must be cleared before
// each use.
Names found;
void Collect(const std::string& path) {
    found.push_back(path);
}

class DiscoveryTest : public AppFixture {
  protected:
    // GameDir() is derived from InstallDir, so this points every path at the test's own game
    // folder; the fixed no-mod text lets expectations name the first list entry.
    void SetUp() override {
        AppFixture::SetUp();
        CreateForms();
        MainWindow()->Install.InstallDir = Game();
        MainWindow()->NoModText = "[none]";
        found.clear();
    }

    // Folders and files under the game folder, parents made as needed.
    void Folder(const std::string& relative, DWORD attributes = 0) {
        // The parent loop below starts searching at index 3 so a drive root such as "C:\" is never
        // passed to CreateDirectoryW.
        const std::string path = MainWindow()->GameDir() + "\\" + relative;
        // Parents first; those that exist already refuse quietly.
        for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
            CreateDirectoryW(Extended(path.substr(0, at)).c_str(), nullptr);
        // An existing folder is accepted, since File and later calls may name the same folder
        // twice.
        ASSERT_TRUE(CreateDirectoryW(Extended(path).c_str(), nullptr) ||
                    GetLastError() == ERROR_ALREADY_EXISTS)
            << path;
        // Zero leaves the folder's attributes as created.
        if (attributes) {
            ASSERT_TRUE(SetFileAttributesW(Extended(path).c_str(), attributes));
        }
    }
    // The parent folder is made first, so a file may be named at any depth.
    void File(const std::string& relative) {
        const size_t slash = relative.rfind('\\');
        if (slash != std::string::npos)
            Folder(relative.substr(0, slash));
        const std::string path = MainWindow()->GameDir() + "\\" + relative;
        HANDLE file = CreateFileW(Extended(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
        DWORD written = 0;
        // 10 is the byte length of "# script\r\n"; CREATE_ALWAYS overwrites any earlier file of
        // the same name.
        WriteFile(file, "# script\r\n", 10, &written, nullptr);
        CloseHandle(file);
    }

    // Index 0 is the no-mod entry.
    Names ModItems() const { return MainWindow()->cbMod.Items().ToVector(); }
    Names MapItems() const { return MainWindow()->Game().cbMap.Items().ToVector(); }
};

// A hidden, system folder is still listed, and a loose file in Mods appears as its full path.
// Files inside a mod folder are not listed. Maps are only the .py files directly in PublicMaps,
// never a folder named like one, with only the last extension dropped ("A.b.py" gives "A.b").
TEST_F(DiscoveryTest, ListsModsAndMapsSortedWithoutRegardToCase) {
    for (const char* mod : {"zed", "Alpha", "beta"})
        Folder(std::string("Mods\\") + mod);
    Folder("Mods\\Secret", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    File("Mods\\Alpha\\inside.txt");
    File("Mods\\readme.txt");
    for (const char* map : {"PublicMaps\\Zeta.py", "PublicMaps\\apple.py", "PublicMaps\\A.b.py",
                            "PublicMaps\\notes.txt", "PublicMaps\\Sub\\Inner.py"})
        File(map);
    Folder("PublicMaps\\Folder.py");

    MainWindow()->FillModAndMapLists();

    Names mods = SortedNoCase({"zed", "Alpha", "beta", "Secret", Game() + "\\Mods\\readme.txt"});
    mods.insert(mods.begin(), "[none]");
    EXPECT_EQ(ModItems(), mods);
    EXPECT_EQ(MapItems(), (Names{"A.b", "apple", "Zeta"}));
    EXPECT_EQ(MainWindow()->cbMod.ItemIndex(), 0);
    EXPECT_EQ(MainWindow()->Game().cbMap.ItemIndex(), 0);
}

// A second fill must replace both lists, not append to them, and put both selections back on the
// first entry.
TEST_F(DiscoveryTest, RefillRebuildsBothListsAndResetsTheirSelection) {
    Folder("Mods\\First");
    Folder("Mods\\Second");
    File("PublicMaps\\One.py");
    File("PublicMaps\\Two.py");
    MainWindow()->FillModAndMapLists();
    const Names mods = ModItems();
    const Names maps = MapItems();

    MainWindow()->cbMod.SetItemIndex(2);
    MainWindow()->Game().cbMap.SetItemIndex(1);
    MainWindow()->FillModAndMapLists();
    EXPECT_EQ(ModItems(), mods);
    EXPECT_EQ(MapItems(), maps);
    EXPECT_EQ(MainWindow()->cbMod.ItemIndex(), 0);
    EXPECT_EQ(MainWindow()->Game().cbMap.ItemIndex(), 0);

    // A new language's no-mod text and new content show, nothing twice.
    MainWindow()->NoModText = "[other]";
    Folder("Mods\\Third");
    File("PublicMaps\\Three.py");
    MainWindow()->FillModAndMapLists();
    EXPECT_EQ(ModItems(), (Names{"[other]", "First", "Second", "Third"}));
    EXPECT_EQ(MapItems(), (Names{"One", "Three", "Two"}));
}

TEST_F(DiscoveryTest, MissingOrEmptyFoldersLeaveOnlyTheNoModEntry) {
    struct Case {
        const char* What;
        bool MakeFolders;
    };
    // Both cases share one fixture, so the second case adds folders after the first ran without
    // any.
    const Case cases[] = {{"no folders", false}, {"no mods, no scripts", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        if (c.MakeFolders) {
            Folder("Mods");
            File("PublicMaps\\notes.txt");
            Folder("PublicMaps\\Folder.py");
        }
        // Stale items and a selection prove the fill clears both lists; an empty map list then has
        // index -1.
        MainWindow()->cbMod.Items().Assign({"stale mod"});
        MainWindow()->Game().cbMap.Items().Assign({"stale map"});
        MainWindow()->Game().cbMap.SetItemIndex(0);

        MainWindow()->FillModAndMapLists();
        EXPECT_EQ(ModItems(), Names{"[none]"});
        EXPECT_EQ(MainWindow()->cbMod.ItemIndex(), 0);
        EXPECT_EQ(MapItems(), Names{});
        EXPECT_EQ(MainWindow()->Game().cbMap.ItemIndex(), -1);
    }
}

TEST_F(DiscoveryTest, PathsLongerThan260CharactersAreListed) {
    // Two 120-character folder levels push every path under the game folder beyond 260 characters.
    MainWindow()->Install.InstallDir = Game() + "\\" + std::string(120, 'g') + "\\" + std::string(120, 'h');
    const std::string modFolder = "Mod" + std::string(60, 'm');
    const std::string modFile = "note" + std::string(40, 'n') + ".txt";
    const std::string map = "Deep" + std::string(40, 'p');
    Folder("Mods\\" + modFolder);
    File("Mods\\" + modFile);
    File("PublicMaps\\" + map + ".py");
    File("PublicMaps\\Sub\\Nested.py");
    const std::string maps = MainWindow()->GameDir() + "\\PublicMaps\\";
    // The 3 counts ".py", so the map file's full path is checked to exceed 260 characters.
    ASSERT_GT(maps.size() + map.size() + 3, 260u);

    MainWindow()->FillModAndMapLists();
    Names mods = SortedNoCase({modFolder, MainWindow()->GameDir() + "\\Mods\\" + modFile});
    mods.insert(mods.begin(), "[none]");
    EXPECT_EQ(ModItems(), mods);
    EXPECT_EQ(MapItems(), Names{map});

    // FindFiles is called directly on the long folder and, like the list, skips Sub\Nested.py.
    EXPECT_TRUE(FindFiles(maps + "*.py", Collect));
    EXPECT_EQ(Sorted(found), Sorted({maps + map + ".py"}));
}

TEST_F(DiscoveryTest, FindFilesListsTheFilesOfThePatternsFolderOnly) {
    for (const char* file :
         {"PublicMaps\\top.py", "PublicMaps\\notes.txt", "PublicMaps\\Sub\\inner.py",
          "PublicMaps\\Sub\\Deeper\\deep.py", "PublicMaps\\.svn\\skipped.py", "PublicMaps\\Folder.py\\in.py"})
        File(file);
    const std::string maps = Game() + "\\PublicMaps\\";
    struct Case {
        std::string Pattern;
        Names Expected;
    };
    // ".svn" and the "Folder.py" directory hold .py files that must not appear.
    const Case cases[] = {
        // Neither a folder named like a map nor the files below it.
        {maps + "*.py", {maps + "top.py"}},
        {maps + "*.txt", {maps + "notes.txt"}},
        // A relative pattern still reports absolute paths.
        {"PublicMaps\\*.py", {maps + "top.py"}},
        {Game() + "\\Nowhere\\*.py", {}},
    };

    // The current directory is switched so the relative pattern resolves under the game folder,
    // then restored for later tests.
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(Utf8ToWide(Game()).c_str()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pattern);
        found.clear();
        EXPECT_TRUE(FindFiles(c.Pattern, Collect));
        EXPECT_EQ(Sorted(found), c.Expected);
    }
    SetCurrentDirectoryW(previous);
}

// Only the text after the last backslash is used, and a dot in a folder name ("My.Maps") is not
// taken as an extension.
TEST_F(DiscoveryTest, AddMapNameAppendsTheNameWithoutFolderAndLastExtension) {
    Names maps = {"First"};
    AddMapName(maps, "C:\\Game\\PublicMaps\\MyMap.py");
    AddMapName(maps, "C:\\Game\\PublicMaps\\A.b.py");
    AddMapName(maps, "C:\\My.Maps\\Plain");
    EXPECT_EQ(maps, (Names{"First", "MyMap", "A.b", "Plain"}));
}

TEST_F(DiscoveryTest, ScanDirAppendsTheEntriesOfOneFolder) {
    Folder("Mods\\One");
    Folder("Mods\\Three");
    File("Mods\\Three\\four.txt");
    File("Mods\\two.txt");
    const std::string mods = Game() + "\\Mods";
    struct Case {
        std::string Path;
        std::string Mask;
        Names Expected;
    };
    // An empty mask lists the same as "*.*", and a trailing backslash on the folder is accepted.
    // Folders come back as bare names, files as full paths, and nothing below the folder itself is
    // included. A missing folder adds nothing.
    const Case cases[] = {
        {mods, "", {"One", "Three", mods + "\\two.txt"}},
        {mods + "\\", "*.*", {"One", "Three", mods + "\\two.txt"}},
        {mods, "*.txt", {mods + "\\two.txt"}},
        {Game() + "\\Nowhere", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path + " mask " + c.Mask);
        // The "keep" entry proves ScanDir appends rather than replacing the vector.
        Names items = {"keep"};
        ScanDir(c.Path, c.Mask, items);
        EXPECT_EQ(items.front(), "keep");
        EXPECT_EQ(Sorted(Names(items.begin() + 1, items.end())), Sorted(c.Expected));
    }
}

} // namespace
