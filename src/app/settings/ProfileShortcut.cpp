#include "app/settings/ProfileShortcut.h"
#include "app/settings/LanguageTexts.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/System.h"
#include "platform/TShellLink.h"

namespace {

// Windows refuses these in a file name; the argument keeps the real name.
std::string ShortcutFileName(const std::string& name) {
    std::string safe;
    for (char c : name)
        safe += IsForbiddenInName(c) ? '_' : c;
    return "Korvanta - " + safe + ".lnk";
}

// The program's folder as a working folder: no trailing backslash, except
// for the root of a drive.
std::string ProgramFolder() {
    std::string folder = ProgramDir();
    if (folder.size() > 3 && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

} // namespace

std::string ProfileShortcutPath(const std::string& name) {
    const std::string desktop = DesktopFolder();
    if (desktop.empty())
        throw Exception(Text("NoDesktopFolder", "The desktop folder cannot be found."));
    return IncludeTrailingBackslash(desktop) + ShortcutFileName(name);
}

void WriteProfileShortcut(const std::string& path, const std::string& name) {
    TShellLink link;
    link.Target = ProgramPath();
    link.Arguments = "-p " + QuoteArgument(name);
    link.WorkingDirectory = ProgramFolder();
    link.IconPath = ProgramPath();
    link.IconIndex = 0;
    link.SaveToFile(path);
}
