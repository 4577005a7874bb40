#include "app/game/GameConfig.h"
#include "app/settings/LanguageTexts.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/TAtomicFile.h"
#include "platform/TMemIniFile.h"
#include "platform/TRemovableEntry.h"
#include "platform/Text.h"
#include <initializer_list>
#include <iterator>

namespace {

const char Config[] = "CONFIG";
const char Debug[] = "DEBUG";
const char Game[] = "GAME";

// Rows in the order of the resolution list.
const std::pair<int, int> Resolutions[] = {
    {0, 0},      {1024, 768},  {1152, 864},  {1280, 768},  {1280, 800},  {1280, 960},  {1280, 1024},
    {1360, 768}, {1600, 900},  {1600, 1024}, {1600, 1200}, {1920, 1080}, {1920, 1200}, {1920, 1440},
    {1366, 768}, {2560, 1080}, {2560, 1440}, {3440, 1440}, {3840, 2160},
};

const char* const WorldSizes[] = {"NO_WORLDSIZE",    "WORLDSIZE_DUEL",     "WORLDSIZE_TINY",
                                  "WORLDSIZE_SMALL", "WORLDSIZE_STANDARD", "WORLDSIZE_LARGE",
                                  "WORLDSIZE_HUGE"};
const char* const Climates[] = {"NO_CLIMATE",   "CLIMATE_TEMPERATE", "CLIMATE_TROPICAL",
                                "CLIMATE_ARID", "CLIMATE_ROCKY",     "CLIMATE_COLD"};
const char* const SeaLevels[] = {"NO_SEALEVEL", "SEALEVEL_LOW", "SEALEVEL_MEDIUM", "SEALEVEL_HIGH"};
const char* const Eras[] = {"NO_ERA",          "ERA_ANCIENT",    "ERA_CLASSICAL", "ERA_MEDIEVAL",
                            "ERA_RENAISSANCE", "ERA_INDUSTRIAL", "ERA_MODERN",    "ERA_FUTURE"};
const char* const GameSpeeds[] = {"GAMESPEED_MARATHON", "GAMESPEED_EPIC", "GAMESPEED_NORMAL",
                                  "GAMESPEED_QUICK"};

struct NameTable {
    const char* Key;
    std::optional<std::string> GameSettings::*Value;
    const char* const* Names;
    int Count;
};

template <size_t N> constexpr int CountOf(const char* const (&)[N]) {
    return static_cast<int>(N);
}

// In the order of GameList.
const NameTable NameTables[] = {
    {"WorldSize", &GameSettings::WorldSize, WorldSizes, CountOf(WorldSizes)},
    {"Climate", &GameSettings::Climate, Climates, CountOf(Climates)},
    {"SeaLevel", &GameSettings::SeaLevel, SeaLevels, CountOf(SeaLevels)},
    {"Era", &GameSettings::Era, Eras, CountOf(Eras)},
    {"GameSpeed", &GameSettings::GameSpeed, GameSpeeds, CountOf(GameSpeeds)},
};

const NameTable& TableOf(GameList list) {
    return NameTables[static_cast<int>(list)];
}

const char ModPrefix[] = "Mods\\";

// Drops the first count characters of UTF-8 text, not bytes, so a value
// with other letters up front never leaves a broken character behind.
std::string DropCharacters(const std::string& text, int count) {
    size_t pos = 0;
    for (int i = 0; i < count && pos < text.size(); ++i) {
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
            ++pos;
    }
    return text.substr(pos);
}

// How a text value is told from another: the mod, screenshot format and map
// are found in their lists whatever the letter case, the new-game names only
// exactly.
enum class Letters { AnyCase, Exact };

// The game's keys in the order both directions handle them; each key name is
// written here only. A missing key keeps the member's value.
template <class Visit> void ForEachKey(Visit&& visit) {
    using S = GameSettings;
    visit(Config, "Mod", &S::Mod, Letters::AnyCase);
    visit(Config, "Language", &S::Language);
    visit(Config, "FullScreen", &S::FullScreen);
    visit(Config, "MaxAutoSaves", &S::MaxAutoSaves);
    visit(Config, "AutoSaveInterval", &S::AutoSaveInterval);
    visit(Config, "NoIntroMovie", &S::NoIntroMovie);
    visit(Config, "ForceNumlock", &S::ForceNumlock);
    visit(Config, "AllowFlying", &S::AllowFlying);
    visit(Config, "MemSaver", &S::MemSaver);
    visit(Config, "ScreenShot Format", &S::ScreenShotFormat, Letters::AnyCase);
    visit(Debug, "ScreenWidth", &S::Screen, &std::pair<int, int>::first);
    visit(Debug, "ScreenHeight", &S::Screen, &std::pair<int, int>::second);
    visit(Game, "QuickStart", &S::QuickStart);
    visit(Game, "Map", &S::Map, Letters::AnyCase);
    for (const NameTable& table : NameTables)
        visit(Game, table.Key, table.Value, Letters::Exact);
}

const char FrameRateKey[] = "SetMaxFrameRate";

using TextValue = std::optional<std::string>;
using Screen = std::optional<std::pair<int, int>>;

// The game reads its numbers through GetPrivateProfileInt, so a value means
// what that gives: "60 ; cap" is 60, "fast" is 0. An empty value gives the
// default, as a missing key does.
struct Reader {
    const TMemIniFile& Ini;
    GameSettings& S;
    void operator()(const char* section, const char* key, TextValue GameSettings::*m, Letters) const {
        S.*m = Ini.ReadString(section, key, (S.*m).value_or("0"));
    }
    void operator()(const char* section, const char* key, std::optional<int> GameSettings::*m) const {
        S.*m = Ini.ReadProfileInt(section, key, (S.*m).value_or(0));
    }
    void operator()(const char* section, const char* key, int GameSettings::*m) const {
        S.*m = Ini.ReadProfileInt(section, key, S.*m);
    }
    void operator()(const char* section, const char* key, bool GameSettings::*m) const {
        S.*m = Ini.ReadProfileInt(section, key, S.*m ? 1 : 0) != 0;
    }
    void operator()(const char* section, const char* key, Screen GameSettings::*m,
                    int std::pair<int, int>::*part) const {
        if (!(S.*m))
            (S.*m).emplace(0, 0);
        (*(S.*m)).*part = Ini.ReadProfileInt(section, key, (*(S.*m)).*part);
    }
};

// Writes a value only where the file does not already hold it as the game and
// the window read it, so that a value the player left as shown keeps its
// line byte for byte ("60 ; cap" stays, and so does "1e9"). Held is the file
// read as it is at the write; a missing key is always added.
struct Writer {
    TMemIniFile& Ini;
    const GameSettings& S;
    const GameSettings& Held;
    bool Has(const char* section, const char* key) const { return Ini.ValueExists(section, key); }
    void operator()(const char* section, const char* key, TextValue GameSettings::*m, Letters letters) const {
        const TextValue& value = S.*m;
        if (!value)
            return;
        const std::string& held = *(Held.*m);
        const bool same = letters == Letters::Exact ? held == *value : SameTextNoCase(held, *value);
        if (!Has(section, key) || !same)
            Ini.WriteString(section, key, *value);
    }
    void operator()(const char* section, const char* key, std::optional<int> GameSettings::*m) const {
        if (S.*m && (!Has(section, key) || Held.*m != S.*m))
            Ini.WriteInteger(section, key, *(S.*m));
    }
    // The autosave values, which the window shows within its range.
    void operator()(const char* section, const char* key, int GameSettings::*m) const {
        if (!Has(section, key) || ClampAutoSave(Held.*m) != S.*m)
            Ini.WriteInteger(section, key, S.*m);
    }
    void operator()(const char* section, const char* key, bool GameSettings::*m) const {
        if (!Has(section, key) || Held.*m != S.*m)
            Ini.WriteBool(section, key, S.*m);
    }
    void operator()(const char* section, const char* key, Screen GameSettings::*m,
                    int std::pair<int, int>::*part) const {
        const Screen& screen = S.*m;
        if (screen && (!Has(section, key) || (*(Held.*m)).*part != (*screen).*part))
            Ini.WriteInteger(section, key, (*screen).*part);
    }
};

// The keys of the modding boxes, each with the values that mean on and off.
// A numeric key means on as a flag (not zero) equals on's flag; CheatCode
// means on only as the exact word the game asks for.
struct ModdingKey {
    ModdingBox Box;
    const char* Section;
    const char* Key;
    const char* OnValue;
    const char* OffValue;
};

const ModdingKey ModdingKeys[] = {
    {ModdingBox::WriteLogs, Debug, "LoggingEnabled", "1", "0"},
    {ModdingBox::WriteLogs, Debug, "MessageLog", "1", "0"},
    {ModdingBox::ShowPythonErrors, Config, "HidePythonExceptions", "0", "1"},
    {ModdingBox::NoCache, Config, "DisableCaching", "1", "0"},
    {ModdingBox::CheatConsole, Game, "CheatCode", "chipotle", "0"},
    {ModdingBox::NoMinSpecWarning, Config, "HideMinSpecWarning", "1", "0"},
};

bool IsFlag(const char* value) {
    return value[0] >= '0' && value[0] <= '9';
}

// The section of the game's that holds the key, its own first; null when none does.
const char* FoundIn(const TMemIniFile& ini, const ModdingKey& key) {
    if (ini.ValueExists(key.Section, key.Key))
        return key.Section;
    for (const char* section : {Config, Debug, Game})
        if (ini.ValueExists(section, key.Key))
            return section;
    return nullptr;
}

// Where the key is read and written: where the file has it, as the game's own
// file may keep it in another section; a missing key goes beside its box's
// first key, else to its own section.
const char* SectionOf(const TMemIniFile& ini, const ModdingKey& key) {
    if (const char* found = FoundIn(ini, key))
        return found;
    for (const ModdingKey& first : ModdingKeys)
        if (first.Box == key.Box) {
            const char* found = &first != &key ? FoundIn(ini, first) : nullptr;
            return found ? found : key.Section;
        }
    return key.Section;
}

// Whether the file's value of the key means its box is on; a missing key
// reads as the off value, the game's default.
bool MeansOn(const TMemIniFile& ini, const ModdingKey& key) {
    const char* section = SectionOf(ini, key);
    if (!IsFlag(key.OnValue))
        return ini.ReadString(section, key.Key, key.OffValue) == key.OnValue;
    // Read as the game reads it, so "1 ; on" is on.
    const bool offFlag = key.OffValue[0] != '0';
    return (ini.ReadProfileInt(section, key.Key, offFlag ? 1 : 0) != 0) != offFlag;
}

// The refusal in the interface language: the value, the file, and why.
std::string CannotHoldMessage(const IniEncodingError& e) {
    return Text("GameIniCannotHold",
                "\"%1\" cannot be written to %2: the game reads this file in the "
                "system's code page, which cannot hold some of its characters. "
                "Nothing was changed.",
                {e.Value(), e.FileName()});
}

// The game's file is never written through a link: the write would land in
// whatever the link leads to (another edition's settings, a game file), and
// the game itself would read that file, not a copy.
void RefuseLink(const std::string& path) {
    const std::optional<std::string> target = SymbolicLinkTarget(path);
    if (!target)
        return;
    if (target->empty())
        throw Exception(Text("GameIniIsDanglingLink",
                             "%1 is a symbolic link to a file that does not exist. Korvanta does not write "
                             "the game's settings through a link. Nothing was changed. Remove the link, or "
                             "put a copy of the game's settings file in its place.",
                             {path}));
    throw Exception(Text("GameIniIsLink",
                         "%1 is a symbolic link to %2. Korvanta does not write the game's settings through a "
                         "link, which would change the file it leads to. Nothing was changed. Put a copy of "
                         "the file in place of the link.",
                         {path, *target}));
}

} // namespace

