#pragma once
#include "ui/TControl.h"
#include <memory>

enum class TBorderStyle {
    Single, // fixed frame, system menu, minimise box, no maximise box
    Dialog  // fixed dialog frame with a close box only
};

// A top-level window. The first form created is the application's main
// form: closing it ends the program once the running handler returns.
class TForm : public TWinControl {
  public:
    TForm(const std::string& name, const std::string& caption, int clientWidth, int clientHeight,
          TBorderStyle border);
    ~TForm() override;

    // Runs OnShow, then shows the window centred on the desktop (first time).
    void Show();
    // Hides the window and runs OnHide.
    void Hide();
    // Runs OnClose; if it returns normally the form hides, and the main form
    // ends the program. An exception from OnClose leaves the form open.
    void Close();

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnClose;

    HFONT Font(bool bold) const;
    UINT Dpi() const { return dpi_; }

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    UINT dpi_ = 96;
    HFONT font_ = nullptr;
    HFONT boldFont_ = nullptr;
    bool shownOnce_ = false;
};
