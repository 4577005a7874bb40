#include "AppFixture.h"
#include "AssociationRegistry.h"
#include "app/game/Association.h"
#include "app/windows/MainForm.h"
#include "platform/Exception.h"
#include "platform/System.h"
#include <algorithm>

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

// The types the game registered, holding Korvanta's commands of an older
// place: the tick gives them this copy's, a cleared box the game's.
TEST_P(OpenCommandTest, WritesBothOpenCommandsForTheTick) {
    const OpenCommandCase& c = GetParam();
    const std::string self = "C:\\Program Files\\Корванта 0.6\\korvanta.exe";
    const std::string ticked = "\"" + self + "\" -f \"%1\"";
    Start();
    TestOverrides().ProgramPath = self;
    HKEY user = registry_.RedirectCurrentUser();
    RegisterSaveExtensions();
    for (const char* key : {SavedGameKey, WarlordsSaveKey})
        SetDefault(key, "\"C:\\Korvanta 0.5\\korvanta.exe\" -f \"%1\"");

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

// Each edition's save type is outside input: the extension key names it, and
// only the game's own type whose command is absent or starts the game or
// Korvanta gets an open command; a cleared box leaves the game's own command.
// Any other is left as it was, and the returned text says so. Nothing is
// made up for an extension Windows does not know while its edition is not
// installed (an installed one's is UnclaimedExtensions' concern).
enum class After { Korvanta, TheGame, AsItWas };
enum class Said { Nothing, LeftAsItWas };

struct TypeCase {
    const char* what;
    Edition edition;
    std::string named;   // the extension key's default value; empty: no extension key
    std::string type;    // the type set up and looked at
    std::string present; // its open command beforehand; empty: none
    bool associated;
    After after;
    Said said = Said::Nothing;
    bool installed = false; // the edition's executable in the game folder
};

void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.what;
}

class SaveTypeAssociation : public AssociationTest, public ::testing::WithParamInterface<TypeCase> {};

const char Self[] = "C:\\Korvanta\\korvanta.exe";
const std::string NotepadCommand = "%SystemRoot%\\system32\\NOTEPAD.EXE %1";
const std::string OlderKorvanta = "\"C:\\Old place\\korvanta.exe\" -f \"%1\"";
const std::string BeyondTheSwordsOwn = "\"D:\\Civ4\\Beyond the Sword\\Civ4BeyondSword.exe\" \"%1\"";

std::string ExecutableIn(const std::string& game, Edition edition) {
    const char* executable[] = {"\\Civilization4.exe", "\\Warlords\\Civ4Warlords.exe",
                                "\\Beyond the Sword\\Civ4BeyondSword.exe"};
    return game + executable[static_cast<int>(edition)];
}

std::string GameCommand(const std::string& game, Edition edition) {
    return "\"" + ExecutableIn(game, edition) + "\" /FXSLOAD=\"%1\"";
}

