#pragma once
#include <string>

// The open command of each edition's save type: Korvanta, or the edition's
// executable under installDir. A type Windows does not know is left alone.
void WriteAssociation(bool associated, const std::string& installDir);
