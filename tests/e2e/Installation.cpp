/*
 * Builds a throw-away installation inside a temporary folder and reads or edits ini bytes line by
 * line. The constructor copies the built korvanta.exe and its language file, creates the game and
 * documents folders, and sets an environment variable for the stub game. The Add methods then put
 * stub copies in place, and Configure writes Korvanta.ini; the Stub queries look up what a stub
 * recorded beside itself. IniValue and WithValue share ForEachLine, so both see the same section
 * and key names and both act on the first matching line.
 */
#include "e2e/Installation.h"
#include "support/StubGame.h"
#include <algorithm>
#include <stdexcept>

namespace e2e {

using testtext::Lower;

namespace {

// Strips only spaces and tabs, so "  Mod = x\t" becomes "Mod = x"; a line of nothing but blanks
// gives an empty string.
std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// Calls visit(line start, line end without its break, section) for each line.
template <class Visit> void ForEachLine(const std::string& bytes, Visit visit) {
    std::string section;
    // Skips a UTF-8 BOM, so a header on the first line still starts with '['.
    size_t pos = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (pos < bytes.size()) {
        // A line ends at its first CR or LF; the steps further down then skip one CR and one LF,
        // so CRLF, a lone LF and a lone CR each end exactly one line.
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = Trim(bytes.substr(pos, end - pos));
        // A header needs '[' first and a ']' somewhere after it; "[ Config ]" gives section
        // "config". Headers are never passed to visit, and lines before any header carry the
        // section "".
        if (!line.empty() && line.front() == '[' && line.find(']') != std::string::npos)
            section = Lower(Trim(line.substr(1, line.find(']') - 1)));
        else if (visit(pos, end, section, line))
            return;
        pos = end;
        if (pos < bytes.size() && bytes[pos] == '\r')
            ++pos;
        if (pos < bytes.size() && bytes[pos] == '\n')
            ++pos;
    }
}

} // namespace

Installation::Installation(const std::string& label) : root_(label) {
    const std::string bin = ProgramFolder();
    testfiles::Copy(bin + "\\korvanta.exe", Exe());
    testfiles::Copy(bin + "\\KorvantaLanguages.ini", ProgramDir() + "\\KorvantaLanguages.ini");
    MakeFolders(GameDir());
    MakeFolders(DocumentsDir());
    // The stub game, started by korvanta.exe, inherits this: its My Games is
    // the one of the ini files Configure names, never the prefix's.
    SetEnvironmentVariableW(L"KORVANTA_STUB_DOCUMENTS", Widen(DocumentsDir()).c_str());
}

std::string Installation::VanillaIni() const {
    return DocumentsDir() + "\\My Games\\Sid Meier's Civilization 4\\CivilizationIV.ini";
}

std::string Installation::WarlordsIni() const {
    return DocumentsDir() + "\\My Games\\Warlords\\CivilizationIV.ini";
}

void Installation::AddGameExecutables() {
    testgame::PutStubGame(GameDir() + "\\Civilization4.exe");
    testgame::PutStubGame(GameDir() + "\\Warlords\\Civ4Warlords.exe");
}

void Installation::AddBeyondTheSword() {
    testgame::PutStubGame(GameDir() + "\\Beyond the Sword\\Civ4BeyondSword.exe");
}

std::string Installation::BeyondTheSwordIni() const {
    return DocumentsDir() + "\\My Games\\Beyond the Sword\\CivilizationIV.ini";
}

void Installation::AddGameFile(const std::string& relative, const std::string& bytes) {
    WriteBytes(GameDir() + "\\" + relative, bytes);
}

void Installation::Configure(const std::string& extraLines) {
    // Overwrites the whole file. Extra lines go after the [General] keys, so they belong to
    // [General] unless they open a section of their own, as "[SavePaths]\r\n" does.
    WriteBytes(LauncherIni(), "[General]\r\nCivDir=" + GameDir() + "\r\nVIni=" + VanillaIni() +
                                  "\r\nWIni=" + WarlordsIni() + "\r\n" + extraLines);
}

std::string Installation::StubIn(const std::string& folder) const {
    // Any name in the folder: the stub records beside itself.
    return GameDir() + (folder.empty() ? "" : "\\" + folder) + "\\stubgame.exe";
}

bool Installation::StubStarted(bool warlords) const {
    // false means the base game's folder, the game folder itself.
    return StubStartedIn(warlords ? "Warlords" : "");
}

bool Installation::StubStartedIn(const std::string& folder) const {
    return testgame::StubStarted(StubIn(folder));
}

std::string Installation::StubCommandLine(bool warlords) const {
    return StubCommandLineIn(warlords ? "Warlords" : "");
}

std::string Installation::StubCommandLineIn(const std::string& folder) const {
    return testgame::WaitForStubRecord(StubIn(folder));
}

std::string IniValue(const std::string& bytes, const std::string& section, const std::string& key) {
    std::string found;
    std::string wantedSection = Lower(section), wantedKey = Lower(key);
    // Skips lines of other sections, lines without '=' and other keys; the value is the trimmed
    // text after the first '='. With "[CONFIG]\r\nMod = Mods\Omaha\r\n", section "config" and key
    // "MOD" give "Mods\Omaha".
    ForEachLine(bytes, [&](size_t, size_t, const std::string& in, const std::string& line) {
        size_t equals = line.find('=');
        if (in != wantedSection || equals == std::string::npos ||
            Lower(Trim(line.substr(0, equals))) != wantedKey)
            return false;
        found = Trim(line.substr(equals + 1));
        return true;
    });
    return found;
}

std::string WithValue(std::string bytes, const std::string& section, const std::string& key,
                      const std::string& value) {
    // from stays npos until a line matches, marking that no key was found.
    size_t from = std::string::npos, to = 0;
    std::string wantedSection = Lower(section), wantedKey = Lower(key);
    ForEachLine(bytes, [&](size_t begin, size_t end, const std::string& in, const std::string& line) {
        size_t equals = line.find('=');
        if (in != wantedSection || equals == std::string::npos ||
            Lower(Trim(line.substr(0, equals))) != wantedKey)
            return false;
        // The first '=' found from the raw line start is the one the trimmed line split on, since
        // trimming removed only blanks. Blanks after it are kept, while those before the break
        // fall within the replaced range: "Mod = Old  \r\n" with "New" gives "Mod = New\r\n".
        from = bytes.find('=', begin) + 1;
        while (from < end && (bytes[from] == ' ' || bytes[from] == '\t'))
            ++from;
        to = end;
        return true;
    });
    if (from == std::string::npos)
        throw std::runtime_error("no key " + key + " in [" + section + "]");
    return bytes.replace(from, to - from, value);
}

} // namespace e2e
