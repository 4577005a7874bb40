// Times FindInstallFolder on installations built in a temporary folder, with
// the registry redirected to scratch keys of this process, and prints the
// median of each over the rounds. Usage: install_search_bench [ROUNDS]
#include "app/InstallLayout.h"
#include "app/game/InstallSearch.h"
#include "app/game/SteamFiles.h"
#include <windows.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace {

// HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER of this process only, as the tests have them.
class ScratchRegistry {
  public:
    explicit ScratchRegistry(const std::wstring& path) : path_(path) {
        machine_ = Create(path + L"\\Machine");
        user_ = Create(path + L"\\User");
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine_);
        RegOverridePredefKey(HKEY_CURRENT_USER, user_);
    }
    ~ScratchRegistry() {
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegCloseKey(machine_);
        RegCloseKey(user_);
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }

  private:
    static HKEY Create(const std::wstring& path) {
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr);
        return key;
    }
    std::wstring path_;
    HKEY machine_ = nullptr, user_ = nullptr;
};

// Median, fastest and slowest of the rounds, in milliseconds; the first
// result is checked against what the search must find.
void Time(const char* what, int rounds, const std::string& programDir, const std::string& expected) {
    const std::string found = FindInstallFolder(programDir);
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        FindInstallFolder(programDir);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: median %.3f ms (fastest %.3f, slowest %.3f, %d rounds)%s\n", what,
                times[times.size() / 2], times.front(), times.back(), rounds,
                found == expected ? "" : " -- WRONG FOLDER FOUND");
}

// The same for any work; its result is printed once, so that it is not optimised away.
void TimeIt(const char* what, int rounds, const std::function<size_t()>& work) {
    const size_t result = work();
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: median %.3f ms (fastest %.3f, slowest %.3f, %d rounds; %zu)\n", what,
                times[times.size() / 2], times.front(), times.back(), rounds, result);
}

std::string ReadWhole(const std::string& path) {
    std::string bytes;
    HANDLE file = CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    bytes.resize(got);
    CloseHandle(file);
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 50);
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    const std::wstring unique =
        std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
    const std::filesystem::path rootPath = std::filesystem::path(temp) / (L"korvanta-bench-" + unique);
    const InstallLayout layout(rootPath.u8string());
    const std::string programDir = layout.Root() + "\\Program\\";
    {
        ScratchRegistry registry(L"Software\\KorvantaBench-" + unique);

        Time("nothing installed anywhere", rounds, programDir, "");

        // Steam's own folder and four more libraries, each with manifests of
        // other apps; the game in the last.
        std::vector<std::string> libraries = {layout.Root() + "\\Steam"};
        for (int i = 1; i < 5; ++i)
            libraries.push_back(layout.Root() + "\\Library " + std::to_string(i));
        InstallLayout::SteamPath(libraries[0]);
        InstallLayout::LibraryFolders(libraries[0], InstallLayout::TodaysLibraryFolders(libraries));
        for (const std::string& library : libraries)
            for (int app : {228980, 292030, 489830})
                InstallLayout::SteamGame(library, app, "App " + std::to_string(app), {});
        const std::string steamGame = InstallLayout::SteamGame(
            libraries.back(), Editions[2].SteamApp, "Sid Meier's Civilization IV Beyond the Sword",
            {Edition::Base, Edition::Warlords, Edition::BeyondTheSword});
        Time("Steam, 5 libraries, the game in the last", rounds, programDir, steamGame);

        // The same five libraries among 20,000 entries of the older layout,
        // each named four times in another letter case or with a trailing
        // slash: Steam's own folder first, the game's library fifth.
        std::vector<std::string> listed;
        for (int i = 0; listed.size() < 20000; ++i) {
            const std::string folder = i < 5 ? libraries[i] : layout.Root() + "\\Gone\\" + std::to_string(i);
            std::string upper = folder;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            for (const std::string& name : {folder, upper, folder + "\\", upper + "/"})
                listed.push_back(name);
        }
        const std::string many = InstallLayout::OlderLibraryFolders(listed);
        InstallLayout::LibraryFolders(libraries[0], many);
        Time(("Steam, 20,000 library entries (" + std::to_string(many.size() / 1024) +
              " KB), the game in the fifth library")
                 .c_str(),
             rounds, programDir, steamGame);
        InstallLayout::LibraryFolders(libraries[0], InstallLayout::TodaysLibraryFolders(libraries));

        // A file far larger than Steam writes: the parse alone, against reading it.
        std::vector<std::string> huge;
        size_t hugeSize = 0;
        for (int i = 0; hugeSize < (10u << 20); ++i) {
            huge.push_back("D:\\SteamLibrary\\Library number " + std::to_string(i));
            hugeSize += huge.back().size() + 16;
        }
        const std::string hugeText = InstallLayout::OlderLibraryFolders(huge);
        const std::string hugeFile = layout.Root() + "\\huge.vdf";
        testfiles::WriteBytes(hugeFile, hugeText);
        TimeIt(("reading a " + std::to_string(hugeText.size() >> 20) + " MB libraryfolders.vdf").c_str(),
               rounds, [&] { return ReadWhole(hugeFile).size(); });
        TimeIt("parsing it, every folder taken", rounds,
               [&] { return SteamLibraryFolders(hugeText).size(); });
        TimeIt("parsing it, the first 64 folders taken, as the search does", rounds, [&] {
            size_t taken = 0;
            ForEachSteamLibrary(hugeText, [&](const std::string&) { return ++taken < 64; });
            return taken;
        });

        const std::string beside = layout.Game("Beside", {Edition::Base});
        Time("first step: korvanta.exe in the game folder", rounds, beside + "\\", beside);
    }
    std::error_code error;
    std::filesystem::remove_all(rootPath, error);
    if (error)
        std::fprintf(stderr, "could not remove %s: %s\n", rootPath.u8string().c_str(),
                     error.message().c_str());
    return 0;
}
