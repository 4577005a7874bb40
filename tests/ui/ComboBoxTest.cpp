/*
 * Exercises TComboBox in both styles, the drop-down list and the editable box. It covers
 * selection, text and the Items list, and the notifications a user's choice sends. The fixture's
 * Box makes a fresh form and box, fills it with four entries by default, and counts OnSelect calls
 * in selects. The tests check that changes made from code never raise OnSelect, and that only a
 * choice from the list does. The last tests subclass the box to log the redraw switches of a bulk
 * fill. They also check that a tooltip leaves the box's window procedure alone yet still asks for
 * its text.
 */
#include "UiTest.h"
#include "platform/Exception.h"
#include "ui/TComboBox.h"
#include "ui/TGroupBox.h"
#include "ui/TToolTip.h"
#include <algorithm>
#include <climits>
#include <commctrl.h>

namespace {

using Style = TComboBoxStyle;

// Any style but DropDown is named the drop-down list; the name serves only the traces.
const char* StyleName(Style style) {
    return style == Style::DropDown ? "editable" : "drop-down list";
}

class ComboBoxTest : public UiTest {
  protected:
    // Each call replaces box_, destroying the previous box, so a reference from an earlier call
    // must not be used after the next one; form_ follows the newest form.
    TComboBox& Box(Style style, std::vector<std::string> items = {"Alpha", "Beta", "Gamma", "Delta"}) {
        form_ = &NewForm();
        box_ = std::make_unique<TComboBox>(*form_, "cbTest", TBounds{8, 8, 200, 21}, style);
        box_->Items().Assign(items);
        box_->OnSelect = [this](TControl*) { ++selects; };
        return *box_;
    }
    // As a member, box_ would otherwise live until the fixture object goes, after the base
    // teardown has run.
    void TearDown() override {
        box_.reset();
        UiTest::TearDown();
    }
    int selects = 0;
    TForm* form_ = nullptr;

