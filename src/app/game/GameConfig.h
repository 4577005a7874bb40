#pragma once
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class TMemIniFile;

// The modding boxes, in the order of their tab. Each stands for keys of the
// game's file: Write logs for [DEBUG] LoggingEnabled and MessageLog, Show
// Python errors for [CONFIG] HidePythonExceptions = 0, No cache for [CONFIG]
// DisableCaching = 1, Cheat console for [GAME] CheatCode = chipotle (off
// writes 0), No hardware warning for [CONFIG] HideMinSpecWarning = 1.
enum class ModdingBox { WriteLogs, ShowPythonErrors, NoCache, CheatConsole, NoMinSpecWarning };
constexpr ModdingBox ModdingBoxes[] = {ModdingBox::WriteLogs, ModdingBox::ShowPythonErrors,
                                       ModdingBox::NoCache, ModdingBox::CheatConsole,
                                       ModdingBox::NoMinSpecWarning};
constexpr int ModdingBoxCount = static_cast<int>(std::size(ModdingBoxes));

// A choice for each modding box, as a profile stores them; none leaves that
// box's keys as the game's file has them.
struct ModdingChoices {
    std::optional<bool> Boxes[ModdingBoxCount];
    std::optional<bool>& operator[](ModdingBox box) { return Boxes[static_cast<int>(box)]; }
    const std::optional<bool>& operator[](ModdingBox box) const { return Boxes[static_cast<int>(box)]; }
};

// One modding box: on or off as the game's file had it when read (a missing
// key is the game's own default, off for every box), and what the player or
// a profile chose. Only a choice is written, and only to a key whose value
// in the file, as it is at the write, does not already mean that choice: an
// untouched box, or one set back, leaves the file's bytes for its keys.
struct ModdingSwitch {
    bool On = false;
    std::optional<bool> Chosen;
    bool Shown() const { return Chosen.value_or(On); }
    // The box's state as the player leaves it: a choice only where it differs from the file.
    void SetChecked(bool checked) {
        if (checked == On)
            Chosen.reset();
        else
            Chosen = checked;
    }
};

struct ModdingSettings {
    ModdingSwitch Switches[ModdingBoxCount];
    ModdingSwitch& operator[](ModdingBox box) { return Switches[static_cast<int>(box)]; }
    const ModdingSwitch& operator[](ModdingBox box) const { return Switches[static_cast<int>(box)]; }
    // A profile's choices over the file's: a box the profile does not hold keeps its own.
    void Choose(const ModdingChoices& choices);
    // Every box as shown, for a profile to store.
    ModdingChoices ShownChoices() const;

    // Each box's On from its first key. A key is read and written where the
    // file has it, in its own section or else in another of the game's three,
    // as the game's own file may keep it elsewhere; a missing key goes beside
    // its box's first key, else to its own section.
    void Load(const TMemIniFile& ini);
    // Writes each choice to the keys whose value does not mean it already.
    void Save(TMemIniFile& ini) const;
};

// The game's settings in its CivilizationIV.ini, in the file's own terms.
// Load reads a number as the game does, through GetPrivateProfileInt's rule
// ("60 ; cap" is 60), and keeps a member's value where its key is missing or
// empty (for a new struct, the defaults below). Save writes the 19 keys in
// the order the file has always received them, then the frame cap, leaving
// out a value that is absent, so the game keeps its own (a list with no
// selection: a mod removed since, a frame cap the file does not hold), and a
// value the file already holds as Load would read it (and the window show
// it): a value left as shown keeps its line byte for byte.
struct GameSettings {
    std::optional<std::string> Mod = "0";
    std::optional<int> Language = 0;
    bool FullScreen = false;
    int MaxAutoSaves = 0;
    int AutoSaveInterval = 0;
    bool NoIntroMovie = false;
    bool ForceNumlock = false;
    bool AllowFlying = false;
    bool MemSaver = false;
    std::optional<std::string> ScreenShotFormat = "0";
    // "DEBUG" ScreenWidth and ScreenHeight, the pair of one resolution row.
    std::optional<std::pair<int, int>> Screen = std::pair<int, int>{0, 0};
    bool QuickStart = false;
    std::optional<std::string> Map = "0";
    std::optional<std::string> WorldSize = "0";
    std::optional<std::string> Climate = "0";
    std::optional<std::string> SeaLevel = "0";
    std::optional<std::string> Era = "0";
    std::optional<std::string> GameSpeed = "0";
    // "CONFIG" SetMaxFrameRate: frames per second, 0 for no cap; none
    // where the file lacks the key.
    std::optional<int> MaxFrameRate;
    // Read and written after the other keys, by their own rule.
    ModdingSettings Modding;

