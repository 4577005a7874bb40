#pragma once
#include <windows.h>
#include <utility>

// Owns one kernel handle (a file, a process, a thread, a mutex) and closes
// it. Both of the system's "no handle" values (null and
// INVALID_HANDLE_VALUE) are held as null. Move-only.
class THandle {
  public:
    THandle() = default;
    explicit THandle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~THandle() { Close(); }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    THandle(THandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    THandle& operator=(THandle&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }

    HANDLE Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    // False when the system reports an error on closing, which for a file
    // written to can mean the data did not reach it.
    bool Close() { return !handle_ || CloseHandle(std::exchange(handle_, nullptr)) != 0; }

  private:
    HANDLE handle_ = nullptr;
};
