#pragma once
#include "platform/Text.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <vector>

// The two open commands of the save-game association, as keys under a classes root.
inline const char SavedGameKey[] = "Civ4SavedGame\\shell\\open\\command";
inline const char WarlordsSaveKey[] = "CivWarlordsSave\\shell\\open\\command";

// A key's default value, or "<none>" when the key or the value is missing.
inline std::string DefaultValue(HKEY root, const std::string& key) {
    wchar_t data[4096];
    DWORD size = sizeof data;
    if (RegGetValueW(root, Utf8ToWide(key).c_str(), nullptr,
                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, data,
                     &size) != ERROR_SUCCESS)
        return "<none>";
    return WideToUtf8(data);
}

// Sets a key's default value under root, the key made with options if missing
// (REG_OPTION_VOLATILE below a volatile key).
inline void SetDefaultIn(HKEY root, const std::string& key, const std::string& value, DWORD kind = REG_SZ,
                         DWORD options = 0) {
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, Utf8ToWide(key).c_str(), 0, nullptr, options, KEY_ALL_ACCESS, nullptr,
                              &handle, nullptr),
              ERROR_SUCCESS);
    const std::wstring text = Utf8ToWide(value);
    RegSetValueExW(handle, nullptr, 0, kind, reinterpret_cast<const BYTE*>(text.c_str()),
                   DWORD((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

inline void SetDefault(const std::string& key, const std::string& value, DWORD kind = REG_SZ) {
    SetDefaultIn(HKEY_CLASSES_ROOT, key, value, kind);
}

// The extensions of the base game's and Warlords' saves naming their types,
// as the game's installers leave them.
inline void RegisterSaveExtensions(HKEY root = HKEY_CLASSES_ROOT, DWORD options = 0) {
    SetDefaultIn(root, ".Civ4SavedGame", "Civ4SavedGame", REG_SZ, options);
    SetDefaultIn(root, ".CivWarlordsSave", "CivWarlordsSave", REG_SZ, options);
}

inline std::string BaseGameCommand(const std::string& base) {
    return "\"" + base + "\\Civilization4.exe\" /FXSLOAD=\"%1\"";
}
inline std::string ExpansionCommand(const std::string& base) {
    return "\"" + base + "\\Warlords\\Civ4Warlords.exe\" /FXSLOAD=\"%1\"";
}

// Stand-ins for HKEY_CLASSES_ROOT and HKEY_CURRENT_USER in this process only.
// Restore must run before anything else uses HKEY_CURRENT_USER again.
class RegistryStandIns {
  public:
    RegistryStandIns() = default;
    RegistryStandIns(const RegistryStandIns&) = delete;
    RegistryStandIns& operator=(const RegistryStandIns&) = delete;
    ~RegistryStandIns() { Restore(); }

    // Classes, and with perUserToo the current user as well, refuse new
    // keys: a volatile key takes no lasting subkeys. Returns that key.
    HKEY RefuseClasses(bool perUserToo) {
        HKEY refusing = NewKey(REG_OPTION_VOLATILE);
        EXPECT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, refusing), ERROR_SUCCESS);
        if (perUserToo)
            OverrideCurrentUser(refusing);
        return refusing;
    }

    // A writable stand-in for the current user, returned for reading back.
    HKEY RedirectCurrentUser() {
        HKEY user = NewKey(0);
        OverrideCurrentUser(user);
        return user;
    }

    void Restore() {
        if (userOverridden_)
            RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        userOverridden_ = false;
        for (HKEY key : keys_)
            if (key)
                RegCloseKey(key);
        keys_.clear();
        for (const std::wstring& path : paths_)
            RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
        paths_.clear();
    }

  private:
    void OverrideCurrentUser(HKEY key) {
        EXPECT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, key), ERROR_SUCCESS);
        userOverridden_ = true;
    }

    // Straight under Software, which always exists: a volatile key would make
    // missing parents volatile too, and a parent that tests share would be
    // deleted by one while another creates its key below it.
    HKEY NewKey(DWORD options) {
        static std::atomic<int> counter{0};
        // Process ids are reused soon under Wine; the clock tells runs apart.
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        const std::wstring path = L"Software\\KorvantaAssociationTest-" +
                                  std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) +
                                  L"-" + std::to_wstring(now.QuadPart);
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, options, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        keys_.push_back(key);
        paths_.push_back(path);
        return key;
    }

    bool userOverridden_ = false;
    std::vector<HKEY> keys_;
    std::vector<std::wstring> paths_;
};
