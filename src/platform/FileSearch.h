#pragma once
#include <windows.h>
#include <string>

struct TSearchRec {
    std::string Name;
    DWORD Attr = 0;
    // Last written, as a FILETIME: UTC, in 100 ns since 1601.
    unsigned long long WriteTime = 0;
    unsigned long long Size = 0;
    bool IsDirectory() const { return (Attr & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

// A directory search over a pattern such as "C:\Game\Mods\*.*", in the
// order the file system returns entries. Paths longer than MAX_PATH work.
class TFileSearch {
  public:
    explicit TFileSearch(const std::string& pattern);
    ~TFileSearch();
    TFileSearch(const TFileSearch&) = delete;
    TFileSearch& operator=(const TFileSearch&) = delete;

    // The next entry; false when the search is exhausted (or found nothing).
    bool Next(TSearchRec& entry);

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool pending_ = false;
    WIN32_FIND_DATAW data_{};
};
