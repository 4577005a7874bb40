#pragma once
#include <cstddef>
#include <string>

// A file's bytes read whole, with full sharing and no lock, so that a read
// never gets in the way of another program's use of the file.
struct WholeFile {
    // 0 when read; else the system's error code: ERROR_FILE_NOT_FOUND,
    // ERROR_ACCESS_DENIED (a folder, too), ERROR_FILE_TOO_LARGE over the cap, ...
    unsigned long Error = 0;
    // The system's text for Error; empty when read.
    std::string Problem;
    // Empty unless read.
    std::string Bytes;

    bool Read() const { return Error == 0; }
};

// A file larger than maxBytes is not read at all.
WholeFile ReadWholeFile(const std::string& path, std::size_t maxBytes);
// The same for a path already in the wide form the file functions take.
WholeFile ReadWholeFile(const std::wstring& path, std::size_t maxBytes);
