// Fills the mod and map lists from a game folder holding many mods and maps
// and prints how long each fill took.
#include "app/windows/MainForm.h"
#include "app/game/Discovery.h"
#include "app/windows/OptionsForm.h"
#include "ui/TApplication.h"
#include <windows.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The folder name includes the process id, so runs held at the same time do not share it. For 3
// mods and 3 maps it creates "Mod 3" down to "Mod 1" and "Map 3.py" down to "Map 1.py".
fs::path MakeGameFolder(int mods, int maps) {
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    fs::path game = fs::path(temp) / ("korvanta-bench-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(game / "Mods");
    fs::create_directories(game / "PublicMaps");
    // Names in falling order, so the sort has real work to do.
    for (int i = mods; i > 0; --i)
        fs::create_directory(game / "Mods" / ("Mod " + std::to_string(i)));
    for (int i = maps; i > 0; --i)
        std::ofstream(game / "PublicMaps" / ("Map " + std::to_string(i) + ".py")) << "# map script\n";
    return game;
}

// Counts the files that FindFiles hands to CountFile; it is reset before each round's walk.
int walked = 0;
void CountFile(const std::string&) {
    ++walked;
}

// Uses the steady clock, so a change to the wall clock during a round does not distort the figure.
template <class F> double Milliseconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    // atoi yields 0 for text that is not a number, which means empty folders or no rounds at all.
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;

    const fs::path game = MakeGameFolder(count, count);
    Application->Initialize();
    LauncherState state;
    state.Install.InstallDir = game.u8string();
    auto form = std::make_unique<TfrmMain>(std::move(state), StartUpPlan{});
    // The raw pointer is taken before ownership moves into the application, which keeps the form
    // alive until Forget.
    TfrmMain* window = form.get();
    Application->Adopt(std::move(form));
    window->Install.InstallDir = game.u8string();
    window->NoModText = "[No mod]";

    std::printf("%d mods, %d maps\n", count, count);
    for (int round = 1; round <= rounds; ++round) {
        // The parts: the directory walk alone, and one list filled from memory.
        walked = 0;
        const double walk =
            Milliseconds([&] { FindFiles(window->GameDir() + "\\PublicMaps\\*.py", CountFile); });
        // The map items are copied once, outside the timing, so that assign measures only the
        // filling of cbProfile.
        const std::vector<std::string> items = window->Game().cbMap.Items().ToVector();
        const double assign = Milliseconds([&] { window->cbProfile.Items().Assign(items); });
        const double fill = Milliseconds([&] { window->FillModAndMapLists(); });
        std::printf("round %d: fill both lists %.1f ms (%d mod entries, %d maps); map walk alone %.1f ms "
                    "(%d files); one list of %zu assigned %.1f ms\n",
                    round, fill, window->cbMod.Items().Count(), window->Game().cbMap.Items().Count(), walk,
                    walked, items.size(), assign);
    }

    // The application lets go of the form before the folder is deleted. A failed removal is
    // reported but does not change the exit code.
    Application->Forget();
    std::error_code error;
    fs::remove_all(game, error);
    if (error)
        std::fprintf(stderr, "could not remove %s: %s\n", game.u8string().c_str(), error.message().c_str());
    return 0;
}