void ModdingSettings::Choose(const ModdingChoices& choices) {
    for (ModdingBox box : ModdingBoxes)
        if (choices[box])
            (*this)[box].Chosen = choices[box];
}

ModdingChoices ModdingSettings::ShownChoices() const {
    ModdingChoices choices;
    for (ModdingBox box : ModdingBoxes)
        choices[box] = (*this)[box].Shown();
    return choices;
}

void ModdingSettings::Load(const TMemIniFile& ini) {
    // A box shows its first key: Write logs is on with logging, whatever the message log.
    bool seen[ModdingBoxCount] = {};
    for (const ModdingKey& key : ModdingKeys) {
        bool& first = seen[static_cast<int>(key.Box)];
        if (!first)
            (*this)[key.Box].On = MeansOn(ini, key);
        first = true;
    }
}

void ModdingSettings::Save(TMemIniFile& ini) const {
    for (const ModdingKey& key : ModdingKeys) {
        const std::optional<bool>& chosen = (*this)[key.Box].Chosen;
        if (chosen && MeansOn(ini, key) != *chosen)
            ini.WriteString(SectionOf(ini, key), key.Key, *chosen ? key.OnValue : key.OffValue);
    }
}

void GameSettings::Load(const TMemIniFile& ini) {
    ForEachKey(Reader{ini, *this});
    if (const std::optional<int> cap = IniDocument::ParseProfileInt(ini.ReadString(Config, FrameRateKey, "")))
        MaxFrameRate = cap;
    Modding.Load(ini);
}

