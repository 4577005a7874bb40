// Help on the command line: a message box with the switches, in the
// interface language, and nothing else.
#include "e2e/Installation.h"
#include <gtest/gtest.h>

using namespace e2e;

namespace {

// One row of the parameter table; Name also becomes the test's name through the lambda at the end,
// so it must be unique and made of identifier characters.
struct HelpCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Language; // empty: Korvanta.ini names none
};

// Google Test calls this to show the parameter in messages, so a failure names the case rather
// than dumping the struct's bytes.
void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << c.Name;
}

class Help : public testing::TestWithParam<HelpCase> {};

TEST_P(Help, ShowsTheSwitchesAndStartsNothing) {
    const HelpCase& c = GetParam();
    Installation install("help");
    install.AddGameExecutables();
    // With no language, Korvanta.ini holds only the [General] keys; otherwise one "Language=" line
    // is added, such as "Language=Deutsch".
    install.Configure(c.Language.empty() ? "" : "Language=" + c.Language + "\r\n");
    // A profile that "-p" would start at once, were help not asked for.
    WriteBytes(install.ProfilesIni(), "[Profiles]\r\nDuel=0\r\n[Duel]\r\nFullScreen=1\r\n");
    // Taken after every file is in place, so the comparison at the end sees only what korvanta.exe
    // did.
    const Snapshot before = TakeSnapshot(install.Root());

    Korvanta korvanta;
    korvanta.Start(install.Exe(), c.Arguments);
    MessageBoxInfo box;
    ASSERT_TRUE(korvanta.WaitForMessageBox(box));
    EXPECT_EQ(box.Title, "Korvanta");
    const std::string languages = ReadBytes(install.ProgramDir() + "\\KorvantaLanguages.ini");
    const std::string section = c.Language.empty() ? "English" : c.Language;
    for (const char* key :
         {"HelpIntro", "HelpProfile", "HelpSaveGame", "HelpContinue", "HelpHelp", "HelpExample"}) {
        const std::string line = IniValue(languages, section, key);
        // Must stop here: an empty line would be found in any text, since find("") returns 0.
        ASSERT_FALSE(line.empty()) << section << " lacks " << key;
        EXPECT_NE(box.Text.find(line), std::string::npos) << key << " not in:\n" << box.Text;
    }
    // No window of Korvanta's own while the box is up.
    EXPECT_EQ(korvanta.Form("frmMain"), nullptr);
    EXPECT_EQ(korvanta.Form("frmOptions"), nullptr);

    // The process can end only after the box is answered, so this must come before WaitForExit.
    korvanta.Answer(box);
    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.ExitCode(), 0u);
    // Neither the base game's stub nor the Warlords stub ran, even in LongAfterProfile, where "-p
    // Duel" comes before "--help".
    EXPECT_FALSE(install.StubStarted(false));
    EXPECT_FALSE(install.StubStarted(true));
    EXPECT_TRUE(TakeSnapshot(install.Root()) == before) << "a file was written, changed or removed";
}

INSTANTIATE_TEST_SUITE_P(CommandLine, Help,
                         testing::Values(HelpCase{"Slash", {"/?"}, ""}, HelpCase{"Short", {"-h"}, ""},
                                         HelpCase{"LongAfterProfile", {"-p", "Duel", "--help"}, ""},
                                         HelpCase{"Russian", {"-h"}, "Русский"},
                                         HelpCase{"German", {"/?"}, "Deutsch"}),
                         [](const testing::TestParamInfo<HelpCase>& info) { return info.param.Name; });

} // namespace
