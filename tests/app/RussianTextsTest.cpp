/*
 * Tests switching the game's Russian translation on and off. Each entry of TranslatedFiles has a
 * file in force beside a ".wrusbak" partner holding the stock version or a ".wrusik" partner
 * holding the Russian one, and SwitchRussianTexts renames them by the main window's chbOffRus
 * tick. The RussianTextsTest fixture installs a game, lays each entry's three names with Lay, runs
 * the switch and checks the names with ExpectLaid and a count of the folder's files. Further tests
 * hold files open with OpenFile to block renames, read the undo's message, try RenameToExt, and
 * check how start-up reads the diplomacy text's partners to set the box and the language list.
 */
#include "AppFixture.h"
#include "app/game/RussianTexts.h"
#include "app/windows/MainForm.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include <filesystem>

namespace {

// Passes the folder and tick the window holds, so a test steers the switch only through the
// window's boxes; WarlordsLooksUnderTheExpansionFolder shows GameDir moving under "\Warlords" when
// that box is ticked.
void SwitchAsTheWindowChose() {
    SwitchRussianTexts(MainWindow()->GameDir(), MainWindow()->chbOffRus.Checked());
}

// The game's files that the Russian translation replaces, as it installs them.
const char* const TranslatedFiles[] = {
    "\\Assets\\XML\\Text\\CIV4DiplomacyText.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Civilopedia_Bonuses.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Civilopedia_BuildingsProjects.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Civilopedia_CivicsReligion.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Civilopedia_CivLeaders.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Civilopedia_Concepts.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Civilopedia_Techs.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Civilopedia_Units.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Help.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Misc1.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Strategy.xml",
    "\\Assets\\XML\\Text\\CIV4GameTextInfos.xml",
    "\\Assets\\XML\\Text\\CIV4GameTextInfos_Cities.xml",
    "\\Assets\\XML\\Text\\CIV4GameTextInfos_GreatPeople.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_New.xml",
    "\\Assets\\XML\\Text\\CIV4GameTextInfos_Objects.xml",
    "\\Assets\\res\\Fonts\\sylfaen.ttf",
    "\\Assets\\res\\Fonts\\GameFont_75.tga",
    "\\Assets\\res\\Fonts\\GameFont.tga",
    "\\Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords.xml",
    "\\Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords_Changed.xml",
    "\\Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords_Civ4Changed.xml",
    "\\Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords_Civilopedia.xml",
    "\\Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords_Diplomacy.xml",
    "\\Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords_Objects.xml",
    "\\Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords_Strategy.xml",
    "\\Assets\\Python\\Screens\\CvCivicsScreen.py",
    "\\Mods\\Tutorial\\Assets\\XML\\Text\\CIV4QuestText.xml",
};

// A file path without its extension.
std::string Stem(const std::string& path) {
    // With no dot, rfind gives npos and substr(0, npos) keeps the whole path, so "\Fonts\Readme"
    // stays as it is; "x\CIV4DiplomacyText.xml" gives "x\CIV4DiplomacyText".
    return path.substr(0, path.rfind('.'));
}

// What lies under a file's own name and its two partner names; nullptr for nothing.
struct Triple {
    // Content under the name listed in TranslatedFiles, e.g. "ru" while the Russian version is in
    // force.
    const char* Own;
    const char* Stock;   // the ".wrusbak" partner
    const char* Russian; // the ".wrusik" partner
};

// Every test that lays files calls Install first, so Game() holds an installed game and the main
// window has started.
class RussianTextsTest : public AppFixture {
  protected:
    void Install() {
        // The marker keeps the box enabled and as it is at start-up.
        GameLayout game(Game(), {});
        // A lone ".wrusik" partner is the state DetectCases calls StockInForce: the box is enabled
        // and left unticked.
        game.Files = {{"Assets\\XML\\Text\\CIV4DiplomacyText.wrusik", "ru"}};
        SetInstallDir(InstallGame(game));
        Start();
        // Removed after start-up so no partner is left under the first entry; otherwise the later
        // folder counts would each be one too high.
        DeleteFileW(Utf8ToWide(Game() + "\\Assets\\XML\\Text\\CIV4DiplomacyText.wrusik").c_str());
    }

    // A nullptr content deletes the name, so after Put the file exists exactly when the Triple
    // says it should.
    static void Put(const std::string& path, const char* content) {
        if (content)
            WriteBytes(path, content);
        else
            DeleteFileW(Utf8ToWide(path).c_str());
    }

