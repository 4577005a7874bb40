#pragma once
#include <windows.h>
#include <string>
#include <vector>

// The item list of a combo box, kept in the control itself.
class TStrings {
  public:
    explicit TStrings(HWND combo) : combo_(combo) {}
    int Count() const;
    std::string operator[](int index) const;
    // Replaces an entry's text in place. Replacing the selected entry leaves
    // no selection; any other selection stays.
    void Set(int index, const std::string& text);
    int Add(const std::string& text);
    void Insert(int index, const std::string& text);
    void Delete(int index);
    void Clear();
    // Replaces every entry (no repaint per entry).
    void Assign(const std::vector<std::string>& items);
    std::vector<std::string> ToVector() const;
    // First entry equal to text, letter case ignored; -1 when none.
    int IndexOf(const std::string& text) const;
    // Suspend and resume repainting around many changes.
    void BeginUpdate();
    void EndUpdate();

  private:
    void CheckIndex(int index, int count) const;
    HWND combo_;
    int updates_ = 0;
};
