// Times the settings files' work in one run and prints figures only:
//  (a) the game's 19 keys read and written by the program, against the same
//      reads and writes through GetPrivateProfileStringW/WritePrivateProfileStringW;
//  (b) closing the main window with many save folders;
//  (c) start-up with a large language file and a large profiles file,
//      against start-up with ordinary files.
// Usage: settings_bench [rounds of (a)] [save folders] [start-ups per kind]
#include "app/settings/LanguageTexts.h"
#include "app/settings/LauncherConfig.h"
#include "app/start/Start.h"
#include "app/windows/MainForm.h"
#include "app/windows/OptionsForm.h"
#include "platform/System.h"
#include "platform/TMemIniFile.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

TfrmMain* MainWindow() {
    return static_cast<TfrmMain*>(Application->MainForm());
}

template <class F> double Milliseconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Utf8(const fs::path& path) {
    return WideToUtf8(path.wstring());
}

// A game ini of the usual size: the three sections the program uses, each
// among keys and comments it does not own, about 10 KB.
std::string GameIni() {
    std::string text;
    for (const char* section : {"CONFIG", "DEBUG", "GAME", "NETWORK"}) {
        text += std::string("\r\n[") + section + "]\r\n\r\n";
        for (int i = 0; i < 40; ++i) {
            text +=
                "; Setting number " + std::to_string(i) + " of this section, as the game describes it\r\n";
            text += "Setting" + std::to_string(i) + " = " + std::to_string(i * 7) + "\r\n\r\n";
        }
    }
    return text;
}

struct GameKey {
    const wchar_t* Section;
    const wchar_t* Key;
    const wchar_t* Values[2];
};

// The 19 keys with two values each, so every round changes the file.
const GameKey GameKeys[] = {
    {L"CONFIG", L"Mod", {L"0", L"Mods\\Alpha"}},
    {L"CONFIG", L"Language", {L"0", L"2"}},
    {L"CONFIG", L"FullScreen", {L"1", L"0"}},
    {L"CONFIG", L"MaxAutoSaves", {L"5", L"9"}},
    {L"CONFIG", L"AutoSaveInterval", {L"4", L"8"}},
    {L"CONFIG", L"NoIntroMovie", {L"0", L"1"}},
    {L"CONFIG", L"ForceNumlock", {L"0", L"1"}},
    {L"CONFIG", L"AllowFlying", {L"0", L"1"}},
    {L"CONFIG", L"MemSaver", {L"0", L"1"}},
    {L"CONFIG", L"ScreenShot Format", {L"JPG", L"BMP"}},
    {L"DEBUG", L"ScreenWidth", {L"0", L"1280"}},
    {L"DEBUG", L"ScreenHeight", {L"0", L"1024"}},
    {L"GAME", L"QuickStart", {L"0", L"1"}},
    {L"GAME", L"Map", {L"Continents", L"Fractal"}},
    {L"GAME", L"WorldSize", {L"NO_WORLDSIZE", L"WORLDSIZE_LARGE"}},
    {L"GAME", L"Climate", {L"NO_CLIMATE", L"CLIMATE_ARID"}},
    {L"GAME", L"SeaLevel", {L"NO_SEALEVEL", L"SEALEVEL_HIGH"}},
    {L"GAME", L"Era", {L"NO_ERA", L"ERA_MODERN"}},
    {L"GAME", L"GameSpeed", {L"GAMESPEED_NORMAL", L"GAMESPEED_EPIC"}},
};

// The same work as the program's read and write, through the platform's own
// functions: 19 reads, then 19 writes.
void PlatformRound(const std::wstring& path, int round) {
    wchar_t buffer[1024];
    DWORD total = 0;
    for (const GameKey& key : GameKeys)
        total += GetPrivateProfileStringW(key.Section, key.Key, L"0", buffer, 1024, path.c_str());
    for (const GameKey& key : GameKeys)
        WritePrivateProfileStringW(key.Section, key.Key, key.Values[round % 2], path.c_str());
    if (total == 0)
        std::printf("(the platform read nothing)\n");
}

