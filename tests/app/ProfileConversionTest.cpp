/*
 * Checks that turning a stored profile into game settings gives the same result as showing that
 * profile in the main window and reading the settings back from its controls. Cases() builds named
 * edits, each applied on top of a base profile with mod Alpha and map Continents. The fixture's
 * SetUp creates the mod folders and map files those edits name, for the base game and the Warlords
 * folder, before the install folder is set. The single test starts the app once, walks every case,
 * and compares two Describe texts, so a mismatch shows up as the differing lines.
 */
#include "AppFixture.h"
#include "app/MainForm.h"
#include "app/Profiles.h"
#include "platform/FileNames.h"
#include <functional>
#include <sstream>

namespace {

// An empty optional prints "(none)", so a missing setting cannot be mistaken for an empty string.
template <class T> std::string Shown(const std::optional<T>& value) {
    std::ostringstream out;
    if (value)
        out << *value;
    else
        out << "(none)";
    return out.str();
}

// One line per key, so a failed comparison names the keys that differ.
std::string Describe(const GameSettings& s) {
    std::ostringstream out;
    out << "Mod=" << Shown(s.Mod) << "\nLanguage=" << Shown(s.Language) << "\nFullScreen=" << s.FullScreen
        << "\nMaxAutoSaves=" << s.MaxAutoSaves << "\nAutoSaveInterval=" << s.AutoSaveInterval
        << "\nNoIntroMovie=" << s.NoIntroMovie << "\nForceNumlock=" << s.ForceNumlock
        << "\nAllowFlying=" << s.AllowFlying << "\nMemSaver=" << s.MemSaver
        << "\nScreenShot Format=" << Shown(s.ScreenShotFormat) << "\nScreen="
        << (s.Screen ? std::to_string(s.Screen->first) + "x" + std::to_string(s.Screen->second) : "(none)")
        << "\nQuickStart=" << s.QuickStart << "\nMap=" << s.Map;
    // Each list is labelled by its enum number, in the order GameLists gives.
    for (GameList list : GameLists)
        out << "\nlist " << static_cast<int>(list) << "=" << Shown(NameOf(s, list));
    return out.str() + "\n";
}

struct ConversionCase {
    std::string What;
    std::function<void(ProfileSettings&)> Set;
};

// Every row of every list the profile names by position, each setting the
// conversion maps, and the mod entries a profile may name.
std::vector<ConversionCase> Cases() {
    std::vector<ConversionCase> cases;
    // Row counts per list, indexed by the list's number; rows[] below uses the same index, so both
    // arrays must follow GameLists' order. For example, list 3 sets Era and gets rows 0 to 7,
    // eight cases.
    const int counts[] = {7, 6, 4, 8, 4};
    for (GameList list : GameLists)
        for (int row = 0; row < counts[static_cast<int>(list)]; ++row)
            cases.push_back({"list " + std::to_string(static_cast<int>(list)) + " row " + std::to_string(row),
                             [list, row](ProfileSettings& p) {
                                 int* rows[] = {&p.WorldSize, &p.Climate, &p.SeaLevel, &p.Era, &p.GameSpeed};
                                 *rows[static_cast<int>(list)] = row;
                             }});
    for (int row = 0; row < ResolutionRows(); ++row)
        cases.push_back({"resolution row " + std::to_string(row), [row](ProfileSettings& p) { p.Resolution = row; }});
    for (int row = 0; row < 3; ++row)
        cases.push_back({"screenshot row " + std::to_string(row), [row](ProfileSettings& p) { p.SSFormat = row; }});
    // With OffRus set only five language rows are tried, otherwise six.
    for (bool offRus : {false, true})
        for (int row = 0; row < (offRus ? 5 : 6); ++row)
            cases.push_back({"language row " + std::to_string(row) + (offRus ? " without Russian" : ""),
                             [row, offRus](ProfileSettings& p) {
                                 p.Language = row;
                                 p.OffRus = offRus;
                             }});
    // Besides the two real mods, several bracketed spellings in other letter cases and languages
    // are tried as mod names.
    for (const char* mod : {"Alpha", "Beta", "[No mod]", "[no MOD]", "[Без мода]", "[Kein Mod]"})
        cases.push_back({std::string("mod ") + mod, [mod](ProfileSettings& p) { p.Mod = mod; }});
    // Each value goes to both autosave fields at once: a negative, zero, a small number, 65536 and
    // above.
    for (int value : {-5, 0, 7, 65536, 70000})
        cases.push_back({"autosaves " + std::to_string(value), [value](ProfileSettings& p) {
                             p.AutoSaveMax = value;
                             p.AutoSaveInterval = value;
                         }});
    for (bool on : {false, true})
        cases.push_back({std::string("ticks ") + (on ? "on" : "off"), [on](ProfileSettings& p) {
                             // The chained assignment sets all six ticks to the same value, so two
                             // cases cover them all on and all off.
                             p.FullScreen = p.Intro = p.NumLock = p.QuickStart = p.FlyingCamera = p.MemSaver = on;
                         }});
    cases.push_back({"map Pangaea", [](ProfileSettings& p) { p.Map = "Pangaea"; }});
    cases.push_back({"mod and map in other letter case", [](ProfileSettings& p) {
                         p.Mod = "alpha";
                         p.Map = "PANGAEA";
                     }});
    // A profile saved without them reads the defaults, which no list offers.
    cases.push_back({"mod and map never stored", [](ProfileSettings& p) { p.Mod = p.Map = "0"; }});
    cases.push_back({"mod and map of the expansion", [](ProfileSettings& p) {
                         p.Warlords = true;
                         p.Mod = "Blood and Iron";
                         p.Map = "Highlands";
                     }});
    cases.push_back({"base game's mod with the expansion", [](ProfileSettings& p) { p.Warlords = true; }});
    return cases;
}

class ProfileConversionTest : public AppFixture {
  protected:
    // The base SetUp runs first; SetInstallDir comes last, once the mods and maps it will find are
    // on disk.
    void SetUp() override {
        AppFixture::SetUp();
        for (const char* mod : {"Alpha", "Beta"})
            MakeFolder(Game() + "\\Mods\\" + mod);
        for (const char* map : {"Continents", "Pangaea"})
            WriteTextFile(Game() + "\\PublicMaps\\" + map + ".py", "");
        MakeFolder(Game() + "\\Warlords\\Mods\\Blood and Iron");
        WriteTextFile(Game() + "\\Warlords\\PublicMaps\\Highlands.py", "");
        SetInstallDir(Game());
    }
};

// "-p" writes the conversion; the window, shown the same profile, must agree.
TEST_F(ProfileConversionTest, AProfileBecomesWhatTheWindowShowingItWouldWrite) {
    Start();
    const std::vector<ConversionCase> cases = Cases();
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Mod and map start at ones SetUp created, so cases that leave them alone begin from names
        // the window can show.
        ProfileSettings profile;
        profile.Mod = "Alpha";
        profile.Map = "Continents";
        c.Set(profile);
        // The profile must be shown before ShownGameSettings reads the window's controls back.
        frmMain->ShowProfile(profile);
        EXPECT_EQ(Describe(frmMain->GameSettingsOfProfile(profile)), Describe(frmMain->ShownGameSettings()));
    }
}

} // namespace
