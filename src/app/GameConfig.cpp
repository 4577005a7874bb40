#include "app/MainForm.h"
#include "app/Routines.h"
#include "platform/TIniFile.h"
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <climits>
#include <iterator>

namespace {

struct Resolution {
    int Width;
    int Height;
};

// Rows in the order of cbResolution's items; row 0 is the game's own choice.
const Resolution Resolutions[] = {
    {0, 0},      {1024, 768}, {1152, 864},  {1280, 768},  {1280, 800},  {1280, 960},  {1280, 1024},
    {1360, 768}, {1600, 900}, {1600, 1024}, {1600, 1200}, {1920, 1080}, {1920, 1200}, {1920, 1440},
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
    TComboBox TfrmMain::*Box;
    const char* Key;
    const char* const* Names;
    int Count;
};

template <size_t N> constexpr int CountOf(const char* const (&)[N]) {
    return static_cast<int>(N);
}

const NameTable NameTables[] = {
    {&TfrmMain::cbWorldSize, "WorldSize", WorldSizes, CountOf(WorldSizes)},
    {&TfrmMain::cbClimate, "Climate", Climates, CountOf(Climates)},
    {&TfrmMain::cbSeaLevel, "SeaLevel", SeaLevels, CountOf(SeaLevels)},
    {&TfrmMain::cbEra, "Era", Eras, CountOf(Eras)},
    {&TfrmMain::cbGameSpeed, "GameSpeed", GameSpeeds, CountOf(GameSpeeds)},
};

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

// A spin edit's text as a decimal integer; anything else counts as 0.
int SpinText(const TCSpinEdit& edit) {
    const std::string text = edit.Text();
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos)
        return 0;
    const std::string number = text.substr(first, last - first + 1);
    size_t digits = (number[0] == '-' || number[0] == '+') ? 1 : 0;
    if (digits == number.size())
        return 0;
    for (size_t i = digits; i < number.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(number[i])))
            return 0;
    errno = 0;
    long long value = std::strtoll(number.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return 0;
    return static_cast<int>(value);
}

} // namespace

void ReadGameIni() {
    TfrmMain& f = *frmMain;
    TIniFile ini(f.GameIniPath, IniEncoding::Ansi);

    const std::string mod = DropCharacters(ini.ReadString("CONFIG", "Mod", "0"), 5);
    f.cbMod.SetItemIndex(mod.empty() ? 0 : f.cbMod.Items().IndexOf(mod));

    f.cbLanguage.SetItemIndex(ini.ReadInteger("CONFIG", "Language", 0));
    f.chbFullScreen.SetChecked(ini.ReadBool("CONFIG", "FullScreen", false));
    f.seAutoSaveMax.SetValue(ini.ReadInteger("CONFIG", "MaxAutoSaves", 0));
    f.seAutoSaveInterval.SetValue(ini.ReadInteger("CONFIG", "AutoSaveInterval", 0));
    f.chbIntro.SetChecked(!ini.ReadBool("CONFIG", "NoIntroMovie", false));
    f.chbNumLock.SetChecked(ini.ReadBool("CONFIG", "ForceNumlock", false));
    f.chbFlyingCamera.SetChecked(ini.ReadBool("CONFIG", "AllowFlying", false));
    f.chbMemSaver.SetChecked(ini.ReadBool("CONFIG", "MemSaver", false));

    f.cbSSFormat.SetItemIndex(
        f.cbSSFormat.Items().IndexOf(ini.ReadString("CONFIG", "ScreenShot Format", "0")));

    const int width = ini.ReadInteger("DEBUG", "ScreenWidth", 0);
    const int height = ini.ReadInteger("DEBUG", "ScreenHeight", 0);
    for (int row = 0; row < static_cast<int>(std::size(Resolutions)); ++row)
        if (Resolutions[row].Width == width && Resolutions[row].Height == height) {
            f.cbResolution.SetItemIndex(row);
            break;
        }

    f.chbQuickStart.SetChecked(ini.ReadBool("GAME", "QuickStart", false));

    f.cbMap.SetItemIndex(f.cbMap.Items().IndexOf(ini.ReadString("GAME", "Map", "0")));
    if (f.cbMap.ItemIndex() < 0)
        f.cbMap.SetItemIndex(0);

    for (const NameTable& table : NameTables) {
        const std::string value = ini.ReadString("GAME", table.Key, "0");
        for (int i = 0; i < table.Count; ++i)
            if (value == table.Names[i]) {
                (f.*table.Box).SetItemIndex(i);
                break;
            }
    }
}

void WriteGameIni() {
    TfrmMain& f = *frmMain;
    TIniFile ini(f.GameIniPath, IniEncoding::Ansi);

    const std::string mod = f.cbMod.Text();
    ini.WriteString("CONFIG", "Mod", mod != f.NoModText ? ModPrefix + mod : "0");

    ini.WriteInteger("CONFIG", "Language", f.cbLanguage.ItemIndex());
    ini.WriteBool("CONFIG", "FullScreen", f.chbFullScreen.Checked());
    ini.WriteInteger("CONFIG", "MaxAutoSaves", SpinText(f.seAutoSaveMax));
    ini.WriteInteger("CONFIG", "AutoSaveInterval", SpinText(f.seAutoSaveInterval));
    ini.WriteBool("CONFIG", "NoIntroMovie", !f.chbIntro.Checked());
    ini.WriteBool("CONFIG", "ForceNumlock", f.chbNumLock.Checked());
    ini.WriteBool("CONFIG", "AllowFlying", f.chbFlyingCamera.Checked());
    ini.WriteBool("CONFIG", "MemSaver", f.chbMemSaver.Checked());

    ini.WriteString("CONFIG", "ScreenShot Format", f.cbSSFormat.Text());

    const int row = f.cbResolution.ItemIndex();
    if (row >= 0 && row < static_cast<int>(std::size(Resolutions))) {
        ini.WriteInteger("DEBUG", "ScreenWidth", Resolutions[row].Width);
        ini.WriteInteger("DEBUG", "ScreenHeight", Resolutions[row].Height);
    }

    ini.WriteBool("GAME", "QuickStart", f.chbQuickStart.Checked());
    ini.WriteString("GAME", "Map", f.cbMap.Text());

    for (const NameTable& table : NameTables) {
        const int index = (f.*table.Box).ItemIndex();
        if (index >= 0 && index < table.Count)
            ini.WriteString("GAME", table.Key, table.Names[index]);
    }
}
