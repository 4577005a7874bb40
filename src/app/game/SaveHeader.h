#pragma once
#include "app/game/Editions.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The start of a saved game: a 32-bit little-endian game version (1xx the
// base game, 2xx Warlords, 3xx Beyond the Sword), then the mod it needs as a
// 32-bit length and that many bytes of the system's ANSI code page, such as
// "Mods\PBMod_v10\", none for no mod. Portable code, with no system call, so
// that it also builds natively for fuzzing; the file is read elsewhere.
struct SaveHeader {
    int Version = 0;
    // As stored: ANSI bytes, not yet decoded.
    std::string ModBytes;
};

// A mod folder's path within the game folder is short; a longer field is no
// save's header.
constexpr size_t MaxSaveModBytes = 259;
// All a header can be: what the reader takes of a file, at most.
constexpr size_t MaxSaveHeaderBytes = 8 + MaxSaveModBytes;

// The header when the bytes make sense as one: a version of one of the three
// editions, a mod field that the bytes hold whole, no longer than
// MaxSaveModBytes, without control characters, and empty or under "Mods\".
// None for anything else (too short, random bytes, a text file).
std::optional<SaveHeader> ParseSaveHeader(std::string_view bytes);

// The edition that writes saves of this version; none outside 100 to 399.
std::optional<Edition> EditionOfSaveVersion(int version);

// The mod folder's bare name in a save's mod path, decoded to UTF-8:
// "PBMod_v10" for "Mods\PBMod_v10\" (the last backslash may be missing,
// either slash and any letter case of "Mods" do). Empty when the path is not
// exactly one folder under Mods: no "." or "..", nothing absolute, no
// further folder, no character a folder name cannot hold, no blank or dot at
// the end, which Windows would drop.
std::string ModFolderName(std::string_view modPath);
