// Coverage-guided fuzzing of the readers of the game's and mods' text files
// with libFuzzer: any bytes as GlobalDefines.xml, as CvModName.py and as
// outside text to show. A version found is always one the bytes hold. The command that builds and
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
// Outside text as shown: UTF-8 without a control character, at most
// MaxOutsideText characters, and the same when cleaned again.
void CheckOutsideText(std::string_view bytes) {
    const std::string shown = OutsideText(bytes);
    size_t characters = 0;
    for (size_t at = 0; at < shown.size();) {
        const unsigned char lead = static_cast<unsigned char>(shown[at]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        Require(lead < 0x80 || (lead >= 0xC2 && lead <= 0xF4), "a text that is no UTF-8");
        Require(at + length <= shown.size(), "a character cut short");
        Require(lead >= 0x20 && lead != 0x7F, "a control character shown");
        Require(!(lead == 0xC2 && static_cast<unsigned char>(shown[at + 1]) < 0xA0), "a C1 control shown");
        at += length;
        ++characters;
    }
    Require(characters <= MaxOutsideText, "a text longer than its cut");
    Require(OutsideText(shown) == shown, "a text that cleans otherwise again");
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
    CheckOutsideText(bytes);
    return 0;
}
