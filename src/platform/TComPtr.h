#pragma once
#include <unknwn.h>
#include <utility>

// Owns one reference to a COM interface and releases it. Move-only: a copy
// would need its own AddRef, and nothing here needs two owners.
template <class T> class TComPtr {
  public:
    TComPtr() = default;
    ~TComPtr() { Reset(); }
    TComPtr(const TComPtr&) = delete;
    TComPtr& operator=(const TComPtr&) = delete;
    TComPtr(TComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    TComPtr& operator=(TComPtr&& other) noexcept {
        if (this != &other) {
            Reset();
            ptr_ = std::exchange(other.ptr_, nullptr);
        }
        return *this;
    }

    T* Get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }

    // For the out-parameter of a creating call; releases what was held.
    T** Receive() {
        Reset();
        return &ptr_;
    }
    void Reset() {
        if (ptr_)
            std::exchange(ptr_, nullptr)->Release();
    }

    // Another interface of the same object; empty when it has none.
    template <class U> TComPtr<U> As(REFIID iid) const {
        TComPtr<U> other;
        if (ptr_)
            ptr_->QueryInterface(iid, reinterpret_cast<void**>(other.Receive()));
        return other;
    }

  private:
    T* ptr_ = nullptr;
};

// COM for the calling thread for the lifetime of the object, in the
// apartment the windows need; a thread that has it already keeps its own.
class TComScope {
  public:
    TComScope();
    ~TComScope();
    TComScope(const TComScope&) = delete;
    TComScope& operator=(const TComScope&) = delete;

  private:
    bool owned_ = false;
};
