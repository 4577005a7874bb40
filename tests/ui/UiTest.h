#pragma once
#include "ui/TApplication.h"
#include "ui/TForm.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Each test starts with an initialised application whose message boxes are
// captured, and ends with every form destroyed.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A form adopted by the application; the first one is the main form.
    TForm& NewForm(const std::string& name = "frmTest", int width = 400, int height = 300);

    // What the automation of another process reads: the window's "Name".
    static std::string NameOf(HWND hwnd);
    static std::string WindowText(HWND hwnd);
    // The window's rectangle in its parent's client coordinates.
    static RECT RectInParent(HWND hwnd);

    // A user's click: the button handles BM_CLICK and notifies its parent.
    static void Click(HWND button);
    // A user's choice in an open list: the list's selection moves first and
    // the box's edit still shows the old text when CBN_SELCHANGE arrives.
    static void ChooseFromList(HWND combo, int index);

    std::vector<std::string> messages;
};
