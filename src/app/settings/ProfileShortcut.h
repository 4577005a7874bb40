#pragma once
#include <string>

// Where the desktop link that starts a profile goes; the name is made safe
// for a file name. Throws when the desktop folder cannot be found.
std::string ProfileShortcutPath(const std::string& name);
// Writes the link, replacing a file of that name: Korvanta, in its own
// folder, with "-p" and the profile's real name.
void WriteProfileShortcut(const std::string& path, const std::string& name);