// Moves the window's 18 controls between two states, so every write changes the file.
void SetControls(int round) {
    TfrmMain& f = *MainWindow();
    const bool odd = round % 2 != 0;
    f.cbMod.SetItemIndex(odd ? 1 : 0);
    f.cbLanguage.SetItemIndex(odd ? 2 : 0);
    f.chbFullScreen.SetChecked(!odd);
    f.seAutoSaveMax.SetValue(odd ? 9 : 5);
    f.seAutoSaveInterval.SetValue(odd ? 8 : 4);
    f.chbIntro.SetChecked(!odd);
    f.chbNumLock.SetChecked(odd);
    f.chbFlyingCamera.SetChecked(odd);
    f.chbMemSaver.SetChecked(odd);
    f.cbSSFormat.SetItemIndex(odd ? 2 : 0);
    f.cbResolution.SetItemIndex(odd ? 6 : 0);
    f.Game().chbQuickStart.SetChecked(odd);
    f.Game().cbMap.SetItemIndex(odd ? 1 : 0);
    f.Game().cbWorldSize.SetItemIndex(odd ? 5 : 0);
    f.Game().cbClimate.SetItemIndex(odd ? 3 : 0);
    f.Game().cbSeaLevel.SetItemIndex(odd ? 3 : 0);
    f.Game().cbEra.SetItemIndex(odd ? 6 : 0);
    f.Game().cbGameSpeed.SetItemIndex(odd ? 1 : 2);
}

class Bench {
  public:
    Bench() {
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, temp);
        root_ = fs::path(temp) / ("korvanta-settings-bench-" + std::to_string(GetCurrentProcessId()));
        program_ = root_ / "Program";
        game_ = root_ / "Game";
        fs::create_directories(program_);
        fs::create_directories(game_ / "Mods" / "Alpha");
        fs::create_directories(game_ / "Mods" / "Beta");
        for (const char* map : {"Continents", "Fractal", "Pangaea"})
            WriteFile(game_ / "PublicMaps" / (std::string(map) + ".py"), "# map\n");
        gameIni_ = root_ / "Documents" / "CivilizationIV.ini";
        WriteFile(gameIni_, GameIni());
        shippedLanguages_ = ReadFile(fs::path(Utf8ToWide(ProgramDir())) / "KorvantaLanguages.ini");

