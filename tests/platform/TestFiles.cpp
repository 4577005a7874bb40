/*
 * Implements the testfiles helpers on raw Win32 calls. Every path is first passed through Extended
 * to get the long-path prefix. TempFolder makes a folder with a random name under the system
 * temporary folder. Its destructor removes the folder, retrying while a started program may still
 * hold files.
 */
#include "TestFiles.h"
#include "TestTree.h"
#include <gtest/gtest.h>
#include <random>

namespace testfiles {

std::wstring Extended(const std::string& path) {
    std::wstring wide = Widen(path);
    // The prefix is added once: "C:\\a" becomes "\\\\?\\C:\\a", and an already prefixed path is
    // returned unchanged.
    return wide.rfind(L"\\\\?\\", 0) == 0 ? wide : L"\\\\?\\" + wide;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileW(Extended(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // An ASSERT in a void function only returns from this function, so the calling test goes on
    // with the failure recorded.
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot create " << path;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // Closed before the write is checked, so a failed write does not leak the handle.
    CloseHandle(file);
    ASSERT_TRUE(ok && written == bytes.size()) << "cannot write " << path;
}

std::string ReadBytes(const std::string& path) {
    // Full sharing lets a file be read while another program still has it open.
    HANDLE file = CreateFileW(Extended(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    // Stops at end of file, where ReadFile succeeds with 0 bytes, or on an error.
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

bool Exists(const std::string& path) {
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

DWORD Attributes(const std::string& path) {
    return GetFileAttributesW(Extended(path).c_str());
}

std::vector<std::string> List(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    // A missing folder gives an empty list rather than a failure. Names come in the order the
    // system returns them.
    HANDLE find = FindFirstFileW((Extended(folder) + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::wstring name = data.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(Narrow(name));
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

TempFolder::TempFolder(const std::string& suffix) {
    wchar_t temp[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    // n excludes the terminator; the trailing backslash is then dropped so path_ never ends in
    // one.
    std::wstring base(temp, n);
    if (!base.empty() && base.back() == L'\\')
        base.pop_back();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "korvanta-platform-" + std::to_string(random()) + suffix;
        std::string path = Narrow(base) + "\\" + name;
        // Fails if the name already exists, so a clash only costs another attempt. If all 100
        // fail, path_ stays empty.
        if (CreateDirectoryW(Extended(path).c_str(), nullptr)) {
            path_ = path;
            return;
        }
    }
    ADD_FAILURE() << "cannot create a temporary folder";
}

TempFolder::~TempFolder() {
    // An empty path_ means construction failed, and there is nothing to remove.
    if (path_.empty())
        return;
    // A program started by a test may still hold its files for a moment.
    for (int attempt = 0; attempt < 100 && Exists(path_); ++attempt) {
        testtree::RemoveTree(Extended(path_));
        if (Exists(path_))
            Sleep(100);
    }
}

} // namespace testfiles
