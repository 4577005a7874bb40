/*
 * Drives whole starts of the program through Start(args) and checks what follows: messages shown,
 * whether the main window stays, the command line the edition's executable recorded (read with
 * WaitForStubRecord) and the Mod value left in the game's ini. A save's header, built by
 * SaveBytes, decides edition and mod over the boxes, the profile and Korvanta.ini, and a save
 * whose mod folder is missing starts nothing. Continue lists the newest save of the chosen edition
 * across the single, auto and quick folders. The first listing's result arrives through the
 * window's messages, while ListNow and box changes list at once, and "-c" does the same work
 * without a window.
 */
#include "AppFixture.h"
#include "SaveBytes.h"
#include "app/game/Editions.h"
#include "app/game/SaveGame.h"
#include "app/settings/LanguageTexts.h"
#include "app/windows/MainForm.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "TIniFile.h"
#include "ui/TApplication.h"
#include <cstdint>

namespace {

// Continue's line whole: its tip when the label shows it shortened.
std::string LineWhole(const TfrmMain& f) {
    // TextOf is empty when the caption fits, so the caption itself is then the whole line.
    const std::string tip = f.tipContinue.TextOf(f.lbContinue);
    return tip.empty() ? f.lbContinue.Caption() : tip;
}

using testsave::SaveBytes;

// Starts with a save: the save's edition and mod win over what the window
// shows, a save without its mod starts nothing, and Continue takes the
// newest save of the chosen edition.
class SaveStartTest : public AppFixture {
  protected:
    // PBMod_v10 exists only under BeyondTheSword and Blood and Iron only under Warlords, so each
    // mod is present for one edition; any other mod a save names here is missing.
    void SetUp() override {
        AppFixture::SetUp();
        SetInstallDir(InstallGame({Game(), {Edition::Base, Edition::Warlords, Edition::BeyondTheSword}}));
        MakeFolders(EditionDir(Game(), Edition::BeyondTheSword) + "\\Mods\\PBMod_v10\\Assets");
        MakeFolders(EditionDir(Game(), Edition::Warlords) + "\\Mods\\Blood and Iron\\Assets");
    }

    std::string Exe(Edition edition) const { return EditionExecutable(Game(), edition); }
    std::string Ini(Edition edition) const { return DefaultGameIni(Documents(), Game(), edition); }
    std::string Single(Edition edition) const { return SingleSavesFolder(SavesRoot(Ini(edition), "")); }
    // "<absent>" keeps a missing key apart from "0", which is what a start with no mod writes.
    std::string IniMod(Edition edition) const {
        return TIniFile(Ini(edition), IniEncoding::Ansi).ReadString("CONFIG", "Mod", "<absent>");
    }

    // Calls the handler with the button as sender, as a click would, without any input events.
    static void Click(TControl& button, const TNotifyEvent& handler) { Dispatch(handler, &button); }
    static void ClickStart() { Click(MainWindow()->sbStart, MainWindow()->sbStart.OnClick); }
    static void ClickContinue() { Click(MainWindow()->sbContinue, MainWindow()->sbContinue.OnClick); }

