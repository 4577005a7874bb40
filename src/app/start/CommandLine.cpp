/*
 * Recognizes the help switches among the command-line arguments and builds the translated help
 * text. HelpText joins the table's lines, each looked up in a named language with its English
 * fallback and followed by its separator. The version without arguments takes the language from
 * Korvanta.ini.
 */
#include "app/start/CommandLine.h"
#include "app/settings/LanguageTexts.h"
#include "app/settings/LauncherConfig.h"
#include "platform/System.h"
#include "platform/TMemIniFile.h"

namespace {

struct HelpLine {
    const char* Key;
    const char* English;
    const char* After; // what separates it from the next line
};

// The lines in display order. Each After puts a blank line between entries and nothing after the
// last.
const HelpLine HelpLines[] = {
    {"HelpIntro", "Korvanta understands these switches on its command line:", "\n\n"},
    {"HelpProfile",
     "-p NAME: starts the game at once with the settings of the profile NAME, without showing "
     "Korvanta's window",
     "\n\n"},
    {"HelpSaveGame", "-f SAVE: opens Korvanta with that saved game; the start button loads it", "\n\n"},
    {"HelpContinue",
     "-c: starts the newest saved game of the chosen edition at once, without showing Korvanta's window; "
     "after -p NAME, the newest of that profile's edition",
     "\n\n"},
    {"HelpHelp", "/?, -h, --help: shows this help", "\n\n"},
    {"HelpExample", "A shortcut that starts a profile: korvanta.exe -p \"My profile\"", ""},
};

} // namespace

bool IsHelpSwitch(const std::string& argument) {
    // Case matters, as for "-f" and "-p".
    return argument == "/?" || argument == "-h" || argument == "--help";
}

bool HelpRequested(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (IsHelpSwitch(argument))
            return true;
    return false;
}

bool HelpRequested() { return HelpRequested(CommandLineArguments()); }

std::string HelpText(const std::string& language) {
    std::string text;
    for (const HelpLine& line : HelpLines)
        text += Languages().TextIn(language, line.Key, line.English) + line.After;
    return text;
}

std::string HelpText() {
    LauncherGeneral general;
    // Without a Language key the struct's default, "English", is used.
    general.Load(TMemIniFile(LauncherIniPath(), IniEncoding::Own, IniAccess::ReadOnly));
    return HelpText(general.Language);
}

std::vector<std::string> CommandLineArguments() {
    std::vector<std::string> args;
    // Index 0 is the program's path, so the arguments start at 1.
    for (int i = 1; i <= ParamCount(); ++i)
        args.push_back(ParamStr(i));
    return args;
}
