// The modding boxes as data: their keys in the game's file, in each encoding
// the file may have, and in profiles.
#include "AppFixture.h"
#include "SampleGameIni.h"
#include "app/game/GameConfig.h"
#include "app/settings/Choices.h"
#include "app/settings/Profiles.h"
#include "platform/TMemIniFile.h"
#include <functional>

namespace {

using Boxes = std::vector<bool>; // On of each box, in the order of ModdingBox

// The forms the game's file comes in: its ANSI code page, or UTF-16 with a
// byte-order mark in either byte order, or without one.
struct Encoding {
    // Checks ModdingSettings, the five modding boxes held as data, against the game's settings
    // file and the profiles. Each read case runs in all four forms of Encodings, and each write
    // case is encoded before and after, so keys must be found and rewritten in place whatever the
    // file's bytes. A box has On, read from the file, and Chosen, set by the player or a profile.
    // Save leaves a box's keys alone when it has no choice, or when its choice is what the file
    // already means. Profiles store the boxes after their other keys, and GameSettingsOf passes
    // them on as choices.
    const char* Name;
    const char* Bom;
    int Wide; // 0: one byte a character; 1: little-endian UTF-16; 2: big-endian
};
const Encoding Encodings[] = {
    {"Ansi", "", 0},
    {"Utf16LeWithBom", "\xFF\xFE", 1},
    {"Utf16BeWithBom", "\xFE\xFF", 2},
    {"Utf16LeWithoutBom", "", 1},
};

// The file bytes of ASCII text in that encoding.
std::string Encode(const std::string& text, const Encoding& e) {
    // The mark goes first. It is empty for Ansi and for the last form, which has none.
    std::string bytes = e.Bom;
    for (char c : text) {
        // Each ASCII character becomes two bytes with a zero high byte: before the character for
        // big-endian, after it for little-endian. For example, 'A' becomes 00 41 or 41 00.
        if (e.Wide == 2)
            bytes += '\0';
        bytes += c;
        if (e.Wide == 1)
            bytes += '\0';
    }
    return bytes;
}

class ModdingSettingsTest : public AppFixture {
  protected:
    std::string File() const { return Root() + "\\CivilizationIV.ini"; }

    ModdingSettings Read(const std::string& bytes) {
        WriteBytes(File(), bytes);
        ModdingSettings s;
        // The file is always opened as Ansi and read-only, so the UTF-16 forms must be recognised
        // from the bytes themselves.
        s.Load(TMemIniFile(File(), IniEncoding::Ansi, IniAccess::ReadOnly));
        return s;
    }

