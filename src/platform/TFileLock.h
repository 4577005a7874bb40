#pragma once
#include "platform/THandle.h"
#include <string>

// A lock between processes, named after one file whatever the spelling of
// its path: a named mutex, waited for up to ten seconds. A copy of the
// program that ended while holding it leaves it free. It belongs to the
// thread that made the object.
class TFileLock {
  public:
    // The file's full path, as TAtomicFile::Target gives it.
    explicit TFileLock(const std::wstring& file);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // False when another holder kept it past the wait, or no mutex could be made.
    bool Owned() const { return owned_; }

  private:
    THandle mutex_;
    bool owned_ = false;
};
