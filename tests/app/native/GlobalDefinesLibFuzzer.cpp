// Coverage-guided fuzzing of the readers of the game's and mods' text files
// with libFuzzer: any bytes as GlobalDefines.xml and as CvModName.py. A
// version found is always one the bytes hold. The command that builds and
// runs it is in README.md.
#include "app/game/GameFiles.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
void Require(bool holds, const char* problem) {
    if (holds)
        return;
    std::fprintf(stderr, "FAILED: %s\n", problem);
    std::abort();
}

void CheckDefine(std::string_view bytes, const std::optional<int>& value, const char* name) {
    if (!value)
        return;
    Require(bytes.find(name) != std::string_view::npos, "a define the bytes do not name");
    Require(bytes.find(std::to_string(*value < 0 ? -*value : *value)) != std::string_view::npos,
            "a value the bytes do not hold");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const GlobalDefines defines = ParseGlobalDefines(bytes);
    CheckDefine(bytes, defines.Civ4Version, "CIV4_VERSION");
    CheckDefine(bytes, defines.MinVersion, "MIN_VERSION");
    if (const std::optional<int> level = ParseCvModNameVersion(bytes)) {
        Require(IsPatchLevel(*level), "a version that is no patch level");
        Require(bytes.find("civVersion") != std::string_view::npos, "a version without civVersion");
        const std::string text = PatchText(*level);
        Require(text.size() == 4 && text[1] == '.', "a patch shown otherwise than as 3.19");
        Require(bytes.find(text.substr(0, 3)) != std::string_view::npos, "a version the bytes do not hold");
    }
    return 0;
}
