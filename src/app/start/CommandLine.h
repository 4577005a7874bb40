#pragma once
#include <string>
#include <vector>

// Help on the command line: "/?", "-h" or "--help" anywhere among the
// arguments shows the switches Korvanta understands and starts nothing else.
bool IsHelpSwitch(const std::string& argument);
bool HelpRequested(const std::vector<std::string>& arguments);
// The same, of the process's own arguments.
bool HelpRequested();
// The process's own arguments, without the program's path.
std::vector<std::string> CommandLineArguments();

// The help text in the interface language that Korvanta.ini names, from
// KorvantaLanguages.ini; a line the language lacks is given in English.
std::string HelpText();
std::string HelpText(const std::string& language);
