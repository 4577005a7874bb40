#include "app/game/GameConfig.h"
#include "app/game/IniValue.h"
#include "app/settings/LanguageTexts.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/TAtomicFile.h"
#include "platform/TMemIniFile.h"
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

// The game's keys in the order both directions handle them; each key name is
// written here only. A missing key keeps the member's value.
template <class Settings, class Visit> void ForEachKey(Settings& s, Visit&& visit) {
    visit(Config, "Mod", s.Mod);
    visit(Config, "Language", s.Language);
    visit(Config, "FullScreen", s.FullScreen);
    visit(Config, "MaxAutoSaves", s.MaxAutoSaves);
    visit(Config, "AutoSaveInterval", s.AutoSaveInterval);
    visit(Config, "NoIntroMovie", s.NoIntroMovie);
    visit(Config, "ForceNumlock", s.ForceNumlock);
    visit(Config, "AllowFlying", s.AllowFlying);
    visit(Config, "MemSaver", s.MemSaver);
    visit(Config, "ScreenShot Format", s.ScreenShotFormat);
    visit(Debug, "ScreenWidth", s.Screen, &std::pair<int, int>::first);
    visit(Debug, "ScreenHeight", s.Screen, &std::pair<int, int>::second);
    visit(Game, "QuickStart", s.QuickStart);
    visit(Game, "Map", s.Map);
    for (const NameTable& table : NameTables)
        visit(Game, table.Key, s.*table.Value);
}

const char FrameRateKey[] = "SetMaxFrameRate";

struct Reader {
    const TMemIniFile& Ini;
    template <class T> void operator()(const char* section, const char* key, T& value) const {
        ReadValue(Ini, section, key, value);
    }
    void operator()(const char* section, const char* key, std::optional<std::string>& value) const {
        value = Ini.ReadString(section, key, value.value_or("0"));
    }
    void operator()(const char* section, const char* key, std::optional<int>& value) const {
        value = Ini.ReadInteger(section, key, value.value_or(0));
    }
    void operator()(const char* section, const char* key, std::optional<std::pair<int, int>>& screen,
                    int std::pair<int, int>::*part) const {
        if (!screen)
            screen.emplace(0, 0);
        (*screen).*part = Ini.ReadInteger(section, key, (*screen).*part);
    }
};

struct Writer {
    TMemIniFile& Ini;
    template <class T> void operator()(const char* section, const char* key, const T& value) const {
        WriteValue(Ini, section, key, value);
    }
    void operator()(const char* section, const char* key, const std::optional<std::string>& value) const {
        if (value)
            Ini.WriteString(section, key, *value);
    }
    void operator()(const char* section, const char* key, const std::optional<int>& value) const {
        if (value)
            Ini.WriteInteger(section, key, *value);
    }
    void operator()(const char* section, const char* key, const std::optional<std::pair<int, int>>& screen,
                    int std::pair<int, int>::*part) const {
        if (screen)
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
    const bool offFlag = key.OffValue[0] != '0';
    return ini.ReadBool(section, key.Key, offFlag) != offFlag;
}

// The refusal in the interface language: the value, the file, and why.
std::string CannotHoldMessage(const IniEncodingError& e) {
    return Text("GameIniCannotHold",
                "\"%1\" cannot be written to %2: the game reads this file in the "
                "system's code page, which cannot hold some of its characters. "
                "Nothing was changed.",
                {e.Value(), e.FileName()});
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
    ForEachKey(*this, Reader{ini});
    if (ini.ValueExists(Config, FrameRateKey))
        MaxFrameRate = ini.ReadInteger(Config, FrameRateKey, 0);
    Modding.Load(ini);
}

void GameSettings::Save(TMemIniFile& ini) const {
    ForEachKey(*this, Writer{ini});
    if (MaxFrameRate)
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

std::optional<std::string> ScreenShotFormatAt(int position) {
    if (position < 0 || position >= static_cast<int>(std::size(ScreenShotFormats)))
        return std::nullopt;
    return std::string(ScreenShotFormats[position]);
}

GameIniWrite::GameIniWrite(const std::string& path, const GameSettings& settings, const std::string& seed)
    : path_(path), ini_(std::make_unique<TMemIniFile>(path, IniEncoding::Ansi, IniAccess::ReadWrite, seed)) {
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

void GameIniWrite::Undo() {
    if (!undoable_)
        return;
    if (before_)
        TAtomicFile(path_).Write(*before_);
    else
        RemoveFile(path_);
}
