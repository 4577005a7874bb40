#pragma once
#include "app/game/Editions.h"
#include <optional>
#include <string>

// What the installed game is, read from its own files without starting it:
// each edition's patch level, where the installation came from, and whether
// each executable may use more than 2 GB. Everything is read when asked for.

// The edition's name as the game writes it ("Beyond the Sword").
const char* EditionTitle(Edition edition);
// The edition of a patch level: 1xx the base game, 2xx Warlords, 3xx Beyond the Sword.
std::optional<Edition> EditionOfPatch(int level);

enum class InstallSource { Steam, Gog, Disc, OtherFolder };
struct InstallOrigin {
    InstallSource Source = InstallSource::OtherFolder;
    // Steam's branch: empty for the default one; none when it cannot be told.
    std::optional<std::string> SteamBranch;
};
// Steam when the folder is an app's folder under a library's
// steamapps\common (its branch from the app manifest whose installdir it
// is), GOG when a GOG entry names it, a disc when an installer's Firaxis key
// does; else another folder.
InstallOrigin OriginOf(const std::string& installDir);

// The number the edition's own Assets\XML\GlobalDefines.xml gives as
// CIV4_VERSION; a mod's copy of the file does not count. None when the file
// is missing, larger than such a file ever is, or holds no such number.
std::optional<int> DefinedVersion(const std::string& editionDir);
// That number when it is a patch level of the edition; none otherwise.
std::optional<int> InstalledPatch(const std::string& editionDir, Edition edition);
// Whether the executable is large address aware; none when it is no executable or cannot be read.
std::optional<bool> LargeAddressAware(const std::string& executable);

struct EditionFacts {
    Edition Id = Edition::Base;
    std::optional<int> Patch;
    // What the file says when that is no patch of the edition.
    std::optional<int> PatchSaid;
    std::optional<bool> LargeAddressAware;
};
EditionFacts ReadEditionFacts(const std::string& installDir, Edition edition);

// One line in the interface language: the edition, its patch, where it came
// from and whether its executable is large address aware.
std::string EditionFactsLine(const EditionFacts& facts, const InstallOrigin& origin);
// The line of one edition of the folder; empty when it is not installed there.
std::string EditionInstallationText(const std::string& installDir, Edition edition);
// A line for each edition installed in the folder, base game first, joined
// by CR LF; a note when none is.
std::string InstallationText(const std::string& installDir);
