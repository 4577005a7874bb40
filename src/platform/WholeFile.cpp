#include "platform/WholeFile.h"
#include "platform/System.h"
#include "platform/THandle.h"
#include "platform/WidePath.h"
#include <windows.h>
#include <algorithm>

namespace {
WholeFile Failed(DWORD error) {
    WholeFile file;
    file.Error = error;
    file.Problem = SystemErrorMessage(error);
    return file;
}
} // namespace

WholeFile ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    return ReadWholeFile(WidePath(path), maxBytes);
}

WholeFile ReadWholeFile(const std::wstring& path, std::size_t maxBytes) {
    if (path.empty())
        return Failed(ERROR_INVALID_NAME);
    THandle handle(CreateFileW(path.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle)
        return Failed(GetLastError());
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle.Get(), &size))
        return Failed(GetLastError());
    if (static_cast<unsigned long long>(size.QuadPart) > maxBytes)
        return Failed(ERROR_FILE_TOO_LARGE);
    // Straight into place at the size the file has; then on to its end, in
    // case it grows meanwhile, but never past the cap.
    WholeFile file;
    std::string& bytes = file.Bytes;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            // One byte past the cap is enough to know the file is too large.
            const size_t room = maxBytes - done;
            bytes.resize(done + (room < 65536 ? room + 1 : 65536));
        }
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 24));
        DWORD got = 0;
        if (!ReadFile(handle.Get(), bytes.data() + done, chunk, &got, nullptr))
            return Failed(GetLastError());
        if (got == 0)
            break;
        done += got;
        if (done > maxBytes)
            return Failed(ERROR_FILE_TOO_LARGE);
    }
    bytes.resize(done);
    return file;
}
