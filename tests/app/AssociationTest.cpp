#include "AppFixture.h"
#include "AssociationRegistry.h"
#include "app/MainForm.h"
#include "app/Association.h"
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

struct OpenCommandCase {
    const char* Name;
    bool associated;
    std::string installDir;
};

void PrintTo(const OpenCommandCase& c, std::ostream* os) {
    *os << c.Name;
}

const OpenCommandCase OpenCommandCases[] = {
    {"Ticked", true, "E:\\Civ4"},
    {"Cleared", false, "E:\\Civ4"},
    {"ClearedFolderWithCyrillicLetters", false, "D:\\Игры\\Civilization 4"},
    {"ClearedNoFolder", false, ""},
};

class OpenCommandTest : public AssociationTest, public ::testing::WithParamInterface<OpenCommandCase> {};

TEST_P(OpenCommandTest, WritesBothOpenCommandsForTheTick) {
    const OpenCommandCase& c = GetParam();
    const std::string self = "C:\\Program Files\\Корванта 0.6\\korvanta.exe";
    const std::string ticked = "\"" + self + "\" -f \"%1\"";
    Start();
    TestOverrides().ProgramPath = self;
    HKEY user = registry_.RedirectCurrentUser();

    WriteAssociation(c.associated, c.installDir);

    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, SavedGameKey),
              c.associated ? ticked : BaseGameCommand(c.installDir));
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, WarlordsSaveKey),
              c.associated ? ticked : ExpansionCommand(c.installDir));
    // No Beyond the Sword extension is registered, so no type of it is made up.
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, ".CivBeyondSwordSave"), "<none>");
    // The per-user classes are only the way out when the classes root refuses.
    HKEY classes = nullptr;
    EXPECT_NE(RegOpenKeyExW(user, L"Software\\Classes", 0, KEY_READ, &classes), ERROR_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Ticks, OpenCommandTest, ::testing::ValuesIn(OpenCommandCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The Beyond the Sword save's type is whatever its extension names; a name
// that would lead into another key, or that is another edition's type, is left alone.
struct BeyondTheSwordType {
    const char* what;
    std::string type; // the extension key's default value
    bool associated;
    std::string key;      // where the command must land
    std::string expected; // "<none>": nowhere
};

void PrintTo(const BeyondTheSwordType& c, std::ostream* os) {
    *os << c.what;
}

class BeyondTheSwordAssociation : public AssociationTest,
                                  public ::testing::WithParamInterface<BeyondTheSwordType> {};

const char BtsSelf[] = "C:\\Korvanta\\korvanta.exe";

TEST_P(BeyondTheSwordAssociation, GetsTheTypeItsExtensionNames) {
    const BeyondTheSwordType& c = GetParam();
    Start();
    TestOverrides().ProgramPath = BtsSelf;
    registry_.RedirectCurrentUser();
    HKEY extension = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L".CivBeyondSwordSave", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &extension, nullptr),
              ERROR_SUCCESS);
    const std::wstring type = Utf8ToWide(c.type);
    RegSetValueExW(extension, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(type.c_str()),
                   DWORD((type.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(extension);

    WriteAssociation(c.associated, "E:\\Civ4");

    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, c.key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BeyondTheSwordAssociation,
    ::testing::Values(
        BeyondTheSwordType{"cleared", "CivBeyondSwordSave", false, "CivBeyondSwordSave\\shell\\open\\command",
                           "\"E:\\Civ4\\Beyond the Sword\\Civ4BeyondSword.exe\" /FXSLOAD=\"%1\""},
        BeyondTheSwordType{"ticked", "BtSSave.1", true, "BtSSave.1\\shell\\open\\command",
                           std::string("\"") + BtsSelf + "\" -f \"%1\""},
        BeyondTheSwordType{"path", "Evil\\shell", false, "Evil\\shell\\shell\\open\\command", "<none>"},
        BeyondTheSwordType{"warlords_type", "civwarlordssave", false, WarlordsSaveKey,
                           ExpansionCommand("E:\\Civ4")}),
    [](const ::testing::TestParamInfo<BeyondTheSwordType>& info) { return std::string(info.param.what); });

TEST_F(AssociationTest, TheFirstRefusedCommandStopsBeforeTheSecond) {
    Start();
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
        WriteAssociation(false, "E:\\Civ4");
        ADD_FAILURE() << "no error raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Failed to set data for ''");
    }

    EXPECT_EQ(DefaultValue(refusing, SavedGameKey), "<none>");
    EXPECT_EQ(DefaultValue(refusing, WarlordsSaveKey), "<none>");
    EXPECT_EQ(DefaultValue(refusing, std::string("Software\\Classes\\") + WarlordsSaveKey), "<none>");
}

} // namespace