    // Sets all three names at once; laying {nullptr, nullptr, nullptr} clears an entry, which the
    // tests do between cases.
    static void Lay(const std::string& own, const Triple& t) {
        Put(own, t.Own);
        Put(Stem(own) + ".wrusbak", t.Stock);
        Put(Stem(own) + ".wrusik", t.Russian);
    }

    static std::string Content(const std::string& path) { return Exists(path) ? ReadBytes(path) : "<none>"; }

    static void ExpectLaid(const std::string& own, const Triple& t) {
        auto text = [](const char* c) { return c ? std::string(c) : std::string("<none>"); };
        EXPECT_EQ(Content(own), text(t.Own)) << own;
        EXPECT_EQ(Content(Stem(own) + ".wrusbak"), text(t.Stock)) << own;
        EXPECT_EQ(Content(Stem(own) + ".wrusik"), text(t.Russian)) << own;
    }

    // Counts regular files only; each bool adds 0 or 1. The folder goes through Utf8ToWide so a
    // non-ASCII game path is walked correctly.
    static size_t FilesIn(const std::string& folder) {
        size_t n = 0;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(Utf8ToWide(folder))))
            n += entry.is_regular_file();
        return n;
    }
};

// Russian text under the file's own name, the stock version parked in ".wrusbak".
const Triple RussianInForce = {"ru", "stock", nullptr};
// Stock text in force, the Russian version parked in ".wrusik".
const Triple StockInForce = {"stock", nullptr, "ru"};
// No partner at all: the file was never translated, and the cases expect no switch to touch it.
const Triple NotTranslated = {"stock", nullptr, nullptr};
// Both partners at once: the cases expect the switch to leave all three names as they are,
// whatever the tick.
const Triple BothPartners = {"own", "stock", "ru"};

// Entry indexes TranslatedFiles, OffRus is the tick to set (true asks for the stock texts), Before
// is laid and After expected.
struct SwitchCase {
    const char* Name;
    int Entry;
    bool OffRus;
    Triple Before;
    Triple After;
};

// Entry 16 is sylfaen.ttf, 18 GameFont.tga, 26 CvCivicsScreen.py and 27 the tutorial mod's quest
// text; "OwnFileMissingOff" shows a lone ".wrusbak" moving under the file's name when the stock
// texts are asked for.
const SwitchCase SwitchCases[] = {
    {"RussianInForceSwitchedOff", 0, true, RussianInForce, StockInForce},
    {"StockInForceSwitchedOn", 0, false, StockInForce, RussianInForce},
    {"RussianInForceKept", 0, false, RussianInForce, RussianInForce},
    {"StockInForceKept", 0, true, StockInForce, StockInForce},
    {"NotTranslatedOff", 0, true, NotTranslated, NotTranslated},
    {"NotTranslatedOn", 0, false, NotTranslated, NotTranslated},
    {"BothPartnersOff", 0, true, BothPartners, BothPartners},
    {"BothPartnersOn", 0, false, BothPartners, BothPartners},
    {"OwnFileMissingOff", 0, true, {nullptr, "stock", nullptr}, {"stock", nullptr, nullptr}},
    // A swap cut short between its renames: the wanted version comes back
    // under the file's name, the other partner stays.
    {"BrokenSwapRepairedOff", 0, true, {nullptr, "stock", "ru"}, StockInForce},
    {"BrokenSwapRepairedOn", 0, false, {nullptr, "stock", "ru"}, RussianInForce},
    {"BrokenFontSwapRepairedOn", 18, false, {nullptr, "stock", "ru"}, RussianInForce},
    {"FontTgaOff", 18, true, RussianInForce, StockInForce},
    {"FontTgaOn", 18, false, StockInForce, RussianInForce},
    {"PythonScreenOff", 26, true, RussianInForce, StockInForce},
    {"PythonScreenOn", 26, false, StockInForce, RussianInForce},
    {"TrueTypeFontOn", 16, false, StockInForce, RussianInForce},
    {"TutorialModOff", 27, true, RussianInForce, StockInForce},
};

