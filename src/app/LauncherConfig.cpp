#include "app/Routines.h"
#include "platform/System.h"

// Korvanta's own files lie beside its executable.

std::string LauncherIniPath() {
    return ProgramDir() + "Korvanta.ini";
}

std::string ProfilesIniPath() {
    return ProgramDir() + "KorvantaProfiles.ini";
}

std::string LanguagesIniPath() {
    return ProgramDir() + "KorvantaLanguages.ini";
}
