#pragma once
#include "ui/TControl.h"
#include "ui/TGdiObject.h"
#include <memory>
#include <utility>

enum class TBorderStyle {
    Single, // fixed frame, system menu, minimise box, no maximise box
    Dialog  // fixed dialog frame with a close box only
};

// A top-level window. The first form the application adopts is its main
// form: closing it ends the program once the running handler returns.
class TForm : public TWinControl {
  public:
    TForm(const std::string& name, const std::string& caption, int clientWidth, int clientHeight,
          TBorderStyle border);
    ~TForm() override;

    // Runs OnShow, then shows the window centred on the desktop (first time).
    // Like any window event, an exception from OnShow or OnHide is shown by
    // Application->ShowException. A form hidden or closed during its own
    // OnShow stays hidden.
    void Show();
    // Runs OnHide and hides the window; nothing when it is hidden already.
    void Hide();
    // Runs OnClose; if it returns normally the form hides, and the main form
    // ends the program. An exception from OnClose leaves the form open.
    void Close();

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnClose;
    // Esc closes the form as its close box does. A dropped-down list takes
    // Esc first, and closes only itself.
    bool EscapeCloses = false;

    HFONT Font(bool bold) const;
    // How many pixels a few letters in the font cover: a bold font that
    // covers no more than the regular one is no bold.
    static long long InkOf(HFONT font);
    UINT Dpi() const { return dpi_; }

    void ApplyLayout() override {}
    void SetBounds(const TBounds& bounds) override;

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    using Fonts = std::pair<TGdiObject<HFONT>, TGdiObject<HFONT>>;
    // Puts fonts for dpi_ in place and hands back the old ones, which the
    // controls use until they are told of the new. Throws, changing nothing,
    // when a font cannot be made.
    Fonts CreateFonts();
    void SizeToClient(const POINT* position);
    void ChangeDpi(UINT dpi, const RECT& suggested);
    void Activate(bool active);
    UINT dpi_ = 96;
    TGdiObject<HFONT> font_;
    TGdiObject<HFONT> boldFont_;
    bool shownOnce_ = false;
    bool inShow_ = false;
    bool hiddenInShow_ = false;
    DWORD style_ = 0;
    DWORD exStyle_ = 0;
    HWND lastFocus_ = nullptr;
};
