// The picture buttons' names, which a screen reader takes from their window
// text. The buttons are found as windows, not by a list of them, so that a new
// picture button without a name fails here.
#include "AppFixture.h"
#include "CaseName.h"
#include "TIniFile.h"
#include "platform/Text.h"
#include <map>
#include <string>

namespace {

// Every owner-drawn "Button" in the window, by its automation name, with its
// window text.
std::map<std::string, std::string> PictureButtonsOf(HWND window) {
    std::map<std::string, std::string> found;
    EnumChildWindows(
        window,
        [](HWND hwnd, LPARAM param) -> BOOL {
            wchar_t windowClass[16];
            const int length = GetClassNameW(hwnd, windowClass, 16);
            const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
            if (std::wstring(windowClass, static_cast<size_t>(length)) != L"Button" ||
                (style & BS_TYPEMASK) != BS_OWNERDRAW)
                return TRUE;
            std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
            text.resize(
                static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
            (*reinterpret_cast<std::map<std::string, std::string>*>(param))[NameOf(hwnd)] = WideToUtf8(text);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The picture buttons of both windows, with every page of the main window made.
std::map<std::string, std::string> PictureButtons() {
    MainWindow()->Game();
    MainWindow()->Modding();
    std::map<std::string, std::string> found = PictureButtonsOf(MainWindow()->Handle());
    for (const auto& [name, text] : PictureButtonsOf(OptionsWindow()->Handle()))
        found["frmOptions." + name] = text;
    return found;
}

// The language file's key for each picture button's name.
const std::map<std::string, std::string> NameKeys = {
    {"sbSaveProfile", "SaveProfile"}, {"sbBrowsePTS", "BrowseSaves"}, {"SpeedButton1", "Perfences"},
    {"sbCancel", "Cancle"},           {"sbStart", "StartGame"},
};

void Press(const TControl& button) {
    SendMessageW(button.Handle(), BM_CLICK, 0, 0);
}

struct LanguageCase {
    const char* what;
    std::string first;  // in Korvanta.ini at the start
    std::string second; // saved in the options dialog
};
const std::vector<LanguageCase> LanguageCases = {
    {"English then Russian", "English", "Русский"},
    {"Russian then English", "Русский", "English"},
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.what;
}

class PictureNamesTest : public AppFixture, public ::testing::WithParamInterface<LanguageCase> {
  protected:
    std::string Shipped(const std::string& language, const std::string& key) const {
        return TIniFile(ProgramFile("KorvantaLanguages.ini")).ReadString(language, key, "");
    }

    // Each button named by its key in the language, none without a name.
    std::map<std::string, std::string> ExpectNamed(const std::string& language) const {
        const std::map<std::string, std::string> buttons = PictureButtons();
        EXPECT_EQ(buttons.size(), NameKeys.size());
        for (const auto& [name, text] : buttons) {
            SCOPED_TRACE(language + " " + name);
            EXPECT_FALSE(text.empty());
            const auto key = NameKeys.find(name);
            if (key == NameKeys.end()) {
                ADD_FAILURE() << "a picture button with no name key: " << text;
                continue;
            }
            EXPECT_FALSE(Shipped(language, key->second).empty());
            EXPECT_EQ(text, Shipped(language, key->second));
        }
        return buttons;
    }
};

TEST_P(PictureNamesTest, EveryPictureButtonIsNamedInTheLanguageFromTheStartAndAfterAChange) {
    const LanguageCase& c = GetParam();
    Configure(InstallGame({}), "Language=" + c.first + "\r\n");
    Start();
    const std::map<std::string, std::string> first = ExpectNamed(c.first);

    Press(MainWindow()->SpeedButton1);
    OptionsWindow()->cbLanguage.SetText(c.second);
    Press(OptionsWindow()->btnSave);
    ASSERT_EQ(MainWindow()->UiLanguage, c.second);
    const std::map<std::string, std::string> second = ExpectNamed(c.second);
    for (const auto& [name, text] : second) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(first.count(name));
        EXPECT_NE(text, first.at(name));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PictureNamesTest, ::testing::ValuesIn(LanguageCases),
                         [](const auto& info) { return CaseName(info.param.what, info.index); });

class PictureNamesFallbackTest : public AppFixture {};

// A player's own language file from before the names, or with a name left
// empty: "0" or nothing is no name, so the English one stands.
TEST_F(PictureNamesFallbackTest, AnOldLanguageFileLeavesTheEnglishNames) {
    WriteBytes(ProgramFile("KorvantaLanguages.ini"), "[Old]\r\nProfile=Profil\r\nPerfences=\r\n");
    Configure(InstallGame({}), "Language=Old\r\n");
    Start();
    ASSERT_EQ(MainWindow()->lbProfile.Caption(), "Profil");
    EXPECT_EQ(PictureButtons(),
              (std::map<std::string, std::string>{{"sbSaveProfile", "Save profile"},
                                                  {"sbBrowsePTS", "Choose the saves folder"},
                                                  {"SpeedButton1", "Options"},
                                                  {"sbCancel", "Cancel"},
                                                  {"sbStart", "Start the game"}}));
}

} // namespace