// The keys directly under the classes root.
std::vector<std::string> ClassesKeys() {
    std::vector<std::string> names;
    wchar_t name[1024];
    for (DWORD i = 0;; ++i) {
        DWORD size = 1024;
        if (RegEnumKeyExW(HKEY_CLASSES_ROOT, i, name, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.push_back(WideToUtf8(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_P(SaveTypeAssociation, WritesOnlyTheGamesOwnTypeOpeningTheGameOrKorvanta) {
    const TypeCase& c = GetParam();
    const std::string extension = InfoOf(c.edition).SaveExtension;
    Start();
    TestOverrides().ProgramPath = Self;
    HKEY user = registry_.RedirectCurrentUser();
    if (c.installed)
        WriteBytes(ExecutableIn(Game(), c.edition), "");
    if (!c.named.empty())
        SetDefault(extension, c.named);
    const std::string key = c.type + "\\shell\\open\\command";
    if (!c.present.empty())
        SetDefault(key, c.present, REG_EXPAND_SZ);

    std::string notice;
    ASSERT_NO_THROW(notice = WriteAssociation(c.associated, Game()));

    const std::string before = c.present.empty() ? "<none>" : c.present;
    const std::string expected = c.after == After::Korvanta  ? std::string("\"") + Self + "\" -f \"%1\""
                                 : c.after == After::TheGame ? GameCommand(Game(), c.edition)
                                                             : before;
    // Read back unexpanded, as it was set.
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, key), expected);
    // No other type was made.
    std::vector<std::string> keys;
    if (!c.named.empty())
        keys.push_back(extension);
    if (!c.present.empty() || c.after != After::AsItWas)
        keys.push_back(c.type.substr(0, c.type.find('\\')));
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(ClassesKeys(), keys);
    switch (c.said) {
    case Said::Nothing:
        EXPECT_EQ(notice, "");
        break;
    case Said::LeftAsItWas:
        EXPECT_EQ(notice.rfind("The association of saved games ending in " + extension +
                                   " was left as it was: their file type \"",
                               0),
                  0u)
            << notice;
        EXPECT_NE(notice.find(c.named.substr(0, 40)), std::string::npos) << notice;
        EXPECT_LT(notice.size(), 300u);
        break;
    }
    // Nothing went to the per-user classes either.
    HKEY classes = nullptr;
    EXPECT_NE(RegOpenKeyExW(user, L"Software\\Classes", 0, KEY_READ, &classes), ERROR_SUCCESS);
}

const Edition Base = Edition::Base;
const Edition Warlords = Edition::Warlords;
const Edition Bts = Edition::BeyondTheSword;
const char BtsType[] = "CivBeyondSwordSave";
const After Korvanta = After::Korvanta, TheGame = After::TheGame, AsItWas = After::AsItWas;
const Said Left = Said::LeftAsItWas;

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTypeAssociation,
    ::testing::Values(
        TypeCase{"NoCommandTicked", Base, "Civ4SavedGame", "Civ4SavedGame", "", true, Korvanta},
        TypeCase{"NoCommandCleared", Base, "Civ4SavedGame", "Civ4SavedGame", "", false, TheGame},
        TypeCase{"GamesCommandTicked", Base, "Civ4SavedGame", "Civ4SavedGame",
                 "\"D:\\Old Civ4\\CIVILIZATION4.EXE\" \"%1\"", true, Korvanta},
        TypeCase{"GamesCommandCleared", Base, "Civ4SavedGame", "Civ4SavedGame",
                 "\"D:\\Old Civ4\\CIVILIZATION4.EXE\" \"%1\"", false, AsItWas},
        TypeCase{"KorvantasCommandCleared", Base, "Civ4SavedGame", "Civ4SavedGame", OlderKorvanta, false,
                 TheGame},
        TypeCase{"NotepadTicked", Base, "Civ4SavedGame", "Civ4SavedGame", NotepadCommand, true, AsItWas,
                 Left},
        TypeCase{"NotepadCleared", Base, "Civ4SavedGame", "Civ4SavedGame", NotepadCommand, false, AsItWas,
                 Left},
        TypeCase{"ExtensionNamingAnotherType", Base, "txtfile", "txtfile", NotepadCommand, true, AsItWas,
                 Left},
        TypeCase{"NotRegisteredTickedWithoutTheGame", Base, "", "Civ4SavedGame", "", true, AsItWas},
        TypeCase{"NotRegisteredCleared", Base, "", "Civ4SavedGame", OlderKorvanta, false, AsItWas,
                 Said::Nothing, true},
        TypeCase{"WarlordsNoCommandTicked", Warlords, "CivWarlordsSave", "CivWarlordsSave", "", true,
                 Korvanta},
        TypeCase{"WarlordsKorvantasCommandCleared", Warlords, "CivWarlordsSave", "CivWarlordsSave",
                 OlderKorvanta, false, TheGame},
        TypeCase{"WarlordsExtensionNamingTheBaseGamesType", Warlords, "Civ4SavedGame", "Civ4SavedGame", "",
                 true, AsItWas, Left},
        TypeCase{"BtsNoCommandCleared", Bts, BtsType, BtsType, "", false, TheGame},
        TypeCase{"BtsOpeningTheGame", Bts, BtsType, BtsType,
                 "\"D:\\Old Civ4\\Beyond the Sword\\CIV4BEYONDSWORD.EXE\" /FXSLOAD=\"%1\"", true, Korvanta},
        TypeCase{"BtsOpeningTheGameUnquoted", Bts, "civbeyondswordsave", "civbeyondswordsave",
                 "C:\\Program Files\\Civ4\\Beyond the Sword\\Civ4BeyondSword.exe /FXSLOAD=\"%1\"", true,
                 Korvanta},
        TypeCase{"BtsOwnCommandCleared", Bts, BtsType, BtsType, BeyondTheSwordsOwn, false, AsItWas},
        TypeCase{"BtsWithVersionOpeningKorvanta", Bts, "CivBeyondSwordSave.1", "CivBeyondSwordSave.1",
                 OlderKorvanta, false, TheGame},
        TypeCase{"txtfile", Bts, "txtfile", "txtfile", NotepadCommand, true, AsItWas, Left},
        TypeCase{"exefile", Bts, "exefile", "exefile", "\"%1\" %*", false, AsItWas, Left},
        TypeCase{"BtsOpeningAnotherProgram", Bts, BtsType, BtsType, "\"C:\\Tools\\viewer.exe\" \"%1\"", true,
                 AsItWas, Left},
        TypeCase{"BtsOpeningAProgramNamedLikeTheGame", Bts, BtsType, BtsType,
                 "\"C:\\Tools\\Civ4BeyondSword.exe.cmd\" \"%1\"", true, AsItWas, Left},
        TypeCase{"NameStartingLikeTheGames", Bts, "CivBeyondSwordSaveViewer", "CivBeyondSwordSaveViewer", "",
                 true, AsItWas, Left},
        TypeCase{"Path", Bts, "Evil\\shell", "Evil\\shell", "", false, AsItWas, Left},
        TypeCase{"WarlordsTypeForBts", Bts, "civwarlordssave", "civwarlordssave", "", false, AsItWas, Left},
        TypeCase{"VersionTooLongForTheRegistry", Bts, "CivBeyondSwordSave." + std::string(300, '1'),
                 "CivBeyondSwordSave." + std::string(300, '1'), "", true, AsItWas, Left},
        TypeCase{"NameTooLongForTheRegistry", Bts, std::string(300, 'x'), std::string(300, 'x'), "", false,
                 AsItWas, Left}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.what); });

// An extension no program claims, through the classes root or for this
// user, is nobody's: a tick registers the game's own type for it, opening
// Korvanta, for this user (and through the root, which under Wine and these
// stand-ins does not show the user's classes); clearing the box takes back
// exactly that. A type or extension that another program owns stays as it was.
struct UnclaimedCase {
    const char* what;
    Edition edition;
    bool installed;
    std::string extensionTo; // what the extension names beforehand, "" none
    bool perUser;            // that claim made for this user only
    std::string command;     // the game's own type's command beforehand, "" none, "<game>" the game's
    bool registered;         // the tick registers the game's type
    Said said = Said::Nothing;
    bool keyWithoutType = false; // the extension's key there beforehand, naming no type
};

void PrintTo(const UnclaimedCase& c, std::ostream* os) {
    *os << c.what;
}

class UnclaimedExtensions : public AssociationTest, public ::testing::WithParamInterface<UnclaimedCase> {
  protected:
    // Every key and value under a root, one line each, for comparing before and after.
    static std::vector<std::string> Tree(HKEY root, const std::wstring& path = L"") {
        std::vector<std::string> lines;
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return lines;
        wchar_t name[1024];
        for (DWORD i = 0;; ++i) {
            DWORD size = 1024;
            if (RegEnumValueW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            const std::string value = WideToUtf8(std::wstring(name, size));
            lines.push_back(WideToUtf8(path) + " [" + value + "] " + ValueText(key, value));
        }
        std::vector<std::wstring> subkeys;
        for (DWORD i = 0;; ++i) {
            DWORD size = 1024;
            if (RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            subkeys.push_back(std::wstring(name, size));
        }
        RegCloseKey(key);
        lines.push_back(WideToUtf8(path));
        for (const std::wstring& subkey : subkeys)
            for (const std::string& line : Tree(root, path.empty() ? subkey : path + L"\\" + subkey))
                lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    static std::string ValueText(HKEY key, const std::string& name) {
        wchar_t data[2048];
        DWORD size = sizeof data;
        if (RegGetValueW(key, nullptr, Utf8ToWide(name).c_str(),
                         RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, data,
                         &size) != ERROR_SUCCESS)
            return "<not text>";
        return WideToUtf8(data);
    }
};

TEST_P(UnclaimedExtensions, AreRegisteredForThisUserAndTakenBack) {
    const UnclaimedCase& c = GetParam();
    const std::string extension = InfoOf(c.edition).SaveExtension;
    const std::string type = extension.substr(1);
    const std::string korvanta = std::string("\"") + Self + "\" -f \"%1\"";
    Start();
    TestOverrides().ProgramPath = Self;
    HKEY user = registry_.RedirectCurrentUser();
    // As every user has it; it stays when all that Korvanta wrote below it goes.
    HKEY classes = nullptr;
    ASSERT_EQ(RegCreateKeyExW(user, L"Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &classes,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(classes);
    if (c.installed)
        WriteBytes(ExecutableIn(Game(), c.edition), "");
    if (!c.extensionTo.empty())
        SetDefaultIn(c.perUser ? user : HKEY_CLASSES_ROOT,
                     (c.perUser ? "Software\\Classes\\" : "") + extension, c.extensionTo);
    if (!c.command.empty())
        SetDefault(type + "\\shell\\open\\command",
                   c.command == "<game>" ? GameCommand(Game(), c.edition) : c.command);
    if (c.keyWithoutType)
        SetDefault(extension + "\\OpenWithProgids", "");
    const std::vector<std::string> classesBefore = Tree(HKEY_CLASSES_ROOT), userBefore = Tree(user);

    std::string notice;
    ASSERT_NO_THROW(notice = WriteAssociation(true, Game()));

    const std::string perUserExtension = "Software\\Classes\\" + extension;
    const std::string perUserCommand = "Software\\Classes\\" + type + "\\shell\\open\\command";
    if (c.registered) {
        EXPECT_EQ(DefaultValue(user, perUserExtension), type);
        EXPECT_EQ(DefaultValue(user, perUserCommand), korvanta);
        EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, extension), type);
        EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, type + "\\shell\\open\\command"), korvanta);
    } else {
        EXPECT_EQ(Tree(user), userBefore);
        EXPECT_EQ(Tree(HKEY_CLASSES_ROOT), classesBefore);
    }
    const std::string left = "The association of saved games ending in " + extension + " was left as it was";
    EXPECT_EQ(c.said == Said::LeftAsItWas ? notice.substr(0, left.size()) : notice,
              c.said == Said::LeftAsItWas ? left : "");
    // The next Save with the box still ticked changes nothing more.
    const std::vector<std::string> classesTicked = Tree(HKEY_CLASSES_ROOT), userTicked = Tree(user);
    ASSERT_NO_THROW(WriteAssociation(true, Game()));
    EXPECT_EQ(Tree(HKEY_CLASSES_ROOT), classesTicked);
    EXPECT_EQ(Tree(user), userTicked);

    // What was registered is gone, to the last empty key; the rest is as it was.
    ASSERT_NO_THROW(WriteAssociation(false, Game()));
    EXPECT_EQ(Tree(HKEY_CLASSES_ROOT), classesBefore);
    EXPECT_EQ(Tree(user), userBefore);
}

const UnclaimedCase UnclaimedCases[] = {
    {"BeyondTheSword", Bts, true, "", false, "", true},
    {"Warlords", Warlords, true, "", false, "", true},
    {"BaseGame", Base, true, "", false, "", true},
    // The type's command opens the game: the game's type is nobody else's.
    {"TypeOpeningTheGame", Bts, true, "", false, "<game>", true},
    {"ExtensionKeyNamingNoType", Bts, true, "", false, "", true, Said::Nothing, true},
    {"NotInstalled", Bts, false, "", false, "", false},
    {"TypeOpeningAnotherProgram", Bts, true, "", false, "\"C:\\Tools\\viewer.exe\" \"%1\"", false, Left},
    {"ClaimedByAnotherProgram", Bts, true, "txtfile", false, "", false, Left},
    {"ClaimedByAnotherProgramForThisUser", Bts, true, "txtfile", true, "", false, Left},
};

INSTANTIATE_TEST_SUITE_P(Cases, UnclaimedExtensions, ::testing::ValuesIn(UnclaimedCases),
                         [](const auto& info) { return std::string(info.param.what); });

// Claimed by the game's own type: the tick and the clear work on its command
// as ever, and nothing is registered for this user.
TEST_F(AssociationTest, AnExtensionTheGamesTypeClaimsIsNotRegisteredAgain) {
    Start();
    TestOverrides().ProgramPath = Self;
    HKEY user = registry_.RedirectCurrentUser();
    WriteBytes(ExecutableIn(Game(), Bts), "");
    SetDefault(".CivBeyondSwordSave", "CivBeyondSwordSave");
    SetDefault("CivBeyondSwordSave\\shell\\open\\command", GameCommand(Game(), Bts));

    EXPECT_EQ(WriteAssociation(true, Game()), "");
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, "CivBeyondSwordSave\\shell\\open\\command"),
              std::string("\"") + Self + "\" -f \"%1\"");
    EXPECT_EQ(WriteAssociation(false, Game()), "");
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, "CivBeyondSwordSave\\shell\\open\\command"),
              GameCommand(Game(), Bts));
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, ".CivBeyondSwordSave"), "CivBeyondSwordSave");
    HKEY classes = nullptr;
    EXPECT_NE(RegOpenKeyExW(user, L"Software\\Classes", 0, KEY_READ, &classes), ERROR_SUCCESS);
}

