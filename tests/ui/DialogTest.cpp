/*
 * Checks that TOpenDialog and TFolderBrowser hand themselves to a static ExecuteHook instead of
 * opening a system dialog. Execute returns the hook's answer and keeps whatever the hook writes
 * into FileName or Folder.
 */
#include "UiTest.h"
#include "ui/TFolderBrowser.h"
#include "ui/TOpenDialog.h"

namespace {

class DialogTest : public UiTest {
  protected:
    // The hooks are static and outlive each test, so they are cleared here before the base
    // teardown runs.
    void TearDown() override {
        TOpenDialog::ExecuteHook = nullptr;
        TFolderBrowser::ExecuteHook = nullptr;
        UiTest::TearDown();
    }
};

// In-process tests answer the dialogs through the hooks.
TEST_F(DialogTest, HooksAnswerInsteadOfTheSystemDialogs) {
    TOpenDialog open("OpenDialog1");
    open.Filter = "Civilization IV|Civilization4.exe|Все файлы|*";
    for (bool picked : {true, false}) {
        open.FileName = "C:\\old.exe";
        TOpenDialog::ExecuteHook = [&](TOpenDialog& dialog) {
            EXPECT_EQ(&dialog, &open);
            EXPECT_EQ(dialog.Filter, "Civilization IV|Civilization4.exe|Все файлы|*");
            if (picked)
                dialog.FileName = "D:\\Игры\\Civ4\\Civilization4.exe";
            return picked;
        };
        EXPECT_EQ(open.Execute(), picked);
        // When the hook answers false without writing a name, the FileName set before Execute must
        // survive.
        EXPECT_EQ(open.FileName, picked ? "D:\\Игры\\Civ4\\Civilization4.exe" : "C:\\old.exe");
    }

    TFolderBrowser browser("FolderBrowser1");
    browser.Folder = "C:\\Saves";
    browser.Title = "Путь к сейвам";
    TFolderBrowser::ExecuteHook = [](TFolderBrowser& b) {
        EXPECT_EQ(b.Title, "Путь к сейвам");
        EXPECT_EQ(b.Folder, "C:\\Saves");
        b.Folder = "E:\\Сейвы";
        return true;
    };
    EXPECT_TRUE(browser.Execute());
    EXPECT_EQ(browser.Folder, "E:\\Сейвы");
}

} // namespace
