// The Modding page alone, on a tab of a window of its own.
#include "AppFixture.h"
#include "app/settings/LanguageTexts.h"
#include "app/windows/ModdingPage.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include "ui/TDpi.h"
#include "ui/TForm.h"
#include "ui/TPageControl.h"
#include "ui/TTabSheet.h"
#include <memory>

namespace {

// Builds a bare window holding one tab page with the modding page on it. The tests check the
// controls' names and layout, the captions in every language at two scales, how the boxes carry
// settings in and out, and the Open logs and Clear cache buttons. SetUp hands the form to
// Application and keeps the page control, tab sheet and TModdingPage as wrappers the fixture owns;
// TearDown must destroy the window before them. The page finds its folders through a lambda that
// reads ini_ at each call, so a test can change ini_ and ShowPlaces sees the new edition.
class ModdingPageTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        Application->Initialize();
        auto form = std::make_unique<TForm>("frmMain", "Korvanta", 468, 303, TBorderStyle::Single);
        form_ = form.get();
        // From here Application owns the form; form_ is a plain pointer that stays in use until
        // TearDown calls Forget.
        Application->Adopt(std::move(form));
        pages_ = std::make_unique<TPageControl>(*form_, "PageControl1", TBounds{0, 32, 465, 241});
        sheet_ = std::make_unique<TTabSheet>(*pages_, "TabSheet3", ModdingTabCaption());
        ini_ = Documents() + "\\My Games\\Beyond the Sword\\CivilizationIV.ini";
        page_ = std::make_unique<TModdingPage>(
            *sheet_, [this] { return ModdingPlacesOf(ini_, Edition::BeyondTheSword); });
        pages_->SetActivePageIndex(0);
        form_->Show();
    }

    void TearDown() override {
        // The window goes first, with every control in it; the wrappers after.
        Application->Forget();
        page_.reset();
        sheet_.reset();
        pages_.reset();
        AppFixture::TearDown();
    }

    // BM_CLICK makes the control act as if clicked, so the page's own handlers run, OnChange
    // included.
    static void Click(TControl& control) { SendMessageW(control.Handle(), BM_CLICK, 0, 0); }

    TForm* form_ = nullptr;
    std::unique_ptr<TPageControl> pages_;
    std::unique_ptr<TTabSheet> sheet_;
    std::unique_ptr<TModdingPage> page_;
    std::string ini_;
};

TEST_F(ModdingPageTest, EveryControlHasItsNameAndFitsTheTab) {
    TModdingPage& p = *page_;
    const std::pair<TControl*, const char*> controls[] = {
        {&p.chbWriteLogs, "chbWriteLogs"},
        {&p.chbShowPythonErrors, "chbShowPythonErrors"},
        {&p.chbNoCache, "chbNoCache"},
        {&p.chbCheatConsole, "chbCheatConsole"},
        {&p.chbNoMinSpecWarning, "chbNoMinSpecWarning"},
        {&p.btClearCache, "btClearCache"},
        {&p.chbClearCacheOnStart, "chbClearCacheOnStart"},
        {&p.btOpenLogs, "btOpenLogs"},
        {&p.lbModdingReason, "lbModdingReason"},
        {&p.gbModdingSwitches, "gbModdingSwitches"},
        {&p.gbModdingFiles, "gbModdingFiles"},
    };
    RECT sheet;
    GetClientRect(sheet_->Handle(), &sheet);
    for (const auto& [control, name] : controls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(NameOf(control->Handle()), name);
        EXPECT_TRUE(IsWindowVisible(control->Handle()));
        // Inside the tab's page, whatever it lies on.
        RECT r;
        GetWindowRect(control->Handle(), &r);
        // Both corners of the screen rectangle are mapped into the sheet's client coordinates,
        // whichever group box holds the control.
        MapWindowPoints(nullptr, sheet_->Handle(), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, sheet.right);
        EXPECT_LE(r.bottom, sheet.bottom);
    }
    EXPECT_EQ(sheet_->TabCaption(), "Modding");
    EXPECT_EQ(p.chbNoMinSpecWarning.Caption(), "No hardware warning at start");
    EXPECT_EQ(p.chbClearCacheOnStart.Caption(), "Clear cache before this start");
    // The keyboard goes through the boxes in the tab's order.
    HWND next = GetNextDlgTabItem(form_->Handle(), p.chbWriteLogs.Handle(), FALSE);
    EXPECT_EQ(next, p.chbShowPythonErrors.Handle());
}