void GameSettings::Save(TMemIniFile& ini) const {
    GameSettings held;
    held.Load(ini);
    ForEachKey(Writer{ini, *this, held});
    if (MaxFrameRate && (!ini.ValueExists(Config, FrameRateKey) || held.MaxFrameRate != MaxFrameRate))
        ini.WriteInteger(Config, FrameRateKey, *MaxFrameRate);
    Modding.Save(ini);
}

std::string ModFolderOf(const std::string& value) {
    return DropCharacters(value, 5);
}

std::string ModValueOf(const std::string& shown, const std::string& noModText) {
    return shown != noModText ? ModPrefix + shown : "0";
}

int ResolutionRows() {
    return static_cast<int>(std::size(Resolutions));
}

std::optional<int> ResolutionRowOf(const std::pair<int, int>& screen) {
    for (int row = 0; row < ResolutionRows(); ++row)
        if (Resolutions[row] == screen)
            return row;
    return std::nullopt;
}

std::optional<std::pair<int, int>> ResolutionOfRow(int row) {
    if (row < 0 || row >= ResolutionRows())
        return std::nullopt;
    return Resolutions[row];
}

std::optional<std::string>& NameOf(GameSettings& settings, GameList list) {
    return settings.*TableOf(list).Value;
}

const std::optional<std::string>& NameOf(const GameSettings& settings, GameList list) {
    return settings.*TableOf(list).Value;
}

