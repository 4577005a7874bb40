/*
 * Swaps a game folder's translated files with their stock versions by renaming. Each listed file
 * has up to two partners beside it that differ only in extension, one for each version.
 * SwitchTextFile parks the file now in force under its partner extension and renames the wanted
 * partner into the file's name. SwitchRussianTexts does this for every listed path and records
 * which ones swapped, so that UndoRussianTexts can run the opposite switch on them in reverse
 * order. HasRussianTexts tells from one file's partners whether the translation is present.
 */
#include "app/game/RussianTexts.h"
#include "app/settings/LanguageTexts.h"
#include "platform/FileNames.h"

// The size must match the header's declaration. Each entry starts with a backslash because it is
// appended to the game folder as given.
const char* const RussianTextFiles[28] = {
    "\\Assets\\XML\\Text\\CIV4DiplomacyText.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Civilopedia_Bonuses.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Civilopedia_BuildingsProjects.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Civilopedia_CivicsReligion.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Civilopedia_CivLeaders.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Civilopedia_Concepts.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Civilopedia_Techs.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Civilopedia_Units.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Help.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Misc1.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_Strategy.xml",
    "\\Assets\\XML\\Text\\CIV4GameTextInfos.xml",
    "\\Assets\\XML\\Text\\CIV4GameTextInfos_Cities.xml",
    "\\Assets\\XML\\Text\\CIV4GameTextInfos_GreatPeople.xml",
    "\\Assets\\XML\\Text\\CIV4GameText_New.xml",
    "\\Assets\\XML\\Text\\CIV4GameTextInfos_Objects.xml",
    "\\Assets\\res\\Fonts\\sylfaen.ttf",
    "\\Assets\\res\\Fonts\\GameFont_75.tga",
    "\\Assets\\res\\Fonts\\GameFont.tga",
    "\\Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords.xml",
    "\\Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords_Changed.xml",
    "\\Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords_Civ4Changed.xml",
    "\\Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords_Civilopedia.xml",
    "\\Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords_Diplomacy.xml",
    "\\Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords_Objects.xml",
    "\\Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords_Strategy.xml",
    "\\Assets\\Python\\Screens\\CvCivicsScreen.py",
    "\\Mods\\Tutorial\\Assets\\XML\\Text\\CIV4QuestText.xml",
};

namespace {

// ChangeFileExt replaces the file's own extension, so CvCivicsScreen.py parks as
// CvCivicsScreen.wrusik, and the partner's name holds no trace of the original extension.
const char RussianExt[] = ".wrusik";
const char StockExt[] = ".wrusbak";

} // namespace

// Only the extension changes; the folder and stem stay.
bool RenameToExt(const std::string& path, const std::string& extension) {
    return RenameFile(path, ChangeFileExt(path, extension));
}

namespace {

std::string NotPutBack(const std::string& path, const std::string& namedNow) {
    return Text("TextNotPutBack",
                "%1 could not be put back: the game now has no file by that name, and its text is named %2. "
                "Close any program that holds it and rename %2 back to %1.",
                {path, namedNow});
}

} // namespace

bool SwitchTextFile(const std::string& path, bool SwitchOff, std::string& notPutBack) {
    // SwitchOff puts the stock version in force: the file moves to the Russian
    // partner's name and the stock partner takes the file's name; the other way round otherwise.
    const std::string parkedAs = SwitchOff ? RussianExt : StockExt;
    // Example with SwitchOff true: incoming is X.wrusbak and parkedPath is X.wrusik, so X.xml
    // becomes X.wrusik and then X.wrusbak becomes X.xml.
    const std::string incoming = ChangeFileExt(path, SwitchOff ? StockExt : RussianExt);
    const std::string parkedPath = ChangeFileExt(path, parkedAs);
    // With no wanted partner, the version is already in force or the translation is absent.
    // Nothing changes, and false keeps the path out of Swapped.
    if (!FileExists(incoming))
        return false;
    if (FileExists(parkedPath)) {
        // Both partners and no file: a swap cut short between its renames, or a
        // hand rename. The wanted version takes the file's name and the other
        // stays; with the file present, the first rename would overwrite a partner.
        if (!FileExists(path))
            RenameFileNoReplace(incoming, path);
        // This path returns false even after the repair rename, so the file is never undone by
        // UndoRussianTexts.
        return false;
    }

    // Without a file there is only one rename, and nothing to put back if it fails.
    const bool parked = FileExists(path);
    if (parked && !RenameToExt(path, parkedAs))
        return false;
    // Never leave an entry half swapped: put the file back if its partner cannot follow.
    if (!RenameFile(incoming, path)) {
        // The parked file is renamed back; only if that also fails is the player told to do it by
        // hand.
        if (parked && !RenameFile(parkedPath, path))
            notPutBack = NotPutBack(path, parkedPath);
        return false;
    }
    return true;
}

RussianSwitch SwitchRussianTexts(const std::string& gameDir, bool off) {
    RussianSwitch result;
    for (const char* entry : RussianTextFiles) {
        const std::string path = gameDir + entry;
        std::string notPutBack;
        // notPutBack is checked on its own, because it is filled only when the swap returns false.
        if (SwitchTextFile(path, off, notPutBack))
            result.Swapped.push_back(path);
        if (!notPutBack.empty())
            result.NotPutBack.push_back(notPutBack);
    }
    return result;
}

std::vector<std::string> UndoRussianTexts(const std::vector<std::string>& swapped, bool off) {
    std::vector<std::string> left;
    // Reverse order and the opposite direction (!off) take back each swap made by
    // SwitchRussianTexts.
    for (auto path = swapped.rbegin(); path != swapped.rend(); ++path) {
        std::string notPutBack;
        if (SwitchTextFile(*path, !off, notPutBack))
            continue;
        // Any path whose switch back fails gets a message, including one whose partner has gone.
        // The put-back text takes precedence when there is one.
        left.push_back(!notPutBack.empty()
                           ? notPutBack
                           : Text("TextNotSwitchedBack",
                                  "%1 could not be switched back: it still holds the texts this start chose. "
                                  "Close any program that holds it; the next start switches it again.",
                                  {*path}));
    }
    return left;
}

bool HasRussianTexts(const std::string& gameDir) {
    // One listed file stands for the whole set; either of its partners counts as the translation
    // being present.
    const std::string marker = gameDir + "\\Assets\\XML\\Text\\CIV4DiplomacyText";
    return FileExists(marker + StockExt) || FileExists(marker + RussianExt);
}