TEST_F(RussianTextsTest, SwitchMovesOnlyWhatTheBoxAndThePartnersAsk) {
    Install();
    for (const SwitchCase& c : SwitchCases) {
        SCOPED_TRACE(c.Name);
        const std::string own = Game() + TranslatedFiles[c.Entry];
        Lay(own, c.Before);
        MainWindow()->chbOffRus.SetChecked(c.OffRus);
        SwitchAsTheWindowChose();
        ExpectLaid(own, c.After);
        // Nothing else appears beside them.
        EXPECT_EQ(FilesIn(ExtractFilePath(own)), size_t(!!c.After.Own + !!c.After.Stock + !!c.After.Russian));
        // Clears the entry so the next case, often on the same file, starts from an empty set of
        // names.
        Lay(own, {nullptr, nullptr, nullptr});
    }
}

TEST_F(RussianTextsTest, ListNamesTheTranslatedFilesInOrder) {
    // The app's list must match this one entry for entry and in order, since the tests pick
    // entries by index.
    ASSERT_EQ(std::size(RussianTextFiles), std::size(TranslatedFiles));
    for (size_t i = 0; i < std::size(TranslatedFiles); ++i)
        EXPECT_STREQ(RussianTextFiles[i], TranslatedFiles[i]) << i;
}

// Runs every entry through off, off again and on, checking that a switch which finds the asked
// state already in force swaps nothing.
TEST_F(RussianTextsTest, WholeTranslationSwapsBackAndForth) {
    Install();
    for (const char* entry : TranslatedFiles)
        Lay(Game() + entry, RussianInForce);

    MainWindow()->chbOffRus.SetChecked(true);
    SwitchAsTheWindowChose();
    for (const char* entry : TranslatedFiles)
        ExpectLaid(Game() + entry, StockInForce);
    // A second start with the same box swaps nothing.
    SwitchAsTheWindowChose();
    for (const char* entry : TranslatedFiles)
        ExpectLaid(Game() + entry, StockInForce);

    MainWindow()->chbOffRus.SetChecked(false);
    SwitchAsTheWindowChose();
    for (const char* entry : TranslatedFiles)
        ExpectLaid(Game() + entry, RussianInForce);
}

// With chbWarlords ticked the switch works under the expansion folder and takes each listed path
// below it, so "\Warlords" plus entry 19 names a path with "Warlords" twice.
TEST_F(RussianTextsTest, WarlordsLooksUnderTheExpansionFolder) {
    Install();
    const std::string diplomacy = TranslatedFiles[0];
    const std::string warlordsText = TranslatedFiles[19]; // the expansion's own texts, one "Warlords" deeper
    Lay(Game() + diplomacy, RussianInForce);
    Lay(Game() + "\\Warlords" + diplomacy, RussianInForce);
    Lay(Game() + warlordsText, RussianInForce);
    Lay(Game() + "\\Warlords" + warlordsText, RussianInForce);

    // Set before reading GameDir, which the next line shows follows this box.
    MainWindow()->chbWarlords.SetChecked(true);
    ASSERT_EQ(MainWindow()->GameDir(), Game() + "\\Warlords");
    MainWindow()->chbOffRus.SetChecked(true);
    SwitchAsTheWindowChose();

    ExpectLaid(Game() + "\\Warlords" + diplomacy, StockInForce);
    ExpectLaid(Game() + "\\Warlords" + warlordsText, StockInForce);
    // The copies directly under Game() stay Russian, showing the switch did not also work in the
    // folder above.
    ExpectLaid(Game() + diplomacy, RussianInForce);
    ExpectLaid(Game() + warlordsText, RussianInForce);
}

