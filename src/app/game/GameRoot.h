#pragma once
#include "app/game/Editions.h"
#include <string>
#include <vector>

// A saves folder handed to the game with /ALTROOT is more than a saves
// folder: the game takes it as its whole user root in place of the edition's
// My Games folder, reads its CivilizationIV.ini there and writes its saves,
// logs and screenshots there. Given a folder without that file, it moves
// (not copies) the contents of My Games into it; a folder seeded first with
// the file and the usual folders is left alone. An empty folder text names
// no root: the game keeps its own. A folder here is one checked where it
// entered (CheckSavesFolder), so it is full and not trimmed again.

// The settings file a start writes and the game then reads:
// CivilizationIV.ini in the saves folder when one is given, else the
// edition's own file.
std::string StartIniPath(const std::string& gameIniPath, const std::string& altRoot);
// The file whose settings the window shows: the one the next start writes,
// or, while the saves folder has none yet, the edition's own, which the
// start copies there.
std::string ShownIniPath(const std::string& gameIniPath, const std::string& altRoot);

// The folders a root holds once seeded, in the order they are made.
extern const char* const RootFolders[7];

// A saves folder made ready before the game first sees it, so that a kill at
// any moment leaves no new folder without its settings file, the one folder
// the game would empty My Games into. A folder that is not there yet is built
// beside, under its outermost missing folder's name with SeedingSuffix, and
// renamed into place whole, settings file and folders; one already there
// gets its settings file first, then the usual folders it lacks. The file
// itself is written by the start (GameIniWrite, seeded from the edition's
// own), at IniPath, between Prepare and Place.
class RootSeeding {
  public:
    // Nothing is to be done when altRoot is empty or already holds CivilizationIV.ini.
    explicit RootSeeding(const std::string& altRoot);

    bool Needed() const { return needed_; }
    // The folder as it was given: a full path, without a trailing backslash but a drive root's.
    const std::string& Folder() const { return root_; }
    // Where the settings file goes now: inside the folder being built until Place.
    std::string IniPath() const;
    // Changes nothing the game could see. A new folder: takes back what an
    // earlier start cut short left beside it, then builds it there with each
    // of RootFolders. A folder already there: checks that none of RootFolders
    // is a file. Exception names the folder that cannot be made, with the
    // system's reason; what was made by then is taken back.
    void Prepare();
    // Once the settings file is at IniPath: renames a new folder into place,
    // or makes the folders an old one lacks. Exception as for Prepare; Undo
    // then takes all back.
    void Place();
    // Removes the settings file once written and the folders made, deepest
    // first, each only while empty. False when something made stays.
    bool Undo();
    // A message about the folder being built, naming it as the player chose it.
    std::string Named(const std::string& message) const;

  private:
    // Where a folder made is now: under the building name until placed.
    std::string Where(const std::string& folder) const;

    std::string root_;
    bool needed_ = false;
    std::string top_;      // the outermost folder that was missing; empty when root_ was there
    std::string building_; // top_ with SeedingSuffix
    bool placed_ = false;
    bool iniWritten_ = false;
    std::vector<std::string> made_; // by their names in place, outermost first
};

// Added to a new folder's name while it is built; what a start cut short
// left under such a name is Korvanta's own, taken back at the next seeding.
extern const char SeedingSuffix[];

// What the player is told the first time a folder is seeded for the
// edition whose settings file is gameIniPath.
std::string SeededNotice(const std::string& altRoot, Edition edition, const std::string& gameIniPath);
