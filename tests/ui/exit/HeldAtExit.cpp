// Returns from main with two forms, each with a tip, still held by the
// application, which destroys them at exit. Every block of memory lies on
// pages of its own, which a delete takes away for good: a tip touching
// anything freed before it faults, and the exit code tells (ExitTest.cpp).
#include "ui/TApplication.h"
#include "ui/TToolTip.h"
#include <windows.h>
#include <cstddef>
#include <new>

void* operator new(std::size_t size) {
    void* pages = VirtualAlloc(nullptr, size ? size : 1, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!pages)
        throw std::bad_alloc();
    return pages;
}

// Decommitted, not released: the range is never handed out again, so a
// late read cannot land in a newer block.
void operator delete(void* block) noexcept {
    if (block)
        VirtualFree(block, 0, MEM_DECOMMIT);
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}

namespace {

class TipForm : public TForm {
  public:
    TipForm() : TForm("frmTip", "", 200, 100, TBorderStyle::Single), tip(*this, "tip") {}
    TToolTip tip;
};

} // namespace

int main() {
    Application->Initialize();
    TipForm* first = nullptr;
    TipForm* second = nullptr;
    Application->CreateForm(first);
    Application->CreateForm(second);
    return 0;
}