    void Load(const TMemIniFile& ini);
    // Throws what TMemIniFile::WriteString throws, before anything is written.
    void Save(TMemIniFile& ini) const;
};

// The value mapping between the file and the lists the player chooses from.

// The mod folder named by a "Mod" value: the text after "Mods\" (five
// characters, whatever they are).
std::string ModFolderOf(const std::string& value);
// The "Mod" value for the mod box's shown text; the no-mod entry is "0".
std::string ModValueOf(const std::string& shown, const std::string& noModText);

// Rows of the resolution list; row 0 is the game's own choice (0 x 0). Rows
// are only ever added at the end, so a stored row keeps its meaning.
int ResolutionRows();
std::optional<int> ResolutionRowOf(const std::pair<int, int>& screen);
std::optional<std::pair<int, int>> ResolutionOfRow(int row);

// The new-game lists whose positions the game's file holds as names.
enum class GameList { WorldSize, Climate, SeaLevel, Era, GameSpeed };
constexpr GameList GameLists[] = {GameList::WorldSize, GameList::Climate, GameList::SeaLevel, GameList::Era,
                                  GameList::GameSpeed};
std::optional<std::string>& NameOf(GameSettings& settings, GameList list);
const std::optional<std::string>& NameOf(const GameSettings& settings, GameList list);
// The position a name stands for: compared exactly, letter case included.
std::optional<int> PositionOfName(GameList list, const std::string& name);
std::optional<std::string> NameAtPosition(GameList list, int position);
int NameCount(GameList list);

// The autosave values' range, the spin edits' own; a value read is kept inside it.
constexpr int AutoSaveMin = 0;
constexpr int AutoSaveMax = 65536;
int ClampAutoSave(int value);

// The game's languages in the order they are listed; the last, Russian, is
// listed only while the Russian translation is on.
extern const char* const GameLanguages[6];
int GameLanguageCount(bool russianOff);

// The frame caps the list offers, in its order; 0 is no cap. A value the
// file holds that is none of these is offered as it is, after them.
extern const int FrameCaps[6];
std::optional<int> FrameCapRow(int framesPerSecond);

// The screenshot formats in the order they are listed.
extern const char* const ScreenShotFormats[3];
std::optional<std::string> ScreenShotFormatAt(int position);
int ScreenShotFormatCount();

// The 19 keys for a game's ini, made in memory when constructed, which
// refuses a value the file cannot hold, naming it, and a file that is a
// symbolic link, naming where it leads. Write puts them on disk in
// one replace; Undo then gives the file back the bytes it had (or removes the
// file it created), and when it cannot, says so for the player. The file's
// lock is held only until Write. A missing file starts as a copy of seed,
// when one is given.
class GameIniWrite {
  public:
    GameIniWrite(const std::string& path, const GameSettings& settings,
                 const std::string& seed = std::string());
    ~GameIniWrite();
    GameIniWrite(const GameIniWrite&) = delete;
    GameIniWrite& operator=(const GameIniWrite&) = delete;

    // Why Write would fail now; empty when it would not.
    std::string Problem() const;
    void Write();
    // Empty when the file is as it was before Write.
    std::string Undo();

  private:
    std::string path_;
    std::unique_ptr<TMemIniFile> ini_;
    std::optional<std::string> before_; // none: there was no file
    bool undoable_ = false;
};
