#pragma once
#include <string>
#include <vector>

// The files the Russian translation replaces, under a game's folder.
extern const char* const RussianTextFiles[28];
// False when the system refuses the rename.
bool RenameToExt(const std::string& path, const std::string& extension);
// True when the two renames of a swap were made.
bool SwitchTextFile(const std::string& path, bool SwitchOff);
// The files it swapped, for UndoRussianTexts when a later step of the launch fails.
std::vector<std::string> SwitchRussianTexts(const std::string& gameDir, bool off);
void UndoRussianTexts(const std::vector<std::string>& swapped, bool off);
// Whether the game folder holds the translation with its stock partner.
bool HasRussianTexts(const std::string& gameDir);
