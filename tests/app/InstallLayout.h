#pragma once
#include "app/game/Editions.h"
#include "platform/Text.h"
#include "support/Files.h"
#include "support/StubGame.h"
#include <windows.h>
#include <initializer_list>
#include <string>
#include <vector>

// Installations of the game as stores and installers leave them, under a
// folder of the caller's own: stub executables on disk, Steam's files and the
// registry values that point at them. The registry roots must already be
// redirected to scratch keys (AppFixture and RegistryStandIns do so), so that
// nothing reaches the prefix's own keys.
class InstallLayout {
  public:
    explicit InstallLayout(std::string root) : root_(std::move(root)) {}

    const std::string& Root() const { return root_; }

    // root\name holding an empty file for each edition's executable.
    std::string Game(const std::string& name, std::initializer_list<Edition> editions) const {
        return Installed(root_ + "\\" + name, {editions.begin(), editions.end()});
    }
    // The folder with each edition's executable: a copy of the stub game when
    // runnable, else an empty file.
    static std::string Installed(const std::string& folder, const std::vector<Edition>& editions,
                                 bool runnable = false) {
        testfiles::MakeFolders(folder);
        for (Edition edition : editions) {
            if (runnable)
                testgame::PutStubGame(EditionExecutable(folder, edition));
            else
                testfiles::WriteBytes(EditionExecutable(folder, edition), "");
        }
        return folder;
    }

    // A text value, creating its key; kind REG_EXPAND_SZ for one with %VAR% names.
    static void SetValue(HKEY root, const std::string& key, const std::string& name, const std::string& value,
                         DWORD kind = REG_SZ) {
        HKEY handle = nullptr;
        if (RegCreateKeyExW(root, Utf8ToWide(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                            nullptr) != ERROR_SUCCESS)
            return;
        const std::wstring text = Utf8ToWide(value);
        RegSetValueExW(handle, Utf8ToWide(name).c_str(), 0, kind, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(handle);
    }

    // INSTALLDIR of a key under "Software\Firaxis Games".
    static void Firaxis(HKEY root, const std::string& key, const std::string& installDir) {
        SetValue(root, "Software\\Firaxis Games\\" + key, "INSTALLDIR", installDir);
    }

    // Steam as the current user's SteamPath names it: with forward slashes.
    static void SteamPath(const std::string& steam) {
        std::string forward = steam;
        for (char& c : forward)
            if (c == '\\')
                c = '/';
        SetValue(HKEY_CURRENT_USER, "Software\\Valve\\Steam", "SteamPath", forward);
    }

    static std::string Escaped(const std::string& text) {
        std::string out;
        for (char c : text)
            out += c == '\\' ? "\\\\" : c == '"' ? "\\\"" : std::string(1, c);
        return out;
    }
    // libraryfolders.vdf as Steam writes it today, and in its older layout.
    static std::string TodaysLibraryFolders(const std::vector<std::string>& libraries) {
        std::string text = "\"libraryfolders\"\n{\n";
        for (size_t i = 0; i < libraries.size(); ++i)
            text += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + Escaped(libraries[i]) +
                    "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"contentid\"\t\t\"42\"\n\t\t\"totalsize\"\t\t\"0\"\n"
                    "\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"441\"\n\t\t}\n\t}\n";
        return text + "}\n";
    }
    static std::string OlderLibraryFolders(const std::vector<std::string>& libraries) {
        std::string text = "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
                           "\t\"ContentStatsID\"\t\t\"-123\"\n";
        for (size_t i = 0; i < libraries.size(); ++i)
            text += "\t\"" + std::to_string(i + 1) + "\"\t\t\"" + Escaped(libraries[i]) + "\"\n";
        return text + "}\n";
    }
    static void LibraryFolders(const std::string& steam, const std::string& text) {
        testfiles::WriteBytes(steam + "\\steamapps\\libraryfolders.vdf", text);
    }

    static std::string Manifest(int app, const std::string& installDir) {
        return "\"AppState\"\n{\n\t\"appid\"\t\t\"" + std::to_string(app) +
               "\"\n\t\"Universe\"\t\t\"1\"\n\t\"name\"\t\t\"Sid Meier's Civilization IV\"\n"
               "\t\"StateFlags\"\t\t\"4\"\n\t\"installdir\"\t\t\"" +
               Escaped(installDir) + "\"\n\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\t\"english\"\n\t}\n}\n";
    }
    static void WriteManifest(const std::string& library, int app, const std::string& text) {
        testfiles::WriteBytes(library + "\\steamapps\\appmanifest_" + std::to_string(app) + ".acf", text);
    }
    // The app's manifest in the library, and its folder under steamapps\common
    // holding the editions given; returns that folder.
    static std::string SteamGame(const std::string& library, int app, const std::string& installDir,
                                 std::initializer_list<Edition> editions) {
        WriteManifest(library, app, Manifest(app, installDir));
        return Installed(library + "\\steamapps\\common\\" + installDir, {editions.begin(), editions.end()});
    }

    // An entry under GOG's list of games.
    static void Gog(const std::string& id, const std::string& gameName, const std::string& path) {
        const std::string key = "SOFTWARE\\GOG.com\\Games\\" + id;
        SetValue(HKEY_LOCAL_MACHINE, key, "gameName", gameName);
        SetValue(HKEY_LOCAL_MACHINE, key, "path", path);
    }

  private:
    std::string root_;
};