std::optional<int> PositionOfName(GameList list, const std::string& name) {
    const NameTable& table = TableOf(list);
    for (int i = 0; i < table.Count; ++i)
        if (name == table.Names[i])
            return i;
    return std::nullopt;
}

std::optional<std::string> NameAtPosition(GameList list, int position) {
    const NameTable& table = TableOf(list);
    if (position < 0 || position >= table.Count)
        return std::nullopt;
    return std::string(table.Names[position]);
}

int NameCount(GameList list) {
    return TableOf(list).Count;
}

int ClampAutoSave(int value) {
    return value < AutoSaveMin ? AutoSaveMin : value > AutoSaveMax ? AutoSaveMax : value;
}

const char* const GameLanguages[6] = {"English", "French", "German", "Italian", "Spanish", "Русский"};

int GameLanguageCount(bool russianOff) {
    const int count = static_cast<int>(std::size(GameLanguages));
    return russianOff ? count - 1 : count;
}

const int FrameCaps[6] = {0, 30, 60, 75, 120, 144};

std::optional<int> FrameCapRow(int framesPerSecond) {
    for (int row = 0; row < static_cast<int>(std::size(FrameCaps)); ++row)
        if (FrameCaps[row] == framesPerSecond)
            return row;
    return std::nullopt;
}

const char* const ScreenShotFormats[3] = {"JPG", "TGA", "BMP"};

int ScreenShotFormatCount() {
    return static_cast<int>(std::size(ScreenShotFormats));
}

std::optional<std::string> ScreenShotFormatAt(int position) {
    if (position < 0 || position >= ScreenShotFormatCount())
        return std::nullopt;
    return std::string(ScreenShotFormats[position]);
}

GameIniWrite::GameIniWrite(const std::string& path, const GameSettings& settings, const std::string& seed)
    : path_(path) {
    RefuseLink(path);
    ini_ = std::make_unique<TMemIniFile>(path, IniEncoding::Ansi, IniAccess::ReadWrite, seed);
    try {
        settings.Save(*ini_);
    } catch (const IniEncodingError& e) {
        throw Exception(CannotHoldMessage(e));
    }
}

GameIniWrite::~GameIniWrite() = default;

std::string GameIniWrite::Problem() const {
    return ini_ ? ini_->WriteProblem() : std::string();
}

void GameIniWrite::Write() {
    std::string bytes, problem;
    const TAtomicFile::ReadResult read = TAtomicFile(path_).Read(bytes, problem);
    // A file that cannot be read cannot be put back; the write itself says why it fails.
    undoable_ = read != TAtomicFile::ReadResult::Failed;
    if (read == TAtomicFile::ReadResult::Read)
        before_ = std::move(bytes);
    ini_->UpdateFile();
    ini_.reset();
}

std::string GameIniWrite::Undo() {
    if (undoable_ && (before_ ? TAtomicFile(path_).Write(*before_) : RemoveFile(path_) || !FileExists(path_)))
        return std::string();
    return Text("IniNotPutBack",
                "%1 could not be put back: it now holds the new settings. Set them back in the game's "
                "options if you do not want them.",
                {path_});
}
