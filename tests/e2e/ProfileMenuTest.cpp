// The profile box's menu, opened and used from outside as a user does.
#include "e2e/Installation.h"
#include <gtest/gtest.h>

using namespace e2e;

namespace {

const char kProfiles[] = "; saved by hand\r\n[Profiles]\r\nKeep=0\r\nGone Soon=0\r\n\r\n"
                         "[Keep]\r\nMod = x\r\nAutoSaveMax=3\r\n\r\n"
                         "[Gone Soon]\r\nMod=y\r\n";

class ProfileMenu : public testing::Test {
  protected:
    void SetUp() override {
        install_.Configure();
        WriteBytes(install_.ProfilesIni(), kProfiles);
        korvanta_.Start(install_.Exe(), {});
        main_ = korvanta_.WaitForForm("frmMain");
        box_ = korvanta_.Control(main_, "cbProfile");
    }
    void TearDown() override {
        CloseBox(main_);
        EXPECT_TRUE(korvanta_.WaitForExit());
    }

    // Opens the menu on control as Shift+F10 or the menu key does, and
    // chooses the item at position index.
    void ChooseFromMenu(HWND control, int index) {
        // Sent without waiting: the menu keeps the program in its own loop.
        ASSERT_TRUE(SendNotifyMessageW(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), -1));
        HWND menu = korvanta_.WaitForForm("pmProfile");
        for (int i = 0; i <= index; ++i)
            PressKey(menu, VK_DOWN);
        PressKey(menu, VK_RETURN);
        // Then a Sync waits for the chosen command.
        ASSERT_TRUE(WaitUntilGone(menu)) << "the menu stayed open";
    }

    Installation install_{"menu"};
    Korvanta korvanta_;
    HWND main_ = nullptr;
    HWND box_ = nullptr;
};

TEST_F(ProfileMenu, DeleteAsksThenRemovesOnlyThatProfile) {
    const std::string lastSettings = Items(box_).back();
    Type(box_, "Gone Soon");
    ChooseFromMenu(box_, 0);

    MessageBoxInfo question;
    ASSERT_TRUE(korvanta_.WaitForMessageBox(question));
    EXPECT_EQ(question.Title, "Korvanta");
    EXPECT_EQ(question.Text, "Delete the profile \"Gone Soon\"?");
    korvanta_.Answer(question); // the first button is Yes
    korvanta_.Sync(main_);

    EXPECT_EQ(ReadBytes(install_.ProfilesIni()),
              "; saved by hand\r\n[Profiles]\r\nKeep=0\r\n\r\n[Keep]\r\nMod = x\r\nAutoSaveMax=3\r\n\r\n");
    EXPECT_EQ(Items(box_), (std::vector<std::string>{"Keep", lastSettings}));
    EXPECT_EQ(Text(box_), lastSettings);
}

// The save button opens the same menu; on the last-settings entry its
// commands are disabled, so choosing one does nothing.
TEST_F(ProfileMenu, OnTheLastSettingsEntryTheCommandsDoNothing) {
    HWND save = korvanta_.Control(main_, "sbSaveProfile");
    ChooseFromMenu(save, 0);
    korvanta_.Sync(main_);
    MessageBoxInfo box;
    EXPECT_FALSE(korvanta_.WaitForMessageBox(box, 500)) << box.Text;
    EXPECT_EQ(ReadBytes(install_.ProfilesIni()), kProfiles);
    EXPECT_EQ(Items(box_).size(), 3u);
}

} // namespace
