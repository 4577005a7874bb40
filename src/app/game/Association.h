#pragma once
#include <string>

// The open command of each edition's save type: Korvanta, or the edition's
// executable under installDir. The type is the one the extension key names,
// written only when it is the game's own and its command is absent or starts
// the game or Korvanta; a cleared box leaves the game's own command alone.
// Nothing is created for an extension Windows does not know. The text
// returned says what was left as it was (empty when nothing was).
std::string WriteAssociation(bool associated, const std::string& installDir);
