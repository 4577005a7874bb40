// Coverage-guided fuzzing of the parser of Steam's files with libFuzzer: any
// bytes, as libraryfolders.vdf and as an app manifest. The search stops taking
// libraries early, so a stop after any number must hand on the first folders
// of the full list. The command that builds and runs it is in README.md; new
// inputs go to the first folder it is given.
#include "app/game/GameFiles.h"
#include "app/game/SteamFiles.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
void Require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "FAILED: %s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte chooses where the search stops taking libraries.
    const size_t stopAfter = size > 0 ? data[0] % 8 + 1 : 1;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> all = SteamLibraryFolders(text);
    for (const std::string& folder : all)
        Require(!folder.empty(), "an empty library folder");
    std::vector<std::string> taken;
    const bool wellFormed = ForEachSteamLibrary(text, [&](const std::string& folder) {
        taken.push_back(folder);
        return taken.size() < stopAfter;
    });
    Require(wellFormed || (taken.empty() && all.empty()), "a malformed text handed on a folder");
    Require(taken.size() == std::min(all.size(), stopAfter), "a stop took another number of folders");
    Require(std::equal(taken.begin(), taken.end(), all.begin()), "a stop took other folders than the first");
    const std::string installDir = AcfInstallDir(text);
    Require(wellFormed || installDir.empty(), "a malformed manifest gave a folder");
    const std::optional<std::string> branch = AcfBetaKey(text);
    Require(wellFormed || !branch, "a malformed manifest gave a branch");
    // The branch is shown: cleaned as outside text, which cleaning again leaves as it is.
    Require(!branch || OutsideText(*branch) == *branch, "a branch that is not clean outside text");
    return 0;
}
