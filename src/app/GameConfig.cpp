/*
 * Carries the game's ini settings between the file and the main window's controls. Load and Save
 * run one key list through a reading or a writing visitor, so both directions share sections, key
 * names and order. An empty optional member marks a value the window has no selection for, and the
 * writer then leaves that key untouched. ReadGameIni loads the file read-only and fills the
 * controls. GameIniWrite gathers the controls into an in-memory ini when constructed; Write keeps
 * the old file bytes before updating, so Undo can put them back or remove the file.
 */
#include "app/GameConfig.h"
#include "app/IniValue.h"
#include "app/LanguageTexts.h"
#include "app/MainForm.h"
#include "app/Routines.h"
#include "platform/FileNames.h"
#include "platform/TAtomicFile.h"
#include "platform/TMemIniFile.h"
#include <iterator>

namespace {

const char Config[] = "CONFIG";
const char Debug[] = "DEBUG";
const char Game[] = "GAME";

// Rows in the order of cbResolution's items.
const std::pair<int, int> Resolutions[] = {
    {0, 0},      {1024, 768}, {1152, 864},  {1280, 768},  {1280, 800},  {1280, 960},  {1280, 1024},
    {1360, 768}, {1600, 900}, {1600, 1024}, {1600, 1200}, {1920, 1080}, {1920, 1200}, {1920, 1440},
};

// These exact strings are read from and written to the ini; a string's position in its array is
// its row in the matching combobox.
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

// One new-game list: its ini key, the GameSettings member holding the stored name, the names in
// combobox row order, and that combobox on the form.
struct NameTable {
    const char* Key;
    std::optional<std::string> GameSettings::*Value;
    const char* const* Names;
    int Count;
    TComboBox TfrmMain::*Box;
};

// Takes the count from the array's type, so Count cannot drift from the name list it describes.
template <size_t N> constexpr int CountOf(const char* const (&)[N]) {
    return static_cast<int>(N);
}

// In the order of GameList.
const NameTable NameTables[] = {
    {"WorldSize", &GameSettings::WorldSize, WorldSizes, CountOf(WorldSizes), &TfrmMain::cbWorldSize},
    {"Climate", &GameSettings::Climate, Climates, CountOf(Climates), &TfrmMain::cbClimate},
    {"SeaLevel", &GameSettings::SeaLevel, SeaLevels, CountOf(SeaLevels), &TfrmMain::cbSeaLevel},
    {"Era", &GameSettings::Era, Eras, CountOf(Eras), &TfrmMain::cbEra},
    {"GameSpeed", &GameSettings::GameSpeed, GameSpeeds, CountOf(GameSpeeds), &TfrmMain::cbGameSpeed},
};

const NameTable& TableOf(GameList list) {
    // Indexes by the enum's value, so NameTables must keep the enum's order.
    return NameTables[static_cast<int>(list)];
}

const char ModPrefix[] = "Mods\\";

// Drops the first count characters of UTF-8 text, not bytes, so a value
// with other letters up front never leaves a broken character behind.
std::string DropCharacters(const std::string& text, int count) {
    size_t pos = 0;
    // Each round steps over one lead byte and then any continuation bytes (10xxxxxx); running past
    // the end returns an empty string.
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
    // A single visitor is called for every key, so a key added here is both read and written.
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
    // The screen pair is visited twice with a pointer to the half each key holds: width in first,
    // height in second.
    visit(Debug, "ScreenWidth", s.Screen, &std::pair<int, int>::first);
    visit(Debug, "ScreenHeight", s.Screen, &std::pair<int, int>::second);
    visit(Game, "QuickStart", s.QuickStart);
    visit(Game, "Map", s.Map);
    // Every table's key is in the GAME section, after Map.
    for (const NameTable& table : NameTables)
        visit(Game, table.Key, s.*table.Value);
}

// Reads each key, falling back on the member's current value when the key is missing.
struct Reader {
    const TMemIniFile& Ini;
    template <class T> void operator()(const char* section, const char* key, T& value) const {
        ReadValue(Ini, section, key, value);
    }
    // An empty member defaults to "0", so after Load the member always holds a value, even for a
    // missing key.
    void operator()(const char* section, const char* key, std::optional<std::string>& value) const {
        value = Ini.ReadString(section, key, value.value_or("0"));
    }
    void operator()(const char* section, const char* key, std::optional<int>& value) const {
        value = Ini.ReadInteger(section, key, value.value_or(0));
    }
    // An absent pair is made (0, 0) first, so a file with only ScreenWidth=1024 yields (1024, 0).
    void operator()(const char* section, const char* key, std::optional<std::pair<int, int>>& screen,
                    int std::pair<int, int>::*part) const {
        if (!screen)
            screen.emplace(0, 0);
        (*screen).*part = Ini.ReadInteger(section, key, (*screen).*part);
    }
};

// Writes members into the ini in memory; an empty optional leaves the key as the file already had
// it.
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

// The window's controls as the game's settings: shown texts, positions and ticks.
GameSettings GameSettingsOf(const TfrmMain& f) {
    GameSettings s;
    // No selected row resets the member, so Save leaves the file's Mod key unchanged.
    if (f.cbMod.ItemIndex() >= 0)
        s.Mod = ModValueOf(f.cbMod.Text(), f.NoModText);
    else
        s.Mod.reset();
    if (f.cbLanguage.ItemIndex() >= 0)
        s.Language = f.cbLanguage.ItemIndex();
    else
        s.Language.reset();
    s.FullScreen = f.chbFullScreen.Checked();
    s.MaxAutoSaves = f.seAutoSaveMax.Value();
    s.AutoSaveInterval = f.seAutoSaveInterval.Value();
    s.NoIntroMovie = !f.chbIntro.Checked();
    s.ForceNumlock = f.chbNumLock.Checked();
    s.AllowFlying = f.chbFlyingCamera.Checked();
    s.MemSaver = f.chbMemSaver.Checked();
    if (f.cbSSFormat.ItemIndex() >= 0)
        s.ScreenShotFormat = f.cbSSFormat.Text();
    else
        s.ScreenShotFormat.reset();
    // No selected row gives no pair, so neither screen key is written; row 0 writes 0 and 0.
    s.Screen = ResolutionOfRow(f.cbResolution.ItemIndex());
    s.QuickStart = f.chbQuickStart.Checked();
    s.Map = f.cbMap.Text();
    // A row outside a table's names gives an empty name, and that list's key is left as it was.
    for (GameList list : GameLists)
        NameOf(s, list) = NameAtPosition(list, (f.*TableOf(list).Box).ItemIndex());
    return s;
}

// The settings into the window's controls; a value that names nothing in its
// list leaves the mod and format boxes with no selection, the map box on its
// first entry, and the resolution and new-game lists as they were.
void ShowGameSettings(TfrmMain& f, const GameSettings& s) {
    // A missing value counts as "0", which becomes empty below and selects the no-mod row 0.
    const std::string mod = ModFolderOf(s.Mod.value_or("0"));
    // IndexOf finding nothing gives -1, so an unknown mod folder leaves the box without a
    // selection.
    f.cbMod.SetItemIndex(mod.empty() ? 0 : f.cbMod.Items().IndexOf(mod));
    // -1 clears the selection when the file had no language value.
    f.cbLanguage.SetItemIndex(s.Language.value_or(-1));
    f.chbFullScreen.SetChecked(s.FullScreen);
    f.seAutoSaveMax.SetValue(ClampAutoSave(s.MaxAutoSaves));
    f.seAutoSaveInterval.SetValue(ClampAutoSave(s.AutoSaveInterval));
    f.chbIntro.SetChecked(!s.NoIntroMovie);
    f.chbNumLock.SetChecked(s.ForceNumlock);
    f.chbFlyingCamera.SetChecked(s.AllowFlying);
    f.chbMemSaver.SetChecked(s.MemSaver);
    f.cbSSFormat.SetItemIndex(f.cbSSFormat.Items().IndexOf(s.ScreenShotFormat.value_or("")));
    // A size not among the rows leaves the resolution box as it was.
    if (s.Screen)
        if (const std::optional<int> row = ResolutionRowOf(*s.Screen))
            f.cbResolution.SetItemIndex(*row);
    f.chbQuickStart.SetChecked(s.QuickStart);
    f.cbMap.SetItemIndex(f.cbMap.Items().IndexOf(s.Map));
    // An unknown map falls back to the first map, not to no selection.
    if (f.cbMap.ItemIndex() < 0)
        f.cbMap.SetItemIndex(0);
    for (GameList list : GameLists)
        if (const std::optional<std::string>& name = NameOf(s, list))
            if (const std::optional<int> position = PositionOfName(list, *name))
                (f.*TableOf(list).Box).SetItemIndex(*position);
}

// The refusal in the interface language: the value, the file, and why.
std::string CannotHoldMessage(const IniEncodingError& e) {
    // %1 is the value that failed and %2 the file.
    return Text("GameIniCannotHold",
                "\"%1\" cannot be written to %2: the game reads this file in the "
                "system's code page, which cannot hold some of its characters. "
                "Nothing was changed.",
                {e.Value(), e.FileName()});
}

} // namespace

