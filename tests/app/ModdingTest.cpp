// The modding chores: the game's cache cleared and its refusals, the cache
// cleared as a step of a start, the logs folder, and what a mod says it is.
#include "AppFixture.h"
#include "app/game/GameConfig.h"
#include "app/game/Launch.h"
#include "app/game/Modding.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/System.h"
#include "platform/TMemIniFile.h"
#include "platform/Text.h"
#include <winioctl.h>
#include <tlhelp32.h>
#include <filesystem>
#include <functional>

namespace {

// Converts the UTF-8 paths the tests build into the wide strings the Win32 calls below take.
std::wstring Wide(const std::string& path) {
    return Utf8ToWide(path);
}

// A junction (mount point) to a folder, as "mklink /j" makes it. False, with
// the system's error, when the file system cannot hold one.
bool MakeJunction(const std::string& link, const std::string& target, DWORD& error) {
    // A junction must be an empty folder, so the link's folder is made first; this fails when the
    // folder already exists or its parent is missing.
    if (!CreateDirectoryW(Wide(link).c_str(), nullptr)) {
        error = GetLastError();
        return false;
    }
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened at all, and FILE_FLAG_OPEN_REPARSE_POINT
    // opens the folder itself rather than anything a reparse point there would lead to.
    HANDLE handle = CreateFileW(Wide(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    const std::wstring substitute = L"\\??\\" + Wide(target), print = Wide(target);
    // Same layout as the system's mount-point reparse buffer: an 8-byte header (tag, data length,
    // reserved), then four byte offsets and lengths into Paths, then the names. Zero-initialising
    // it leaves each name's terminating null in place.
    struct {
        DWORD Tag;
        WORD DataLength, Reserved, SubstituteOffset, SubstituteLength, PrintOffset, PrintLength;
        wchar_t Paths[2048];
    } buffer{};
    buffer.Tag = IO_REPARSE_TAG_MOUNT_POINT;
    buffer.SubstituteLength = static_cast<WORD>(substitute.size() * 2);
    buffer.PrintOffset = static_cast<WORD>(buffer.SubstituteLength + 2);
    buffer.PrintLength = static_cast<WORD>(print.size() * 2);
    substitute.copy(buffer.Paths, substitute.size());
    print.copy(buffer.Paths + substitute.size() + 1, print.size());
    // DataLength counts everything after the 8-byte header: the 8 bytes of offsets and lengths,
    // then the names up to the print name's null. For C:\T that is 8 + 18 + 8 + 2 = 36, and the
    // call below passes 44 bytes in all.
    buffer.DataLength = static_cast<WORD>(8 + buffer.PrintOffset + buffer.PrintLength + 2);
    DWORD returned = 0;
    const BOOL made = DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, &buffer, buffer.DataLength + 8,
                                      nullptr, 0, &returned, nullptr);
    // Error is set to 0 on success, so the caller sees the system code only when the call failed.
    error = made ? 0 : GetLastError();
    CloseHandle(handle);
    return made;
}

// The using declarations make the fixture's folder accessors public, so the Refusal lambdas
// outside the class can reach them through a ModdingTest reference.
class ModdingTest : public AppFixture {
  public:
    using AppFixture::Documents;
    using AppFixture::LocalAppData;
    using AppFixture::Root;

    // The Beyond the Sword cache has two places, one under local application data and one under
    // Documents, matching the order ModdingPlacesOf returns.
    std::string LocalCache() const { return LocalAppData() + "\\My Games\\Beyond the Sword\\cache"; }
    std::string DocumentsCache() const { return Documents() + "\\My Games\\Beyond the Sword\\cache"; }

    // Files of the given sizes in folder, named as the game's cache files may be.
    static std::vector<std::string> Fill(const std::string& folder, const std::vector<size_t>& sizes) {
        // Files are named CIV4Info0.dat, CIV4Info1.dat and so on, so two calls on one folder
        // overwrite each other's lower-numbered files. Each file is filled with one repeated byte,
        // so its size equals the requested count.
        std::vector<std::string> files;
        for (size_t i = 0; i < sizes.size(); ++i) {
            files.push_back(folder + "\\CIV4Info" + std::to_string(i) + ".dat");
            WriteBytes(files.back(), std::string(sizes[i], 'c'));
        }
        return files;
    }

    static void ExpectAllThere(const std::vector<std::string>& files) {
        for (const std::string& file : files)
            EXPECT_TRUE(Exists(file)) << file;
    }

    // Gives the refusal text of a clear, or "<no refusal>" when ClearCache returned, so a clear
    // that went ahead shows up as a readable mismatch. Exceptions of other types are not caught.
    static std::string RefusalOf(const std::vector<std::string>& folders) {
        try {
            ClearCache(folders);
        } catch (const Exception& e) {
            return e.Message();
        }
        return "<no refusal>";
    }

    // A symbolic link that goes before the test's folders do.
    bool Link(const std::string& link, const std::string& target, bool folder) {
        // Each link is owned by links_, and its destructor removes it, so a link lasts until
        // RemoveLinks or TearDown.
        links_.push_back(std::make_unique<testfiles::SymbolicLink>(link, target, folder));
        return links_.back()->Made();
    }

    // Lets a loop remove its links between cases, so the next case can make a link under the same
    // name.
    void RemoveLinks() { links_.clear(); }

  protected:
    void TearDown() override {
        // Links are removed before the fixture's own teardown removes the folders, so that
        // teardown does not walk through a link into its target.
        links_.clear();
        AppFixture::TearDown();
    }

  private:
    std::vector<std::unique_ptr<testfiles::SymbolicLink>> links_;
};

// The places come from the folder holding the edition's settings file: Logs beside it, and a cache
// folder under local application data and Documents for that folder's name.
TEST_F(ModdingTest, TheEditionsPlacesFollowItsSettingsFile) {
    const ModdingPlaces bts = ModdingPlacesOf(
        Documents() + "\\My Games\\Beyond the Sword\\CivilizationIV.ini", Edition::BeyondTheSword);
    EXPECT_EQ(bts.LogsFolder, Documents() + "\\My Games\\Beyond the Sword\\Logs");
    EXPECT_EQ(bts.CacheFolders, (std::vector<std::string>{LocalCache(), DocumentsCache()}));

    // GOG names the base game's folder otherwise; the usual name is looked at too.
    const ModdingPlaces gog =
        ModdingPlacesOf(Documents() + "\\My Games\\Civ4\\CivilizationIV.ini", Edition::Base);
    EXPECT_EQ(gog.LogsFolder, Documents() + "\\My Games\\Civ4\\Logs");
    EXPECT_EQ(gog.CacheFolders,
              (std::vector<std::string>{LocalAppData() + "\\My Games\\Civ4\\cache",
                                        LocalAppData() + "\\My Games\\Sid Meier's Civilization 4\\cache",
                                        Documents() + "\\My Games\\Civ4\\cache"}));
}

TEST_F(ModdingTest, ClearingRemovesTheFilesOfBothCachesAndCountsThem) {
    const std::vector<std::string> local = Fill(LocalCache(), {100, 2048, 5000});
    const std::vector<std::string> documents = Fill(DocumentsCache(), {1048577});
    const std::string beside = Documents() + "\\My Games\\Beyond the Sword\\CivilizationIV.ini";
    WriteBytes(beside, "[CONFIG]\r\n");

    // The third folder does not exist. It adds nothing to the counts and raises no problem, so a
    // missing cache folder is not an error.
    const CacheCleared cleared = ClearCache({LocalCache(), DocumentsCache(), Root() + "\\No such\\cache"});

    EXPECT_EQ(cleared.Files, 4);
    // Found equals Files when every file found was removed.
    EXPECT_EQ(cleared.Found, 4);
    // 1055725 bytes in all, just over one megabyte, which the message below shows as 1 MB.
    EXPECT_EQ(cleared.Bytes, 100u + 2048u + 5000u + 1048577u);
    EXPECT_EQ(cleared.Problem, "");
    for (const auto* files : {&local, &documents})
        for (const std::string& file : *files)
            EXPECT_FALSE(Exists(file)) << file;
    // Only files are removed: both cache folders stay, and the settings file beside them keeps its
    // bytes.
    EXPECT_TRUE(DirectoryExists(LocalCache()));
    EXPECT_TRUE(DirectoryExists(DocumentsCache()));
    EXPECT_EQ(ReadBytes(beside), "[CONFIG]\r\n");
    EXPECT_EQ(CacheClearedMessage(cleared), "Removed 4 files (1 MB) from the game's cache.");

    // A second clear finds the folders empty, and an empty result gets its own message rather than
    // "Removed 0 files".
    const CacheCleared again = ClearCache({LocalCache(), DocumentsCache()});
    EXPECT_EQ(again.Files, 0);
    EXPECT_EQ(again.Bytes, 0u);
    EXPECT_EQ(CacheClearedMessage(again), "The game's cache holds no files; nothing was removed.");
}

// Sizes in kilobytes up to a megabyte; one file in the singular; a clear that
// left files says how many of how many went, then why.
TEST_F(ModdingTest, TheMessageSaysWhatWasRemovedOfHowMany) {
    // CacheCleared fields are, in order, Files removed, Found, Bytes removed and Problem. The
    // sizes show rounding to the nearest unit: 7148 bytes is 7 KB and 3.59 MB is 4 MB. Any nonzero
    // size under a kilobyte, such as 1 or 10 bytes, is still 1 KB. Files below Found gives the "N
    // of M" form, no file removed with files found gives "Nothing was removed", and a Problem
    // follows after a blank line.
    const std::pair<CacheCleared, const char*> cases[] = {
        {{3, 3, 7148, ""}, "Removed 3 files (7 KB) from the game's cache."},
        {{1, 1, 1, ""}, "Removed 1 file (1 KB) from the game's cache."},
        {{2, 2, 3u * 1024 * 1024 + 600 * 1024, ""}, "Removed 2 files (4 MB) from the game's cache."},
        {{3, 20, 10, "Unable to remove X"},
         "Removed 3 of 20 files (1 KB) from the game's cache.\n\nUnable to remove X"},
        {{1, 2, 10, "Unable to remove X"},
         "Removed 1 of 2 files (1 KB) from the game's cache.\n\nUnable to remove X"},
        {{0, 1, 0, "Unable to remove X"}, "Nothing was removed from the game's cache.\n\nUnable to remove X"},
        {{0, 0, 0, ""}, "The game's cache holds no files; nothing was removed."},
    };
    for (const auto& [cleared, message] : cases)
        EXPECT_EQ(CacheClearedMessage(cleared), message);
}

// Each refusal comes before anything is removed, also from a good folder
// named first.
struct Refusal {
    // Becomes the suffix of the test's name and its printed parameter.
    const char* Name;
    // Makes the folder to refuse, and the files that must stay; gives the folder.
    std::function<std::string(ModdingTest& t, std::vector<std::string>& kept)> Make;
    // Only the message's first %1 and %2 are replaced.
    const char* Message; // %1: the folder; %2: the part refused
    // A Part starting with a backslash is joined to the test's root at run time; any other Part,
    // such as a bare folder name, is used as it stands.
    std::string Part;    // relative to the test's root
};

// Each Refusal runs as its own test, with ModdingTest's folders and links.
class CacheRefusalTest : public ModdingTest, public ::testing::WithParamInterface<Refusal> {};

// Shared by the two cases that reach a folder outside local application data and Documents, one by
// its path and one by dots.
const char OutsideMessage[] =
    "%1 was not cleared: it is not inside your own folders (local application data or "
    "Documents). Nothing was removed.";
// The %2 here is the path of the link itself, which may be the cache, a folder above it or an
// entry inside it.
const char LinkMessage[] =
    "%1 was not cleared: %2 is a link or junction, which Korvanta never follows. Nothing was removed.";

const Refusal Refusals[] = {
    {"NotNamedCache",
     [](ModdingTest& t, std::vector<std::string>& kept) {
         // Inside the user's folders, but the last part is "cache2", so the name check refuses it
         // even though its contents are plain files.
         const std::string folder = t.LocalAppData() + "\\My Games\\Beyond the Sword\\cache2";
         kept = t.Fill(folder, {10});
         return folder;
     },
     "%1 was not cleared: only a folder named \"cache\" is the game's cache. Nothing was removed.", ""},
    {"OutsideTheUsersFolders",
     [](ModdingTest& t, std::vector<std::string>& kept) {
         // The path ends in the game's usual folders and "cache", but lies under the test's root
         // rather than the user's folders.
         const std::string folder = t.Root() + "\\Elsewhere\\My Games\\Beyond the Sword\\cache";
         kept = t.Fill(folder, {10});
         return folder;
     },
     OutsideMessage, ""},
    {"OutOfTheUsersFoldersByDots",
     [](ModdingTest& t, std::vector<std::string>& kept) {
         // The files are made at the resolved place, while the folder given starts with local
         // application data and climbs out with "..". The refusal shows the path is resolved
         // before it is compared, and %1 still shows the path as given.
         kept = t.Fill(t.Root() + "\\Elsewhere\\cache", {10});
         return t.LocalAppData() + "\\..\\Elsewhere\\cache";
     },
     OutsideMessage, ""},
    {"HoldsAFolder",
     [](ModdingTest& t, std::vector<std::string>& kept) {
         // The cache's own files are kept too, because the refusal comes before any removal; %2 is
         // the subfolder's name alone, not its path.
         kept = t.Fill(t.LocalCache(), {10, 20});
         const std::vector<std::string> inner = t.Fill(t.LocalCache() + "\\Saves", {30});
         kept.insert(kept.end(), inner.begin(), inner.end());
         return t.LocalCache();
     },
     "%1 was not cleared: it holds the folder %2, and the game's cache holds files only. Nothing was "
     "removed.",
     "Saves"},
    {"IsALink",
     [](ModdingTest& t, std::vector<std::string>& kept) {
         kept = t.Fill(t.Root() + "\\Target", {10});
         // The cache's parent must exist for the link to be made in its place.
         MakeFolders(t.LocalAppData() + "\\My Games\\Beyond the Sword");
         EXPECT_TRUE(t.Link(t.LocalCache(), t.Root() + "\\Target", true));
         return t.LocalCache();
     },
     LinkMessage, "\\LocalAppData\\My Games\\Beyond the Sword\\cache"},
    {"LiesBelowALink",
     [](ModdingTest& t, std::vector<std::string>& kept) {
         kept = t.Fill(t.Root() + "\\Other\\Beyond the Sword\\cache", {10});
         // Here the link is My Games, so the cache path itself is a plain folder that lies through
         // the link, and %2 names the link above it.
         EXPECT_TRUE(t.Link(t.LocalAppData() + "\\My Games", t.Root() + "\\Other", true));
         return t.LocalCache();
     },
     LinkMessage, "\\LocalAppData\\My Games"},
    {"HoldsALink",
     [](ModdingTest& t, std::vector<std::string>& kept) {
         kept = t.Fill(t.LocalCache(), {10});
         const std::vector<std::string> target = t.Fill(t.Root() + "\\Target", {20});
         kept.insert(kept.end(), target.begin(), target.end());
         // The link's target files are kept, which shows the clear does not remove what an entry
         // in the cache leads to.
         EXPECT_TRUE(t.Link(t.LocalCache() + "\\linked", t.Root() + "\\Target", true));
         return t.LocalCache();
     },
     LinkMessage, "\\LocalAppData\\My Games\\Beyond the Sword\\cache\\linked"},
};

// Lets gtest print a Refusal by its name instead of dumping its bytes.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.Name;
}

TEST_P(CacheRefusalTest, RemovesNothing) {
    const Refusal& r = GetParam();
    // A good cache named first: it is not cleared either.
    const std::string good = Documents() + "\\My Games\\Beyond the Sword\\cache";
    std::vector<std::string> kept = Fill(good, {5, 6});
    std::vector<std::string> made;
    const std::string folder = r.Make(*this, made);
    kept.insert(kept.end(), made.begin(), made.end());

    std::string expected = r.Message;
    // The folder returned by Make fills %1, as given and not resolved.
    expected.replace(expected.find("%1"), 2, folder);
    if (expected.find("%2") != std::string::npos)
        expected.replace(expected.find("%2"), 2, r.Part[0] == '\\' ? Root() + r.Part : r.Part);
    EXPECT_EQ(RefusalOf({good, folder}), expected);
    ExpectAllThere(kept);
}

// The name generator makes each case's test name end in its Name, such as RemovesNothing/IsALink.
INSTANTIATE_TEST_SUITE_P(Cases, CacheRefusalTest, ::testing::ValuesIn(Refusals),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ModdingTest, AJunctionIsRefusedAsALinkIs) {
    const std::vector<std::string> target = Fill(Root() + "\\Target", {10});
    MakeFolders(LocalAppData() + "\\My Games\\Beyond the Sword");
    DWORD error = 0;
    // Junctions are made directly with FSCTL_SET_REPARSE_POINT; a system that rejects the call
    // skips the test rather than failing it.
    if (!MakeJunction(LocalCache(), Root() + "\\Target", error))
        GTEST_SKIP() << "this system cannot make a junction: FSCTL_SET_REPARSE_POINT gave error " << error
                     << " (Wine 8 answers it so; the link cases test the same refusal)";
    // The junction is the cache itself, so the folder and the refused part in the message are the
    // same path.
    EXPECT_EQ(RefusalOf({LocalCache()}),
              LocalCache() + " was not cleared: " + LocalCache() +
                  " is a link or junction, which Korvanta never follows. Nothing was "
                  "removed.");
    ExpectAllThere(target);
}

// A link to a file in the cache refuses the whole clear, wherever it leads:
// Windows marks it as a link; Wine shows it as its target, and the clear
// then names the place it leads to. A removal through its name would take
// the target.
TEST_F(ModdingTest, ALinkToAFileRefusesTheWholeClear) {
    const std::string precious = Root() + "\\precious.txt";
    const std::string save =
        Documents() + "\\My Games\\Beyond the Sword\\Saves\\single\\Turn 200.CivBeyondSwordSave";
    // Target is what the link stores, which may be relative; LeadsTo is the absolute file it
    // resolves to.
    const struct {
        const char* Name;
        std::string Target;  // as the link holds it
        std::string LeadsTo; // the file it names
    } cases[] = {
        {"a file outside", precious, precious},
        {"a save", save, save},
        // The same folder's file would stay in place, but the name is still no file of the cache.
        {"a file of the cache", "CIV4Info0.dat", LocalCache() + "\\CIV4Info0.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(precious, "precious bytes");
        WriteBytes(save, "CIV4 save bytes");
        // Each case fills the cache afresh, overwriting the same two files.
        std::vector<std::string> kept = Fill(LocalCache(), {10, 20});
        // The link's name looks like a cache file, so the name alone gives no reason to skip it.
        const std::string link = LocalCache() + "\\CIV4ArtDefines.dat";
        ASSERT_TRUE(Link(link, c.Target, false));
        // The link itself must survive, since the refusal removes nothing.
        kept.push_back(link);

        // The expected text depends on what the file system shows: with the reparse attribute
        // visible the clear reports a link, and otherwise it names the place the link leads to.
        const std::string refused =
            testfiles::Attributes(link) & FILE_ATTRIBUTE_REPARSE_POINT
                ? " is a link or junction, which Korvanta never follows. Nothing was removed."
                : " leads to " + c.LeadsTo + ", and Korvanta never follows a link. Nothing was removed.";
        EXPECT_EQ(RefusalOf({LocalCache()}), LocalCache() + " was not cleared: " + link + refused);
        ExpectAllThere(kept);
        EXPECT_EQ(ReadBytes(precious), "precious bytes");
        EXPECT_EQ(ReadBytes(save), "CIV4 save bytes");
        // Removes this case's link so the next case can make one under the same name.
        RemoveLinks();
    }
}

// The running game holds its files: what could not be removed is named, and
// every other file is removed and counted.
TEST_F(ModdingTest, AFileThatCannotBeRemovedIsNamedAndTheRestRemoved) {
    const std::vector<std::string> files = Fill(LocalCache(), {10, 20, 30});
    // Opened sharing read only, without FILE_SHARE_DELETE, so deleting the file fails while this
    // handle is open, as a file held by the running game would.
    HANDLE held = CreateFileW(Wide(files[1]).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const CacheCleared cleared = ClearCache({LocalCache()});
    // The handle is closed only after the clear, so the file is still held while ClearCache runs.
    CloseHandle(held);

    // The system's reason follows the prefix; its wording is not fixed, so only the prefix and a
    // nonempty rest are checked.
    const std::string named = "Unable to remove " + files[1] + " from the game's cache: ";
    EXPECT_EQ(cleared.Problem.substr(0, named.size()), named);
    EXPECT_GT(cleared.Problem.size(), named.size());
    EXPECT_FALSE(Exists(files[0]));
    EXPECT_TRUE(Exists(files[1]));
    EXPECT_FALSE(Exists(files[2]));
    // Found counts every file seen, but Bytes counts only the removed ones: 10 + 30 = 40.
    EXPECT_EQ(cleared.Files, 2);
    EXPECT_EQ(cleared.Found, 3);
    EXPECT_EQ(cleared.Bytes, 40u);
    EXPECT_EQ(CacheClearedMessage(cleared),
              "Removed 2 of 3 files (1 KB) from the game's cache.\n\n" + cleared.Problem);
}

// Every file that stayed is named with its reason, the first five of them
// when more stayed.
TEST_F(ModdingTest, EachFileThatStayedIsNamedWithItsReason) {
    // The reason the system gives for a file that another handle holds without delete sharing.
    const std::string reason = SystemErrorMessage(ERROR_SHARING_VIOLATION);
    const struct {
        size_t Files, Held;
        const char* More; // the message's last line
    } cases[] = {{3, 2, ""}, {6, 5, ""}, {9, 8, "and 3 more."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Held);
        const std::vector<std::string> files = Fill(LocalCache(), std::vector<size_t>(c.Files, 10));
        std::vector<HANDLE> held;
        // The first Held files are opened and kept, so those are exactly the ones expected to
        // stay.
        for (size_t i = 0; i < c.Held; ++i) {
            held.push_back(CreateFileW(Wide(files[i]).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
            ASSERT_NE(held.back(), INVALID_HANDLE_VALUE);
        }
        const CacheCleared cleared = ClearCache({LocalCache()});
        for (HANDLE handle : held)
            CloseHandle(handle);

        // With more than one file held the problem opens with a count header, unlike the
        // single-file form checked in the test above.
        std::string expected = "Unable to remove " + std::to_string(c.Held) + " files from the game's cache:";
        for (size_t i = 0; i < c.Held && i < 5; ++i)
            expected += "\n" + files[i] + ": " + reason;
        if (*c.More)
            expected += std::string("\n") + c.More;
        EXPECT_EQ(cleared.Problem, expected);
        // Files counts removed files only: 9 files with 8 held leaves 1 removed.
        EXPECT_EQ(cleared.Files, static_cast<int>(c.Files - c.Held));
        EXPECT_EQ(CacheClearedMessage(cleared), "Removed " + std::to_string(c.Files - c.Held) + " of " +
                                                    std::to_string(c.Files) +
                                                    " files (1 KB) from the game's cache.\n\n" + expected);
        for (size_t i = 0; i < c.Files; ++i)
            EXPECT_EQ(Exists(files[i]), i < c.Held) << files[i];
        // Clears what stayed, so the next case fills an empty cache and the earlier case's files
        // are not found again.
        for (const std::string& file : files)
            RemoveFile(file);
    }
}

class ClearBeforeStartTest : public ModdingTest {
  protected:
    // The base game with the stub, its settings file and a cache full of files.
    LaunchPlan Install() {
        // The default layout, with the stub game that leaves a record when it is started.
        InstallGame({});
        WriteBytes(VanillaIniDefault(), Ini);
        // The base game's cache under its usual folder name, among the places the start clears for
        // this settings file.
        cache_ = LocalAppData() + "\\My Games\\Sid Meier's Civilization 4\\cache";
        files_ = Fill(cache_, {100, 200});
        LaunchPlan plan;
        plan.InstallDir = Game();
        plan.GameEdition = Edition::Base;
        plan.GameIniPath = VanillaIniDefault();
        // The plan's settings are read from the game's ini first, and then only the no-cache box
        // is ticked, so the start must write DisableCaching = 1.
        plan.Settings.Load(TMemIniFile(VanillaIniDefault(), IniEncoding::Ansi, IniAccess::ReadOnly));
        plan.Settings.Modding[ModdingBox::NoCache].SetChecked(true);
        // Asks the start to clear the cache before launching; this is separate from the no-cache
        // box above.
        plan.ClearCache = true;
        return plan;
    }

    // The stub's record file: its absence after LaunchGame means the game was never started.
    std::string Record() const { return Game() + "\\" + StubRecordName; }

    // DisableCaching = 0 here lets the tests see whether the start rewrote the ini.
    static constexpr const char* Ini = "[CONFIG]\r\nMod = 0\r\nDisableCaching = 0\r\n";
    std::string cache_;
    std::vector<std::string> files_;
};

TEST_F(ClearBeforeStartTest, APassingStartClearsTheCacheThenStartsTheGame) {
    const LaunchPlan plan = Install();
    // With the clear passing, the game starts, the files are gone and the box's value reaches the
    // ini.
    LaunchGame(plan);
    EXPECT_NE(WaitForStubRecord(Game() + "\\Civilization4.exe"), "");
    for (const std::string& file : files_)
        EXPECT_FALSE(Exists(file)) << file;
    EXPECT_NE(ReadBytes(VanillaIniDefault()).find("DisableCaching = 1\r\n"), std::string::npos);
}

TEST_F(ClearBeforeStartTest, AStartWithoutTheBoxLeavesTheCache) {
    LaunchPlan plan = Install();
    // The no-cache box stays ticked, so only ClearCache decides whether the cache is cleared.
    plan.ClearCache = false;
    LaunchGame(plan);
    EXPECT_NE(WaitForStubRecord(Game() + "\\Civilization4.exe"), "");
    ExpectAllThere(files_);
}

// A cache that cannot be cleared starts nothing and changes no other file.
TEST_F(ClearBeforeStartTest, ARefusedCacheStartsNothing) {
    const LaunchPlan plan = Install();
    // A subfolder in the cache makes the clear refuse, so the start must throw before launching.
    MakeFolders(cache_ + "\\Saves");
    try {
        LaunchGame(plan);
        ADD_FAILURE() << "started";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  cache_ + " was not cleared: it holds the folder Saves, and the game's cache holds files "
                           "only. Nothing was removed.");
    }
    EXPECT_FALSE(Exists(Record()));
    // The ini keeps its original bytes, so the refusal happens before the start writes any
    // setting.
    EXPECT_EQ(ReadBytes(VanillaIniDefault()), Ini);
    ExpectAllThere(files_);
}

TEST_F(ClearBeforeStartTest, AFileHeldByTheRunningGameStartsNothing) {
    const LaunchPlan plan = Install();
    HANDLE held = CreateFileW(Wide(files_[0]).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Stays empty if LaunchGame returns, and the prefix check below then fails.
    std::string message;
    try {
        LaunchGame(plan);
    } catch (const Exception& e) {
        message = e.Message();
    }
    CloseHandle(held);
    const std::string named = "Unable to remove " + files_[0] + " from the game's cache: ";
    EXPECT_EQ(message.substr(0, named.size()), named);
    EXPECT_FALSE(Exists(Record()));
    // A file that could not be removed stops the start the same way a refusal does: no record and
    // an unchanged ini.
    EXPECT_EQ(ReadBytes(VanillaIniDefault()), Ini);
}

TEST_F(ModdingTest, TheLogsFolderIsOpenedOnlyWhenItIsThere) {
    const std::string logs = Documents() + "\\My Games\\Beyond the Sword\\Logs";
    const std::string missing = "No logs yet: the game makes its Logs folder when it first writes a log.";
    // A missing folder, an empty path and a file in the folder's place all give the same message,
    // so only an existing folder counts.
    EXPECT_EQ(LogsFolderProblem(logs), missing);
    EXPECT_EQ(LogsFolderProblem(""), missing);
    WriteBytes(logs, "a file, not the folder");
    EXPECT_EQ(LogsFolderProblem(logs), missing);
    RemoveFile(logs);
    MakeFolders(logs);
    EXPECT_EQ(LogsFolderProblem(logs), "");

    // A folder that does not exist, so the open fails and throws the path followed by the system's
    // reason.
    const std::string gone = logs + "\\Gone";
    try {
        OpenLogsFolder(gone);
        ADD_FAILURE() << "opened";
    } catch (const Exception& e) {
        const std::string named = "Unable to open " + gone + ": ";
        EXPECT_EQ(e.Message().substr(0, named.size()), named);
        EXPECT_GT(e.Message().size(), named.size());
    }
}

// Whether a process of this image name runs now.
bool ProcessRuns(const wchar_t* image) {
    // Takes one snapshot of all processes and compares image names only, ignoring case; a failed
    // snapshot reports no process.
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry{};
    // dwSize must be set before Process32FirstW, or the walk fails at once.
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry))
        found = _wcsicmp(entry.szExeFile, image) == 0;
    CloseHandle(snapshot);
    return found;
}

// The path is opened as a folder or not at all: a program in its place is
// never started. The shell is asked to finish its launch before returning,
// so a program it started is running, or has left its record, by then.
TEST_F(ModdingTest, AProgramInTheFoldersPlaceIsNotStarted) {
    const std::string program = Root() + "\\Logs.exe";
    PutStubGame(program);
    // Guards against a stub left running from elsewhere, which would make the check below
    // meaningless.
    ASSERT_FALSE(ProcessRuns(L"Logs.exe"));
    // OpenFolderWindow returns the system's message rather than throwing, here the text for a path
    // that is not a folder.
    EXPECT_EQ(OpenFolderWindow(program), SystemErrorMessage(ERROR_DIRECTORY));
    EXPECT_FALSE(ProcessRuns(L"Logs.exe"));
    // No stub record shows the program did not start and then leave before the process check.
    EXPECT_FALSE(Exists(Root() + "\\" + StubRecordName));
}

struct ModCase {
    const char* Name;
    // A null Ini means the case removes the file and writes none.
    const char* Ini; // nullptr: no file
    ModInfo Expected;
};

// The expected Name falls back to the folder name when the ini's name is empty, is in another
// section, is missing, or begins with TXT_KEY in any letter case. A TXT_KEY description becomes
// empty rather than the folder name. The first case's description bytes in the file differ from
// the expected ones, so the text is converted to UTF-8 on reading rather than copied.
const ModCase ModCases[] = {
    {"NameAndDescription",
     "[CONFIG]\r\nName = Fall from Heaven\r\nDescription = A world of magic, caf\xE9 included\r\n",
     {"Fall from Heaven", "A world of magic, caf\xC3\xA9 included"}},
    {"TextKeys",
     "[CONFIG]\r\nName = TXT_KEY_MOD_NAME\r\nDescription = TXT_KEY_MOD_HELP\r\n",
     {"Mod Folder", ""}},
    {"TextKeyNameWithWords",
     "[CONFIG]\r\nName = txt_key_mod\r\nDescription = Words\r\n",
     {"Mod Folder", "Words"}},
    {"EmptyName", "[CONFIG]\r\nName =\r\nDescription = Words\r\n", {"Mod Folder", "Words"}},
    {"OtherSection", "[MOD]\r\nName = Elsewhere\r\n", {"Mod Folder", ""}},
    {"NoIni", nullptr, {"Mod Folder", ""}},
};

TEST_F(ModdingTest, AModSaysWhatItIsInItsOwnIni) {
    for (const ModCase& c : ModCases) {
        SCOPED_TRACE(c.Name);
        const std::string ini = Game() + "\\Mods\\Mod Folder\\Mod Folder.ini";
        // Removed each time so a case without a file does not read the previous case's.
        RemoveFile(ini);
        MakeFolders(Game() + "\\Mods\\Mod Folder");
        if (c.Ini)
            WriteBytes(ini, c.Ini);
        const ModInfo info = ReadModInfo(Game(), "Mod Folder");
        EXPECT_EQ(info.Name, c.Expected.Name);
        EXPECT_EQ(info.Description, c.Expected.Description);
    }
    // A description is joined to the name with a separator; an empty description leaves the name
    // alone.
    EXPECT_EQ(ModInfoText({"Fall from Heaven", "Magic"}), "Fall from Heaven \xE2\x80\x94 Magic");
    EXPECT_EQ(ModInfoText({"Mod Folder", ""}), "Mod Folder");

    // UTF-16 with its mark, as the game's own file may be.
    std::string wide = "\xFF\xFE";
    // Each ASCII byte followed by a zero byte gives little-endian UTF-16 after the byte-order
    // mark.
    for (char c : std::string("[CONFIG]\r\nName=W\r\n"))
        wide += std::string{c, '\0'};
    WriteBytes(Game() + "\\Mods\\Wide\\Wide.ini", wide);
    EXPECT_EQ(ReadModInfo(Game(), "Wide").Name, "W");
    // Only a folder of the list: a path would read another file.
    WriteBytes(Game() + "\\Mods\\Outer.ini", "[CONFIG]\r\nName = Outer\r\n");
    // A folder name containing a path part reads no file; the name given comes back as the mod's
    // name.
    EXPECT_EQ(ReadModInfo(Game(), "..\\Mods").Name, "..\\Mods");
}

// Read before a language is chosen and in each shipped language.
TEST_F(ModdingTest, TheShippedFileHasEveryModdingTextInEveryLanguage) {
    // Every key must have a nonempty value in every language section.
    const char* const keys[] = {"TabModding",
                                "ModdingSwitches",
                                "WriteLogs",
                                "ShowPythonErrors",
                                "NoCache",
                                "CheatConsole",
                                "NoMinSpecWarning",
                                "ModdingFiles",
                                "ClearCache",
                                "ClearCacheOnStart",
                                "OpenLogs",
                                "LogsMissing",
                                "OpenLogsFailed",
                                "CacheCleared",
                                "CacheEmpty",
                                "SizeKB",
                                "SizeMB",
                                "CacheRemoveFailed",
                                "CacheNotNamedCache",
                                "CacheOutsideUserFolders",
                                "CacheLink",
                                "CacheHoldsFolder",
                                "CacheClearedOne",
                                "CachePartlyCleared",
                                "CacheNothingRemoved",
                                "CacheLeadsOut",
                                "CacheUnknownPlace",
                                "CacheFileChanged",
                                "CacheFilesStayed",
                                "CacheFileStayed",
                                "CacheMoreStayed"};
    // The placeholders each message takes.
    const std::pair<const char*, int> values[] = {
        {"OpenLogsFailed", 2},
        {"CacheCleared", 2},
        {"SizeKB", 1},
        {"SizeMB", 1},
        {"CacheRemoveFailed", 2},
        {"CacheNotNamedCache", 1},
        {"CacheOutsideUserFolders", 1},
        {"CacheLink", 2},
        {"CacheHoldsFolder", 2},
        {"CacheClearedOne", 1},
        {"CachePartlyCleared", 3},
        {"CacheLeadsOut", 3},
        {"CacheUnknownPlace", 3},
        {"CacheFilesStayed", 1},
        {"CacheFileStayed", 2},
        {"CacheMoreStayed", 1},
    };
    // Read in the file's own encoding and read-only, as the program reads its shipped texts.
    const TMemIniFile ini(ProgramFile("KorvantaLanguages.ini"), IniEncoding::Own, IniAccess::ReadOnly);
    const std::vector<std::string> languages = ini.ReadSections();
    // Exactly six sections are expected; a language added or removed fails here first.
    ASSERT_EQ(languages.size(), 6u);
    for (const std::string& language : languages)
        for (const char* key : keys) {
            const std::string value = ini.ReadString(language, key, "");
            EXPECT_FALSE(value.empty()) << language << " lacks " << key;
            int placeholders = 0;
            for (const auto& [message, count] : values)
                if (std::string(message) == key)
                    placeholders = count;
            // For each of %1 to %3, the text must contain it exactly when n is within the key's
            // count: CacheLink, with 2, needs %1 and %2 and must not contain %3.
            for (int n = 1; n <= 3; ++n)
                EXPECT_EQ(value.find("%" + std::to_string(n)) != std::string::npos, n <= placeholders)
                    << language << " " << key << " %" << n;
        }
}

} // namespace