  private:
    std::unique_ptr<TComboBox> box_;
};

TEST_F(ComboBoxTest, ItemIndexFromCodeSelectsQuietly) {
    for (Style style : {Style::DropDownList, Style::DropDown}) {
        SCOPED_TRACE(StyleName(style));
        TComboBox& box = Box(style);
        // A new box starts with no selection and an empty text.
        EXPECT_EQ(box.ItemIndex(), -1);
        EXPECT_EQ(box.Text(), "");
        box.SetItemIndex(2);
        EXPECT_EQ(box.ItemIndex(), 2);
        EXPECT_EQ(box.Text(), "Gamma");
        EXPECT_EQ(WindowText(box.Handle()), "Gamma");
        box.SetItemIndex(0);
        EXPECT_EQ(box.Text(), "Alpha");
        // Neither SetItemIndex call raised OnSelect.
        EXPECT_EQ(selects, 0);
        Application->Forget();
    }
}

TEST_F(ComboBoxTest, IndexOutsideTheListLeavesNoSelectionAndNoText) {
    for (Style style : {Style::DropDownList, Style::DropDown}) {
        // -1, 4 (one past the last of four entries), 5, 1000, -2 and INT_MIN all clear the earlier
        // selection of 1 and leave the four entries as they were.
        for (int index : {-1, 4, 5, 1000, -2, INT_MIN}) {
            SCOPED_TRACE(std::string(StyleName(style)) + " index " + std::to_string(index));
            TComboBox& box = Box(style);
            box.SetItemIndex(1);
            box.SetItemIndex(index);
            EXPECT_EQ(box.ItemIndex(), -1);
            EXPECT_EQ(box.Text(), "");
            EXPECT_EQ(WindowText(box.Handle()), "");
            EXPECT_EQ(box.Items().Count(), 4);
            EXPECT_EQ(selects, 0);
            Application->Forget();
        }
    }
}

// For example, with Beta (1) selected, replacing entry 1 drops the selection. The list then shows
// "", while the editable box still shows "Beta". Replacing any other entry keeps index and text.
TEST_F(ComboBoxTest, ReplacingAnEntryDropsTheSelectionOnlyWhenItWasSelected) {
    struct Case {
        Style style;
        int selected, replaced;
        int indexAfter;
        const char* textAfter;
    } cases[] = {
        {Style::DropDownList, 1, 1, -1, ""},
        {Style::DropDownList, 2, 0, 2, "Gamma"},
        {Style::DropDownList, 0, 3, 0, "Alpha"},
        {Style::DropDownList, 3, 2, 3, "Delta"},
        // An editable box keeps what its edit shows; only the list loses it.
        {Style::DropDown, 1, 1, -1, "Beta"},
        {Style::DropDown, 2, 0, 2, "Gamma"},
        {Style::DropDown, 0, 3, 0, "Alpha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(StyleName(c.style)) + " selected " + std::to_string(c.selected) +
                     " replaced " + std::to_string(c.replaced));
        TComboBox& box = Box(c.style);
        box.SetItemIndex(c.selected);
        box.Items().Set(c.replaced, "Новый");
        EXPECT_EQ(box.ItemIndex(), c.indexAfter);
        EXPECT_EQ(box.Text(), c.textAfter);
        std::vector<std::string> expected{"Alpha", "Beta", "Gamma", "Delta"};
        expected[static_cast<size_t>(c.replaced)] = "Новый";
        EXPECT_EQ(box.Items().ToVector(), expected);
        EXPECT_EQ(selects, 0);
        Application->Forget();
    }
}

// "русский" at 3 equals entry 1 up to case, so both spellings find 1. Prefixes, a trailing space
// and "Englis" find nothing, and "" finds the empty entry at 6.
TEST_F(ComboBoxTest, IndexOfIgnoresLetterCaseAndFindsTheFirstEqualEntry) {
    TComboBox& box =
        Box(Style::DropDownList, {"English", "Русский", "Deutsch", "русский", "Ёлка", "Straße", ""});
    struct Case {
        const char* text;
        int index;
    } cases[] = {
        {"English", 0},
        {"ENGLISH", 0},
        {"english", 0},
        {"РУССКИЙ", 1},
        {"русский", 1},
        {"рУсСкИй", 1},
        {"ёлка", 4},
        {"ЁЛКА", 4},
        {"Рус", -1},
        {"Русский ", -1},
        {"Englis", -1},
        // Ordinal case folding matches letter for letter; ß is not "SS".
        {"STRASSE", -1},
        {"STRAßE", 5},
        {"", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(box.Items().IndexOf(c.text), c.index);
    }
}

TEST_F(ComboBoxTest, OnSelectRunsOnTheUsersChoiceWithTheChosenEntryAsText) {
    for (Style style : {Style::DropDownList, Style::DropDown}) {
        SCOPED_TRACE(StyleName(style));
        // The typed text must give way to the chosen entry in what OnSelect reads.
        TComboBox& box = Box(style, {"C:\\Saves", "D:\\Другие сейвы", "E:\\x"});
        box.SetText("typed by hand");
        std::vector<std::string> texts;
        std::vector<int> indexes;
        box.OnSelect = [&](TControl* sender) {
            EXPECT_EQ(sender, &box);
            texts.push_back(box.Text());
            indexes.push_back(box.ItemIndex());
        };
        ChooseFromList(box.Handle(), 1);
        EXPECT_EQ(texts, std::vector<std::string>{"D:\\Другие сейвы"});
        EXPECT_EQ(indexes, std::vector<int>{1});

        // Other notifications of the box are no choice.
        for (WORD code : {CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_DROPDOWN, CBN_CLOSEUP, CBN_SETFOCUS,
                          CBN_KILLFOCUS, CBN_SELENDOK, CBN_SELENDCANCEL, CBN_DBLCLK}) {
            SendMessageW(GetParent(box.Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box.Handle()), code),
                         reinterpret_cast<LPARAM>(box.Handle()));
        }
        EXPECT_EQ(texts.size(), 1u);
        Application->Forget();
    }
}

TEST_F(ComboBoxTest, SettingTextInsideOnSelectIsWhatTheBoxKeeps) {
    TComboBox& box = Box(Style::DropDown, {"C:\\Saves", "C:\\Saves2", "D:\\x"});
    // The handler writes the chosen entry back as text; the box must still hold it after the
    // notification is handled.
    box.OnSelect = [&](TControl*) { box.SetText(box.Items()[box.ItemIndex()]); };
    ChooseFromList(box.Handle(), 1);
    EXPECT_EQ(box.Text(), "C:\\Saves2");
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ComboBoxTest, TextOfAListIsItsEntryAndOfAnEditableBoxItsEditText) {
    TComboBox& list = Box(Style::DropDownList);
    // On a list, text is matched against the entries regardless of case: "gamma" selects 2 and
    // reads back as "Gamma"; "Omega" matches nothing and clears the selection.
    list.SetText("gamma");
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(list.Text(), "Gamma");
    list.SetText("Omega");
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.Text(), "");

