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

// A saves folder made ready before the game first sees it. The settings
// file itself is written by the start (GameIniWrite, seeded from the
// edition's own file), so that it lands with the other changes or not at all.
class RootSeeding {
  public:
    // Nothing is to be done when altRoot is empty or already holds CivilizationIV.ini.
    explicit RootSeeding(const std::string& altRoot);

    bool Needed() const { return needed_; }
    // The folder as it was given: a full path, without a trailing backslash but a drive root's.
    const std::string& Folder() const { return root_; }
    // Makes the folder with the parents it lacks, then each of RootFolders
    // it lacks; nothing already there is touched. When one cannot be made,
    // those made are removed and Exception names it, with the system's reason.
    void MakeFolders();
    // Removes the folders made, deepest first, each only while it is empty.
    void Undo();

  private:
    std::string root_;
    bool needed_ = false;
    std::vector<std::string> made_;
};

// What the player is told the first time a folder is seeded for the
// edition whose settings file is gameIniPath.
std::string SeededNotice(const std::string& altRoot, Edition edition, const std::string& gameIniPath);
