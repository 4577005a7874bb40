#pragma once
#include <string>

// The open command of each edition's save type: Korvanta, or the edition's
// executable under installDir. The type is the one the extension key names,
// written only when it is the game's own and its command is absent or starts
// the game or Korvanta; a cleared box leaves the game's own command alone.
// An extension no program claims, of an edition installed there, gets the
// game's own type opening Korvanta, for the current user, marked as
// Korvanta's; a cleared box takes back what was marked so. The text
// returned says what was left as it was (empty when nothing was).
std::string WriteAssociation(bool associated, const std::string& installDir);