    TComboBox& edit = Box(Style::DropDown);
    edit.SetText("Путь, которого нет в списке");
    EXPECT_EQ(edit.Text(), "Путь, которого нет в списке");
    EXPECT_EQ(edit.ItemIndex(), -1);
    // On an editable box, text equal to an entry also selects it (Delta, 3).
    edit.SetText("Delta");
    EXPECT_EQ(edit.ItemIndex(), 3);
    EXPECT_EQ(edit.Text(), "Delta");
    EXPECT_EQ(selects, 0);
}

TEST_F(ComboBoxTest, ListChangesKeepTheTextOfAnEditableBox) {
    TComboBox& box = Box(Style::DropDown);
    box.SetText("C:\\Мои сейвы");
    box.Items().Clear();
    EXPECT_EQ(box.Items().Count(), 0);
    EXPECT_EQ(box.Text(), "C:\\Мои сейвы");
    // Assign gives X,Y; Add gives X,Y,Z; Insert at 0 gives W,X,Y,Z; Delete(1) gives W,Y,Z. The
    // edit text survives each change.
    box.Items().Assign({"X", "Y"});
    EXPECT_EQ(box.Text(), "C:\\Мои сейвы");
    box.Items().Add("Z");
    box.Items().Insert(0, "W");
    box.Items().Delete(1);
    EXPECT_EQ(box.Items().ToVector(), (std::vector<std::string>{"W", "Y", "Z"}));
    EXPECT_EQ(box.Text(), "C:\\Мои сейвы");

    TComboBox& list = Box(Style::DropDownList);
    list.SetItemIndex(1);
    // A list box has no text of its own, so clearing the entries also clears the selection and the
    // text.
    list.Items().Clear();
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.Text(), "");
}

TEST_F(ComboBoxTest, AnIndexOutsideTheItemsIsAnError) {
    TComboBox& box = Box(Style::DropDownList);
    // [], Set and Delete take 0 to Count-1. Insert also takes Count, appending: 4 works on four
    // entries, 5 throws.
    EXPECT_THROW(box.Items()[4], Exception);
    EXPECT_THROW(box.Items()[-1], Exception);
    EXPECT_THROW(box.Items().Set(4, "x"), Exception);
    EXPECT_THROW(box.Items().Delete(-1), Exception);
    EXPECT_THROW(box.Items().Insert(5, "x"), Exception);
    box.Items().Insert(4, "Epsilon");
    EXPECT_EQ(box.Items()[4], "Epsilon");
}

// Records what reaches the box: redraw switches and added entries.
LRESULT CALLBACK RecordProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    // data is the log string's address, passed to SetWindowSubclass below.
    auto* log = reinterpret_cast<std::string*>(data);
    if (msg == WM_SETREDRAW)
        *log += wParam ? "on " : "off ";
    else if (msg == CB_RESETCONTENT)
        *log += "reset ";
    // A run of added entries shows as one "+".
    else if (msg == CB_ADDSTRING && (log->empty() || log->back() != '+'))
        *log += "+";
    // Every message goes on, so the box behaves as without the subclass.
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

