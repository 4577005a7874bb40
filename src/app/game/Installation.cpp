/*
 * Reads what an installed game is from its own files and renders it as text in the interface
 * language. OriginOf finds where a folder came from: a path under a Steam library wins first, then
 * a GOG entry, then a Firaxis installer key, else another folder. ReadEditionFacts takes one
 * edition's GlobalDefines version and its executable's Large Address Aware flag, and
 * EditionFactsLine joins those facts with the origin into one line. Nothing is cached, so each
 * call reads the registry and files again.
 */
#include "app/game/Installation.h"
#include "app/game/GameFiles.h"
#include "app/game/InstallSearch.h"
#include "app/game/SteamFiles.h"
#include "app/settings/LanguageTexts.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "platform/WholeFile.h"
#include <vector>

namespace {

// Far more than any GlobalDefines.xml holds: a larger file is taken as none.
constexpr size_t MaxGlobalDefines = 1 << 20;
// Steam's manifests are a few hundred bytes.
constexpr size_t MaxManifest = 1 << 20;

// Both sides are normalized and compared without case, and an empty folder from a search never
// matches, even an empty install folder.
bool SameFolder(const std::string& a, const std::string& b) {
    return !a.empty() && SameTextNoCase(NormalizedFolder(a), NormalizedFolder(b));
}

// The branch of the Steam app whose folder the install folder is, when the
// folder lies under a library's steamapps\common.
bool FromSteam(const std::string& installDir, std::optional<std::string>& branch) {
    // Only ASCII letters are lowered, so the copy keeps the folder's length and an index found in
    // it holds for the folder too.
    const std::string folder = NormalizedFolder(installDir);
    std::string lower = folder;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const std::string marker = "\\steamapps\\common\\";
    const size_t at = lower.find(marker);
    if (at == std::string::npos)
        return false;
    // The library's steamapps folder, its backslash kept, and the app's folder in common.
    const std::string steamapps = folder.substr(0, at + marker.size() - 7);
    const size_t start = at + marker.size();
    // When no backslash follows the app's folder, find gives npos, and substr then takes the rest
    // of the folder.
    const std::string app = folder.substr(start, folder.find('\\', start) - start);
    for (const EditionInfo& info : Editions) {
        const std::string manifest =
            ReadWholeFile(steamapps + "appmanifest_" + std::to_string(info.SteamApp) + ".acf", MaxManifest)
                .Bytes;
        if (SameTextNoCase(AcfInstallDir(manifest), app)) {
            // The first edition, in Editions order, whose manifest names this app folder gives the
            // branch.
            branch = AcfBetaKey(manifest);
            break;
        }
    }
    // Any folder under steamapps\common is Steam's, even when no manifest matches; the branch then
    // stays none and reads "branch unknown".
    return true;
}

// A message of the installation's line, its key and its English text.
struct Message {
    const char* Key;
    const char* English;
};

// The key picks the translated text, and the English is used when there is none.
std::string Say(const Message& message, const std::vector<std::string>& values = {}) {
    return Text(message.Key, message.English, values);
}

// In the order of InstallSource, then Steam's other two by what its branch tells.
const Message Sources[] = {{"SourceSteamBranch", "Steam, branch %1"},
                           {"SourceGog", "GOG"},
                           {"SourceDisc", "disc"},
                           {"SourceFolder", "another folder"},
                           {"SourceSteamDefault", "Steam, default branch"},
                           {"SourceSteamUnknown", "Steam, branch unknown"}};
// The indexes of the two Steam entries that follow the InstallSource ones in Sources.
constexpr size_t SteamDefault = 4, SteamUnknown = 5;
const Message LargeAddress[] = {{"NotLargeAddressAware", "not Large Address Aware"},
                                {"LargeAddressAware", "Large Address Aware"},
                                {"LargeAddressUnknown", "Large Address Aware: unknown"}};

std::string SourceText(const InstallOrigin& origin) {
    // Steam keeps index 0 only for a named branch: "beta" gives "Steam, branch beta".
    size_t source = static_cast<size_t>(origin.Source);
    if (origin.Source == InstallSource::Steam && !origin.SteamBranch)
        source = SteamUnknown;
    else if (origin.Source == InstallSource::Steam && origin.SteamBranch->empty())
        source = SteamDefault;
    // Other sources have no branch, and their texts have no %1 for the empty value.
    return Say(Sources[source], {origin.SteamBranch.value_or("")});
}

} // namespace

