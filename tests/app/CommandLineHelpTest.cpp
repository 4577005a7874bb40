/*
 * Checks the command-line help. The argument-list form of HelpRequested must match "/?", "-h" and
 * "--help" only as whole arguments, and its no-argument form must read the process command line
 * set through TestOverrides. HelpText is compared with text the fixture builds on its own from
 * KorvantaLanguages.ini, with the language taken from Korvanta.ini when none is passed. Lines a
 * language lacks must appear in English one by one, which the last test reaches by rewriting the
 * language file and clearing the cached texts.
 */
#include "AppFixture.h"
#include "app/settings/LanguageTexts.h"
#include "app/start/CommandLine.h"
#include "platform/System.h"
#include "TIniFile.h"
#include <string>
#include <vector>

namespace {

// Same order as ShippedHelp joins them; used to require each key, non-empty, in every shipped
// language.
const std::vector<std::string> HelpKeys = {"HelpIntro",    "HelpProfile", "HelpSaveGame",
                                           "HelpContinue", "HelpHelp",    "HelpExample"};

class CommandLineHelpTest : public AppFixture {
  protected:
    // The empty default makes an absent key read as "", which the per-key check then reports as
    // missing.
    std::string Shipped(const std::string& language, const std::string& key) const {
        return TIniFile(ProgramFile("KorvantaLanguages.ini")).ReadString(language, key, "");
    }
    // The shipped lines of a language, laid out as the message box shows them.
    std::string ShippedHelp(const std::string& language) const {
        // Six lines joined by five "\n\n" separators, so an intro "A" and a profile line "B" start
        // the text as "A\n\nB\n\n".
        return Shipped(language, "HelpIntro") + "\n\n" + Shipped(language, "HelpProfile") + "\n\n" +
               Shipped(language, "HelpSaveGame") + "\n\n" + Shipped(language, "HelpContinue") + "\n\n" +
               Shipped(language, "HelpHelp") + "\n\n" + Shipped(language, "HelpExample");
    }
};

TEST(CommandLineHelp, WhichArgumentsAskForHelp) {
    struct Case {
        std::vector<std::string> Arguments;
        bool Help;
    };
    const Case cases[] = {
        {{}, false},
        {{"/?"}, true},
        {{"-h"}, true},
        {{"--help"}, true},
        {{"-f", "C:\\Saves\\a.CivWarlordsSave", "--help"}, true},
        {{"-p", "Duel", "/?"}, true},
        // Switches are compared as they stand, like "-f" and "-p".
        {{"-H"}, false},
        {{"--HELP"}, false},
        {{"/h"}, false},
        {{"-?"}, false},
        {{"-help"}, false},
        {{" -h"}, false},
        {{"-p", "Duel"}, false},
        {{"-f", "C:\\Saves\\-h.CivWarlordsSave"}, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Brackets show every argument and any stray space, e.g. "[ -h]", so a failing case names
        // itself.
        for (const std::string& a : c.Arguments)
            shown += "[" + a + "]";
        EXPECT_EQ(HelpRequested(c.Arguments), c.Help) << shown;
    }
}

TEST_F(CommandLineHelpTest, TheProcessArgumentsAreTheOnesTested) {
    TestOverrides().CommandLine = L"\"C:\\Games\\Korvanta\\korvanta.exe\" -f x.CivWarlordsSave";
    EXPECT_FALSE(HelpRequested());
    // The quoted "-h" still counts, so quotes are removed before the switches are compared.
    TestOverrides().CommandLine = L"\"C:\\Games\\Korvanta\\korvanta.exe\" -f x.CivWarlordsSave \"-h\"";
    EXPECT_TRUE(HelpRequested());
}

TEST_F(CommandLineHelpTest, EveryShippedLanguageHasItsOwnHelp) {
    const std::string english = ShippedHelp("English");
    for (const std::string& language : LanguageNames()) {
        for (const std::string& key : HelpKeys)
            ASSERT_FALSE(Shipped(language, key).empty()) << language << " lacks " << key;
        const std::string text = HelpText(language);
        EXPECT_EQ(text, ShippedHelp(language)) << language;
        // The switches themselves are never translated.
        for (const char* word : {"-p ", "-f ", "/?", "-h", "--help", "korvanta.exe -p \""})
            EXPECT_NE(text.find(word), std::string::npos) << language << " lacks " << word;
        // Each language must differ from English, so a section that is only a copy of English is
        // caught.
        if (language != "English") {
            EXPECT_NE(text, english) << language;
        }
    }
}

TEST_F(CommandLineHelpTest, LanguageComesFromKorvantaIni) {
    struct Case {
        const char* Ini; // nullptr: no Korvanta.ini
        std::string Language;
    };
    // The nullptr case must come first: later cases write Korvanta.ini, and nothing removes it
    // before the next case.
    const Case cases[] = {
        {nullptr, "English"},
        {"[General]\r\nLanguage=Deutsch\r\n", "Deutsch"},
        {"[General]\r\nLanguage=Русский\r\n", "Русский"},
        // Language names match without regard to case, as at start-up.
        {"[General]\r\nLanguage=deutsch\r\n", "Deutsch"},
        {"[General]\r\nCivDir=C:\\Games\r\n", "English"},
    };
    for (const Case& c : cases) {
        if (c.Ini)
            WriteBytes(ProgramFile("Korvanta.ini"), c.Ini);
        else
            ASSERT_FALSE(Exists(ProgramFile("Korvanta.ini")));
        EXPECT_EQ(HelpText(), ShippedHelp(c.Language)) << (c.Ini ? c.Ini : "no Korvanta.ini");
    }
    // Reading the configuration wrote nothing.
    EXPECT_EQ(ReadBytes(ProgramFile("Korvanta.ini")), "[General]\r\nCivDir=C:\\Games\r\n");
}

// A language the file does not know, or a section without the help lines
// (an older language file), still gives a usable text: English, line by line.
TEST_F(CommandLineHelpTest, MissingLinesAreGivenInEnglish) {
    // Both English values are read before the language file is rewritten below, because the
    // rewrite drops the English section.
    const std::string english = ShippedHelp("English");
    const std::string englishHelpLine = Shipped("English", "HelpHelp");
    EXPECT_EQ(HelpText("Klingon"), english);
    EXPECT_EQ(HelpText(""), english);

    WriteBytes(ProgramFile("KorvantaLanguages.ini"), "[Old]\r\nProfile=Profil\r\nHelpHelp=Hilfe: /?\r\n");
    ForgetLanguageTexts(); // the file is read once per run of the program
    const std::string text = HelpText("Old");
    EXPECT_EQ(text.find(englishHelpLine), std::string::npos);
    // Framed by "\n\n" on both sides, the section's own help line sits between its neighbours, not
    // at either end.
    EXPECT_NE(text.find("\n\nHilfe: /?\n\n"), std::string::npos) << text;
    // The rewritten file has no English section, yet the text still starts with the English intro,
    // so the fallback lines come from the program rather than the file.
    EXPECT_EQ(text.rfind("Korvanta understands these switches", 0), 0u) << text;
}

} // namespace
