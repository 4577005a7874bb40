/*
 * Wraps the registry calls for one key at a time under RootKey. OpenKey closes any key held, then
 * opens or creates the new one into key_. Reads, writes and listings act on key_, and with no key
 * open they give empty text or false, or throw. Key paths are UTF-8 with outer backslashes
 * trimmed. DeleteKeyIfEmpty works from RootKey alone and leaves key_ as it is.
 */
#include "platform/TRegistry.h"
#include "platform/Exception.h"
#include "platform/PlatformText.h"
#include "platform/Text.h"
#include <vector>

namespace {
// %VAR% names replaced by their values; an unknown name stays as it is.
std::wstring Expanded(const std::wstring& text) {
    // The first call, with no buffer, returns the length needed, counting the terminating null.
    // The loop retries with whatever size the last call asked for, in case the result grew between
    // calls. A zero, meaning failure, ends the loop and keeps the text unexpanded.
    DWORD size = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    while (size != 0) {
        std::wstring out(size, L'\0');
        const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), out.data(), size);
        if (needed != 0 && needed <= size) {
            // needed counts the terminating null, which the string does not keep.
            out.resize(needed - 1);
            return out;
        }
        size = needed;
    }
    return text;
}
} // namespace

TRegistry::TRegistry(REGSAM access) : access_(access) {}

TRegistry::~TRegistry() {
    CloseKey();
}

namespace {
// Paths are always taken from the root key; outer backslashes add nothing.
std::wstring KeyPath(const std::string& key) {
    const std::wstring path = Utf8ToWide(key);
    const size_t first = path.find_first_not_of(L'\\');
    const size_t last = path.find_last_not_of(L'\\');
    // For example, "\\Software\\Game\\" becomes "Software\\Game", and a path of backslashes only
    // becomes empty.
    return first == std::wstring::npos ? std::wstring() : path.substr(first, last - first + 1);
}
} // namespace

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    // Any earlier key is closed first, so after a failed open no key is open and later calls see
    // key_ empty.
    CloseKey();
    const std::wstring path = KeyPath(key);

    HKEY opened = nullptr;
    LONG result = canCreate ? RegCreateKeyExW(RootKey, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                              access_, nullptr, &opened, nullptr)
                            : RegOpenKeyExW(RootKey, path.c_str(), 0, access_, &opened);
    if (result != ERROR_SUCCESS)
        return false;
    key_ = opened;
    return true;
}

std::string TRegistry::ReadString(const std::string& name) const {
    if (!key_)
        return {};
    std::wstring wideName = Utf8ToWide(name);
    std::vector<BYTE> data(256);
    for (;;) {
        DWORD type = 0;
        auto size = static_cast<DWORD>(data.size());
        LONG result = RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, data.data(), &size);
        // On ERROR_MORE_DATA, size holds the bytes needed. The buffer grows to that plus one wide
        // character, and the query runs again.
        if (result == ERROR_MORE_DATA) {
            data.resize(size + sizeof(wchar_t));
            continue;
        }
        if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
            return {};
        // size is in bytes; the division by two drops an odd last byte.
        std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
        // Stored text may or may not carry its terminating null.
        size_t end = text.find(L'\0');
        if (end != std::wstring::npos)
            text.resize(end);
        return WideToUtf8(type == REG_EXPAND_SZ ? Expanded(text) : text);
    }
}

bool TRegistry::ValueExists(const std::string& name) const {
    return key_ && RegQueryValueExW(key_, Utf8ToWide(name).c_str(), nullptr, nullptr, nullptr, nullptr) ==
                       ERROR_SUCCESS;
}

std::vector<std::string> TRegistry::GetKeyNames() const {
    std::vector<std::string> names;
    if (!key_)
        return names;
    // A key name is at most 255 characters.
    wchar_t name[256];
    // The index counts up from 0 until RegEnumKeyExW fails, which normally means no more subkeys;
    // any other error also ends the list there.
    for (DWORD index = 0;; ++index) {
        // size is reset each round because the call overwrites it with the name's length, not
        // counting the null.
        DWORD size = 256;
        if (RegEnumKeyExW(key_, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return names;
        names.push_back(WideToUtf8(std::wstring_view(name, size)));
    }
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    std::wstring text = Utf8ToWide(value);
    // The size counts the terminating null, so "ab" is stored as 3 wide characters, 6 bytes.
    auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    if (!key_ || RegSetValueExW(key_, Utf8ToWide(name).c_str(), 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(text.c_str()), size) != ERROR_SUCCESS)
        throw Exception(PlatformText("RegistryWriteFailed", "Failed to set data for '%1'", {name}));
}

bool TRegistry::DeleteValue(const std::string& name) {
    return key_ && RegDeleteValueW(key_, Utf8ToWide(name).c_str()) == ERROR_SUCCESS;
}

bool TRegistry::DeleteKeyIfEmpty(const std::string& key) {
    const std::wstring path = KeyPath(key);
    // An empty path would name the root itself.
    if (path.empty())
        return false;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(RootKey, path.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return false;
    // Both counts start at 1, so any key whose counts were not read stays.
    DWORD subkeys = 1, values = 1;
    const LONG result = RegQueryInfoKeyW(opened, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                         &values, nullptr, nullptr, nullptr, nullptr);
    // The handle is closed before the delete, which names the key again from RootKey and the path.
    RegCloseKey(opened);
    if (result != ERROR_SUCCESS || subkeys != 0 || values != 0)
        return false;
    // RegDeleteKeyW refuses a key that has subkeys, so one added since the check still keeps the
    // key.
    return RegDeleteKeyW(RootKey, path.c_str()) == ERROR_SUCCESS;
}

void TRegistry::CloseKey() {
    if (key_)
        RegCloseKey(key_);
    // key_ is cleared in every case, so CloseKey may be called any number of times.
    key_ = nullptr;
}