// What another program changed after the registration is its own: clearing
// takes back only what still is Korvanta's.
TEST_F(AssociationTest, ClearingLeavesWhatAnotherProgramChangedSince) {
    Start();
    TestOverrides().ProgramPath = Self;
    HKEY user = registry_.RedirectCurrentUser();
    WriteBytes(ExecutableIn(Game(), Bts), "");
    ASSERT_EQ(WriteAssociation(true, Game()), "");
    ASSERT_EQ(DefaultValue(user, "Software\\Classes\\.CivBeyondSwordSave"), "CivBeyondSwordSave");
    // A viewer took the extension for this user; the root's copy is left to Korvanta.
    SetDefaultIn(user, "Software\\Classes\\.CivBeyondSwordSave", "ViewerSave");
    SetDefaultIn(user, "Software\\Classes\\.CivBeyondSwordSave\\OpenWithProgids", "");

    ASSERT_EQ(WriteAssociation(false, Game()), "");

    EXPECT_EQ(DefaultValue(user, "Software\\Classes\\.CivBeyondSwordSave"), "ViewerSave");
    EXPECT_EQ(DefaultValue(user, "Software\\Classes\\.CivBeyondSwordSave\\OpenWithProgids"), "");
    EXPECT_EQ(DefaultValue(user, "Software\\Classes\\CivBeyondSwordSave\\shell\\open\\command"), "<none>");
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, ".CivBeyondSwordSave"), "<none>");
    EXPECT_EQ(ClassesKeys(), std::vector<std::string>{});
    // The mark is gone with what it marked: a later tick sees another program's extension.
    EXPECT_NE(WriteAssociation(true, Game()), "");
    EXPECT_EQ(DefaultValue(user, "Software\\Classes\\.CivBeyondSwordSave"), "ViewerSave");
}

TEST_F(AssociationTest, TheFirstRefusedCommandStopsBeforeTheSecond) {
    Start();
    HKEY refusing = registry_.RefuseClasses(true);
    RegisterSaveExtensions(refusing, REG_OPTION_VOLATILE);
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