    // Open means the window exists, is visible and the application is not terminating; a start
    // that hands over to the game fails at least one of these.
    static bool MainWindowOpen() {
        return MainWindow() && MainWindow()->Visible() && !Application->Terminated();
    }
    // The launched executable leaves StubRecordName in its edition's folder, so its presence means
    // that edition was started.
    bool Started(Edition edition) const {
        return Exists(EditionDir(Game(), edition) + "\\" + StubRecordName);
    }
    // Built from the file name only, the mod's bare name and BeyondTheSword's Mods folder, since
    // every missing-mod case here uses a save of that edition.
    std::string ModMissingMessage(const std::string& save, const std::string& mod) const {
        return Text("SaveModMissing", "",
                    {ExtractFileName(save), mod, EditionDir(Game(), Edition::BeyondTheSword) + "\\Mods"});
    }
};

TEST_F(SaveStartTest, ASavesEditionAndModWinOverWhatTheWindowShows) {
    // WriteBytesMinutesAgo returns the path and dates the file that many minutes back, which is
    // how these tests order saves by age.
    const std::string save =
        WriteBytesMinutesAgo(Root() + "\\Turn 90.CivBeyondSwordSave", SaveBytes(302, "Mods\\PBMod_v10\\"), 1);
    Start({"-f", save});
    TfrmMain& f = *MainWindow();
    EXPECT_TRUE(f.chbBeyondTheSword.Checked());
    EXPECT_EQ(f.cbMod.Text(), "PBMod_v10");

    // The player looks at Warlords with no mod, then starts.
    f.chbWarlords.SetChecked(true);
    ASSERT_EQ(f.ChosenEdition(), Edition::Warlords);
    f.cbMod.SetItemIndex(0);
    ClickStart();

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const std::string exe = Exe(Edition::BeyondTheSword);
    // The record is the quoted executable, then /FXSLOAD with the quoted save path, ending in
    // CRLF.
    EXPECT_EQ(WaitForStubRecord(exe), "\"" + exe + "\" /FXSLOAD=\"" + save + "\"\r\n");
    EXPECT_EQ(IniMod(Edition::BeyondTheSword), "Mods\\PBMod_v10");
    // The shown edition's ini is never created: only the save's edition is written.
    EXPECT_FALSE(Exists(Ini(Edition::Warlords)));
    EXPECT_FALSE(MainWindowOpen());
}

TEST_F(SaveStartTest, ASaveWithNoModStartsWithNoModWhateverTheListShowed) {
    const std::string save = WriteBytesMinutesAgo(Root() + "\\Turn 3.CivWarlordsSave", SaveBytes(213, ""), 1);
    Start({"-f", save});
    TfrmMain& f = *MainWindow();
    f.cbMod.SetItemIndex(f.cbMod.Items().IndexOf("Blood and Iron"));
    ClickStart();

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const std::string exe = Exe(Edition::Warlords);
    EXPECT_EQ(WaitForStubRecord(exe), "\"" + exe + "\" /FXSLOAD=\"" + save + "\"\r\n");
    // The list's "Blood and Iron" is dropped: an empty mod in the header writes "0".
    EXPECT_EQ(IniMod(Edition::Warlords), "0");
}

// A header that is no save's leaves the edition to the extension and the mod as shown.
TEST_F(SaveStartTest, AnUntrustedHeaderKeepsTheModShown) {
    const std::string save =
        WriteBytesMinutesAgo(Root() + "\\Renamed.CivWarlordsSave", "just some text, no save", 1);
    Start({"-f", save});
    TfrmMain& f = *MainWindow();
    EXPECT_TRUE(f.chbWarlords.Checked());
    f.cbMod.SetItemIndex(f.cbMod.Items().IndexOf("Blood and Iron"));
    ClickStart();

    EXPECT_EQ(WaitForStubRecord(Exe(Edition::Warlords)),
              "\"" + Exe(Edition::Warlords) + "\" /FXSLOAD=\"" + save + "\"\r\n");
    // With no trusted header, the list's choice does reach the ini.
    EXPECT_EQ(IniMod(Edition::Warlords), "Mods\\Blood and Iron");
}

TEST_F(SaveStartTest, ASaveWhoseModIsMissingStartsNothingAndNamesIt) {
    const std::string save = WriteBytesMinutesAgo(Root() + "\\Turn 12.CivBeyondSwordSave",
                                                  SaveBytes(302, "Mods\\Fall from Heaven 2\\"), 1);
    // Korvanta.ini asks for Warlords, yet the window opens on the save's edition.
    WriteBytes(ProgramFile("Korvanta.ini"), "[General]\nEdition=Warlords\n");
    Start({"-f", save});

    EXPECT_EQ(Messages(), std::vector<std::string>{ModMissingMessage(save, "Fall from Heaven 2")});
    ASSERT_TRUE(MainWindowOpen());
    // The window opens on the save's edition, with nothing to load.
    EXPECT_TRUE(MainWindow()->chbBeyondTheSword.Checked());
    // Nothing is left queued to load from the refused save.
    EXPECT_EQ(MainWindow()->SaveFileToLoad, "");
}

// "-p" with a save: the profile's settings, the save's mod; or nothing at all.
TEST_F(SaveStartTest, AProfileStartedWithASaveTakesTheSavesMod) {
    // The profile asks for Warlords and Blood and Iron; the BeyondTheSword save overrides both.
    WriteBytes(ProgramFile("KorvantaProfiles.ini"), "[Profiles]\nDuel=0\n[Duel]\nMod=Blood and Iron\n"
                                                    "Warlords=1\nWorldSize=1\n");
    const std::string good =
        WriteBytesMinutesAgo(Root() + "\\A.CivBeyondSwordSave", SaveBytes(302, "Mods\\PBMod_v10\\"), 1);
    Start({"-f", good, "-p", "Duel"});
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const std::string exe = Exe(Edition::BeyondTheSword);
    EXPECT_EQ(WaitForStubRecord(exe), "\"" + exe + "\" /FXSLOAD=\"" + good + "\"\r\n");
    EXPECT_EQ(IniMod(Edition::BeyondTheSword), "Mods\\PBMod_v10");
    // With "-p" the window is never created, not just hidden.
    EXPECT_EQ(MainWindow(), nullptr);
}

TEST_F(SaveStartTest, AProfileWithASaveWhoseModIsMissingStartsNothing) {
    WriteBytes(ProgramFile("KorvantaProfiles.ini"), "[Profiles]\nDuel=0\n[Duel]\nWarlords=1\n");
    const std::string bad =
        WriteBytesMinutesAgo(Root() + "\\B.CivBeyondSwordSave", SaveBytes(302, "Mods\\Gone\\"), 1);
    Start({"-f", bad, "-p", "Duel"});
    EXPECT_EQ(Messages(), std::vector<std::string>{ModMissingMessage(bad, "Gone")});
    ASSERT_TRUE(MainWindowOpen());
    EXPECT_TRUE(MainWindow()->chbBeyondTheSword.Checked());
    // Neither the save's edition nor the profile's is started.
    EXPECT_FALSE(Started(Edition::BeyondTheSword));
    EXPECT_FALSE(Started(Edition::Warlords));
}

// ---- Continue ----

TEST_F(SaveStartTest, ContinueIsListedBesideTheWindowAndShownWhenTheResultArrives) {
    WriteBytesMinutesAgo(Single(Edition::Base) + "\\Turn 1.Civ4SavedGame", SaveBytes(161, ""), 1);
    Start();
    TfrmMain& f = *MainWindow();
    // FormShow has run; the listing's result comes with the window's messages.
    EXPECT_FALSE(f.Continue.Save().has_value());
    EXPECT_FALSE(f.sbContinue.Enabled());
    EXPECT_EQ(f.lbContinue.Caption(), "");
    // WaitForListing waits for the background listing; ProcessMessages then delivers its result to
    // the window.
    f.Continue.WaitForListing();
    Application->ProcessMessages();
    ASSERT_TRUE(f.Continue.Save().has_value());
    EXPECT_EQ(f.Continue.Save()->Name, "Turn 1");
    EXPECT_TRUE(f.sbContinue.Enabled());
    EXPECT_EQ(f.sbContinue.Caption(), "Continue");
    // The caption starts with the save's name, extension removed, then ", saved ".
    EXPECT_EQ(f.lbContinue.Caption().rfind("Turn 1, saved ", 0), 0u);
}

// A box changed before the first listing's result arrives: the boxes' own
// save is listed at once, and the result, which stands for the window as
// it opened, is never shown.
struct BoxChange {
    const char* Name;
    // Changes one box; altRoot is the alternate saves root that the folder case switches to.
    void (*Change)(TfrmMain& f, const std::string& altRoot);
    // The save the boxes then stand for.
    const char* Listed;
};

// Edition switches to Warlords and finds Warlords.CivWarlordsSave; SavesFolder points at Root\Alt
// and finds Alt.Civ4SavedGame.
const BoxChange BoxChanges[] = {
    {"Edition", [](TfrmMain& f, const std::string&) { f.chbWarlords.SetChecked(true); }, "Warlords"},
    {"SavesFolder",
     [](TfrmMain& f, const std::string& altRoot) {
         f.cbPathToSaves.SetText(altRoot);
         f.chbPathToSaves.SetChecked(true);
     },
     "Alt"},
};

class StaleContinue : public SaveStartTest, public testing::WithParamInterface<BoxChange> {};

TEST_P(StaleContinue, AResultOvertakenByTheBoxesIsNotShown) {
    // The newest of all is the base game's own, which the window opens on.
    WriteBytesMinutesAgo(Single(Edition::Base) + "\\Base.Civ4SavedGame", SaveBytes(161, ""), 1);
    // Both other saves are 30 minutes old against the base save's 1, so a stale result would show
    // "Base", which is newer than either.
    WriteBytesMinutesAgo(Single(Edition::Warlords) + "\\Warlords.CivWarlordsSave", SaveBytes(213, ""), 30);
    WriteBytesMinutesAgo(Root() + "\\Alt\\Saves\\single\\Alt.Civ4SavedGame", SaveBytes(161, ""), 30);
    Start();
    TfrmMain& f = *MainWindow();
    // Nothing is listed yet: the first listing's result is still queued.
    ASSERT_FALSE(f.Continue.Save().has_value());
    GetParam().Change(f, Root() + "\\Alt");
    // A box change lists at once, without waiting for messages.
    ASSERT_TRUE(f.Continue.Save().has_value());
    const std::string listed = f.Continue.Save()->Name;
    EXPECT_EQ(listed, GetParam().Listed);
    const std::string caption = f.lbContinue.Caption();

    // The first listing's result is taken with the window's messages now.
    f.Continue.WaitForListing();
    Application->ProcessMessages();
    ASSERT_TRUE(f.Continue.Save().has_value());
    // The queued result, holding "Base", is discarded: name and caption stay as the box change
    // left them.
    EXPECT_EQ(f.Continue.Save()->Name, listed);
    EXPECT_EQ(f.lbContinue.Caption(), caption);
    EXPECT_TRUE(f.sbContinue.Enabled());
}

// Each instance is named after its BoxChange's Name, e.g.
// Continue/StaleContinue.AResultOvertakenByTheBoxesIsNotShown/Edition.
INSTANTIATE_TEST_SUITE_P(Continue, StaleContinue, testing::ValuesIn(BoxChanges),
                         [](const testing::TestParamInfo<BoxChange>& info) { return info.param.Name; });

TEST_F(SaveStartTest, ContinueStartsTheNewestOfSingleAutoAndQuick) {
    const std::string single = Single(Edition::BeyondTheSword);
    // Ages of 30, 20 and 10 minutes in the single, auto and quick folders make the quick save the
    // newest of this edition.
    WriteBytesMinutesAgo(single + "\\Turn 40.CivBeyondSwordSave", SaveBytes(302, ""), 30);
    WriteBytesMinutesAgo(single + "\\auto\\AutoSave_Turn 41.CivBeyondSwordSave", SaveBytes(302, ""), 20);
    const std::string quick = WriteBytesMinutesAgo(single + "\\quick\\QuickSave.CivBeyondSwordSave",
                                                   SaveBytes(302, "Mods\\PBMod_v10\\"), 10);
    // Newer, but of another edition.
    WriteBytesMinutesAgo(single + "\\Other.CivWarlordsSave", SaveBytes(213, ""), 1);
    // Korvanta.ini picks BeyondTheSword, so the window opens on it.
    WriteBytes(ProgramFile("Korvanta.ini"), "[General]\nEdition=BeyondTheSword\n");
    Start();
    TfrmMain& f = *MainWindow();
    // ListNow lists at once, so no message processing is needed.
    f.Continue.ListNow();

    ASSERT_TRUE(f.Continue.Save().has_value());
    EXPECT_EQ(f.Continue.Save()->Path, quick);
    EXPECT_TRUE(f.sbContinue.Enabled());
    // The time is formatted with the interface's Locale text, and the caption must match it
    // exactly.
    const std::string when = SaveTimeText(f.Continue.Save()->WriteTime, Text("Locale", ""));
    EXPECT_EQ(f.lbContinue.Caption(), "QuickSave, saved " + when);
    ClickContinue();

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const std::string exe = Exe(Edition::BeyondTheSword);
    EXPECT_EQ(WaitForStubRecord(exe), "\"" + exe + "\" /FXSLOAD=\"" + quick + "\"\r\n");
    // The mod comes from the quick save's header.
    EXPECT_EQ(IniMod(Edition::BeyondTheSword), "Mods\\PBMod_v10");
    EXPECT_FALSE(MainWindowOpen());
}

TEST_F(SaveStartTest, ContinueIsDisabledWithItsReasonWhenThereIsNoSave) {
    Start();
    TfrmMain& f = *MainWindow();
    f.Continue.ListNow();
    EXPECT_FALSE(f.Continue.Save().has_value());
    EXPECT_FALSE(f.sbContinue.Enabled());
    // The reason names the chosen edition's single folder, here the base game's.
    EXPECT_EQ(LineWhole(f), "No saved game yet in " + Single(Edition::Base));
}

TEST_F(SaveStartTest, ContinueFollowsTheEditionBoxesAndTheSavesFolderBox) {
    const std::string warlords =
        WriteBytesMinutesAgo(Single(Edition::Warlords) + "\\W.CivWarlordsSave", SaveBytes(213, ""), 5);
    const std::string elsewhere =
        WriteBytesMinutesAgo(Root() + "\\Alt\\Saves\\single\\Alt.CivWarlordsSave", SaveBytes(213, ""), 50);
    Start();
    TfrmMain& f = *MainWindow();
    f.Continue.ListNow();
    // The window opens on the base edition, which has no save anywhere here.
    EXPECT_FALSE(f.Continue.Save().has_value());

    f.chbWarlords.SetChecked(true);
    ASSERT_TRUE(f.Continue.Save().has_value());
    // W, 5 minutes old, is found in Warlords' default folder.
    EXPECT_EQ(f.Continue.Save()->Path, warlords);

    f.cbPathToSaves.SetText(Root() + "\\Alt");
    f.chbPathToSaves.SetChecked(true);
    ASSERT_TRUE(f.Continue.Save().has_value());
    // Alt at 50 minutes replaces W at 5: only the chosen folder is searched.
    EXPECT_EQ(f.Continue.Save()->Path, elsewhere);

    f.chbWarlords.SetChecked(false);
    EXPECT_FALSE(f.Continue.Save().has_value());
    // Back on the base edition in Alt's folder, the reason names Root\Alt\Saves\single.
    EXPECT_EQ(LineWhole(f), "No saved game yet in " + Root() + "\\Alt\\Saves\\single");
}

// A profile that leaves the place as it was lists nothing again: a save
// written since shows only once the place changes.
TEST_F(SaveStartTest, ContinueListsAgainOnlyWhenItsPlaceChanges) {
    const std::string first =
        WriteBytesMinutesAgo(Single(Edition::Base) + "\\First.Civ4SavedGame", SaveBytes(161, ""), 10);
    WriteBytes(ProgramFile("KorvantaProfiles.ini"), "[Profiles]\nSame=0\nOther=0\n[Same]\nWorldSize=1\n"
                                                    "[Other]\nWarlords=1\n");
    Start();
    TfrmMain& f = *MainWindow();
    f.Continue.ListNow();
    const std::string later =
        WriteBytesMinutesAgo(Single(Edition::Base) + "\\Later.Civ4SavedGame", SaveBytes(161, ""), 1);
    // Same leaves edition and folder unchanged, so no new listing runs and First is kept though
    // Later is newer.
    f.LoadProfile("Same");
    ASSERT_TRUE(f.Continue.Save().has_value());
    EXPECT_EQ(f.Continue.Save()->Path, first);
    // Other moves to Warlords and Same moves back again; each change of place lists anew, now
    // finding Later.
    f.LoadProfile("Other");
    f.LoadProfile("Same");
    ASSERT_TRUE(f.Continue.Save().has_value());
    EXPECT_EQ(f.Continue.Save()->Path, later);
}

TEST_F(SaveStartTest, ContinueOnASaveWhoseModIsMissingKeepsTheWindow) {
    const std::string save = WriteBytesMinutesAgo(
        Single(Edition::BeyondTheSword) + "\\Turn 9.CivBeyondSwordSave", SaveBytes(302, "Mods\\Gone\\"), 1);
    Start();
    TfrmMain& f = *MainWindow();
    f.chbBeyondTheSword.SetChecked(true);
    f.Continue.ListNow();
    // Continue is clicked only after ListNow, so there is a save to start.
    ClickContinue();
    EXPECT_EQ(Messages(), std::vector<std::string>{ModMissingMessage(save, "Gone")});
    EXPECT_TRUE(MainWindowOpen());
    EXPECT_FALSE(Started(Edition::BeyondTheSword));
    EXPECT_EQ(f.SaveFileToLoad, "");
}

TEST_F(SaveStartTest, ContinueCaptionsFollowTheInterfaceLanguage) {
    WriteBytesMinutesAgo(Single(Edition::Base) + "\\Turn 1.Civ4SavedGame", SaveBytes(161, ""), 1);
    WriteBytes(ProgramFile("Korvanta.ini"), "[General]\nLanguage=Deutsch\n");
    Start();
    TfrmMain& f = *MainWindow();
    f.Continue.ListNow();
    // Both captions come from the Deutsch texts, with the time formatted for "de-DE".
    EXPECT_EQ(f.sbContinue.Caption(), "Fortsetzen");
    const std::string when = SaveTimeText(f.Continue.Save()->WriteTime, "de-DE");
    EXPECT_EQ(f.lbContinue.Caption(), "Turn 1, gespeichert am " + when);
}

// A line longer than the label is shortened where it can spare it, and its
// tip holds it whole: the message and the folder's end stay, a save's date
// stays. A line that fits has no tip.
struct LineCase {
    const char* language;
    const char* name; // nullptr: no save
    // The no-save prefix expected in that language; empty when a save is named.
    const char* message;
};

class ContinueLineTest : public SaveStartTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ContinueLineTest, FitsItsLabel) {
    const LineCase& c = GetParam();
    // The marker a shortened caption must contain.
    const std::string ellipsis = "\xE2\x80\xA6";
    // The long root makes every line in these cases except "Short" longer than the label.
    const std::string root = Root() + "\\Docs\\A folder with a long name\\My Games\\Sid Meier's Civilization 4";
    if (c.name)
        WriteBytesMinutesAgo(root + "\\Saves\\single\\" + c.name + ".Civ4SavedGame", SaveBytes(161, ""), 1);
    WriteBytes(ProgramFile("Korvanta.ini"), std::string("[General]\nLanguage=") + c.language + "\n");
    Start();
    TfrmMain& f = *MainWindow();
    // The folder is set through the boxes after Start, and a box change lists at once.
    f.cbPathToSaves.SetText(root);
    f.chbPathToSaves.SetChecked(true);
    const std::string caption = f.lbContinue.Caption();
    const std::string whole = LineWhole(f);
    // Whatever was cut, the shown caption must fit the label's width.
    EXPECT_TRUE(f.lbContinue.Fits(caption)) << caption;
    if (!c.name) {
        EXPECT_EQ(whole, c.message + root + "\\Saves\\single");
        EXPECT_EQ(caption.rfind(c.message, 0), 0u) << caption;
        EXPECT_NE(caption.find(ellipsis), std::string::npos) << caption;
        // "\\single" is 7 characters, a backslash plus six letters, so the caption must end with
        // the folder's last part.
        EXPECT_EQ(caption.substr(caption.size() - 7), "\\single") << caption;
        return;
    }
    ASSERT_TRUE(f.Continue.Save().has_value());
    const std::string when = SaveTimeText(f.Continue.Save()->WriteTime, Text("Locale", ""));
    EXPECT_EQ(whole.rfind(c.name, 0), 0u) << whole;
    EXPECT_EQ(whole.substr(whole.size() - when.size()), when);
    // The time ends both the whole line and the caption, so shortening never cuts it.
    EXPECT_EQ(caption.substr(caption.size() - when.size()), when) << caption;
    const bool shortened = caption != whole;
    // Only the "Short" name fits without shortening.
    EXPECT_EQ(shortened, std::string(c.name) != "Short");
    EXPECT_EQ(f.tipContinue.TextOf(f.lbContinue), shortened ? whole : "");
    if (shortened) {
        // The marker sits just before the comma, so the cut falls inside the name, ahead of the
        // date part.
        EXPECT_NE(caption.find(ellipsis + ","), std::string::npos) << caption;
    }
}

