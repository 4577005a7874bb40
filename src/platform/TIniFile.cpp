/*
 * Gives TIniFile its per-call behaviour. Each read builds a fresh TMemIniFile over the path and
 * asks it, so every read sees the file as it is now. Each write builds one, changes one value and
 * calls UpdateFile, so the file's lock is taken and given back within that one call.
 */
#include "platform/TIniFile.h"
#include "platform/TMemIniFile.h"

TIniFile::TIniFile(std::string path, IniEncoding encoding) : path_(std::move(path)), encoding_(encoding) {}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) const {
    // The default access is ReadWrite, so a read also waits for the file's lock, up to ten
    // seconds.
    return TMemIniFile(path_, encoding_).ReadString(section, key, def);
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
    return TMemIniFile(path_, encoding_).ReadInteger(section, key, def);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    return TMemIniFile(path_, encoding_).ReadBool(section, key, def);
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
    return TMemIniFile(path_, encoding_).ReadSection(section);
}

std::vector<std::string> TIniFile::ReadSections() const {
    return TMemIniFile(path_, encoding_).ReadSections();
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    TMemIniFile file(path_, encoding_);
    file.WriteString(section, key, value);
    file.UpdateFile();
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    // A bool is stored as 1 or 0; ReadBool reads back any nonzero integer as true.
    WriteString(section, key, value ? "1" : "0");
}