void GameSettings::Load(const TMemIniFile& ini) {
    ForEachKey(*this, Reader{ini});
}

void GameSettings::Save(TMemIniFile& ini) const {
    ForEachKey(*this, Writer{ini});
}

// Drops five characters whatever they are: "Mods\Foo" gives "Foo" and "0" gives "", which the
// window shows as no mod.
std::string ModFolderOf(const std::string& value) {
    return DropCharacters(value, 5);
}

std::string ModValueOf(const std::string& shown, const std::string& noModText) {
    // "Foo" becomes "Mods\Foo"; the no-mod text becomes "0".
    return shown != noModText ? ModPrefix + shown : "0";
}

int ResolutionRows() {
    return static_cast<int>(std::size(Resolutions));
}

// Linear search, first match wins; (1280, 720) matches no row and gives nothing.
std::optional<int> ResolutionRowOf(const std::pair<int, int>& screen) {
    for (int row = 0; row < ResolutionRows(); ++row)
        if (Resolutions[row] == screen)
            return row;
    return std::nullopt;
}

std::optional<std::pair<int, int>> ResolutionOfRow(int row) {
    // -1, the index of a box with no selection, gives no pair.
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

// Exact, case-sensitive match against the table's names.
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
    // Values beyond either bound become that bound; values in between pass through.
    return value < AutoSaveMin ? AutoSaveMin : value > AutoSaveMax ? AutoSaveMax : value;
}