// Three no-save lines in three languages, two long names and one that fits; named Case0 to Case5
// by index.
INSTANTIATE_TEST_SUITE_P(
    Languages, ContinueLineTest,
    ::testing::Values(
        LineCase{"Русский", nullptr, "Нет сохранённых игр в "}, LineCase{"Deutsch", nullptr, "Noch kein Spielstand in "},
        LineCase{"English", nullptr, "No saved game yet in "},
        LineCase{"Deutsch", "Hatshepsut of Egypt, Emperor difficulty - AD-1744 Turn 312 \xF0\x9F\x98\x80 Kings", ""},
        LineCase{"Русский", "Хатшепсут Египетская, сложность Император, 1744 н. э., ход 312", ""},
        LineCase{"English", "Short", ""}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return "Case" + std::to_string(info.index); });

// ---- "-c" ----

TEST_F(SaveStartTest, ContinueSwitchStartsTheNewestSaveWithoutAWindow) {
    WriteBytes(ProgramFile("Korvanta.ini"), "[General]\nEdition=BeyondTheSword\n");
    WriteBytesMinutesAgo(Single(Edition::BeyondTheSword) + "\\Old.CivBeyondSwordSave", SaveBytes(302, ""),
                         30);
    // The autosave at 2 minutes is newer than Old at 30, across the auto and single folders.
    const std::string newest =
        WriteBytesMinutesAgo(Single(Edition::BeyondTheSword) + "\\auto\\AutoSave.CivBeyondSwordSave",
                             SaveBytes(302, "Mods\\PBMod_v10\\"), 2);
    Start({"-c"});
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // "-c" alone never creates the window.
    EXPECT_EQ(MainWindow(), nullptr);
    const std::string exe = Exe(Edition::BeyondTheSword);
    EXPECT_EQ(WaitForStubRecord(exe), "\"" + exe + "\" /FXSLOAD=\"" + newest + "\"\r\n");
    EXPECT_EQ(IniMod(Edition::BeyondTheSword), "Mods\\PBMod_v10");
}

