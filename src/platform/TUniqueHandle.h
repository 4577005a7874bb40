#pragma once
#include <utility>

// Owns one handle of the system and gives it back when it goes. Traits says
// how: a type Handle, Valid(handle) (the system has more than one "no
// handle" value for some kinds) and Close(handle), true when closed cleanly.
// Move-only: a copy would close the handle twice.
template <class Traits> class TUniqueHandle {
  public:
    using Handle = typename Traits::Handle;

    TUniqueHandle() = default;
    explicit TUniqueHandle(Handle handle) : handle_(Traits::Valid(handle) ? handle : Handle()) {}
    ~TUniqueHandle() { Close(); }
    TUniqueHandle(const TUniqueHandle&) = delete;
    TUniqueHandle& operator=(const TUniqueHandle&) = delete;
    TUniqueHandle(TUniqueHandle&& other) noexcept : handle_(other.Release()) {}
    TUniqueHandle& operator=(TUniqueHandle&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = other.Release();
        }
        return *this;
    }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle(); }

    // False when the system reports an error on closing, which for a file
    // written to can mean the data did not reach it.
    bool Close() { return handle_ == Handle() || Traits::Close(std::exchange(handle_, Handle())); }
    // Hands the handle to a new owner, such as the system (SetWindowRgn).
    Handle Release() { return std::exchange(handle_, Handle()); }

  private:
    Handle handle_ = Handle();
};
