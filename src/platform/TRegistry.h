#pragma once
#include <windows.h>
#include <string>
#include <vector>

// One open registry key at a time, closed by CloseKey or the destructor.
// Access may carry KEY_WOW64_32KEY or KEY_WOW64_64KEY to pick a view.
class TRegistry {
  public:
    explicit TRegistry(REGSAM access = KEY_READ);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey = HKEY_CURRENT_USER;

    // canCreate false opens an existing key only; true creates it and its parents.
    bool OpenKey(const std::string& key, bool canCreate);
    // Empty text when the value is missing or is not text (REG_SZ / REG_EXPAND_SZ).
    // REG_EXPAND_SZ comes with its %VAR% names expanded, as the system uses it.
    std::string ReadString(const std::string& name) const;
    bool ValueExists(const std::string& name) const;
    // The open key's subkeys, in the registry's order; empty when no key is open.
    std::vector<std::string> GetKeyNames() const;
    // Throws Exception("Failed to set data for '<name>'").
    void WriteString(const std::string& name, const std::string& value);
    // Removes a value of the open key; false when it stays (also when it was never there).
    bool DeleteValue(const std::string& name);
    // Removes the key under RootKey only when it holds no value and no
    // subkey; false when it stays.
    bool DeleteKeyIfEmpty(const std::string& key);
    void CloseKey();

  private:
    REGSAM access_;
    HKEY key_ = nullptr;
};
