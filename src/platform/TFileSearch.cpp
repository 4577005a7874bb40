/*
 * Lists the entries that match a wildcard pattern. The constructor fetches the first match. Each
 * Next returns the match it holds, then fetches the following one ahead of time, so pending_ says
 * whether an entry remains to be returned.
 */
#include "platform/FileSearch.h"
#include "platform/Text.h"
#include "platform/WidePath.h"

TFileSearch::TFileSearch(const std::string& pattern) {
    if (pattern.empty())
        return;
    handle_ = FindFirstFileW(WidePath(pattern).c_str(), &data_);
    pending_ = handle_ != INVALID_HANDLE_VALUE;
}

TFileSearch::~TFileSearch() {
    if (handle_ != INVALID_HANDLE_VALUE)
        FindClose(handle_);
}

bool TFileSearch::Next(TSearchRec& entry) {
    if (!pending_)
        return false;
    entry.Name = WideToUtf8(data_.cFileName);
    entry.Attr = data_.dwFileAttributes;
    // The two 32-bit halves are joined into one 64-bit count.
    entry.WriteTime = (static_cast<unsigned long long>(data_.ftLastWriteTime.dwHighDateTime) << 32) |
                      data_.ftLastWriteTime.dwLowDateTime;
    entry.Size = (static_cast<unsigned long long>(data_.nFileSizeHigh) << 32) | data_.nFileSizeLow;
    pending_ = FindNextFileW(handle_, &data_) != 0;
    return true;
}
