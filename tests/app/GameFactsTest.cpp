// What Korvanta reads of the installed game without starting it: the patch
// level in GlobalDefines.xml, the Steam branch in the app manifest, the
// large-address flag in the executable's header, and where the folder came from.
#include "AppFixture.h"
#include "AssociationRegistry.h"
#include "InstallLayout.h"
#include "app/game/GameFiles.h"
#include "app/game/Installation.h"
#include "app/game/SteamFiles.h"
#include "app/settings/LanguageTexts.h"
#include "platform/FileNames.h"
#include <functional>

namespace {

// ---- The parsers, on bytes ----

// Bytes of a literal, NULs included.
template <size_t N> std::string Bytes(const char (&text)[N]) {
    // N counts the literal's closing NUL, so N - 1 drops only that one byte. The (pointer, length)
    // constructor keeps embedded NULs, where converting the bare literal would stop at the first
    // one.
    return std::string(text, N - 1);
}

// The name and value go in verbatim, so a case can surround them with blanks. The tabs and CRLF
// line ends follow the shipped layout.
std::string Define(const std::string& name, const std::string& value) {
    return "\t<Define>\r\n\t\t<DefineName>" + name + "</DefineName>\r\n\t\t<iDefineIntVal>" + value +
           "</iDefineIntVal>\r\n\t</Define>\r\n";
}

// GlobalDefines.xml as the game ships it: a declaration, comments, the root
// element and one Define block per value.
std::string Defines(const std::string& blocks) {
    // The declaration and two comments come before the root element, so the parser has to step
    // past them before it reaches any Define block.
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!-- Sid Meier's Civilization 4 -->\r\n"
           "<!-- Global Defines -->\r\n<Civ4Defines xmlns=\"x-schema:CIV4GlobalDefinesSchema.xml\">\r\n" +
           blocks + "</Civ4Defines>\r\n";
}

// Gives the text up to the first occurrence of part. When part is absent, find returns npos and
// substr keeps the whole text.
std::string CutBefore(const std::string& text, const std::string& part) {
    return text.substr(0, text.find(part));
}

// An empty Version or MinVersion means the parser must report that define as absent.
struct DefinesCase {
    const char* Name;
    std::string Xml;
    std::optional<int> Version;
    std::optional<int> MinVersion;
};

// Only the first CIV4_VERSION block counts, so FirstBlockWins expects 317 and not 319. Blanks
// around the name and value are tolerated. A Define inside a comment gives none, and so do a float
// element, a decimal point or a hex value, and 3190000000, which exceeds int's 2147483647. A block
// cut before its closing tag, a name outside any Define, an unclosed comment, empty input and
// binary bytes give none as well.
const DefinesCase DefinesCases[] = {
    {"BeyondTheSword", Defines(Define("CIV4_VERSION", "319") + Define("SAVE_VERSION", "302")), 319, {}},
    {"BaseGame", Defines(Define("CIV4_VERSION", "174")), 174, {}},
    {"ModMinimum", Defines(Define("MIN_VERSION", "317") + Define("CIV4_VERSION", "319")), 319, 317},
    {"NoSuchDefine", Defines(Define("SAVE_VERSION", "302") + Define("MAX_CIV_PLAYERS", "18")), {}, {}},
    {"FirstBlockWins", Defines(Define("CIV4_VERSION", "317") + Define("CIV4_VERSION", "319")), 317, {}},
    {"BlanksAroundTheValues", Defines(Define(" CIV4_VERSION\r\n", "\t319 ")), 319, {}},
    {"InAComment", Defines("<!--" + Define("CIV4_VERSION", "319") + "-->"), {}, {}},
    {"AFloatValue",
     Defines("<Define><DefineName>CIV4_VERSION</DefineName><fDefineFloatVal>3.19</fDefineFloatVal></Define>"),
     {},
     {}},
    {"NotANumber", Defines(Define("CIV4_VERSION", "3.19") + Define("MIN_VERSION", "0x13F")), {}, {}},
    {"TooManyDigits", Defines(Define("CIV4_VERSION", "3190000000")), {}, {}},
    {"CutInsideTheBlock", CutBefore(Defines(Define("CIV4_VERSION", "319")), "</Define>"), {}, {}},
    {"NameOutsideABlock", "<DefineName>CIV4_VERSION</DefineName><iDefineIntVal>319</iDefineIntVal>", {}, {}},
    {"UnclosedComment", "<!-- " + Define("CIV4_VERSION", "319"), {}, {}},
    {"Empty", "", {}, {}},
    {"BinaryBytes", Bytes("\xFF\xFE<\0D\0e\0f\0<<>>></"), {}, {}},
};

// With this PrintTo, gtest prints a failing case by its name instead of dumping the struct's
// bytes.
void PrintTo(const DefinesCase& c, std::ostream* os) {
    *os << c.Name;
}

class GlobalDefinesTest : public ::testing::TestWithParam<DefinesCase> {};

TEST_P(GlobalDefinesTest, GivesTheDefinedVersionsOrNone) {
    const DefinesCase& c = GetParam();
    // The parser works on the text alone, with no file involved, so every case here is a pure
    // string.
    const GlobalDefines found = ParseGlobalDefines(c.Xml);
    EXPECT_EQ(found.Civ4Version, c.Version);
    EXPECT_EQ(found.MinVersion, c.MinVersion);
}

// The generator makes each case's Name the test's suffix. gtest needs those names to be unique and
// made only of letters, digits and underscores, as these are.
INSTANTIATE_TEST_SUITE_P(Files, GlobalDefinesTest, ::testing::ValuesIn(DefinesCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Only the patches each edition had: from its release to its last official patch.
TEST(PatchLevels, ShowAsTheGameShowsThemWithinEachEditionsPatches) {
    // Level 174 shows as "1.74": the level over 100, then the two digits left over. Each edition
    // owns one closed range: 100–174, 200–213 and 300–319. One past each end (175, 214, 320)
    // belongs to no edition. So do 99, 399, 400, 1000 and a negative level, which all get empty
    // text.
    const struct {
        int Level;
        const char* Text;
        std::optional<Edition> Of;
    } cases[] = {
        {100, "1.00", Edition::Base},
        {174, "1.74", Edition::Base},
        {175, "", std::nullopt},
        {199, "", std::nullopt},
        {200, "2.00", Edition::Warlords},
        {213, "2.13", Edition::Warlords},
        {214, "", std::nullopt},
        {300, "3.00", Edition::BeyondTheSword},
        {319, "3.19", Edition::BeyondTheSword},
        {320, "", std::nullopt},
        {399, "", std::nullopt},
        {99, "", std::nullopt},
        {400, "", std::nullopt},
        {1000, "", std::nullopt},
        {-319, "", std::nullopt},
    };
    for (const auto& c : cases) {
        // The trace adds the level to every failure raised inside this pass of the loop.
        SCOPED_TRACE(c.Level);
        EXPECT_EQ(PatchText(c.Level), c.Text);
        EXPECT_EQ(EditionOfPatch(c.Level), c.Of);
        // IsPatchLevel must be true exactly when EditionOfPatch finds an edition.
        EXPECT_EQ(IsPatchLevel(c.Level), c.Of.has_value());
        // Comparing an empty optional with an edition is false, so a gap level must be a patch of
        // none of the three editions. A valid level must be a patch of exactly one.
        for (Edition edition : {Edition::Base, Edition::Warlords, Edition::BeyondTheSword})
            EXPECT_EQ(IsPatchLevelOf(c.Level, edition), c.Of == edition);
    }
}

// What another program's files or a mod's say, as it is shown: no control
// characters, and no more than 64 characters.
TEST(OutsideTexts, AreShownWithoutControlCharactersAndCut) {
    // These three bytes are one character. A cut text keeps 63 characters plus this one, 64
    // characters in all.
    const std::string ellipsis = "\xE2\x80\xA6";
    // Counting by bytes would see two characters here, so this shows whether the limit counts
    // characters or bytes.
    const std::string cyrillic = "\xD0\x91"; // one character in two bytes
    // A run of controls inside the text collapses to one space, so CRLF becomes " ". Controls at
    // either end are dropped. The two-byte C1 control counts as a control. Each of the three
    // invalid bytes in NotUtf8 becomes the same three-byte sequence. An unfinished two-byte
    // sequence at the end gives two of them. 64 characters pass unchanged, and 65 become 63 plus
    // the ellipsis. Controls after the 64th character are removed before any cut, so 66 bytes
    // still show as 64.
    const struct {
        const char* Name;
        std::string Text;
        std::string Shown;
    } cases[] = {
        {"Plain", "beta_319", "beta_319"},
        {"Empty", "", ""},
        {"CarriageReturnLineFeed", "beta\r\nSteam, default branch", "beta Steam, default branch"},
        {"ControlsAtTheEnds", "\t\x01mod\x7F\x1B", "mod"},
        {"ControlsOnly", "\r\n\t", ""},
        {"C1Control",
         "a\xC2\x85"
         "b",
         "a b"},
        {"NotUtf8",
         "a\xFF\xC0\x80"
         "b",
         "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
         "b"},
        {"CutInTheMiddleOfASequence", "a\xE2\x80", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"SixtyFour", std::string(64, 'x'), std::string(64, 'x')},
        {"SixtyFive", std::string(65, 'x'), std::string(63, 'x') + ellipsis},
        {"FiveThousand", std::string(5000, 'x'), std::string(63, 'x') + ellipsis},
        {"CutByCharactersNotBytes",
         [&] {
             // 70 two-byte characters, 140 bytes, which is over the limit by characters as well as
             // by bytes.
             std::string text;
             for (int i = 0; i < 70; ++i)
                 text += cyrillic;
             return text;
         }(),
         [&] {
             // The cut keeps 63 whole characters (126 bytes). It never splits a character in two.
             std::string text;
             for (int i = 0; i < 63; ++i)
                 text += cyrillic;
             return text + ellipsis;
         }()},
        {"ControlsAfterTheSixtyFourth", std::string(64, 'x') + "\r\n", std::string(64, 'x')},
    };
    // Each case's name is streamed into its failure message, since the loop shares one test.
    for (const auto& c : cases)
        EXPECT_EQ(OutsideText(c.Text), c.Shown) << c.Name;
}

// Python holds a mod's source text. Version is the patch level its civVersion assignment names, or
// empty for none.
struct ModNameCase {
    const char* Name;
    std::string Python;
    std::optional<int> Version;
};

const ModNameCase ModNameCases[] = {
    {"CommonInterfaceMod",
     "## CvModName\r\n\r\nmodName = \"BUG Mod\"\r\ndisplayName = \"BUG Mod\"\r\nmodVersion = \"4.4\"\r\n"
     "civName = \"BtS\"\r\ncivVersion = \"3.19\"\r\n",
     319},
    {"SingleQuotesAndAComment", "civVersion='3.17'  # the last patch with the online service\n", 317},
    {"OneDigitAfterTheDot", "civVersion = \"2.0\"", 200},
    {"LastAssignmentWins", "civVersion = \"3.13\"\ncivVersion = \"3.19\"\n", 319},
    {"None", "modName = \"Plain\"\ncivName = \"BtS\"\n", {}},
    {"CommentedOut", "# civVersion = \"3.19\"\n", {}},
    {"Indented", "if True:\n    civVersion = \"3.19\"\n", {}},
    {"AComparison", "civVersion == \"3.19\"\n", {}},
    {"AnotherName", "civVersionText = \"3.19\"\n", {}},
    {"NotAVersion", "civVersion = \"BtS\"\ncivVersion = \"319\"\ncivVersion = \"3.19.1\"\n", {}},
    {"NoPatchLevel", "civVersion = \"4.00\"\n", {}},
    {"UnclosedQuote", "civVersion = \"3.19\n", {}},
    {"BinaryBytes",
     Bytes("\x00\xFF\x81"
           "civVersion\x00=\"3.19\"\xC0\n"),
     {}},
};

void PrintTo(const ModNameCase& c, std::ostream* os) {
    *os << c.Name;
}

class CvModNameTest : public ::testing::TestWithParam<ModNameCase> {};

TEST_P(CvModNameTest, GivesTheVersionTheModNeedsOrNone) {
    // The whole source text is handed to the parser in one string.
    EXPECT_EQ(ParseCvModNameVersion(GetParam().Python), GetParam().Version);
}

INSTANTIATE_TEST_SUITE_P(Files, CvModNameTest, ::testing::ValuesIn(ModNameCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The first bytes of an executable: the DOS header naming the PE header at
// peAt, the signature, and a COFF header with these Characteristics.
std::string Executable(uint32_t peAt, uint16_t characteristics) {
    // The buffer holds the headers up to peAt, then the 4-byte signature and the 20-byte COFF
    // header, then 224 zero bytes, the size of a PE32 optional header. Everything not set below
    // stays zero.
    std::string bytes(peAt + 24 + 224, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // Offset 0x3C holds the 32-bit PE header offset, least significant byte first. For 0x80 that
    // is 80 00 00 00, and for 0x8000 it is 00 80 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[0x3C + i] = static_cast<char>(peAt >> (8 * i));
    // The explicit length 4 keeps both NULs of the signature, which a bare literal would lose.
    bytes.replace(peAt, 4, std::string("PE\0\0", 4));
    // The machine field follows the signature at peAt + 4, low byte first.
    bytes[peAt + 4] = '\x4C'; // i386
    bytes[peAt + 5] = '\x01';
    // Characteristics sits 18 bytes into the COFF header, so at peAt + 22. Its two bytes are
    // written low byte first.
    bytes[peAt + 22] = static_cast<char>(characteristics & 0xFF);
    bytes[peAt + 23] = static_cast<char>(characteristics >> 8);
    return bytes;
}

// 0x0020 in these cases is the large-address-aware bit of Characteristics, and 0x0122 is 0x0102
// with that bit set. A cut at peAt + 23 keeps only the low byte of the flag word. A cut at 0x3E
// keeps only two of the four offset bytes. An offset of 0xFFFFFFFF points past the end, and "NE"
// replaces the signature. Each of these gives none.
struct ExecutableCase {
    const char* Name;
    std::string Head;
    // Empty means the header could not be read; false means it was read and the bit is clear.
    std::optional<bool> Aware;
};

// 0x0102: executable image, 32-bit machine.
const ExecutableCase ExecutableCases[] = {
    {"FlagSet", Executable(0x80, 0x0102 | 0x0020), true},
    {"FlagClear", Executable(0x80, 0x0102), false},
    {"OnlyTheFlag", Executable(0x40, 0x0020), true},
    {"HeaderFarIn", Executable(0x8000, 0x0122), true},
    {"TruncatedBeforeTheFlag", Executable(0x80, 0x0122).substr(0, 0x80 + 23), {}},
    {"TruncatedInTheDosHeader", Executable(0x80, 0x0122).substr(0, 0x3E), {}},
    {"HeaderPastTheEnd", Executable(0x80, 0x0122).replace(0x3C, 4, std::string("\xFF\xFF\xFF\xFF", 4)), {}},
    {"NoPeSignature", Executable(0x80, 0x0122).replace(0x80, 2, "NE"), {}},
    {"NotAnExecutable", "[CONFIG]\r\nMod = 0\r\n" + std::string(200, ' '), {}},
    {"Empty", "", {}},
};

void PrintTo(const ExecutableCase& c, std::ostream* os) {
    *os << c.Name;
}

class LargeAddressTest : public ::testing::TestWithParam<ExecutableCase> {};

TEST_P(LargeAddressTest, ReadsTheFlagOrNone) {
    // Only the bytes given are parsed, so these cases decide everything from the head alone.
    EXPECT_EQ(ParseLargeAddressAware(GetParam().Head), GetParam().Aware);
}

INSTANTIATE_TEST_SUITE_P(Heads, LargeAddressTest, ::testing::ValuesIn(ExecutableCases),
                         [](const auto& info) { return std::string(info.param.Name); });

std::string Manifest(const std::string& userConfig) {
    // The MountedConfig block after userConfig carries its own BetaKey. A reader that found
    // "mounted" would have taken the key from the wrong block.
    return "\"AppState\"\n{\n\t\"appid\"\t\t\"8800\"\n\t\"installdir\"\t\t\"Civ4 BtS\"\n" + userConfig +
           "\t\"MountedConfig\"\n\t{\n\t\t\"BetaKey\"\t\t\"mounted\"\n\t}\n}\n";
}

TEST(SteamBranch, IsTheUserConfigsBetaKeyOrTheDefaultOrNone) {
    // A UserConfig BetaKey is returned as the branch. A missing, empty, or "Public" key gives "",
    // the default branch, and so does a key nested one block deeper. Missing UserConfig, empty
    // input and truncation give none. The cut at 120 bytes falls inside MountedConfig, after a
    // complete UserConfig, and still yields none. The key passes the outside-text rules, so an
    // escaped \n and a raw CRLF each become a space. A long key is cut to 63 plus the ellipsis,
    // and a key of only controls shows as nothing and gives none rather than "".
    const struct {
        const char* Name;
        std::string Text;
        std::optional<std::string> Branch;
    } cases[] = {
        {"BetaKey",
         Manifest("\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\t\"english\"\n\t\t\"BetaKey\"\t\t"
                  "\"original_release_unsupported\"\n\t}\n"),
         "original_release_unsupported"},
        {"NoBetaKey", Manifest("\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\t\"english\"\n\t}\n"), ""},
        {"EmptyBetaKey", Manifest("\t\"UserConfig\"\n\t{\n\t\t\"BetaKey\"\t\t\"\"\n\t}\n"), ""},
        {"PublicBetaKey", Manifest("\t\"UserConfig\"\n\t{\n\t\t\"betakey\"\t\t\"Public\"\n\t}\n"), ""},
        {"NoUserConfig", Manifest(""), std::nullopt},
        {"BetaKeyNestedDeeper",
         Manifest("\t\"UserConfig\"\n\t{\n\t\t\"x\"\n\t\t{\n\t\t\t\"BetaKey\"\t\"deep\"\n\t\t}\n\t}\n"), ""},
        {"Truncated", Manifest("\t\"UserConfig\"\n\t{\n\t\t\"BetaKey\"\t\t\"beta\"\n\t}\n").substr(0, 120),
         std::nullopt},
        {"Empty", "", std::nullopt},
        // Steam's escapes can put any character into the name.
        {"LineBreakInTheKey", Manifest("\t\"UserConfig\" { \"BetaKey\" \"beta\r\n\\nBeyond\" }\n"),
         "beta Beyond"},
        {"LongKey", Manifest("\t\"UserConfig\" { \"BetaKey\" \"" + std::string(5000, 'b') + "\" }\n"),
         std::string(63, 'b') + "\xE2\x80\xA6"},
        {"ControlsOnly", Manifest("\t\"UserConfig\" { \"BetaKey\" \"\\n\\t\" }\n"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AcfBetaKey(c.Text), c.Branch) << c.Name;
    // The manifest's folder is read as before, UserConfig or not.
    EXPECT_EQ(AcfInstallDir(cases[0].Text), "Civ4 BtS");
}

// ---- On disk ----

class GameFactsTest : public AppFixture {
  protected:
    // The current-user redirection is set up after the fixture's own SetUp and is undone in
    // TearDown before the fixture tears down, the reverse order.
    void SetUp() override {
        AppFixture::SetUp();
        standIns_.RedirectCurrentUser();
    }
    void TearDown() override {
        standIns_.Restore();
        AppFixture::TearDown();
    }

    static void WriteDefines(const std::string& editionDir, const std::string& version) {
        // The file goes under the edition folder's Assets\XML.
        WriteBytes(editionDir + "\\Assets\\XML\\GlobalDefines.xml", Defines(Define("CIV4_VERSION", version)));
    }

    RegistryStandIns standIns_;
};

TEST_F(GameFactsTest, ThePatchLevelIsTheEditionsOwnDefine) {
    // Lay builds a case's files in its own folder. Of says which edition's patch range the level
    // must fall in, and is Beyond the Sword unless given.
    const struct {
        const char* Name;
        std::function<void(const std::string& editionDir)> Lay;
        std::optional<int> Patch;
        // Beyond the Sword is the default so that most cases need only their layout and the
        // expected level.
        Edition Of = Edition::BeyondTheSword;
    } cases[] = {
        {"Version319", [](const std::string& dir) { WriteDefines(dir, "319"); }, 319},
        {"Version174", [](const std::string& dir) { WriteDefines(dir, "174"); }, 174, Edition::Base},
        // No patch this edition had.
        {"Version399", [](const std::string& dir) { WriteDefines(dir, "399"); }, std::nullopt},
        {"BaseGamesVersionForBeyondTheSword", [](const std::string& dir) { WriteDefines(dir, "100"); },
         std::nullopt},
        {"Version214ForWarlords", [](const std::string& dir) { WriteDefines(dir, "214"); }, std::nullopt,
         Edition::Warlords},
        {"MissingFile", [](const std::string&) {}, std::nullopt},
        {"MissingDefine",
         [](const std::string& dir) {
             WriteBytes(dir + "\\Assets\\XML\\GlobalDefines.xml", Defines(Define("SAVE_VERSION", "302")));
         },
         std::nullopt},
        {"NoPatchLevel", [](const std::string& dir) { WriteDefines(dir, "0"); }, std::nullopt},
        // A file of ten megabytes is no GlobalDefines.xml, whatever its first bytes say.
        {"TenMegabytes",
         [](const std::string& dir) {
             WriteBytes(dir + "\\Assets\\XML\\GlobalDefines.xml",
                        Defines(Define("CIV4_VERSION", "319") + std::string(10 << 20, ' ')));
         },
         std::nullopt},
        // A mod ships its own copy; the edition's is the one installed.
        {"ModsCopyIgnored",
         [](const std::string& dir) {
             WriteDefines(dir, "317");
             // Only the edition folder's own copy is read. The mod's 319 under Mods must not
             // replace the installed 317.
             WriteDefines(dir + "\\Mods\\BtsMod", "319");
         },
         317},
    };
    for (const auto& c : cases) {
        // Naming each case's folder after the case keeps the cases from seeing each other's files.
        const std::string dir = Root() + "\\" + c.Name;
        c.Lay(dir);
        EXPECT_EQ(InstalledPatch(dir, c.Of), c.Patch) << c.Name;
    }
}

TEST_F(GameFactsTest, TheExecutablesFlagIsReadFromItsFirstBytes) {
    const std::string aware = Root() + "\\Aware.exe", plain = Root() + "\\Plain.exe",
                      truncated = Root() + "\\Truncated.exe";
    // The 100000 bytes after the headers show that reading the head alone is enough.
    WriteBytes(aware, Executable(0x80, 0x0122) + std::string(100000, 'x'));
    WriteBytes(plain, Executable(0x80, 0x0102));
    // 0x90 ends 16 bytes into the PE header, before Characteristics at 0x80 + 22 = 0x96.
    WriteBytes(truncated, Executable(0x80, 0x0122).substr(0, 0x90));
    EXPECT_EQ(LargeAddressAware(aware), true);
    EXPECT_EQ(LargeAddressAware(plain), false);
    EXPECT_EQ(LargeAddressAware(truncated), std::nullopt);
    EXPECT_EQ(LargeAddressAware(Root() + "\\Missing.exe"), std::nullopt);
    // A folder passed where a file is expected gives none, as a missing file does.
    EXPECT_EQ(LargeAddressAware(Root()), std::nullopt);
}

TEST_F(GameFactsTest, TheOriginIsTheStoreOrInstallerThatNamesTheFolder) {
    const InstallLayout layout(Root() + "\\Layout");
    const std::string library = Root() + "\\Layout\\Library";
    const std::string betaApp = "Sid Meier's Civilization IV Beyond the Sword";
    // Steam library app 8800 gets a folder named betaApp.
    const std::string steamGame = InstallLayout::SteamGame(library, 8800, betaApp, {Edition::BeyondTheSword});
    // App 8800's manifest names that folder and sets a UserConfig BetaKey.
    InstallLayout::WriteManifest(library, 8800,
                                 "\"AppState\" { \"installdir\" \"" + betaApp +
                                     "\" \"UserConfig\" { \"BetaKey\" \"original_release_unsupported\" } }");
    // App 3900's manifest is left as the layout writes it.
    const std::string defaultGame = InstallLayout::SteamGame(library, 3900, "Civ4", {Edition::Base});
    // This folder lies under steamapps\common, but no manifest names it.
    const std::string unknownGame =
        InstallLayout::Installed(library + "\\steamapps\\common\\Unlisted", {Edition::Base});
    const std::string gog = layout.Game("GOG Games\\Civilization IV", {Edition::Base});
    // The folder is registered under an id and title by InstallLayout::Gog.
    InstallLayout::Gog("1207658691", "Sid Meier's Civilization IV: The Complete Edition", gog);
    const std::string disc = layout.Game("Firaxis Games\\Sid Meier's Civilization 4", {Edition::Base});
    // The registry entry names the Warlords subfolder, yet the game folder above it must still be
    // found as Disc.
    InstallLayout::Firaxis(HKEY_LOCAL_MACHINE, "Sid Meier's Civilization 4 - Warlords", disc + "\\Warlords");
    const std::string other = layout.Game("Copied", {Edition::Base});

    const struct {
        std::string Folder;
        InstallSource Source;
        std::optional<std::string> Branch;
    } cases[] = {
        {steamGame, InstallSource::Steam, "original_release_unsupported"},
        // The manifest as the layout writes it has a UserConfig without BetaKey.
        {defaultGame, InstallSource::Steam, ""},
        {unknownGame, InstallSource::Steam, std::nullopt},
        {gog + "\\", InstallSource::Gog, std::nullopt},
        {disc, InstallSource::Disc, std::nullopt},
        {other, InstallSource::OtherFolder, std::nullopt},
    };
    for (const auto& c : cases) {
        // Source and branch come from one call, so both are checked on the same origin.
        const InstallOrigin origin = OriginOf(c.Folder);
        EXPECT_EQ(origin.Source, c.Source) << c.Folder;
        EXPECT_EQ(origin.SteamBranch, c.Branch) << c.Folder;
    }
}

TEST_F(GameFactsTest, TheInstallationShowsALinePerEditionInTheInterfaceLanguage) {
    // Only Base and Beyond the Sword are laid out, so Warlords has no line.
    InstallGame(GameLayout("", {Edition::Base, Edition::BeyondTheSword}));
    WriteDefines(Game(), "174");
    WriteDefines(EditionDir(Game(), Edition::BeyondTheSword), "319");
    WriteBytes(EditionExecutable(Game(), Edition::BeyondTheSword), Executable(0x80, 0x0122));
    // The Base executable lacks the flag, so its line says "not Large Address Aware". Lines are
    // joined by CRLF with no trailing break.
    WriteBytes(EditionExecutable(Game(), Edition::Base), Executable(0x80, 0x0102));

    Languages().SetLanguage("English");
    EXPECT_EQ(InstallationText(Game()),
              "Civilization IV: patch 1.74; another folder; not Large Address Aware\r\n"
              "Beyond the Sword: patch 3.19; another folder; Large Address Aware");
    EXPECT_EQ(EditionInstallationText(Game(), Edition::Warlords), "");
    // A folder with no edition gives one sentence instead of lines.
    EXPECT_EQ(InstallationText(Root() + "\\Empty"), "No edition of the game is installed in this folder.");

    // Without GlobalDefines.xml and with an executable that is none.
    WriteBytes(EditionExecutable(Game(), Edition::BeyondTheSword), "stub");
    // With the file removed and the executable replaced by four bytes, both facts show as unknown
    // in the chosen language.
    RemoveFile(EditionDir(Game(), Edition::BeyondTheSword) + "\\Assets\\XML\\GlobalDefines.xml");
    Languages().SetLanguage("Русский");
    EXPECT_EQ(EditionInstallationText(Game(), Edition::BeyondTheSword),
              "Beyond the Sword: патч неизвестен; другая папка; Large Address Aware: неизвестно");
    // English is restored so the tests that follow compare English texts.
    Languages().SetLanguage("English");
}

// A number that is no patch of the edition is shown as what the file says,
// never as a patch; a Steam branch as outside text.
TEST_F(GameFactsTest, TheInstallationShowsANumberThatIsNoPatchAsUnknown) {
    const std::string library = Root() + "\\Library";
    // The game is a Steam app 3900 with all three editions, and it has no executables, so every
    // line shows the flag as unknown.
    const std::string game = InstallLayout::SteamGame(
        library, 3900, "Civ4", {Edition::Base, Edition::Warlords, Edition::BeyondTheSword});
    // The escaped \n inside the BetaKey reaches the text as a space, "old release".
    InstallLayout::WriteManifest(
        library, 3900,
        "\"AppState\" { \"installdir\" \"Civ4\" \"UserConfig\" { \"BetaKey\" \"old\\n"
        "release\" } }");
    // 174, 213 and 319 fall within their editions and show as patches. 175 for Base, 100 for
    // Warlords and 399 for Beyond the Sword are no patches of their editions, so each shows as
    // unknown with the number the file gives.
    const struct {
        const char* Base;
        const char* Warlords;
        const char* BeyondTheSword;
        const char* Text;
    } cases[] = {
        {"174", "213", "319",
         "Civilization IV: patch 1.74; Steam, branch old release; Large Address Aware: unknown\r\n"
         "Warlords: patch 2.13; Steam, branch old release; Large Address Aware: unknown\r\n"
         "Beyond the Sword: patch 3.19; Steam, branch old release; Large Address Aware: unknown"},
        {"175", "100", "399",
         "Civilization IV: patch unknown (the file says 175); Steam, branch old release; Large Address "
         "Aware: "
         "unknown\r\n"
         "Warlords: patch unknown (the file says 100); Steam, branch old release; Large Address Aware: "
         "unknown\r\n"
         "Beyond the Sword: patch unknown (the file says 399); Steam, branch old release; Large Address "
         "Aware: unknown"},
    };
    Languages().SetLanguage("English");
    for (const auto& c : cases) {
        // Every pass rewrites all three files, so the second case fully replaces the first.
        WriteDefines(game, c.Base);
        WriteDefines(EditionDir(game, Edition::Warlords), c.Warlords);
        WriteDefines(EditionDir(game, Edition::BeyondTheSword), c.BeyondTheSword);
        EXPECT_EQ(InstallationText(game), c.Text);
    }
    Languages().SetLanguage("Deutsch");
    // Only the line's start is compared, and it is enough to show the German wording and the
    // number the file gives.
    const std::string german = "Beyond the Sword: Patch unbekannt (die Datei nennt 399); ";
    EXPECT_EQ(EditionInstallationText(game, Edition::BeyondTheSword).substr(0, german.size()), german);
    // Restores English for the tests that follow.
    Languages().SetLanguage("English");
}

// Read when shown: the options dialog's box, a line per edition, and the
// tip of each edition box.
TEST_F(GameFactsTest, TheOptionsAndTheEditionBoxesShowTheInstallation) {
    GameLayout layout("", {Edition::Base, Edition::Warlords, Edition::BeyondTheSword});
    // Runnable is cleared before the layout is installed.
    layout.Runnable = false;
    InstallGame(layout);
    WriteDefines(Game(), "174");
    WriteDefines(EditionDir(Game(), Edition::Warlords), "213");
    WriteDefines(EditionDir(Game(), Edition::BeyondTheSword), "319");
    // Only the Beyond the Sword executable is written, so the other two editions show the flag as
    // unknown.
    WriteBytes(EditionExecutable(Game(), Edition::BeyondTheSword), Executable(0x80, 0x0122));
    Configure(Game());
    // Configure comes before Start, so the window opens on this game folder.
    Start();
    TfrmMain& f = *MainWindow();
    // Each edition checkbox's tip holds that edition's single line.
    EXPECT_EQ(f.tipEditions.TextOf(f.chbWarlords),
              "Warlords: patch 2.13; another folder; Large Address Aware: unknown");
    EXPECT_EQ(f.tipEditions.TextOf(f.chbBeyondTheSword),
              "Beyond the Sword: patch 3.19; another folder; Large Address Aware");

    // After this click, the options window's installation box holds all three lines.
    f.SpeedButton1.Click();
    EXPECT_EQ(OptionsWindow()->edInstallation.Text(),
              "Civilization IV: patch 1.74; another folder; Large Address Aware: unknown\r\n"
              "Warlords: patch 2.13; another folder; Large Address Aware: unknown\r\n"
              "Beyond the Sword: patch 3.19; another folder; Large Address Aware");
    // btnCancle is clicked to leave the options window.
    OptionsWindow()->btnCancle.Click();
}

} // namespace
