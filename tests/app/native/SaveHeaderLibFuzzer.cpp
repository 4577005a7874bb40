// Coverage-guided fuzzing of the saved-game header parse with libFuzzer:
// any bytes give a header that keeps its promises or none, and a mod folder
// name never leads out of the Mods folder. The command that builds and runs
// it is in README.md.
#include "app/game/SaveHeader.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
// Prints the problem and aborts, so libFuzzer keeps the input as a crash.
void Require(bool holds, const char* problem) {
    if (holds)
        return;
    std::fprintf(stderr, "FAILED: %s\n", problem);
    std::abort();
}

// Reads four bytes from at, least significant first. For example, bytes 2C 01 00 00 give 300.
// Callers read only after the header check has proved size >= 8.
uint32_t LittleEndian32(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// Checks any name ModFolderName returns: an empty result means no name. A non-empty name is a
// single plain folder name that survives being put under "Mods\" and read again.
void CheckFolderName(std::string_view path) {
    const std::string name = ModFolderName(path);
    if (name.empty())
        return;
    Require(name != "." && name != "..", "a dot folder");
    Require(name.find_first_of("\\/:") == std::string::npos, "a path, not a name");
    Require(name.back() != ' ' && name.back() != '.', "a name Windows would cut");
    for (char c : name)
        Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a control character");
    Require(ModFolderName("Mods\\" + name) == name, "the name does not come back");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const std::optional<SaveHeader> header = ParseSaveHeader(bytes)) {
        // Checked first, so the two LittleEndian32 reads below stay within the bytes.
        Require(size >= 8, "a header from fewer than 8 bytes");
        Require(header->Version >= 100 && header->Version <= 399, "a version of no edition");
        Require(EditionOfSaveVersion(header->Version).has_value(), "a version of no edition");
        Require(LittleEndian32(bytes, 0) == static_cast<uint32_t>(header->Version), "another version");
        Require(header->ModBytes.size() <= MaxSaveModBytes, "a mod field too long");
        Require(LittleEndian32(bytes, 4) == header->ModBytes.size(), "a mod of another length");
        Require(8 + header->ModBytes.size() <= MaxSaveHeaderBytes, "more than a header");
        Require(bytes.substr(8, header->ModBytes.size()) == header->ModBytes, "other mod bytes");
        Require(header->ModBytes.empty() || header->ModBytes.size() >= 5, "a mod path shorter than Mods\\");
        CheckFolderName(header->ModBytes);
    }
    // The raw bytes are also fed as a path, whether or not they form a header.
    CheckFolderName(bytes);
    return 0;
}