        TestOverrides().ProgramPath = Utf8(program_ / "korvanta.exe");
        TestOverrides().DocumentsFolder = Utf8(root_ / "Documents");
        TestOverrides().CommandLine = L"\"" + (program_ / "korvanta.exe").wstring() + L"\"";
        Application->MessageHook = [](const std::string& text) {
            std::printf("message shown: %s\n", text.c_str());
        };
    }

    ~Bench() {
        Application->MessageHook = nullptr;
        std::error_code error;
        fs::remove_all(root_, error);
        if (error)
            std::fprintf(stderr, "could not remove %s: %s\n", Utf8(root_).c_str(), error.message().c_str());
    }

    // Korvanta.ini, the language file and the profiles file as an ordinary user has them.
    void OrdinaryFiles() {
        WriteLauncherIni();
        WriteFile(program_ / "KorvantaLanguages.ini", shippedLanguages_);
        WriteFile(program_ / "KorvantaProfiles.ini", Profiles(3, 0));
    }

    // A language file of about languageBytes, its own sections behind other
    // sections that use the same key names, and a profiles file of about
    // profileBytes made of saved profiles.
    void LargeFiles(size_t languageBytes, size_t profileBytes) {
        WriteLauncherIni();
        WriteFile(program_ / "KorvantaLanguages.ini", PaddedLanguages(languageBytes));
        WriteFile(program_ / "KorvantaProfiles.ini", Profiles(0, profileBytes));
    }

    std::string FileSizes() const {
        auto size = [&](const char* name) { return fs::file_size(program_ / name); };
        char line[200];
        std::snprintf(line, sizeof line, "language file %.1f MB, profiles file %.1f MB",
                      double(size("KorvantaLanguages.ini")) / 1e6,
                      double(size("KorvantaProfiles.ini")) / 1e6);
        return line;
    }

    // Everything the program entry does up to the shown main window, as a
    // new run of the program: the language file is read again.
    double StartUp() {
        Application->Forget();
        ForgetLanguageTexts();
        return Milliseconds([] {
            Application->Initialize();
            Application->Title = "Korvanta";
            StartKorvanta({});
        });
    }

    void Close() { Application->Forget(); }

    std::wstring GameIniPath() const { return gameIni_.wstring(); }
    void RestoreGameIni() { WriteFile(gameIni_, GameIni()); }
    fs::path LauncherIni() const { return program_ / "Korvanta.ini"; }

  private:
    void WriteLauncherIni() {
        WriteFile(LauncherIni(),
                  "\xEF\xBB\xBF[General]\r\nCivDir=" + Utf8(game_) + "\r\nVIni=" + Utf8(gameIni_) +
                      "\r\nWIni=" + Utf8(gameIni_) +
                      "\r\nAssociated=0\r\nLanguage=English\r\n[SavePaths]\r\nC:\\Saves\\A=\r\n");
    }

    std::string PaddedLanguages(size_t bytes) const {
        const std::string bom = "\xEF\xBB\xBF";
        std::string english = shippedLanguages_.substr(bom.size());
        english = english.substr(0, english.find("\r\n[", 1) + 2);
        std::string padding;
        for (int n = 0; padding.size() + shippedLanguages_.size() < bytes; ++n) {
            std::string section = english;
            section.replace(1, 7, "Padding" + std::to_string(n));
            padding += section;
        }
        return bom + padding + shippedLanguages_.substr(bom.size());
    }

    // Listed profiles, each with the 22 keys; count them, or fill bytes.
    static std::string Profiles(int count, size_t bytes) {
        std::string list = "[Profiles]\r\n", sections;
        for (int n = 0; n < count || sections.size() + list.size() < bytes; ++n) {
            const std::string name = "Profile " + std::to_string(n);
            list += name + "=0\r\n";
            sections +=
                "[" + name +
                "]\r\nMod=Alpha\r\nLanguage=0\r\nResolution=3\r\nFullScreen=1\r\nAutoSaveMax=5\r\n"
                "AutoSaveInterval=4\r\nIntro=1\r\nNumLock=0\r\nOffRus=1\r\nQuickStart=0\r\nMap=Fractal\r\n"
                "WorldSize=2\r\nClimate=1\r\nSeaLevel=2\r\nEra=1\r\nGameSpeed=2\r\nWarlords=0\r\n"
                "PathToSaves=0\r\nPathToSavess=0\r\nFlyingCamera=0\r\nMemSaver=0\r\nSSFormat=0\r\n";
        }
        return "\xEF\xBB\xBF" + list + sections;
    }

    fs::path root_, program_, game_, gameIni_;
    std::string shippedLanguages_;
};

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    const int folders = argc > 2 ? std::atoi(argv[2]) : 2000;
    const int startups = argc > 3 ? std::atoi(argv[3]) : 3;

    Bench bench;

    // (a) The game's 19 keys: read, then written, by the program and by the platform.
    {
        bench.OrdinaryFiles();
        bench.StartUp();
        MainWindow()->Install.IniOf(MainWindow()->ChosenEdition()) = Utf8(fs::path(bench.GameIniPath()));
        std::vector<double> ours, theirs;
        for (int round = 0; round < rounds; ++round) {
            SetControls(round);
            ours.push_back(Milliseconds([] {
                MainWindow()->ReadGameIni();
                GameIniWrite(MainWindow()->GameIniPath(), MainWindow()->ShownGameSettings()).Write();
            }));
        }
        bench.RestoreGameIni();
        for (int round = 0; round < rounds; ++round)
            theirs.push_back(Milliseconds([&] { PlatformRound(bench.GameIniPath(), round); }));
        bench.Close();
        std::printf("(a) 19 keys read + written, game ini of %ju bytes, median of %d rounds:\n",
                    static_cast<uintmax_t>(fs::file_size(fs::path(bench.GameIniPath()))), rounds);
        std::printf("    read + write the game ini:                           %8.3f ms\n", Median(ours));
        std::printf("    GetPrivateProfileStringW + WritePrivateProfileStringW: %6.3f ms\n", Median(theirs));
        std::printf("    ratio ours / theirs: %.2f (goal <= 0.5)\n", Median(ours) / Median(theirs));
    }

    // (b) Closing the main window with many save folders: a first close that
    // adds them all, then a close that finds them all present.
    {
        bench.OrdinaryFiles();
        bench.StartUp();
        std::vector<std::string> list;
        for (int n = 0; n < folders; ++n)
            list.push_back("C:\\Users\\Player\\Saves\\Campaign " + std::to_string(n));
        MainWindow()->cbPathToSaves.Items().Assign(list);
        const double first = Milliseconds([] { MainWindow()->FormClose(MainWindow()); });
        const double again = Milliseconds([] { MainWindow()->FormClose(MainWindow()); });
        const size_t size = fs::file_size(bench.LauncherIni());
        bench.Close();
        // The ini engine's share: one read, the keys set in memory, one write.
        TMemIniFile* ini = nullptr;
        const double read = Milliseconds([&] { ini = new TMemIniFile(Utf8(bench.LauncherIni())); });
        const double set = Milliseconds([&] {
            for (const std::string& folder : list)
                ini->WriteString("SavePaths", folder, "");
        });
        const double write = Milliseconds([&] { ini->UpdateFile(); });
        delete ini;
        std::printf("(b) closing with %d save folders (Korvanta.ini then %zu bytes):\n", folders, size);
        std::printf("    first close, every folder new: %9.1f ms (goal < 100)\n", first);
        std::printf("    next close, every folder there: %8.1f ms (goal < 100)\n", again);
        std::printf("    of a close, the ini engine's: read %.1f ms, %d keys set %.1f ms, write %.1f ms\n",
                    read, folders, set, write);
    }

    // (c) Start-up with ordinary files, then with large ones.
    {
        std::vector<double> ordinary, large;
        bench.OrdinaryFiles();
        const std::string ordinarySizes = bench.FileSizes();
        for (int n = 0; n < startups; ++n)
            ordinary.push_back(bench.StartUp());
        bench.LargeFiles(10'000'000, 5'000'000);
        const std::string largeSizes = bench.FileSizes();
        for (int n = 0; n < startups; ++n)
            large.push_back(bench.StartUp());
        // Parts of the large start-up: each file read once, the captions looked
        // up, the profile box filled.
        double languageRead = 0, lookups = 0, profilesRead = 0, fill = 0;
        size_t profiles = 0;
        {
            const std::vector<std::string> keys =
                TMemIniFile(LanguagesIniPath(), IniEncoding::Own, IniAccess::ReadOnly).ReadSection("English");
            ForgetLanguageTexts();
            LanguageTexts& texts = Languages();
            texts.SetLanguage("English");
            languageRead = Milliseconds([&] { texts.LanguageNames(); });
            lookups = Milliseconds([&] {
                for (const std::string& key : keys)
                    texts.Caption(key);
            });
            std::vector<std::string> names;
            profilesRead =
                Milliseconds([&] { names = TMemIniFile(ProfilesIniPath()).ReadSection("Profiles"); });
            profiles = names.size();
            fill = Milliseconds([&] { MainWindow()->cbProfile.Items().Assign(names); });
        }
        bench.Close();
        std::printf("(c) start-up, median of %d:\n", startups);
        std::printf("    ordinary files (%s): %8.1f ms\n", ordinarySizes.c_str(), Median(ordinary));
        std::printf("    large files (%s):   %8.1f ms\n", largeSizes.c_str(), Median(large));
        std::printf("    difference: %.1f ms (goal < 1000)\n", Median(large) - Median(ordinary));
        std::printf(
            "    parts with large files: language file read %.1f ms, its English keys looked up %.1f ms; "
            "profiles file read %.1f ms; profile box filled with %zu names %.1f ms\n",
            languageRead, lookups, profilesRead, profiles, fill);
    }
    return 0;
}
