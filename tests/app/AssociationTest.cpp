#include "AppFixture.h"
#include "AssociationRegistry.h"
#include "app/MainForm.h"
#include "app/Routines.h"
#include "platform/Exception.h"
#include "platform/System.h"

namespace {

class AssociationTest : public AppFixture {
  protected:
    void TearDown() override {
        registry_.Restore();
        AppFixture::TearDown();
    }
    RegistryStandIns registry_;
};

TEST_F(AssociationTest, WritesBothOpenCommandsForTheTick) {
    const std::string self = "C:\\Program Files\\Корванта 0.6\\korvanta.exe";
    const std::string ticked = "\"" + self + "\" -f \"%1\"";
    struct Case {
        const char* what;
        bool associated;
        std::string gameDir; // the base game's folder
        bool warlords;       // the main window's Warlords box
    };
    const std::vector<Case> cases = {
        {"ticked", true, "E:\\Civ4", false},
        {"ticked while Warlords is ticked", true, "E:\\Civ4", true},
        {"cleared", false, "E:\\Civ4", false},
        {"cleared while Warlords is ticked", false, "E:\\Civ4", true},
        {"cleared, folder from the browse button", false, "E:\\Civ 4\\", false},
        {"cleared, folder with Cyrillic letters", false, "D:\\Игры\\Civilization 4", true},
        {"cleared, no folder", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        TestOverrides().ProgramPath = self;
        HKEY user = registry_.RedirectCurrentUser();
        frmMain->GameDir = c.gameDir;
        frmMain->chbWarlords.SetChecked(c.warlords);

        WriteAssociation(c.associated);

        EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, SavedGameKey),
                  c.associated ? ticked : BaseGameCommand(c.gameDir));
        EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, WarlordsSaveKey),
                  c.associated ? ticked : ExpansionCommand(c.gameDir));
        // The per-user classes are only the way out when the classes root refuses.
        HKEY classes = nullptr;
        EXPECT_NE(RegOpenKeyExW(user, L"Software\\Classes", 0, KEY_READ, &classes), ERROR_SUCCESS);
        EXPECT_EQ(frmMain->GameDir, c.warlords ? c.gameDir + "\\Warlords" : c.gameDir);
        TearDown();
        SetUp();
    }
}

TEST_F(AssociationTest, TheFirstRefusedCommandStopsBeforeTheSecond) {
    Start();
    frmMain->GameDir = "E:\\Civ4";
    HKEY refusing = registry_.RefuseClasses(true);
    // The second command's keys exist, so only the stop keeps it unwritten.
    for (const wchar_t* key : {L"CivWarlordsSave\\shell\\open\\command",
                               L"Software\\Classes\\CivWarlordsSave\\shell\\open\\command"}) {
        HKEY made = nullptr;
        ASSERT_EQ(RegCreateKeyExW(refusing, key, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                  &made, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(made);
    }

    try {
        WriteAssociation(false);
        ADD_FAILURE() << "no error raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Failed to set data for ''");
    }

    EXPECT_EQ(DefaultValue(refusing, SavedGameKey), "<none>");
    EXPECT_EQ(DefaultValue(refusing, WarlordsSaveKey), "<none>");
    EXPECT_EQ(DefaultValue(refusing, std::string("Software\\Classes\\") + WarlordsSaveKey), "<none>");
}

} // namespace
