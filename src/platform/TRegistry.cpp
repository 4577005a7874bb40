#include "platform/TRegistry.h"
#include "platform/Exception.h"
#include "platform/Text.h"

TRegistry::TRegistry(REGSAM access) : access_(access) {}
TRegistry::~TRegistry() {
    CloseKey();
}
bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    CloseKey();
    std::wstring name = Utf8ToWide(key);
    LONG rc = canCreate
                  ? RegCreateKeyExW(RootKey, name.c_str(), 0, nullptr, 0, access_, nullptr, &key_, nullptr)
                  : RegOpenKeyExW(RootKey, name.c_str(), 0, access_, &key_);
    if (rc != ERROR_SUCCESS)
        key_ = nullptr;
    return rc == ERROR_SUCCESS;
}
std::string TRegistry::ReadString(const std::string&) const {
    return {};
}
bool TRegistry::ValueExists(const std::string&) const {
    return false;
}
void TRegistry::WriteString(const std::string& name, const std::string&) {
    throw Exception("Failed to set data for '" + name + "'");
}
void TRegistry::CloseKey() {
    if (key_)
        RegCloseKey(key_);
    key_ = nullptr;
}