const char* EditionTitle(Edition edition) {
    const char* const titles[] = {"Civilization IV", "Warlords", "Beyond the Sword"};
    return titles[static_cast<int>(edition)];
}

std::optional<Edition> EditionOfPatch(int level) {
    if (!IsPatchLevel(level))
        return std::nullopt;
    // A patch level's hundreds pick the edition: 319 gives 3 - 1 = 2, the third title in
    // EditionTitle.
    return static_cast<Edition>(level / 100 - 1);
}

InstallOrigin OriginOf(const std::string& installDir) {
    InstallOrigin origin;
    // Steam is settled by the path alone, so the registry and GOG are not read for it.
    if (FromSteam(installDir, origin.SteamBranch)) {
        origin.Source = InstallSource::Steam;
        return origin;
    }
    // GOG is checked before the Firaxis keys, and those set Disc only while the source is still
    // OtherFolder, so GOG wins when both name the folder.
    for (const std::string& folder : GogGameFolders())
        if (SameFolder(folder, installDir))
            origin.Source = InstallSource::Gog;
    // An expansion's key names the expansion's own folder.
    for (const std::string& folder : FiraxisInstallDirs())
        if (origin.Source == InstallSource::OtherFolder &&
            (SameFolder(folder, installDir) || SameFolder(ParentFolder(folder), installDir)))
            origin.Source = InstallSource::Disc;
    return origin;
}

std::optional<int> DefinedVersion(const std::string& editionDir) {
    const WholeFile file = ReadWholeFile(editionDir + "\\Assets\\XML\\GlobalDefines.xml", MaxGlobalDefines);
    return ParseGlobalDefines(file.Bytes).Civ4Version;
}

std::optional<int> InstalledPatch(const std::string& editionDir, Edition edition) {
    const std::optional<int> level = DefinedVersion(editionDir);
    if (!level || !IsPatchLevelOf(*level, edition))
        return std::nullopt;
    return level;
}

std::optional<bool> LargeAddressAware(const std::string& executable) {
    std::string head;
    if (!ReadFileHead(executable, MaxExecutableHead, head))
        return std::nullopt;
    return ParseLargeAddressAware(head);
}

EditionFacts ReadEditionFacts(const std::string& installDir, Edition edition) {
    EditionFacts facts;
    facts.Id = edition;
    // A number that belongs to another edition, or is no patch level, goes to PatchSaid, so the
    // line can still show it.
    const std::optional<int> version = DefinedVersion(EditionDir(installDir, edition));
    if (version && IsPatchLevelOf(*version, edition))
        facts.Patch = version;
    else
        facts.PatchSaid = version;
    facts.LargeAddressAware = LargeAddressAware(EditionExecutable(installDir, edition));
    return facts;
}

std::string EditionFactsLine(const EditionFacts& facts, const InstallOrigin& origin) {
    std::string patch = Say({"PatchUnknown", "unknown"});
    if (facts.Patch)
        patch = PatchText(*facts.Patch);
    else if (facts.PatchSaid)
        patch = Say({"PatchUnknownSays", "unknown (the file says %1)"}, {std::to_string(*facts.PatchSaid)});
    // Index 0 is not aware, 1 aware, and 2 unknown, matching LargeAddress.
    const size_t aware = facts.LargeAddressAware ? *facts.LargeAddressAware : 2;
    return Say({"InstallationLine", "%1: patch %2; %3; %4"},
               {EditionTitle(facts.Id), patch, SourceText(origin), Say(LargeAddress[aware])});
}

std::string EditionInstallationText(const std::string& installDir, Edition edition) {
    if (!IsInstalled(installDir, edition))
        return {};
    return EditionFactsLine(ReadEditionFacts(installDir, edition), OriginOf(installDir));
}

std::string InstallationText(const std::string& installDir) {
    std::string text;
    // The origin depends only on the folder, so it is read once for all the editions.
    const InstallOrigin origin = OriginOf(installDir);
    for (const EditionInfo& info : Editions) {
        if (!IsInstalled(installDir, info.Id))
            continue;
        // The separator goes only between lines, never before the first one.
        if (!text.empty())
            text += "\r\n";
        text += EditionFactsLine(ReadEditionFacts(installDir, info.Id), origin);
    }
    return text.empty() ? Say({"NoEditionInstalled", "No edition of the game is installed in this folder."})
                        : text;
}
