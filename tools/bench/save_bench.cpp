// Times NewestSave, what Continue asks at start-up, on a saves folder with
// no saves and on one with 2,000 saves in Saves\single and 2,000 in its auto
// folder (and a few of other editions), and prints the first call and the
// median of the rounds of each, beside the system's bare listing of the same
// folders. Usage: save_bench [ROUNDS]
#include "app/game/SaveGame.h"
#include "platform/Text.h"
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Creates or truncates the file and writes four bytes. A file that cannot be created ends the run
// with exit code 1 rather than timing an incomplete folder.
void Touch(const fs::path& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot create %ls\n", path.c_str());
        std::exit(1);
    }
    DWORD written = 0;
    WriteFile(file, "save", 4, &written, nullptr);
    CloseHandle(file);
}

// First keeps the first round, taken before sorting; Median is taken after sorting; Found comes
// from the last round.
struct Timing {
    double First = 0;
    double Median = 0;
    bool Found = false;
};

Timing Time(const std::string& root, int rounds) {
    std::vector<double> times;
    Timing timing;
    for (int i = 0; i < rounds; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        const std::optional<SavedGame> newest = NewestSave(root, Edition::BeyondTheSword);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
        times.push_back(took.count());
        timing.Found = newest.has_value();
    }
    // Read before the sort, so it stays the very first call rather than the fastest one.
    timing.First = times.front();
    std::sort(times.begin(), times.end());
    // With an even count this takes the upper of the two middle values; with 21 rounds it is index
    // 10, the eleventh value.
    timing.Median = times[times.size() / 2];
    return timing;
}

// The system's own listing of the three folders and nothing else: the floor
// under any search that reads each file's write time.
double BareListing(const fs::path& root, int rounds) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        const fs::path single = root / "Saves" / "single";
        // "quick" exists only in the full tree; in the empty tree FindFirstFileW fails and that
        // folder is skipped.
        for (const fs::path& folder : {single, single / "auto", single / "quick"}) {
            WIN32_FIND_DATAW data;
            HANDLE search = FindFirstFileW((folder / "*").c_str(), &data);
            if (search == INVALID_HANDLE_VALUE)
                continue;
            // Only drains the listing; entries are neither counted nor kept.
            while (FindNextFileW(search, &data))
                ;
            FindClose(search);
        }
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
        times.push_back(took.count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // At least one round, so times is never empty and front() and the middle index stay valid.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    std::error_code error;
    // The process id and the tick count make the root unique to each run.
    const fs::path root = fs::temp_directory_path() / ("save_bench." + std::to_string(GetCurrentProcessId()) +
                                                       "." + std::to_string(GetTickCount64()));
    const fs::path empty = root / "No saves";
    const fs::path full = root / "Many saves";
    fs::create_directories(empty / "Saves" / "single" / "auto");
    fs::create_directories(full / "Saves" / "single" / "auto");
    fs::create_directories(full / "Saves" / "single" / "quick");
    // Each turn adds one save to "single" and one to "auto", both with the Beyond the Sword
    // extension.
    for (int i = 0; i < 2000; ++i) {
        const std::wstring turn = std::to_wstring(i);
        Touch(full / "Saves" / "single" / (L"Game of turn " + turn + L".CivBeyondSwordSave"));
        Touch(full / "Saves" / "single" / "auto" / (L"AutoSave_Turn " + turn + L".CivBeyondSwordSave"));
    }
    // Fifty files with another edition's extension, placed among the others in "single".
    for (int i = 0; i < 50; ++i)
        Touch(full / "Saves" / "single" / (L"Older edition " + std::to_wstring(i) + L".CivWarlordsSave"));

    // The folders are built as wide paths, but NewestSave takes UTF-8 text.
    const Timing none = Time(WideToUtf8(empty.wstring()), rounds);
    const Timing many = Time(WideToUtf8(full.wstring()), rounds);
    std::printf("newest save, no saves:                        first %7.2f ms, median %7.2f ms (%s)\n",
                none.First, none.Median, none.Found ? "found one" : "none");
    std::printf("newest save, 2,000 in single + 2,000 in auto: first %7.2f ms, median %7.2f ms (%s)\n",
                many.First, many.Median, many.Found ? "found one" : "none");
    std::printf("the system's bare listing of the same folders: median %7.2f ms, and %.2f ms with no saves\n",
                BareListing(full, rounds), BareListing(empty, rounds));
    // The difference of the two medians is what is attributed to the 4,000 saves.
    std::printf("added by 4,000 saves (medians):               %7.2f ms over %d rounds\n",
                many.Median - none.Median, rounds);
    // Any removal error is left in error and not reported.
    fs::remove_all(root, error);
    return 0;
}