// The size a control's text takes in its own font, wrapped at width when asked.
SIZE TextSize(HWND control, const std::wstring& text, int wrapWidth = 0) {
    HDC dc = GetDC(control);
    // The DC must hold the control's own font; otherwise the size measured is the default font's.
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT r{0, 0, wrapWidth, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_NOPREFIX | (wrapWidth ? DT_WORDBREAK : DT_SINGLELINE));
    // The old font goes back into the DC before the DC is released.
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {r.right - r.left, r.bottom - r.top};
}

// Every caption of the six languages fits its control, at 100 % and 150 %.
TEST_F(ModdingPageTest, EveryLanguagesCaptionsFitAtEveryScale) {
    TModdingPage& p = *page_;
    // 96 and 144 DPI are 100 % and 150 %. The form receives WM_DPICHANGED with a suggested
    // rectangle scaled from 480 by 340, and must take on the new DPI.
    for (UINT dpi : {96u, 144u}) {
        RECT suggested{0, 0, TDpi::Scale(480, dpi), TDpi::Scale(340, dpi)};
        SendMessageW(form_->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        ASSERT_EQ(form_->Dpi(), dpi);
        for (const std::string& language : LanguageNames()) {
            SCOPED_TRACE(language + " at " + std::to_string(dpi));
            Languages().SetLanguage(language);
            p.ApplyTexts();
            // ShowPlaces sets the reason label. There is no Logs folder in this fixture, so the
            // label must say something; otherwise the wrap check below would prove nothing.
            p.ShowPlaces();
            ASSERT_NE(p.lbModdingReason.Caption(), "");
            // A box's text begins past its square and the gap after it.
            const int box = TDpi::Scale(20, dpi), edge = TDpi::Scale(10, dpi);
            for (TCheckBox* check : {&p.chbWriteLogs, &p.chbShowPythonErrors, &p.chbNoCache,
                                     &p.chbCheatConsole, &p.chbNoMinSpecWarning, &p.chbClearCacheOnStart}) {
                RECT client;
                GetClientRect(check->Handle(), &client);
                EXPECT_LE(TextSize(check->Handle(), Utf8ToWide(check->Caption())).cx + box, client.right)
                    << check->Caption();
            }
            for (TButton* button : {&p.btClearCache, &p.btOpenLogs}) {
                RECT client;
                GetClientRect(button->Handle(), &client);
                EXPECT_LE(TextSize(button->Handle(), Utf8ToWide(button->Caption())).cx + edge, client.right)
                    << button->Caption();
            }
            // The reason wraps within its label.
            EXPECT_EQ(GetWindowLongW(p.lbModdingReason.Handle(), GWL_STYLE) & SS_TYPEMASK, SS_LEFT);
            RECT label;
            GetClientRect(p.lbModdingReason.Handle(), &label);
            EXPECT_LE(
                TextSize(p.lbModdingReason.Handle(), Utf8ToWide(p.lbModdingReason.Caption()), label.right).cy,
                label.bottom)
                << p.lbModdingReason.Caption();
            // The groups' titles stay within their frames.
            for (TGroupBox* group : {&p.gbModdingSwitches, &p.gbModdingFiles}) {
                RECT client;
                GetClientRect(group->Handle(), &client);
                // The edge counts twice because the title is inset from both sides of the frame.
                EXPECT_LE(TextSize(group->Handle(), Utf8ToWide(group->Caption())).cx + edge * 2,
                          client.right);
            }
        }
    }
}

TEST_F(ModdingPageTest, TheBoxesShowTheSettingsAndGiveBackOnlyWhatThePlayerChanged) {
    TModdingPage& p = *page_;
    int changes = 0;
    // OnChange counts each change the player makes.
    p.OnChange = [&](TControl*) { ++changes; };
    ModdingSettings settings;
    settings[ModdingBox::WriteLogs].On = true;
    settings[ModdingBox::NoCache].On = true;
    // CheatConsole has a choice without On, standing for a profile's choice over the file.
    settings[ModdingBox::CheatConsole].Chosen = true; // a profile's
    p.ShowData(settings, true);
    EXPECT_EQ(changes, 0) << "showing is no change";
    // A box shows its choice when it has one, and otherwise the file's On. WriteLogs and NoCache
    // come from the file, CheatConsole from the choice.
    const std::vector<bool> shown = {true, false, true, true, false};
    for (ModdingBox box : ModdingBoxes)
        EXPECT_EQ(p.BoxOf(box).Checked(), shown[static_cast<int>(box)]) << static_cast<int>(box);
    // Passing true to ShowData ticks the clear-cache box.
    EXPECT_TRUE(p.ClearCacheOnStart());

    Click(p.chbWriteLogs);
    Click(p.chbShowPythonErrors);
    // Clicking ShowPythonErrors twice ends where it began, so it leaves no choice behind.
    Click(p.chbShowPythonErrors);
    Click(p.chbNoMinSpecWarning);
    Click(p.chbClearCacheOnStart);
    // Five clicks give five changes, including the pair that undoes itself.
    EXPECT_EQ(changes, 5);
    EXPECT_FALSE(p.ClearCacheOnStart());

    p.ReadData(settings);
    // WriteLogs unticked over a file that has it on gives false. ShowPythonErrors, clicked back,
    // and NoCache, never touched, give no choice. CheatConsole keeps its true, and
    // NoMinSpecWarning, ticked, gives true.
    const std::vector<std::optional<bool>> chosen = {false, std::nullopt, std::nullopt, true, true};
    for (ModdingBox box : ModdingBoxes)
        EXPECT_EQ(settings[box].Chosen, chosen[static_cast<int>(box)]) << static_cast<int>(box);
    EXPECT_TRUE(settings[ModdingBox::WriteLogs].On) << "the file's value stays";
}

TEST_F(ModdingPageTest, OpenLogsIsEnabledOnlyWhileTheFolderIsThere) {
    TModdingPage& p = *page_;
    // There is no Logs folder for BeyondTheSword in the documents, so the button is disabled and
    // the label says why.
    p.ShowData(ModdingSettings{}, false);
    EXPECT_FALSE(p.btOpenLogs.Enabled());
    EXPECT_EQ(p.lbModdingReason.Caption(),
              "No logs yet: the game makes its Logs folder when it first writes a log.");

    MakeFolders(Documents() + "\\My Games\\Beyond the Sword\\Logs");
    p.ShowPlaces();
    EXPECT_TRUE(p.btOpenLogs.Enabled());
    // Once the folder exists the button is enabled and no reason is shown.
    EXPECT_EQ(p.lbModdingReason.Caption(), "");

    // The edition changes while the page lives: the page asks again.
    ini_ = Documents() + "\\My Games\\Warlords\\CivilizationIV.ini";
    // ini_ now names another edition, whose Logs folder does not exist.
    p.ShowPlaces();
    EXPECT_FALSE(p.btOpenLogs.Enabled());
}

TEST_F(ModdingPageTest, ClearCacheSaysWhatItRemovedOrWhyNot) {
    TModdingPage& p = *page_;
    const std::string cache = LocalAppData() + "\\My Games\\Beyond the Sword\\cache";
    // The two files hold 2972 + 100 = 3072 bytes, which the message reports as 3 KB.
    WriteBytes(cache + "\\CIV4A.dat", std::string(2972, 'a'));
    WriteBytes(cache + "\\CIV4B.dat", std::string(100, 'b'));
    Click(p.btClearCache);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Removed 2 files (3 KB) from the game's cache."});
    EXPECT_FALSE(Exists(cache + "\\CIV4A.dat"));

    // A subfolder in the cache makes the page refuse to clear it, so CIV4C.dat stays.
    MakeFolders(cache + "\\Saves");
    WriteBytes(cache + "\\CIV4C.dat", "c");
    Click(p.btClearCache);
    // Messages keeps every message shown during the test, so the refusal is the second one.
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1], cache +
                                 " was not cleared: it holds the folder Saves, and the game's cache holds "
                                 "files only. Nothing was removed.");
    EXPECT_TRUE(Exists(cache + "\\CIV4C.dat"));
}

} // namespace
