/*
 * Presents a combo box's item list as UTF-8 strings by index, reading and writing the control
 * through CB_ messages with no copy kept. Methods taking an index check it first and throw
 * Exception, and rejected additions throw too. Operations that empty or rewrite entries guard an
 * editable box's typed text with KeepEditText, which restores it when its scope ends. BeginUpdate
 * and EndUpdate nest through a counter: the first switches redraw off, the matching last switches
 * it back on and repaints.
 */
#include "ui/TStrings.h"
#include "platform/Exception.h"
#include "platform/Text.h"

namespace {

std::wstring ItemText(HWND combo, int index) {
    // The length excludes the terminator; a bad index gives CB_ERR and an empty result.
    LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR)
        return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT copied = SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    // Shrinks to the characters copied, dropping the terminator: "Red" uses a 4-slot buffer,
    // resized to 3.
    text.resize(copied == CB_ERR ? 0 : static_cast<size_t>(copied));
    return text;
}

bool IsEditable(HWND combo) {
    // The low two style bits give the combo kind (simple 1, drop-down 2, drop-down list 3); only
    // the drop-down list has no edit field.
    return (GetWindowLongPtrW(combo, GWL_STYLE) & 3) != CBS_DROPDOWNLIST;
}

std::wstring WindowText(HWND hwnd) {
    // One slot beyond the length for GetWindowTextW's terminator, then trimmed to what it copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Emptying the list empties an editable box's text too; the text is not the
// list's to change, so it is put back.
class KeepEditText {
  public:
    // The text is captured now so the destructor can compare it after the list has changed.
    explicit KeepEditText(HWND combo) : combo_(combo), editable_(IsEditable(combo)) {
        if (editable_)
            text_ = WindowText(combo);
    }
    ~KeepEditText() {
        // Writes only when the text differs, so an untouched edit field gets no extra change.
        if (editable_ && WindowText(combo_) != text_)
            SetWindowTextW(combo_, text_.c_str());
    }
    KeepEditText(const KeepEditText&) = delete;
    KeepEditText& operator=(const KeepEditText&) = delete;

  private:
    HWND combo_;
    bool editable_;
    std::wstring text_;
};

} // namespace

void TStrings::CheckIndex(int index, int count) const {
    if (index < 0 || index >= count)
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

int TStrings::Count() const {
    LRESULT count = SendMessageW(combo_, CB_GETCOUNT, 0, 0);
    // CB_ERR counts as empty, so loops up to Count() do nothing.
    return count == CB_ERR ? 0 : static_cast<int>(count);
}

std::string TStrings::operator[](int index) const {
    CheckIndex(index, Count());
    return WideToUtf8(ItemText(combo_, index));
}

void TStrings::Set(int index, const std::string& text) {
    CheckIndex(index, Count());
    // Read before the delete; CB_GETCURSEL gives -1 with no selection, which never equals a
    // checked index.
    const bool wasSelected = SendMessageW(combo_, CB_GETCURSEL, 0, 0) == index;
    // Declared before the delete so its restore runs after the insert too.
    KeepEditText keep(combo_);
    SendMessageW(combo_, CB_DELETESTRING, index, 0);
    SendMessageW(combo_, CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(Utf8ToWide(text).c_str()));
    // A replaced selected entry is no longer the selection; any other
    // selection stays where it was (delete and insert leave it in place).
    if (wasSelected)
        SendMessageW(combo_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

int TStrings::Add(const std::string& text) {
    LRESULT index = SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(text).c_str()));
    // CB_ERR and CB_ERRSPACE are both negative.
    if (index < 0)
        throw Exception("Unable to add \"" + text + "\" to the list");
    return static_cast<int>(index);
}

void TStrings::Insert(int index, const std::string& text) {
    // Count()+1 lets index equal Count() to append: with 3 items, 3 is accepted and 4 throws.
    CheckIndex(index, Count() + 1);
    LRESULT at =
        SendMessageW(combo_, CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(Utf8ToWide(text).c_str()));
    if (at < 0)
        throw Exception("Unable to add \"" + text + "\" to the list");
}

void TStrings::Delete(int index) {
    CheckIndex(index, Count());
    SendMessageW(combo_, CB_DELETESTRING, index, 0);
}

void TStrings::Clear() {
    KeepEditText keep(combo_);
    SendMessageW(combo_, CB_RESETCONTENT, 0, 0);
}

void TStrings::Assign(const std::vector<std::string>& items) {
    std::vector<std::wstring> wide;
    wide.reserve(items.size());
    size_t bytes = 0;
    for (const std::string& item : items) {
        wide.push_back(Utf8ToWide(item));
        // Each entry needs its characters plus a terminator: "ab" and "c" give (3+2)*2 = 10 bytes
        // with 2-byte wchar_t.
        bytes += (wide.back().size() + 1) * sizeof(wchar_t);
    }
    // Conversion runs before BeginUpdate, so a throw there leaves the list and redraw state
    // untouched.
    BeginUpdate();
    try {
        // Inside the try, so the text is restored before EndUpdate turns redraw back on, on
        // success and on failure alike.
        KeepEditText keep(combo_);
        SendMessageW(combo_, CB_RESETCONTENT, 0, 0);
        // Reserves room for all entries at once before the adds.
        SendMessageW(combo_, CB_INITSTORAGE, wide.size(), bytes);
        for (size_t i = 0; i < wide.size(); ++i) {
            if (SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide[i].c_str())) < 0)
                throw Exception("Unable to add \"" + items[i] + "\" to the list");
        }
    } catch (...) {
        // Rebalances the update count before rethrowing, so a failed add does not leave redraw
        // off.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

std::vector<std::string> TStrings::ToVector() const {
    std::vector<std::string> items;
    const int count = Count();
    items.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        items.push_back(WideToUtf8(ItemText(combo_, i)));
    return items;
}

// Ordinal comparison with case folding: the same for every locale, and
// Cyrillic letters fold as well as Latin ones.
int TStrings::IndexOf(const std::string& text) const {
    const std::wstring wanted = Utf8ToWide(text);
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        // The first match wins; with duplicates the lowest index is returned.
        if (SameTextNoCase(ItemText(combo_, i), wanted))
            return i;
    }
    return -1;
}

void TStrings::BeginUpdate() {
    // Post-increment: only the step from 0 to 1 turns redraw off.
    if (updates_++ == 0)
        SendMessageW(combo_, WM_SETREDRAW, FALSE, 0);
}

void TStrings::EndUpdate() {
    // An unmatched EndUpdate is ignored; the counter never drops below zero.
    if (updates_ > 0 && --updates_ == 0) {
        SendMessageW(combo_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(combo_, nullptr, TRUE);
    }
}
