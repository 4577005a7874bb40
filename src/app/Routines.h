#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TfrmMain;
class TMemIniFile;

// The free routines of the main window. Those without a form take frmMain
// once at their top and pass it on.

// Mods and maps (Discovery.cpp)
void FillModAndMapLists();
// Appends the entries of one folder: the full path of each plain file, the bare
// name of each subfolder. An empty mask lists everything.
void ScanDir(std::string path, std::string mask, std::vector<std::string>& list);
bool FindFilesRecursive(const std::string& pattern, void (*callback)(const std::string& path), int flag);
void AddMapName(const std::string& path);

// The game's CivilizationIV.ini (GameConfig.cpp)
void ReadGameIni();
// The 19 keys in one write. Every change is checked first: a value the file
// cannot hold is refused, naming the value and the file, before anything is written.
void WriteGameIni();

// The window's 19 keys for the game's ini, made in memory when constructed,
// which refuses a value the file cannot hold, naming it. Write puts them on
// disk in one replace; Undo then gives the file back the bytes it had (or
// removes the file it created). The file's lock is held only until Write.
class GameIniWrite {
  public:
    GameIniWrite();
    ~GameIniWrite();
    GameIniWrite(const GameIniWrite&) = delete;
    GameIniWrite& operator=(const GameIniWrite&) = delete;

    // Why Write would fail now; empty when it would not.
    std::string Problem() const;
    void Write();
    void Undo();

  private:
    std::string path_;
    std::unique_ptr<TMemIniFile> ini_;
    std::optional<std::string> before_; // none: there was no file
    bool undoable_ = false;
};

// Russian text files (RussianTexts.cpp)
extern const char* const RussianTextFiles[28];
// False when the system refuses the rename.
bool RenameToExt(const std::string& path, const std::string& extension);
// True when the two renames of a swap were made.
bool SwitchTextFile(const std::string& path, bool SwitchOff);
// The files it swapped, for UndoRussianTexts when a later step of the launch fails.
std::vector<std::string> SwitchRussianTexts(const std::string& gameDir, bool off);
void UndoRussianTexts(const std::vector<std::string>& swapped, bool off);
void SwitchRussianTexts();
void DetectRussianTexts();

// Profiles (Profiles.cpp)
void LoadProfile(const std::string& name);
void LoadProfile(TfrmMain& form, const TMemIniFile& profiles, const std::string& name);
// Shows the profile, and names the first listed value the window could not
// take as stored ("Mod = \"Removed\"", "SSFormat = 7"); empty when all could.
std::string LoadProfileAsStored(TfrmMain& form, const TMemIniFile& profiles, const std::string& name);
// The profile's list entry and its 22 keys in one write.
void SaveProfile(const std::string& name);
void FillProfileList(TfrmMain& form, const TMemIniFile& profiles);
// True when the profiles file holds a section of that name that is a profile
// (not the list section); "-p" starts nothing else.
bool IsSavedProfile(const std::string& name);

// Korvanta.ini (LauncherConfig.cpp)
std::string LauncherIniPath();
std::string ProfilesIniPath();
std::string LanguagesIniPath();

// Save-game association (Association.cpp)
// The open command of each edition's save type: Korvanta, or the edition's
// executable under installDir. A type Windows does not know is left alone.
void WriteAssociation(bool associated, const std::string& installDir);