// Holds a file open the way a running program does, without letting it be renamed.
class OpenFile {
  public:
    // No FILE_SHARE_DELETE is given, and Windows refuses to rename a file held open without it, so
    // each rename of this name fails while the object lives; reads and writes by others stay
    // allowed.
    explicit OpenFile(const std::string& path)
        : handle_(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    // CreateFileW gives INVALID_HANDLE_VALUE on failure, which must not be closed.
    ~OpenFile() {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    // Copying is removed so two objects never close the same handle.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

// OffRus is the tick set before the switch, State is laid on two entries, and Held picks which of
// the first entry's names is kept open.
struct BlockedCase {
    const char* Name;
    bool OffRus;
    Triple State;
    const char* Held; // extension of the name held open
};

// In the "SecondRenameFails" cases the name held open is the partner the wanted version lies
// under; in the "FirstRenameFails" cases it is the file in force.
const BlockedCase BlockedCases[] = {
    // The first rename works, the partner cannot follow: the file goes back.
    {"SecondRenameFailsOff", true, RussianInForce, ".wrusbak"},
    {"SecondRenameFailsOn", false, StockInForce, ".wrusik"},
    // The file itself cannot move: its partner must not replace it.
    {"FirstRenameFailsOff", true, RussianInForce, ".xml"},
    {"FirstRenameFailsOn", false, StockInForce, ".xml"},
};

TEST_F(RussianTextsTest, BlockedRenameLeavesNoEntryHalfSwapped) {
    Install();
    const std::string own = Game() + TranslatedFiles[0];
    // Entries 0 and 1 share the Assets\XML\Text folder, so the folder count below covers both.
    const std::string next = Game() + TranslatedFiles[1];
    for (const BlockedCase& c : BlockedCases) {
        SCOPED_TRACE(c.Name);
        Lay(own, c.State);
        Lay(next, c.State);
        MainWindow()->chbOffRus.SetChecked(c.OffRus);
        {
            // Scoped so the handle closes before the checks and before the next case lays files
            // over it.
            OpenFile held(Stem(own) + c.Held);
            ASSERT_TRUE(held.IsOpen());
            SwitchAsTheWindowChose();
        }
        ExpectLaid(own, c.State);
        // 4 is two names for each entry: the first one untouched, the second one swapped; a
        // leftover temporary name would raise it.
        EXPECT_EQ(FilesIn(ExtractFilePath(own)), 4u);
        // The pass goes on with the next entry.
        ExpectLaid(next, c.OffRus ? StockInForce : RussianInForce);
        // Both entries are cleared so the next case's count starts from an empty folder.
        Lay(own, {nullptr, nullptr, nullptr});
        Lay(next, {nullptr, nullptr, nullptr});
    }
}

// An undo whose renames the system refuses names the file left switched.
TEST_F(RussianTextsTest, AnUndoThatCannotSwitchBackSaysWhichFile) {
    Install();
    const std::string own = Game() + TranslatedFiles[0];
    const std::string next = Game() + TranslatedFiles[1];
    // Held after the switch: the file in force, then the version parked
    // under the Russian name, whose way back the file's partner then blocks.
    for (const char* heldAs : {".xml", ".wrusik"}) {
        SCOPED_TRACE(heldAs);
        Lay(own, RussianInForce);
        Lay(next, RussianInForce);
        // Called directly with the stock texts asked for; Swapped lists the switched entries in
        // list order.
        const RussianSwitch texts = SwitchRussianTexts(Game(), true);
        ASSERT_EQ(texts.Swapped, (std::vector<std::string>{own, next}));
        ASSERT_EQ(texts.NotPutBack, std::vector<std::string>{});
        std::vector<std::string> left;
        {
            // Shared for reading and writing but not deletion, so both names' renames fail while
            // the handle is open.
            HANDLE held = CreateFileW(Utf8ToWide(Stem(own) + heldAs).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
            // The undo runs while the handle is held, and its returned message names each file it
            // could not switch back.
            left = UndoRussianTexts(texts.Swapped, true);
            CloseHandle(held);
        }
        EXPECT_EQ(left,
                  std::vector<std::string>{own + " could not be switched back: it still holds the texts "
                                                 "this start chose. Close any program that holds it; "
                                                 "the next start switches it again."});
        // The first entry keeps the stock texts this start chose, while the second is switched
        // back to Russian, so the undo goes on past an entry it cannot undo.
        ExpectLaid(own, StockInForce);
        ExpectLaid(next, RussianInForce);
        Lay(own, {nullptr, nullptr, nullptr});
        Lay(next, {nullptr, nullptr, nullptr});
    }
}

TEST_F(RussianTextsTest, SwitchTextFileNeverOverwritesAPartner) {
    Install();
    const std::string own = Game() + TranslatedFiles[0];
    // Asked for the swap the state does not call for, the file stays put
    // instead of replacing the partner that holds the other version.
    std::string notPutBack;
    Lay(own, StockInForce);
    // StockInForce with the stock texts asked for: the ".wrusik" partner holds the other version
    // and must survive.
    SwitchTextFile(own, true, notPutBack);
    ExpectLaid(own, StockInForce);
    Lay(own, RussianInForce);
    SwitchTextFile(own, false, notPutBack);
    ExpectLaid(own, RussianInForce);
    // Neither call moved anything, so nothing is reported as not put back.
    EXPECT_EQ(notPutBack, "");
}

TEST_F(RussianTextsTest, RenameToExtReplacesTheExtension) {
    Install();
    // Only the last extension is replaced: a name without one gets ".wrusik" appended, and dots in
    // a folder or the stem stay.
    const std::pair<const char*, const char*> cases[] = {
        {"\\Fonts\\GameFont.tga", "\\Fonts\\GameFont.wrusik"},
        {"\\Fonts\\Readme", "\\Fonts\\Readme.wrusik"},
        {"\\Fonts.d\\Font.v2.ttf", "\\Fonts.d\\Font.v2.wrusik"},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from);
        WriteBytes(Game() + from, "data");
        // A file already under the target name is replaced: afterwards it holds "data", not "old".
        WriteBytes(Game() + to, "old");
        RenameToExt(Game() + from, ".wrusik");
        EXPECT_FALSE(Exists(Game() + from));
        EXPECT_EQ(Content(Game() + to), "data");
    }
}

// GameIni is the ini's text or nullptr for no ini; Enabled and Ticked are the box's expected
// state, Languages the language list's item count and Language its selected index.
struct DetectCase {
    const char* Name;
    bool Stock;   // CIV4DiplomacyText.wrusbak present
    bool Russian; // CIV4DiplomacyText.wrusik present
    const char* GameIni;
    bool Enabled;
    bool Ticked;
    int Languages;
    int Language;
};

// Without a partner the box is disabled and ticked and the list has five items, so Language=5
// cannot be selected and index 0 stays; with any partner the list has six and Language=5 selects
// the sixth. The box ends unticked in every translated row.
const DetectCase DetectCases[] = {
    {"NoTranslation", false, false, nullptr, false, true, 5, 0},
    {"NoTranslationRussianChosen", false, false, "[CONFIG]\r\nLanguage=5\r\n", false, true, 5, 0},
    {"RussianInForce", true, false, "[CONFIG]\r\nLanguage=5\r\n", true, false, 6, 5},
    {"StockInForce", false, true, "[CONFIG]\r\nLanguage=2\r\n", true, false, 6, 2},
    {"BothPresent", true, true, nullptr, true, false, 6, 0},
};

// Lets the test framework show a case by its name instead of a dump of its members.
void PrintTo(const DetectCase& c, std::ostream* os) {
    *os << c.Name;
}

class RussianDetectionTest : public AppFixture, public ::testing::WithParamInterface<DetectCase> {};

TEST_P(RussianDetectionTest, StartupDetectsTheTranslation) {
    const DetectCase& c = GetParam();
    // No game layout is installed: only the partners and ini written below exist before start-up.
    SetInstallDir(Game());
    const std::string marker = Game() + "\\Assets\\XML\\Text\\CIV4DiplomacyText";
    if (c.Stock)
        WriteBytes(marker + ".wrusbak", "stock");
    if (c.Russian)
        WriteBytes(marker + ".wrusik", "ru");
    // Written at the ini path the app reads by default.
    if (c.GameIni)
        WriteBytes(VanillaIniDefault(), c.GameIni);
    Start();
    EXPECT_EQ(MainWindow()->chbOffRus.Enabled(), c.Enabled);
    EXPECT_EQ(MainWindow()->chbOffRus.Checked(), c.Ticked);
    EXPECT_EQ(MainWindow()->cbLanguage.Items().Count(), c.Languages);
    EXPECT_EQ(MainWindow()->cbLanguage.ItemIndex(), c.Language);
}

// Each instance is named after its case, e.g. "States/RussianDetectionTest.StockInForce/...".
INSTANTIATE_TEST_SUITE_P(States, RussianDetectionTest, ::testing::ValuesIn(DetectCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RussianTextsTest, DetectionKeepsAStateSetBeforeIt) {
    Install();
    // Written after Install, so the folder holds only this partner: the Russian texts are in
    // force, the state start-up leaves unticked.
    WriteBytes(Game() + "\\Assets\\XML\\Text\\CIV4DiplomacyText.wrusbak", "stock");
    MainWindow()->chbOffRus.SetChecked(true);
    // Called again after start-up: it enables the box but keeps the tick set by hand.
    MainWindow()->DetectRussianTexts();
    EXPECT_TRUE(MainWindow()->chbOffRus.Enabled());
    EXPECT_TRUE(MainWindow()->chbOffRus.Checked());
}

} // namespace
