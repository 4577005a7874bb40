#pragma once
#include <windows.h>
#include <utility>

// Owns one GDI object (a font, a brush, a bitmap, a region) and deletes it.
// Move-only. It must not be selected into a device context when it goes, so
// a TDeviceContext that selects it must go first.
template <class T> class TGdiObject {
  public:
    TGdiObject() = default;
    explicit TGdiObject(T object) : object_(object) {}
    ~TGdiObject() { Reset(); }
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;
    TGdiObject(TGdiObject&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    TGdiObject& operator=(TGdiObject&& other) noexcept {
        if (this != &other) {
            Reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }

    T Get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    void Reset() {
        if (object_)
            DeleteObject(std::exchange(object_, nullptr));
    }
    // Hands the object to a new owner, such as the system (SetWindowRgn).
    T Release() { return std::exchange(object_, nullptr); }

  private:
    T object_ = nullptr;
};
