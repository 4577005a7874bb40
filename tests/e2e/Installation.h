#pragma once
#include "e2e/Harness.h"
#include <map>
#include <string>

namespace e2e {

// A throw-away world for one test: Korvanta's program folder (the exe and
// the shipped language file), a game folder with the stub game as both
// executables, and a documents folder for the game's two ini files.
class Installation {
  public:
    explicit Installation(const std::string& label);

    const std::string& Root() const { return root_.Path(); }
    std::string ProgramDir() const { return root_.File("Korvanta"); }
    // Holds a blank and a quote, as real install folders do.
    std::string GameDir() const { return root_.File("Sid Meier's Civilization 4"); }
    std::string DocumentsDir() const { return root_.File("Documents"); }
    std::string Exe() const { return ProgramDir() + "\\korvanta.exe"; }
    std::string VanillaIni() const;
    std::string WarlordsIni() const;
    std::string LauncherIni() const { return ProgramDir() + "\\Korvanta.ini"; }
    std::string ProfilesIni() const { return ProgramDir() + "\\KorvantaProfiles.ini"; }

    // Civilization4.exe and Warlords\Civ4Warlords.exe, copies of the stub.
    void AddGameExecutables();
    // "Beyond the Sword\Civ4BeyondSword.exe", a copy of the stub.
    void AddBeyondTheSword();
    std::string BeyondTheSwordIni() const;
    // A file under the game folder (relative path), folders created.
    void AddGameFile(const std::string& relative, const std::string& bytes = "placeholder\r\n");
    // Korvanta.ini naming this game folder and the two ini files, then extra lines.
    void Configure(const std::string& extraLines = "");

    // What the stub game recorded, one line per start, once it has started;
    // folder is the edition's folder under the game folder.
    std::string StubCommandLine(bool warlords) const;
    std::string StubCommandLineIn(const std::string& folder) const;
    bool StubStarted(bool warlords) const;
    bool StubStartedIn(const std::string& folder) const;

  private:
    // A path in the edition's folder under the game folder.
    std::string StubIn(const std::string& folder) const;

    TempFolder root_;
};

using testfiles::Snapshot;
using testfiles::TakeSnapshot;

// A value from an ini file's bytes (UTF-8, a BOM allowed), names compared
// without regard to ASCII case; empty when missing.
std::string IniValue(const std::string& bytes, const std::string& section, const std::string& key);

// The ini bytes with the value of one "key = value" line of a section replaced.
std::string WithValue(std::string bytes, const std::string& section, const std::string& key,
                      const std::string& value);

} // namespace e2e
