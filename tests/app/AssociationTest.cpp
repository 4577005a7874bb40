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

    EXPECT_EQ(WriteAssociation(c.associated, c.installDir), "");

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

// The Beyond the Sword save's type is outside input: the extension key names
// it, and only the game's own type whose command is absent or starts the game
// or Korvanta gets an open command. Any other is left as it was, and the
// returned text says so; the two fixed types are written all the same.
struct BeyondTheSwordType {
    const char* what;
    std::string type;    // the extension key's default value
    std::string present; // the type's open command beforehand; empty: none
    bool associated;
    bool written; // else the type's command stays as it was
};

void PrintTo(const BeyondTheSwordType& c, std::ostream* os) {
    *os << c.what;
}

class BeyondTheSwordAssociation : public AssociationTest,
                                  public ::testing::WithParamInterface<BeyondTheSwordType> {};

const char BtsSelf[] = "C:\\Korvanta\\korvanta.exe";
const char GameBts[] = "\"E:\\Civ4\\Beyond the Sword\\Civ4BeyondSword.exe\" /FXSLOAD=\"%1\"";

TEST_P(BeyondTheSwordAssociation, WritesOnlyTheGamesOwnType) {
    const BeyondTheSwordType& c = GetParam();
    Start();
    TestOverrides().ProgramPath = BtsSelf;
    HKEY user = registry_.RedirectCurrentUser();
    SetDefault(".CivBeyondSwordSave", c.type);
    const std::string key = c.type + "\\shell\\open\\command";
    if (!c.present.empty())
        SetDefault(key, c.present, REG_EXPAND_SZ);

    std::string notice;
    ASSERT_NO_THROW(notice = WriteAssociation(c.associated, "E:\\Civ4"));

    const std::string self = std::string("\"") + BtsSelf + "\" -f \"%1\"";
    const std::string before = c.present.empty() ? "<none>" : c.present;
    if (c.type.find("civwarlordssave") == std::string::npos) {
        EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, key), c.written ? (c.associated ? self : GameBts) : before);
    }
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, SavedGameKey),
              c.associated ? self : BaseGameCommand("E:\\Civ4"));
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, WarlordsSaveKey),
              c.associated ? self : ExpansionCommand("E:\\Civ4"));
    if (c.written) {
        EXPECT_EQ(notice, "");
    } else {
        EXPECT_EQ(notice.rfind("The association of Beyond the Sword's saved games was left as it was: their "
                               "file type \"",
                               0),
                  0u)
            << notice;
        EXPECT_NE(notice.find(c.type.substr(0, 40)), std::string::npos) << notice;
        EXPECT_LT(notice.size(), 300u);
    }
    // Nothing went to the per-user classes either.
    HKEY classes = nullptr;
    EXPECT_NE(RegOpenKeyExW(user, L"Software\\Classes", 0, KEY_READ, &classes), ERROR_SUCCESS);
}

const std::string NotepadCommand = "%SystemRoot%\\system32\\NOTEPAD.EXE %1";

INSTANTIATE_TEST_SUITE_P(
    Cases, BeyondTheSwordAssociation,
    ::testing::Values(
        BeyondTheSwordType{"GameTypeWithoutCommand", "CivBeyondSwordSave", "", false, true},
        BeyondTheSwordType{"GameTypeOpeningTheGame", "CivBeyondSwordSave",
                           "\"D:\\Old Civ4\\Beyond the Sword\\CIV4BEYONDSWORD.EXE\" /FXSLOAD=\"%1\"", true,
                           true},
        BeyondTheSwordType{"GameTypeOpeningTheGameUnquoted", "civbeyondswordsave",
                           "C:\\Program Files\\Civ4\\Beyond the Sword\\Civ4BeyondSword.exe /FXSLOAD=\"%1\"",
                           true, true},
        BeyondTheSwordType{"GameTypeWithVersionOpeningKorvanta", "CivBeyondSwordSave.1",
                           "\"C:\\Old place\\korvanta.exe\" -f \"%1\"", false, true},
        BeyondTheSwordType{"txtfile", "txtfile", NotepadCommand, true, false},
        BeyondTheSwordType{"exefile", "exefile", "\"%1\" %*", false, false},
        BeyondTheSwordType{"GameTypeOpeningAnotherProgram", "CivBeyondSwordSave",
                           "\"C:\\Tools\\viewer.exe\" \"%1\"", true, false},
        BeyondTheSwordType{"GameTypeOpeningAProgramNamedLikeTheGame", "CivBeyondSwordSave",
                           "\"C:\\Tools\\Civ4BeyondSword.exe.cmd\" \"%1\"", true, false},
        BeyondTheSwordType{"NameStartingLikeTheGames", "CivBeyondSwordSaveViewer", "", true, false},
        BeyondTheSwordType{"Path", "Evil\\shell", "", false, false},
        BeyondTheSwordType{"WarlordsType", "civwarlordssave", "", false, false},
        BeyondTheSwordType{"VersionTooLongForTheRegistry", "CivBeyondSwordSave." + std::string(300, '1'), "",
                           true, false},
        BeyondTheSwordType{"NameTooLongForTheRegistry", std::string(300, 'x'), "", false, false}),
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
