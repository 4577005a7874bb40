/*
 * Checks TCheckBox's OnClick on four kinds of parent: the form, a group box, a tab sheet, and a
 * group box on a tab sheet. Host builds the chosen chain of containers, so a click is routed by
 * that container's window procedure. The parameterized test runs a fixed script of code changes
 * and user clicks. After each step it compares the wrapper's state, the control's own BM_GETCHECK
 * state and the running count of OnClick calls. A second test follows a handler's exception: from
 * SetChecked it reaches the caller, from a click the test's message list.
 */
#include "UiTest.h"
#include "platform/Exception.h"
#include "ui/TCheckBox.h"
#include "ui/TGroupBox.h"
#include "ui/TPageControl.h"
#include "ui/TTabSheet.h"
#include <memory>

namespace {

enum class Where { Form, GroupBox, TabSheet, GroupBoxOnTabSheet };

// One scripted action, with the check state and the total of OnClick calls expected after it.
struct Step {
    enum { SetTrue, SetFalse, UserClick } action;
    bool checkedAfter;
    int clicksAfter;
};

// The check box under test, on the kind of container the case asks for;
// the container's window procedure is the one that routes the click.
struct Host {
    TForm& form;
    std::unique_ptr<TPageControl> pages;
    std::unique_ptr<TTabSheet> sheet;
    std::unique_ptr<TGroupBox> group;
    // Members go in reverse order, so the box is destroyed first and each container after what it
    // holds.
    std::unique_ptr<TCheckBox> box;

    // parent starts as the form and moves inward: for GroupBoxOnTabSheet it becomes the sheet,
    // then the group on it, which then holds the box.
    Host(TForm& f, Where where) : form(f) {
        TWinControl* parent = &form;
        if (where == Where::TabSheet || where == Where::GroupBoxOnTabSheet) {
            pages = std::make_unique<TPageControl>(form, "PageControl1", TBounds{0, 0, 300, 200});
            sheet = std::make_unique<TTabSheet>(*pages, "TabSheet1", "Page");
            parent = sheet.get();
        }
        if (where == Where::GroupBox || where == Where::GroupBoxOnTabSheet) {
            group = std::make_unique<TGroupBox>(*parent, "gbGroup", TBounds{3, 3, 200, 100}, "Group");
            parent = group.get();
        }
        box = std::make_unique<TCheckBox>(*parent, "chbTest", TBounds{8, 20, 150, 17}, "Check");
    }
};

class CheckBoxTest : public UiTest, public ::testing::WithParamInterface<Where> {};

TEST_P(CheckBoxTest, OnClickRunsOnEveryChangeOfStateAndOnlyThen) {
    Host host(NewForm(), GetParam());
    TCheckBox& box = *host.box;
    int clicks = 0;
    std::vector<bool> seen;
    box.OnClick = [&](TControl* sender) {
        EXPECT_EQ(sender, &box);
        ++clicks;
        seen.push_back(box.Checked());
    };

    // From unchecked: SetFalse changes nothing (0); SetTrue checks (1); SetTrue again changes
    // nothing (still 1); a click unchecks (2); SetFalse changes nothing (2); two clicks (3, 4);
    // SetTrue (5). The count rises only on a change, from code or user.
    const Step steps[] = {
        {Step::SetFalse, false, 0},  {Step::SetTrue, true, 1},   {Step::SetTrue, true, 1},
        {Step::UserClick, false, 2}, {Step::SetFalse, false, 2}, {Step::UserClick, true, 3},
        {Step::UserClick, false, 4}, {Step::SetTrue, true, 5},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(++n);
        if (step.action == Step::UserClick)
            Click(box.Handle());
        else
            box.SetChecked(step.action == Step::SetTrue);
        EXPECT_EQ(box.Checked(), step.checkedAfter);
        // The native control must agree with the wrapper's Checked.
        EXPECT_EQ(SendMessageW(box.Handle(), BM_GETCHECK, 0, 0),
                  step.checkedAfter ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(clicks, step.clicksAfter);
        // The handler sees the new state.
        if (!seen.empty()) {
            EXPECT_EQ(seen.back(), step.checkedAfter);
        }
    }
    EXPECT_TRUE(messages.empty());
}

// Gives each instantiation a readable suffix in the test's name.
std::string WhereName(const ::testing::TestParamInfo<Where>& info) {
    switch (info.param) {
    case Where::Form:
        return "OnForm";
    case Where::GroupBox:
        return "InGroupBox";
    case Where::TabSheet:
        return "OnTabSheet";
    case Where::GroupBoxOnTabSheet:
        return "InGroupBoxOnTabSheet";
    }
    // Reached only by a value outside the four enumerators.
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Containers, CheckBoxTest,
                         ::testing::Values(Where::Form, Where::GroupBox, Where::TabSheet,
                                           Where::GroupBoxOnTabSheet),
                         WhereName);

TEST_F(UiTest, CheckBoxHandlerErrorFromCodeReachesTheCallerAndFromAClickTheErrorBox) {
    TForm& form = NewForm();
    TCheckBox box(form, "chbTest", {8, 8, 150, 17}, "Check");
    box.OnClick = [](TControl*) { throw Exception("Не удалось"); };

    // The new state stays although the handler threw.
    EXPECT_THROW(box.SetChecked(true), Exception);
    EXPECT_TRUE(box.Checked());
    EXPECT_TRUE(messages.empty());

    // The click still unchecks the box, and the error goes to the message list, not to this
    // caller.
    Click(box.Handle());
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(messages, std::vector<std::string>{"Не удалось"});

    // The program goes on: the next click is handled as usual.
    int clicks = 0;
    box.OnClick = [&](TControl*) { ++clicks; };
    Click(box.Handle());
    EXPECT_TRUE(box.Checked());
    EXPECT_EQ(clicks, 1);
}

} // namespace
