/*
 * Reads and checks the fixed start of a saved game, and takes the bare mod folder name out of a
 * save's mod path. ParseSaveHeader reads the version and the field length as little-endian words,
 * and asks EditionOfSaveVersion whether the version belongs to an edition. It bounds the length by
 * MaxSaveModBytes and by the bytes actually present, then refuses control characters and any
 * non-empty field not under Mods. ModFolderName takes such a field and keeps it only when it is
 * exactly one usable folder name.
 */
#include "app/game/SaveHeader.h"

namespace {

uint32_t LittleEndian32(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool IsSlash(char c) {
    return c == '\\' || c == '/';
}

// "Mods" and a slash, in any letter case.
bool UnderMods(std::string_view path) {
    if (path.size() < 5 || !IsSlash(path[4]))
        return false;
    const char mods[] = "mods";
    for (size_t i = 0; i < 4; ++i) {
        const char c = path[i] >= 'A' && path[i] <= 'Z' ? static_cast<char>(path[i] - 'A' + 'a') : path[i];
        if (c != mods[i])
            return false;
    }
    return true;
}

} // namespace

std::optional<SaveHeader> ParseSaveHeader(std::string_view bytes) {
    if (bytes.size() < 8)
        return std::nullopt;
    const uint32_t version = LittleEndian32(bytes, 0);
    if (version > 999 || !EditionOfSaveVersion(static_cast<int>(version)))
        return std::nullopt;
    const uint32_t length = LittleEndian32(bytes, 4);
    // The field's end is tested by subtracting, not adding, so a huge length cannot overflow. Size
    // is at least 8 here, so nothing wraps: 20 bytes with a length of 13 gives 13 > 12, and the
    // header is refused.
    if (length > MaxSaveModBytes || length > bytes.size() - 8)
        return std::nullopt;
    const std::string_view mod = bytes.substr(8, length);
    for (char c : mod)
        if (IsControl(static_cast<unsigned char>(c)))
            return std::nullopt;
    // The prefix is plain ASCII, which every ANSI code page keeps as it is.
    if (!mod.empty() && !UnderMods(mod))
        return std::nullopt;
    return SaveHeader{static_cast<int>(version), std::string(mod)};
}

std::optional<Edition> EditionOfSaveVersion(int version) {
    // Integer division picks the hundreds: 312 gives 3, Beyond the Sword. Any value from 0 to 99
    // gives 0, and -150 gives -1, so both give none.
    switch (version / 100) {
    case 1:
        return Edition::Base;
    case 2:
        return Edition::Warlords;
    case 3:
        return Edition::BeyondTheSword;
    default:
        return std::nullopt;
    }
}

std::string ModFolderName(std::string_view modPath) {
    if (!UnderMods(modPath))
        return {};
    std::string_view name = modPath.substr(5);
    // Only one trailing slash is dropped, so "Mods\A\\" keeps a slash and is refused by the
    // character check below.
    if (!name.empty() && IsSlash(name.back()))
        name.remove_suffix(1);
    if (name.empty() || name == "." || name == ".." || name.back() == ' ' || name.back() == '.')
        return {};
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (IsControl(c) ||
            std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
            return {};
        // The C1 controls, U+0080 to U+009F, in UTF-8.
        if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) < 0xA0)
            return {};
    }
    return std::string(name);
}
