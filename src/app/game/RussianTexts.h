#pragma once
#include <string>
#include <vector>

// The files the Russian translation replaces, under a game's folder.
extern const char* const RussianTextFiles[28];
// False when the system refuses the rename.
bool RenameToExt(const std::string& path, const std::string& extension);
// True when the two renames of a swap were made. When the second is refused
// and the first cannot be taken back, notPutBack says which file is left
// without its name and what to do.
bool SwitchTextFile(const std::string& path, bool SwitchOff, std::string& notPutBack);
struct RussianSwitch {
    // For UndoRussianTexts when a later step of the launch fails.
    std::vector<std::string> Swapped;
    // What SwitchTextFile said of each file left without its name.
    std::vector<std::string> NotPutBack;
};
RussianSwitch SwitchRussianTexts(const std::string& gameDir, bool off);
// What the player reads of each file it could not switch back; empty when all were.
std::vector<std::string> UndoRussianTexts(const std::vector<std::string>& swapped, bool off);
// Whether the game folder holds the translation with its stock partner.
bool HasRussianTexts(const std::string& gameDir);
