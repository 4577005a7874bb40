#pragma once
#include <string>

// The open command of each edition's save type: Korvanta, or the edition's
// executable under installDir. A type Windows does not know is left alone, and
// so is a Beyond the Sword type that is not the game's own or whose command
// starts another program; the text returned then says so (empty otherwise).
std::string WriteAssociation(bool associated, const std::string& installDir);