TEST_F(SaveStartTest, ContinueSwitchAfterAProfileTakesItsEditionAndSavesFolder) {
    const std::string alt = Root() + "\\Duel saves";
    WriteBytes(ProgramFile("KorvantaProfiles.ini"), "[Profiles]\nDuel=0\n[Duel]\nMod=Blood and Iron\n"
                                                    "Warlords=1\nWorldSize=1\nPathToSaves=1\n"
                                                    "PathToSavess=" +
                                                        alt + "\n");
    // The newest of the base game and of Warlords' own folder are not the profile's.
    WriteBytesMinutesAgo(Single(Edition::Base) + "\\Base.Civ4SavedGame", SaveBytes(161, ""), 1);
    WriteBytesMinutesAgo(Single(Edition::Warlords) + "\\Mine.CivWarlordsSave", SaveBytes(213, ""), 1);
    // Base and Mine are a minute old, newer than Duel's 9, yet neither lies in the profile's
    // edition and folder.
    const std::string duel =
        WriteBytesMinutesAgo(alt + "\\Saves\\single\\quick\\Duel.CivWarlordsSave", SaveBytes(213, ""), 9);
    // The game's own root already: its settings are there.
    WriteBytes(alt + "\\CivilizationIV.ini", "[CONFIG]\r\nMod = Mods\\Blood and Iron\r\n");
    // "-c" after "-p" continues in the place the profile chose: Warlords under the alternate root.
    Start({"-p", "Duel", "-c"});

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(MainWindow(), nullptr);
    const std::string exe = Exe(Edition::Warlords);
    // /ALTROOT with the profile's folder comes before /FXSLOAD.
    EXPECT_EQ(WaitForStubRecord(exe),
              "\"" + exe + "\" /ALTROOT=\"" + alt + "\" /FXSLOAD=\"" + duel + "\"\r\n");
    // No mod in the save's header: no mod, whatever the profile chose.
    const TIniFile written(alt + "\\CivilizationIV.ini", IniEncoding::Ansi);
    EXPECT_EQ(written.ReadString("CONFIG", "Mod", "<absent>"), "0");
    // The profile's WorldSize still reaches the file, as WORLDSIZE_DUEL.
    EXPECT_EQ(written.ReadString("GAME", "WorldSize", "<absent>"), "WORLDSIZE_DUEL");
    // All settings went to the alternate root, and Warlords' default ini was never created.
    EXPECT_FALSE(Exists(Ini(Edition::Warlords)));
}

