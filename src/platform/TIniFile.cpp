#include "platform/TIniFile.h"
#include "platform/Exception.h"

TIniFile::TIniFile(std::string path, IniEncoding encoding) : path_(std::move(path)), encoding_(encoding) {}
std::string TIniFile::ReadString(const std::string&, const std::string&, const std::string& def) const {
    return def;
}
int TIniFile::ReadInteger(const std::string&, const std::string&, int def) const {
    return def;
}
bool TIniFile::ReadBool(const std::string&, const std::string&, bool def) const {
    return def;
}
std::vector<std::string> TIniFile::ReadSection(const std::string&) const {
    return {};
}
std::vector<std::string> TIniFile::ReadSections() const {
    return {};
}
void TIniFile::WriteString(const std::string&, const std::string&, const std::string&) {
    throw Exception("Unable to write to " + path_);
}
void TIniFile::WriteInteger(const std::string& s, const std::string& k, int v) {
    WriteString(s, k, std::to_string(v));
}
void TIniFile::WriteBool(const std::string& s, const std::string& k, bool v) {
    WriteString(s, k, v ? "1" : "0");
}