TEST_F(ComboBoxTest, ManyEntriesFillWithoutRepaintingPerEntry) {
    TComboBox& box = Box(Style::DropDownList);
    std::vector<std::string> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back("Мод " + std::to_string(i));

    std::string log;
    // Id 1 with the log's address; removed below while log is still alive.
    SetWindowSubclass(box.Handle(), RecordProc, 1, reinterpret_cast<DWORD_PTR>(&log));
    box.Items().BeginUpdate();
    box.Items().Assign(many);
    // Marks where the fill ends. "on" after it shows that painting resumes only with this outer
    // EndUpdate, and never within Assign's own work.
    log += " end ";
    box.Items().EndUpdate();
    RemoveWindowSubclass(box.Handle(), RecordProc, 1);
    // Painting is off around all entries and comes back with the outer EndUpdate only.
    EXPECT_EQ(log, "off reset + end on ");
    // The redraw switches leave the box visible.
    EXPECT_TRUE(GetWindowLongPtrW(box.Handle(), GWL_STYLE) & WS_VISIBLE);

    EXPECT_EQ(box.Items().Count(), 5000);
    EXPECT_EQ(box.Items()[0], "Мод 0");
    EXPECT_EQ(box.Items()[4999], "Мод 4999");
    EXPECT_EQ(box.Items().ToVector(), many);
    // A lowercase query finds entry 4321 among 5000.
    EXPECT_EQ(box.Items().IndexOf("мод 4321"), 4321);
}

// A hook on the box would tax every one of thousands of entries added; the
// tip's text is still asked for when it would show.
TEST_F(ComboBoxTest, ATipOnTheBoxLeavesItsMessagesUnhooked) {
    TComboBox& box = Box(Style::DropDownList);
    // Read before the tip is added; if unchanged afterwards, Add installed no procedure of its own
    // on the box.
    const LONG_PTR procedure = GetWindowLongPtrW(box.Handle(), GWLP_WNDPROC);
    TToolTip tip(*form_, "tipTest");
    tip.Add(box, [&box] { return "Chosen: " + box.Text(); });
    EXPECT_EQ(GetWindowLongPtrW(box.Handle(), GWLP_WNDPROC), procedure);
    box.SetItemIndex(2);
    // The text function runs when asked, so it reflects the selection made after Add.
    EXPECT_EQ(tip.TextOf(box), "Chosen: Gamma");
}

// The message loop hands the tooltip the mouse: resting on the box brings
// the tip, which asks for its text.
TEST_F(ComboBoxTest, TheMouseRestingOnTheBoxAsksForItsTip) {
    TComboBox& box = Box(Style::DropDownList);
    form_->Show();
    TToolTip tip(*form_, "tipTest");
    int asked = 0;
    tip.Add(box, [&asked] {
        ++asked;
        return std::string("A tip");
    });
    // The tooltip checks that the cursor is still over the box before it
    // shows. The cursor and the screen are the whole prefix's, and tests
    // running beside this one show windows and move the mouse: the form stays
    // on top, and the mouse comes back to rest on the box until the tip asks.
    SetWindowPos(form_->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT r;
    GetWindowRect(box.Handle(), &r);
    // Polls every 10 ms for up to 10 s. Once a second it moves the cursor 5 px inside the box's
    // top-left corner (r is in screen coordinates) and posts the matching client-coordinate move.
    // moved starting at 0 makes the first round move at once; unsigned subtraction copes with the
    // tick count wrapping.
    for (DWORD start = GetTickCount(), moved = 0; asked == 0 && GetTickCount() - start < 10000; Sleep(10)) {
        if (GetTickCount() - moved >= 1000) {
            moved = GetTickCount();
            SetCursorPos(r.left + 5, r.top + 5);
            PostMessageW(box.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        }
        Application->ProcessMessages();
    }
    EXPECT_GT(asked, 0);
}

TEST_F(ComboBoxTest, AnErrorInOnSelectIsShownAndTheBoxGoesOn) {
    TComboBox& box = Box(Style::DropDownList);
    box.OnSelect = [](TControl*) { throw Exception("Profile is broken"); };
    // The handler's error goes to the message list and the choice of 2 stays; the next handler
    // then counts a later choice normally.
    ChooseFromList(box.Handle(), 2);
    EXPECT_EQ(messages, std::vector<std::string>{"Profile is broken"});
    EXPECT_EQ(box.ItemIndex(), 2);
    box.OnSelect = [this](TControl*) { ++selects; };
    ChooseFromList(box.Handle(), 3);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(box.Text(), "Delta");
}

} // namespace
