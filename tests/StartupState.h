#pragma once

#include <map>
#include <string>

// What each control of the main window that the game's ini feeds shows once
// start-up has found no such file: a combo box its selected position, a check
// box 1 when ticked, a spin edit its value. The map list selects its first
// entry, so a game folder without maps leaves it at -1.
inline const std::map<std::string, int> kStartupState = {
    {"cbMod", 0},
    {"cbLanguage", 0},
    {"chbFullScreen", 0},
    {"seAutoSaveMax", 0},
    {"seAutoSaveInterval", 0},
    {"chbIntro", 1},
    {"chbNumLock", 0},
    {"chbFlyingCamera", 0},
    {"chbMemSaver", 0},
    {"cbSSFormat", -1},
    {"cbResolution", 0},
    {"chbQuickStart", 0},
    {"cbMap", 0},
    {"cbWorldSize", 0},
    {"cbClimate", 0},
    {"cbSeaLevel", 0},
    {"cbEra", 0},
    {"cbGameSpeed", 0},
};
