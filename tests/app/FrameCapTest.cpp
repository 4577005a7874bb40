// The frame cap of the main window: the game's SetMaxFrameRate shown, chosen,
// written at the start and kept in profiles.
#include "AppFixture.h"
#include "TIniFile.h"
#include "app/windows/FrameCapList.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include <filesystem>

namespace {

class FrameCapTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        GameLayout layout;
        layout.Runnable = true;
        Configure(InstallGame(layout));
    }

    std::string Exe() const { return EditionExecutable(Game(), Edition::Base); }
    std::string Written() const {
        return TIniFile(VanillaIniDefault()).ReadString("CONFIG", "SetMaxFrameRate", "-");
    }

    // Starts the game from the window and returns what the file then holds.
    std::string StartFromWindow() {
        Dispatch(MainWindow()->sbStart.OnClick, &MainWindow()->sbStart);
        EXPECT_FALSE(WaitForStubRecord(Exe()).empty());
        Application->Forget();
        std::filesystem::remove(Utf8ToWide(Game() + "\\" + StubRecordName));
        return Written();
    }
};

TEST_F(FrameCapTest, TheListShowsTheFilesValueAndTheStartWritesTheChoice) {
    const struct {
        const char* Line;
        std::vector<std::string> Items;
        int Shown;
        int Chosen;
        const char* Written;
    } cases[] = {
        {"SetMaxFrameRate = 60\r\n", {"No cap", "30", "60", "75", "120", "144"}, 2, 5, "144"},
        // The game reads the digits a value begins with; left as shown, the line stays as it was.
        {"SetMaxFrameRate = 60 ; cap\r\n", {"No cap", "30", "60", "75", "120", "144"}, 2, 2, "60 ; cap"},
        {"SetMaxFrameRate = 1e9\r\n", {"No cap", "30", "60", "75", "120", "144", "1"}, 6, 6, "1e9"},
        // A value of the file's own is offered as it is, after the usual ones.
        {"SetMaxFrameRate = 100\r\n", {"No cap", "30", "60", "75", "120", "144", "100"}, 6, 6, "100"},
        {"SetMaxFrameRate = 100\r\n", {"No cap", "30", "60", "75", "120", "144", "100"}, 6, 0, "0"},
        // No key: nothing chosen, and the start leaves the file without one.
        {"", {"No cap", "30", "60", "75", "120", "144"}, -1, -1, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        WriteBytes(VanillaIniDefault(), std::string("[CONFIG]\r\nMod = 0\r\n") + c.Line);
        Start();
        TComboBox& list = MainWindow()->cbFrameCap;
        EXPECT_EQ(list.Items().ToVector(), c.Items);
        EXPECT_EQ(list.ItemIndex(), c.Shown);
        list.SetItemIndex(c.Chosen);
        EXPECT_EQ(StartFromWindow(), c.Written);
    }
}

// A profile keeps the cap shown; one saved before the cap existed leaves the
// file's value alone, from the window and from "-p" alike.
TEST_F(FrameCapTest, ProfilesKeepTheCapAndOneWithoutItLeavesTheFilesValue) {
    WriteBytes(ProgramFile("KorvantaProfiles.ini"), "[Profiles]\r\nOld=0\r\n[Old]\r\nWorldSize=2\r\n");
    WriteBytes(VanillaIniDefault(), "[CONFIG]\r\nSetMaxFrameRate = 75\r\n");
    Start();
    TfrmMain& f = *MainWindow();
    f.cbFrameCap.SetItemIndex(4);
    f.SaveProfile("Capped");
    EXPECT_EQ(TIniFile(ProgramFile("KorvantaProfiles.ini")).ReadString("Capped", "MaxFrameRate", ""), "120");

    f.cbFrameCap.SetItemIndex(1);
    f.LoadProfile("Capped");
    EXPECT_EQ(ShownFrameCap(f.cbFrameCap), 120);
    f.LoadProfile("Old");
    EXPECT_EQ(ShownFrameCap(f.cbFrameCap), 120) << "a profile without the key keeps what is shown";
    f.ReadGameIni();
    EXPECT_EQ(ShownFrameCap(f.cbFrameCap), 75);
    f.LoadProfile("Old");
    EXPECT_EQ(StartFromWindow(), "75");

    WriteBytes(VanillaIniDefault(), "[CONFIG]\r\nSetMaxFrameRate = 90\r\n");
    Start({"-p", "Old"});
    EXPECT_FALSE(WaitForStubRecord(Exe()).empty());
    EXPECT_EQ(Written(), "90");
}

} // namespace