// "-c" alone takes the game's file as the window takes it: an autosave value
// past the spin edits' range reads as clamped, a mod the list does not offer
// as nothing chosen and a language the list lacks as its own value, so the
// file keeps all three as they stand.
TEST_F(SaveStartTest, ContinueSwitchAloneWritesWhatTheWindowsContinueWrites) {
    WriteBytes(ProgramFile("Korvanta.ini"), "[General]\nEdition=Warlords\n");
    // With the translation, so that the window keeps the language the file holds.
    WriteBytes(EditionDir(Game(), Edition::Warlords) + "\\Assets\\XML\\Text\\CIV4DiplomacyText.wrusik", "ru");
    const std::string ini = Ini(Edition::Warlords);
    // Values the window cannot show as they stand: a missing mod, language 7, and autosave numbers
    // past the spin edits' range.
    const std::string file = "[CONFIG]\r\nMod = Mods\\Gone\r\nLanguage = 7\r\n"
                             "MaxAutoSaves = 99999\r\nAutoSaveInterval = -4\r\n";
    WriteBytes(ini, file);
    // A header that is no save's: the mod is the file's.
    const std::string save =
        WriteBytesMinutesAgo(Single(Edition::Warlords) + "\\Renamed.CivWarlordsSave", "no save", 1);
    const std::string exe = Exe(Edition::Warlords);
    const std::string record = "\"" + exe + "\" /FXSLOAD=\"" + save + "\"\r\n";

    // The window's Continue writes the ini first, and its bytes become the reference.
    Start();
    MainWindow()->Continue.ListNow();
    ASSERT_TRUE(MainWindow()->Continue.Save().has_value());
    ClickContinue();
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(WaitForStubRecord(exe), record);
    const std::string byTheWindow = ReadBytes(ini);

    // The ini is restored and the earlier record removed, so the next WaitForStubRecord sees only
    // the "-c" run.
    WriteBytes(ini, file);
    RemoveFile(EditionDir(Game(), Edition::Warlords) + "\\" + StubRecordName);
    Start({"-c"});
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(WaitForStubRecord(exe), record);
    // The result is byte for byte what the window wrote, with all four values kept.
    EXPECT_EQ(ReadBytes(ini), byTheWindow);
    const TIniFile written(ini, IniEncoding::Ansi);
    EXPECT_EQ(written.ReadString("CONFIG", "MaxAutoSaves", ""), "99999");
    EXPECT_EQ(written.ReadString("CONFIG", "AutoSaveInterval", ""), "-4");
    EXPECT_EQ(written.ReadString("CONFIG", "Mod", ""), "Mods\\Gone");
    EXPECT_EQ(written.ReadString("CONFIG", "Language", ""), "7");
}

