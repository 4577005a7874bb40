/*
 * Checks a saves folder the player gives, and words in the interface language either why it is
 * refused or what to ask before it is used. CheckSavesFolder hands the text to GivenFolder with
 * the game's settings file name, so the length limit covers that file inside the folder.
 * SavesFolderRefusal turns the fault the GivenFolder records into a message that quotes the given
 * text. SavesFolderQuestion compares a usable folder with the install folder and with the folder
 * that holds the edition's settings file.
 */
#include "app/game/SavesFolder.h"
#include "app/game/Launch.h"
#include "app/settings/LanguageTexts.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include <cstdio>

namespace {

const char SettingsName[] = "CivilizationIV.ini";

// The character with its code, which alone shows a control character.
std::string ShownCharacter(const std::string& character) {
    // An empty text is shown as U+0000.
    const unsigned char c = static_cast<unsigned char>(character.empty() ? 0 : character[0]);
    char code[8];
    // The longest result, "U+00FF" with its terminating zero, takes 7 of the 8 bytes.
    std::snprintf(code, sizeof code, "U+%04X", c);
    // A printable character is shown with its code, so "*" gives "* (U+002A)". A control character
    // is shown by its code alone, so a tab gives "U+0009".
    return c >= 0x20 ? character + " (" + code + ")" : std::string(code);
}

} // namespace

GivenFolder CheckSavesFolder(const std::string& given) {
    return GivenFolder(given, SettingsName);
}

std::string SavesFolderRefusal(const GivenFolder& folder) {
    const std::string& given = folder.Given();
    switch (folder.Fault()) {
    case FolderFault::None:
        return {};
    case FolderFault::Empty:
        return Text("SavesFolderEmpty", "\"%1\" is ticked, but no folder is typed or chosen.",
                    {Languages().Caption("PathToSaves")});
    case FolderFault::Relative:
        return Text("SavesFolderRelative",
                    "The saves folder \"%1\" is not a full path: give it from its drive or share, such as "
                    "C:\\Civ4 Saves or \\\\server\\share\\Civ4.",
                    {given});
    case FolderFault::OuterBlank:
        return Text(
            "SavesFolderBlank",
            "The saves folder \"%1\" begins or ends with a space or a tab, which a folder's name cannot "
            "keep: remove it.",
            {given});
    case FolderFault::DevicePath:
        return Text(
            "SavesFolderDevicePath",
            "The saves folder \"%1\" starts with \\\\?\\ or \\\\.\\, a form the game cannot take: give "
            "it as C:\\... or \\\\server\\share\\... instead.",
            {given});
    case FolderFault::DeviceName:
        return Text(
            "SavesFolderDeviceName",
            "The saves folder \"%1\" cannot be used: \"%2\" names a device (such as CON, NUL, COM1 or "
            "LPT1), not a folder.",
            {given, folder.Part()});
    case FolderFault::ForbiddenCharacter:
        return Text("SavesFolderCharacter",
                    "The saves folder \"%1\" cannot be used: a folder's name cannot hold the character %2.",
                    {given, ShownCharacter(folder.Part())});
    case FolderFault::TooLong:
        return Text("SavesFolderTooLong",
                    "The saves folder \"%1\" is too long: the game's settings file in it, %2, would have %3 "
                    "characters, and the game reaches no file past 259.",
                    {given, folder.Part(), std::to_string(Utf8ToWide(folder.Part()).size())});
    }
    // This is reached only for a fault value that no case above names.
    return {};
}

std::string SavesFolderQuestion(const std::string& folder, const std::string& installDir,
                                const std::string& gameIniPath) {
    // The trailing backslash is removed from both paths so that IsSameOrInside and SameTextNoCase
    // compare paths of one form; myGames is the folder that holds the edition's settings file.
    const std::string install = ExcludeTrailingBackslash(installDir);
    const std::string myGames = ExcludeTrailingBackslash(ExtractFilePath(gameIniPath));
    // The checks return at the first match, so a folder inside the install, or equal to it, gets
    // only this question.
    if (IsSameOrInside(folder, install))
        return Text("SavesFolderInGame",
                    "The saves folder %1 is inside the game's folder %2. The game would keep its settings, "
                    "saves and logs there, among its own files. Use it anyway?",
                    {folder, install});
    // The edition's own folder is no concern: the game's root is then where it always was.
    if (IsSameOrInside(myGames, folder) && !SameTextNoCase(myGames, folder))
        return Text("SavesFolderAboveMyGames",
                    "The saves folder %1 holds the game's own folder %2. The game would put its settings, "
                    "saves and logs straight into %1, beside everything else it holds. Use it anyway?",
                    {folder, myGames});
    // A folder equal to the install was already answered above, so this case is a folder strictly
    // above it.
    if (IsSameOrInside(install, folder))
        return Text("SavesFolderAboveGame",
                    "The saves folder %1 holds the game's folder %2. The game would put its settings, saves "
                    "and logs straight into %1, beside its own install. Use it anyway?",
                    {folder, install});
    return {};
}

std::string SavesFolderQuestion(const LaunchPlan& plan) {
    // PlanLaunch sets SaveFolder only for a ticked and usable folder, so a plan without one has
    // nothing to ask.
    if (!plan.SaveFolder)
        return {};
    return SavesFolderQuestion(*plan.SaveFolder, plan.InstallDir, plan.GameIniPath);
}
