#pragma once
#include "platform/TMemIniFile.h"
#include <optional>
#include <string>

// A setting read and written by its type, so that a struct of settings lists
// each key once and the same visit serves both directions. A missing key
// keeps the value the member already has.

inline void ReadValue(const TMemIniFile& ini, const std::string& section, const std::string& key,
                      std::string& value) {
    value = ini.ReadString(section, key, value);
}
inline void ReadValue(const TMemIniFile& ini, const std::string& section, const std::string& key,
                      int& value) {
    value = ini.ReadInteger(section, key, value);
}
inline void ReadValue(const TMemIniFile& ini, const std::string& section, const std::string& key,
                      bool& value) {
    value = ini.ReadBool(section, key, value);
}
// An optional setting is read only where its key is there, and written only when set.
inline void ReadValue(const TMemIniFile& ini, const std::string& section, const std::string& key,
                      std::optional<std::string>& value) {
    if (ini.ValueExists(section, key))
        value = ini.ReadString(section, key, "");
}

inline void WriteValue(TMemIniFile& ini, const std::string& section, const std::string& key,
                       const std::optional<std::string>& value) {
    if (value)
        ini.WriteString(section, key, *value);
}

inline void WriteValue(TMemIniFile& ini, const std::string& section, const std::string& key,
                       const std::string& value) {
    ini.WriteString(section, key, value);
}
inline void WriteValue(TMemIniFile& ini, const std::string& section, const std::string& key, int value) {
    ini.WriteInteger(section, key, value);
}
inline void WriteValue(TMemIniFile& ini, const std::string& section, const std::string& key, bool value) {
    ini.WriteBool(section, key, value);
}
