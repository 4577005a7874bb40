#pragma once
#include "platform/TMemIniFile.h"
#include <string>
#include <vector>

// Single reads and writes for the tests of every program: each call reads the
// file as it is now, and each write is one TMemIniFile's read and replace.
class TIniFile {
  public:
    explicit TIniFile(std::string path, IniEncoding encoding = IniEncoding::Own)
        : path_(std::move(path)), encoding_(encoding) {}

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const {
        return TMemIniFile(path_, encoding_).ReadString(section, key, def);
    }
    int ReadInteger(const std::string& section, const std::string& key, int def) const {
        return TMemIniFile(path_, encoding_).ReadInteger(section, key, def);
    }
    bool ReadBool(const std::string& section, const std::string& key, bool def) const {
        return TMemIniFile(path_, encoding_).ReadBool(section, key, def);
    }
    // Key names of the first section of that name, in file order.
    std::vector<std::string> ReadSection(const std::string& section) const {
        return TMemIniFile(path_, encoding_).ReadSection(section);
    }
    // Every section name, in file order.
    std::vector<std::string> ReadSections() const { return TMemIniFile(path_, encoding_).ReadSections(); }

    // Throw Exception("Unable to write to <path>") on any failure, leaving the file as it was.
    void WriteString(const std::string& section, const std::string& key, const std::string& value) {
        TMemIniFile file(path_, encoding_);
        file.WriteString(section, key, value);
        file.UpdateFile();
    }
    void WriteInteger(const std::string& section, const std::string& key, int value) {
        WriteString(section, key, std::to_string(value));
    }
    void WriteBool(const std::string& section, const std::string& key, bool value) {
        WriteString(section, key, value ? "1" : "0");
    }

  private:
    std::string path_;
    IniEncoding encoding_;
};