    // Loads the file, lets choose change the settings, saves them in one write.
    void ReadChooseWrite(const std::string& bytes, const std::function<void(ModdingSettings&)>& choose) {
        ModdingSettings s = Read(bytes);
        choose(s);
        // The file is reopened for writing after Read has loaded it. Save changes the copy in
        // memory, and UpdateFile writes it back; the expected bytes show that it keeps the file's
        // encoding.
        TMemIniFile ini(File(), IniEncoding::Ansi);
        s.Save(ini);
        ini.UpdateFile();
    }
};

// Collects each box's On in ModdingBoxes order, to compare with a Boxes row.
Boxes OnOf(const ModdingSettings& s) {
    Boxes on;
    for (ModdingBox box : ModdingBoxes)
        on.push_back(s[box].On);
    return on;
}

struct ReadCase {
    const char* Name;
    const char* Text;
    Boxes On; // WriteLogs, ShowPythonErrors, NoCache, CheatConsole, NoMinSpecWarning
};

// ShowPythonErrors is the inverse of HidePythonExceptions. WriteLogs follows LoggingEnabled alone,
// and MessageLog does not count. Any nonzero number, hex included, is on, while a word such as yes
// is off. The cheat word must match exactly, and quotes round it are stripped. Keys count in
// CONFIG, DEBUG or GAME but not in other sections, and a key's own section wins over another.
const ReadCase ReadCases[] = {
    {"NoKeys", "[CONFIG]\r\nMod = 0\r\n", {false, false, false, false, false}},
    {"StockValues",
     "[CONFIG]\r\nHidePythonExceptions = 1\r\nDisableCaching = 0\r\nHideMinSpecWarning = 0\r\n"
     "[DEBUG]\r\nLoggingEnabled = 0\r\nMessageLog = 0\r\n[GAME]\r\nCheatCode = 0\r\n",
     {false, false, false, false, false}},
    {"EveryBoxOn",
     "[CONFIG]\r\nHidePythonExceptions = 0\r\nDisableCaching = 1\r\nHideMinSpecWarning = 1\r\n"
     "[DEBUG]\r\nLoggingEnabled = 1\r\nMessageLog = 1\r\n[GAME]\r\nCheatCode = chipotle\r\n",
     {true, true, true, true, true}},
    {"FlagsAsTheIniRulesReadThem",
     "[CONFIG]\r\nHidePythonExceptions = 0x0\r\nDisableCaching = -1\r\nHideMinSpecWarning = yes\r\n"
     "[DEBUG]\r\nLoggingEnabled = 2\r\n[GAME]\r\nCheatCode = \"chipotle\"\r\n",
     {true, true, true, true, false}},
    {"EmptyValuesAreTheDefaults",
     "[CONFIG]\r\nHidePythonExceptions =\r\n[DEBUG]\r\nLoggingEnabled =\r\n",
     {false, false, false, false, false}},
    {"TheCheatWordIsExact", "[GAME]\r\nCheatCode = CHIPOTLE\r\n", {false, false, false, false, false}},
    {"MessageLogAloneIsNoLogging", "[DEBUG]\r\nMessageLog = 1\r\n", {false, false, false, false, false}},
    // The game's own file keeps some of them elsewhere.
    {"KeysInAnotherOfTheGamesSections",
     "[CONFIG]\r\nLoggingEnabled = 1\r\n[DEBUG]\r\nCheatCode = chipotle\r\n[GAME]\r\nDisableCaching = 1\r\n",
     {true, false, true, true, false}},
    {"KeysInAnotherSectionAreNotTheGames",
     "[NETWORK]\r\nLoggingEnabled = 1\r\nCheatCode = chipotle\r\n",
     {false, false, false, false, false}},
    {"TheKeysOwnSectionWins",
     "[CONFIG]\r\nLoggingEnabled = 0\r\n[DEBUG]\r\nLoggingEnabled = 1\r\n",
     {true, false, false, false, false}},
};

TEST_F(ModdingSettingsTest, EachBoxReadsItsKeysInEveryEncoding) {
    for (const Encoding& e : Encodings)
        for (const ReadCase& c : ReadCases) {
            SCOPED_TRACE(std::string(e.Name) + " " + c.Name);
            const ModdingSettings s = Read(Encode(c.Text, e));
            EXPECT_EQ(OnOf(s), c.On);
            for (ModdingBox box : ModdingBoxes)
                EXPECT_FALSE(s[box].Chosen) << "reading chooses nothing";
        }
}

using Choices = std::vector<std::optional<bool>>; // one per box, in the order of ModdingBox

struct WriteCase {
    const char* Name;
    const char* Before;
    Choices Chosen;
    const char* After;
};

// AllOff holds the stock values without HideMinSpecWarning; AllOn holds every key on.
const char AllOff[] = "[CONFIG]\r\nHidePythonExceptions = 1\r\nDisableCaching = 0\r\n"
                      "[DEBUG]\r\nLoggingEnabled = 0\r\nMessageLog = 0\r\n[GAME]\r\nCheatCode = 0\r\n";
const char AllOn[] =
    "[CONFIG]\r\nHidePythonExceptions = 0\r\nDisableCaching = 1\r\nHideMinSpecWarning = 1\r\n"
    "[DEBUG]\r\nLoggingEnabled = 1\r\nMessageLog = 1\r\n[GAME]\r\nCheatCode = chipotle\r\n";

// Keys changed in place keep their spacing, while missing keys are added at the end of their
// section as key=value. LoggingEnabled 2 and MessageLog 7 already mean on, and CheatCode 1 already
// means off, so those choices write nothing. Choosing WriteLogs still writes MessageLog=1 when
// LoggingEnabled is already 1.
const WriteCase WriteCases[] = {
    {"EveryBoxOnInPlaceAndTheMissingKeyAdded",
     AllOff,
     {true, true, true, true, true},
     "[CONFIG]\r\nHidePythonExceptions = 0\r\nDisableCaching = 1\r\nHideMinSpecWarning=1\r\n"
     "[DEBUG]\r\nLoggingEnabled = 1\r\nMessageLog = 1\r\n[GAME]\r\nCheatCode = chipotle\r\n"},
    {"EveryBoxOff",
     AllOn,
     {false, false, false, false, false},
     "[CONFIG]\r\nHidePythonExceptions = 1\r\nDisableCaching = 0\r\nHideMinSpecWarning = 0\r\n"
     "[DEBUG]\r\nLoggingEnabled = 0\r\nMessageLog = 0\r\n[GAME]\r\nCheatCode = 0\r\n"},
    {"EachBoxAlone",
     AllOff,
     {std::nullopt, true, std::nullopt, std::nullopt, std::nullopt},
     "[CONFIG]\r\nHidePythonExceptions = 0\r\nDisableCaching = 0\r\n"
     "[DEBUG]\r\nLoggingEnabled = 0\r\nMessageLog = 0\r\n[GAME]\r\nCheatCode = 0\r\n"},
    {"MissingKeysAddedToTheirSections",
     "[CONFIG]\r\nMod = 0\r\n",
     {true, true, true, true, true},
     "[CONFIG]\r\nMod = 0\r\nHidePythonExceptions=0\r\nDisableCaching=1\r\nHideMinSpecWarning=1\r\n"
     "[DEBUG]\r\nLoggingEnabled=1\r\nMessageLog=1\r\n[GAME]\r\nCheatCode=chipotle\r\n"},
    // A missing key already means off: choosing off writes nothing.
    {"OffForMissingKeysWritesNothing",
     "[CONFIG]\r\nMod = 0\r\n",
     {false, false, false, false, false},
     "[CONFIG]\r\nMod = 0\r\n"},
    {"AChoiceTheFileMeansAlreadyWritesNothing",
     "[CONFIG]\r\nHidePythonExceptions = 0x0\r\n[DEBUG]\r\nLoggingEnabled = 2\r\nMessageLog = 7\r\n"
     "[GAME]\r\nCheatCode = 1\r\n",
     {true, true, false, false, false},
     "[CONFIG]\r\nHidePythonExceptions = 0x0\r\n[DEBUG]\r\nLoggingEnabled = 2\r\nMessageLog = 7\r\n"
     "[GAME]\r\nCheatCode = 1\r\n"},
    {"WriteLogsTurnsTheMessageLogOnWithIt",
     "[DEBUG]\r\nLoggingEnabled = 1\r\nMessageLog = 0\r\n",
     {true, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
     "[DEBUG]\r\nLoggingEnabled = 1\r\nMessageLog = 1\r\n"},
    // The message log goes beside the logging key.
    {"AKeyIsWrittenWhereTheFileHasIt",
     "[CONFIG]\r\nLoggingEnabled = 0\r\n[DEBUG]\r\nCheatCode = 0\r\n",
     {true, std::nullopt, std::nullopt, true, std::nullopt},
     "[CONFIG]\r\nLoggingEnabled = 1\r\nMessageLog=1\r\n[DEBUG]\r\nCheatCode = chipotle\r\n"},
};

TEST_F(ModdingSettingsTest, EachChoiceWritesItsKeysInEveryEncoding) {
    for (const Encoding& e : Encodings)
        for (const WriteCase& c : WriteCases) {
            SCOPED_TRACE(std::string(e.Name) + " " + c.Name);
            // Each row must give one choice per box.
            ASSERT_EQ(c.Chosen.size(), static_cast<size_t>(ModdingBoxCount));
            ReadChooseWrite(Encode(c.Before, e), [&](ModdingSettings& s) {
                for (ModdingBox box : ModdingBoxes)
                    s[box].Chosen = c.Chosen[static_cast<int>(box)];
            });
            // The bytes are compared whole, so the encoding and every untouched line must survive.
            EXPECT_EQ(ReadBytes(File()), Encode(c.After, e));
            // Read back, each box shows what was chosen.
            const ModdingSettings back = Read(Encode(c.After, e));
            for (ModdingBox box : ModdingBoxes) {
                // Boxes left without a choice are not checked on read-back.
                if (const std::optional<bool>& chosen = c.Chosen[static_cast<int>(box)]) {
                    EXPECT_EQ(back[box].On, *chosen) << static_cast<int>(box);
                }
            }
        }
}

// The player changes a box and changes it back: no choice is left, so
// nothing is written, whatever the file holds.
TEST_F(ModdingSettingsTest, ABoxSetBackIsNoChoice) {
    // LoggingEnabled 5 reads as on and CHIPOTLE as off. Save never writes either value, so any
    // write would show in the bytes.
    const std::string odd = "[DEBUG]\r\nLoggingEnabled = 5\r\n[GAME]\r\nCheatCode = CHIPOTLE\r\n";
    for (const Encoding& e : Encodings) {
        SCOPED_TRACE(e.Name);
        ReadChooseWrite(Encode(odd, e), [](ModdingSettings& s) {
            for (ModdingBox box : ModdingBoxes) {
                const bool on = s[box].On;
                // Setting a box to the opposite makes a choice, and Shown follows it. Setting it
                // back to On clears Chosen rather than keeping a choice that equals the file.
                s[box].SetChecked(!on);
                EXPECT_EQ(s[box].Chosen, !on);
                EXPECT_EQ(s[box].Shown(), !on);
                s[box].SetChecked(on);
                EXPECT_FALSE(s[box].Chosen);
            }
        });
        EXPECT_EQ(ReadBytes(File()), Encode(odd, e));
    }
}

// The whole of a start's write, the 19 keys included: a player who never
// touches the boxes leaves the file's bytes, odd values and missing keys too;
// two boxes ticked change their two keys and nothing else.
TEST_F(ModdingSettingsTest, TheStartsOneWriteLeavesUntouchedBoxesKeysAsTheyWere) {
    std::string sample = kGameIni;
    // Odd but meaningful values the game's file may hold; HidePythonExceptions is missing.
    const std::string config = "[CONFIG]\r\n";
    // This goes right after the [CONFIG] header. 0x0 reads as NoCache off, and 3 as
    // NoMinSpecWarning on, the one true in the expectation below.
    sample.insert(sample.find(config) + config.size(), "DisableCaching = 0x0\r\nHideMinSpecWarning = 3\r\n");
    for (const Encoding& e : Encodings) {
        SCOPED_TRACE(e.Name);
        WriteBytes(File(), Encode(sample, e));
        GameSettings settings;
        settings.Load(TMemIniFile(File(), IniEncoding::Ansi, IniAccess::ReadOnly));
        EXPECT_EQ(OnOf(settings.Modding), (Boxes{false, false, false, false, true}));
        // With nothing chosen, the write must give back the bytes unchanged.
        GameIniWrite(File(), settings).Write();
        EXPECT_EQ(ReadBytes(File()), Encode(sample, e));

        settings.Modding[ModdingBox::WriteLogs].SetChecked(true);
        settings.Modding[ModdingBox::ShowPythonErrors].SetChecked(true);
        GameIniWrite(File(), settings).Write();
        std::string expected = sample;
        // The sample keeps LoggingEnabled in CONFIG. It changes in place, and the absent
        // MessageLog joins it there after SyncTimeout, the section's last key, followed by
        // HidePythonExceptions in box order.
        const std::string logging = "LoggingEnabled = 0\r\n";
        expected.replace(expected.find(logging), logging.size(), "LoggingEnabled = 1\r\n");
        const std::string lastConfigKey = "SyncTimeout = 120000\r\n";
        expected.insert(expected.find(lastConfigKey) + lastConfigKey.size(),
                        "MessageLog=1\r\nHidePythonExceptions=0\r\n");
        EXPECT_EQ(ReadBytes(File()), Encode(expected, e));
    }
}

TEST_F(ModdingSettingsTest, ProfilesStoreTheBoxesAfterTheirOtherKeys) {
    const std::string file = Root() + "\\KorvantaProfiles.ini";
    ProfileSettings debug;
    // A profile's boxes are optional; all five are set here, two of them to false.
    debug.Modding[ModdingBox::WriteLogs] = true;
    debug.Modding[ModdingBox::ShowPythonErrors] = true;
    debug.Modding[ModdingBox::NoCache] = true;
    debug.Modding[ModdingBox::CheatConsole] = false;
    debug.Modding[ModdingBox::NoMinSpecWarning] = false;
    ProfileSettings play; // from before the boxes
    {
        TMemIniFile ini(file);
        debug.Save(ini, "Debug");
        play.Save(ini, "Play");
        ini.UpdateFile();
    }
    // These 22 keys, all 0 in a default profile, come before any box key.
    const std::string common =
        "Mod=0\nLanguage=0\nResolution=0\nFullScreen=0\nAutoSaveMax=0\nAutoSaveInterval=0\n"
        "Intro=0\nNumLock=0\nOffRus=0\nQuickStart=0\nMap=0\nWorldSize=0\nClimate=0\n"
        "SeaLevel=0\nEra=0\nGameSpeed=0\nWarlords=0\nPathToSaves=0\nPathToSavess=0\n"
        "FlyingCamera=0\nMemSaver=0\nSSFormat=0\n";
    // A box without a value writes no key, so Play's section ends after the common keys.
    EXPECT_EQ(PlainText(file), "[Profiles]\nDebug=0\nPlay=0\n[Debug]\n" + common +
                                   "WriteLogs=1\nShowPythonErrors=1\nNoCache=1\nCheatConsole=0\n"
                                   "NoMinSpecWarning=0\n[Play]\n" +
                                   common);

    // The file is read back in the launcher's own encoding.
    const TMemIniFile ini(file, IniEncoding::Own, IniAccess::ReadOnly);
    ProfileSettings debugBack, playBack;
    debugBack.Load(ini, "Debug");
    playBack.Load(ini, "Play");
    for (ModdingBox box : ModdingBoxes) {
        EXPECT_EQ(debugBack.Modding[box], debug.Modding[box]) << static_cast<int>(box);
        // A box with no key loads as no choice.
        EXPECT_FALSE(playBack.Modding[box]) << static_cast<int>(box);
    }

    // Saved again without them, a profile loses its boxes.
    TMemIniFile again(file);
    play.Save(again, "Debug");
    again.UpdateFile();
    ProfileSettings cleared;
    cleared.Load(TMemIniFile(file, IniEncoding::Own, IniAccess::ReadOnly), "Debug");
    for (ModdingBox box : ModdingBoxes)
        EXPECT_FALSE(cleared.Modding[box]);
}

// A profile with the boxes starts the game its way; one without leaves the
// game's file as it is, whatever the window showed.
TEST_F(ModdingSettingsTest, AProfilesGameSettingsCarryItsBoxesOrLeaveTheFiles) {
    // The third argument says which mod name means no mod. Only the boxes matter here.
    const auto isNoMod = [](const std::string& mod) { return mod == "[No mod]"; };
    ProfileSettings debug;
    debug.Modding[ModdingBox::WriteLogs] = true;
    debug.Modding[ModdingBox::CheatConsole] = true;
    debug.Modding[ModdingBox::NoMinSpecWarning] = false;
    const GameSettings withBoxes = GameSettingsOf(debug, {}, isNoMod);
    const GameSettings without = GameSettingsOf(ProfileSettings{}, {}, isNoMod);
    for (ModdingBox box : ModdingBoxes) {
        // Profile values become the game settings' Chosen unchanged: true, false, or no choice.
        EXPECT_EQ(withBoxes.Modding[box].Chosen, debug.Modding[box]) << static_cast<int>(box);
        EXPECT_FALSE(without.Modding[box].Chosen) << static_cast<int>(box);
    }

    const std::string before = "[CONFIG]\r\nHideMinSpecWarning = 1\r\nDisableCaching = 1\r\n"
                               "[DEBUG]\r\nLoggingEnabled = 0\r\n[GAME]\r\nCheatCode = 0\r\n";
    const auto modding = [](TMemIniFile& ini, const GameSettings& s) { s.Modding.Save(ini); };
    for (const auto& [settings, after] :
         {std::pair<const GameSettings*, std::string>{
              &withBoxes,
              "[CONFIG]\r\nHideMinSpecWarning = 0\r\nDisableCaching = 1\r\n"
              "[DEBUG]\r\nLoggingEnabled = 1\r\nMessageLog=1\r\n[GAME]\r\nCheatCode = chipotle\r\n"},
          {&without, before}}) {
        // For withBoxes, WriteLogs sets LoggingEnabled and adds MessageLog after it, CheatConsole
        // writes the cheat word, and the false for NoMinSpecWarning sets HideMinSpecWarning to 0.
        // DisableCaching has no choice and stays 1. For without, the bytes stay as they were.
        WriteBytes(File(), before);
        TMemIniFile ini(File(), IniEncoding::Ansi);
        modding(ini, *settings);
        ini.UpdateFile();
        EXPECT_EQ(ReadBytes(File()), after);
    }

    // Shown over the file's state: the profile's boxes, the file's for the rest.
    ModdingSettings shown;
    shown[ModdingBox::NoCache].On = true;
    shown[ModdingBox::NoMinSpecWarning].On = true;
    // Choose lays the profile's choices over the file's On values. ShownChoices then gives a value
    // for every box: WriteLogs, CheatConsole and NoMinSpecWarning from the profile, NoCache's true
    // and ShowPythonErrors' false from the file.
    shown.Choose(debug.Modding);
    const ModdingChoices stored = shown.ShownChoices();
    const std::vector<std::optional<bool>> expected = {true, false, true, true, false};
    for (ModdingBox box : ModdingBoxes)
        EXPECT_EQ(stored[box], expected[static_cast<int>(box)]) << static_cast<int>(box);
}

} // namespace
