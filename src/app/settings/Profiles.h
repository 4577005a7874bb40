#pragma once
#include "app/game/Discovery.h"
#include "app/game/Editions.h"
#include "app/game/GameConfig.h"
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TMemIniFile;

// One profile's 22 settings in KorvantaProfiles.ini, as the window's controls
// hold them: list positions (-1 when none), ticks, spin values, shown texts.
// Load gives a missing key the member's value, so a new struct reads as the
// defaults: "0" for texts, 0 for numbers, not ticked.
struct ProfileSettings {
    std::string Mod = "0";
    int Language = 0;
    int Resolution = 0;
    bool FullScreen = false;
    int AutoSaveMax = 0;
    int AutoSaveInterval = 0;
    bool Intro = false;
    bool NumLock = false;
    bool OffRus = false;
    bool QuickStart = false;
    std::string Map = "0";
    int WorldSize = 0;
    int Climate = 0;
    int SeaLevel = 0;
    int Era = 0;
    int GameSpeed = 0;
    bool Warlords = false;
    bool PathToSaves = false;
    std::string PathToSavess = "0";
    bool FlyingCamera = false;
    bool MemSaver = false;
    int SSFormat = 0;
    // Written after the 22 keys and only while set, so a profile without it keeps their layout.
    bool BeyondTheSword = false;
    // The game's frame cap, after the keys above and only where set: -1 for
    // nothing chosen; a profile without it leaves the game's file as it is.
    std::optional<int> FrameCap;
    // The modding boxes, after the keys above and only where set: a profile
    // without them leaves them as the game's file has them.
    ModdingChoices Modding;

    Edition ChosenEdition() const;

    void Load(const TMemIniFile& ini, const std::string& name);
    // Lists the name in the profile list, then writes the 22 keys in their order.
    void Save(TMemIniFile& ini, const std::string& name) const;
};

// The names of the profile list, in file order.
std::vector<std::string> ProfileNames(const TMemIniFile& ini);

// The section that lists the profiles' names. Ini names match regardless of
// case, so any spelling of it is the list section.
extern const char* const ProfileListSection;
bool IsListSection(const std::string& name);
// The ini rules trim names, so a name with a blank or tab at either end would
// stand for another profile. The name must not be empty.
bool HasBlankAtEnd(const std::string& name);

// Names the ini format cannot hold as a key and a section of their own, or
// that it would merge with the list section.
bool IsStorableName(const std::string& name);
// Why a name was refused, in the interface language.
std::string BadNameMessage();

// A saved profile is a name in the profile list, as the profile box shows it:
// the box, its menu and "-p" agree on what exists. A section the list does not
// name is left over from editing by hand. The entry that stands for the game's
// own settings is never one.
bool IsSavedProfile(const TMemIniFile& profiles, const std::string& name,
                    const std::string& lastSettingsText);
// Removes a saved profile's list entry and section in one write; false, and
// nothing written, for a name that is no saved profile.
bool DeleteSavedProfile(TMemIniFile& profiles, const std::string& name, const std::string& lastSettingsText);
