#include "platform/TFileLock.h"
#include "platform/Text.h"
#include <cstdint>
#include <cwchar>
#include <initializer_list>

namespace {
// How long another copy of the program may hold a file before we give up.
constexpr DWORD LockWaitMs = 10000;

// FNV-1a over the UTF-16 units, from two starting points: 128 bits in all.
std::wstring HashName(const std::wstring& text) {
    uint64_t a = 14695981039346656037ull, b = 0x6c62272e07bb0142ull;
    for (wchar_t c : text) {
        for (int shift : {0, 8}) {
            auto byte = static_cast<uint64_t>((static_cast<unsigned>(c) >> shift) & 0xFF);
            a = (a ^ byte) * 1099511628211ull;
            b = (b ^ byte) * 1099511628211ull;
        }
    }
    wchar_t hex[40];
    swprintf(hex, 40, L"%016llx%016llx", static_cast<unsigned long long>(a),
             static_cast<unsigned long long>(b));
    return hex;
}
} // namespace

TFileLock::TFileLock(const std::wstring& file) {
    std::wstring key = file;
    if (key.rfind(L"\\\\?\\UNC\\", 0) == 0)
        key = L"\\\\" + key.substr(8);
    else if (key.rfind(L"\\\\?\\", 0) == 0)
        key = key.substr(4);
    std::wstring name = L"Local\\Korvanta.IniFile." + HashName(UpperCase(key));
    mutex_ = THandle(CreateMutexW(nullptr, FALSE, name.c_str()));
    if (mutex_) {
        DWORD wait = WaitForSingleObject(mutex_.Get(), LockWaitMs);
        // An abandoned lock belonged to a copy that ended mid-write.
        owned_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    }
}

TFileLock::~TFileLock() {
    if (owned_)
        ReleaseMutex(mutex_.Get());
}
