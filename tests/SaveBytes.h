#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

namespace testsave {

// A save as the game writes it: the version and the mod's length as 32-bit
// little-endian numbers, the mod's ANSI bytes, then the rest of the game.
inline std::string SaveBytes(uint32_t version, const std::string& mod, uint32_t length,
                             const std::string& rest) {
    std::string bytes;
    for (uint32_t value : {version, length})
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes + mod + rest;
}

// The same with the mod's true length, and filler for the compressed game.
inline std::string SaveBytes(uint32_t version, const std::string& mod) {
    return SaveBytes(version, mod, static_cast<uint32_t>(mod.size()), std::string(64, 'x'));
}

} // namespace testsave