void ReadGameIni() {
    TfrmMain& f = *frmMain;
    GameSettings settings;
    // The file is only read, in the ANSI code page, so nothing here changes it.
    settings.Load(TMemIniFile(f.GameIniPath, IniEncoding::Ansi, IniAccess::ReadOnly));
    ShowGameSettings(f, settings);
}

GameIniWrite::GameIniWrite() : path_(frmMain->GameIniPath) {
    const TfrmMain& f = *frmMain;
    ini_ = std::make_unique<TMemIniFile>(path_, IniEncoding::Ansi);
    try {
        // Only the in-memory ini changes here; an encoding failure becomes an Exception whose text
        // names the value and the file.
        GameSettingsOf(f).Save(*ini_);
    } catch (const IniEncodingError& e) {
        throw Exception(CannotHoldMessage(e));
    }
}

GameIniWrite::~GameIniWrite() = default;

std::string GameIniWrite::Problem() const {
    // Empty after Write, which releases the ini.
    return ini_ ? ini_->WriteProblem() : std::string();
}

void GameIniWrite::Write() {
    std::string bytes, problem;
    // The old bytes are read before UpdateFile, so the snapshot is the file before this write.
    const TAtomicFile::ReadResult read = TAtomicFile(path_).Read(bytes, problem);
    // A file that cannot be read cannot be put back; the write itself says why it fails.
    undoable_ = read != TAtomicFile::ReadResult::Failed;
    // A result other than Read or Failed leaves before_ empty, so Undo removes the file instead of
    // restoring it.
    if (read == TAtomicFile::ReadResult::Read)
        before_ = std::move(bytes);
    // If this throws, ini_ is kept and undoable_ is already set.
    ini_->UpdateFile();
    ini_.reset();
}

void GameIniWrite::Undo() {
    if (!undoable_)
        return;
    // Rewrites the saved bytes, or removes a file that had no bytes to keep.
    if (before_)
        TAtomicFile(path_).Write(*before_);
    else
        RemoveFile(path_);
}

void WriteGameIni() {
    // One-shot write: no undo is kept.
    GameIniWrite().Write();
}