// A save named with "-f" wins over "-c" in any order of the switches.
TEST_F(SaveStartTest, ContinueSwitchWithASaveNamedStartsThatSave) {
    WriteBytes(ProgramFile("KorvantaProfiles.ini"), "[Profiles]\nDuel=0\n[Duel]\nWarlords=1\nWorldSize=1\n");
    WriteBytesMinutesAgo(Single(Edition::Warlords) + "\\Newest.CivWarlordsSave", SaveBytes(213, ""), 1);
    const std::string named =
        WriteBytesMinutesAgo(Root() + "\\Named.CivWarlordsSave", SaveBytes(213, ""), 60);
    // Named is 60 minutes old against Newest's 1, so only naming it explains why it starts.
    const std::vector<std::vector<std::string>> orders = {{"-p", "Duel", "-f", named, "-c"},
                                                          {"-c", "-p", "Duel", "-f", named},
                                                          {"-f", named, "-p", "Duel", "-c"}};
    for (const std::vector<std::string>& args : orders) {
        // The first two arguments tell the three orders apart.
        SCOPED_TRACE(args[0] + " " + args[1]);
        Start(args);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_EQ(MainWindow(), nullptr);
        const std::string exe = Exe(Edition::Warlords);
        EXPECT_EQ(WaitForStubRecord(exe), "\"" + exe + "\" /FXSLOAD=\"" + named + "\"\r\n");
        // Removed so that the next order's record is not mistaken for this one's.
        RemoveFile(EditionDir(Game(), Edition::Warlords) + "\\" + StubRecordName);
    }
}

