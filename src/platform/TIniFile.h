#pragma once
#include <string>
#include <vector>

// How the file's bytes are decoded. Own: a UTF-8 BOM or valid UTF-8 means
// UTF-8, anything else the ANSI code page; new files are UTF-8 with a BOM.
// Ansi: always the ANSI code page (the game's CivilizationIV.ini).
enum class IniEncoding { Own, Ansi };

// An ini file on disk. Creating it touches no file; every call reads the file
// as it is now, and every write is one TMemIniFile's read and replace.
class TIniFile {
  public:
    explicit TIniFile(std::string path, IniEncoding encoding = IniEncoding::Own);

    const std::string& FileName() const { return path_; }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    // Key names of the first section of that name, in file order.
    std::vector<std::string> ReadSection(const std::string& section) const;
    // Every section name, in file order.
    std::vector<std::string> ReadSections() const;

    // Throw Exception("Unable to write to <path>") on any failure, leaving the file as it was.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

  private:
    std::string path_;
    IniEncoding encoding_;
};