TEST_F(SaveStartTest, ContinueSwitchWithNoSaveSaysSoAndOpensTheWindow) {
    Start({"-c"});
    // The message names the base edition's single folder, the edition the window opens on here.
    EXPECT_EQ(Messages(), std::vector<std::string>{"No saved game yet in " + Single(Edition::Base)});
    EXPECT_TRUE(MainWindowOpen());
    EXPECT_FALSE(Started(Edition::Base));
}

TEST_F(SaveStartTest, ContinueSwitchOnASaveWhoseModIsMissingOpensTheWindowOnItsEdition) {
    WriteBytes(ProgramFile("Korvanta.ini"), "[General]\nEdition=BeyondTheSword\n");
    const std::string save = WriteBytesMinutesAgo(Single(Edition::BeyondTheSword) + "\\T.CivBeyondSwordSave",
                                                  SaveBytes(302, "Mods\\Gone\\"), 1);
    Start({"-c"});
    // The message comes first; the window then opens on the save's edition with nothing started.
    EXPECT_EQ(Messages(), std::vector<std::string>{ModMissingMessage(save, "Gone")});
    ASSERT_TRUE(MainWindowOpen());
    EXPECT_TRUE(MainWindow()->chbBeyondTheSword.Checked());
    EXPECT_FALSE(Started(Edition::BeyondTheSword));
}

} // namespace
