/*
 * Builds the Modding tab's controls: five game switch boxes and a group for the cache and the
 * logs, captioned in the current language. The switch boxes are reached through a table of member
 * pointers indexed by ModdingBox, so showing, reading and captioning them loop over ModdingBoxes.
 * ShowData ticks the boxes with showing_ set, so OnChange is not called for its own changes, and
 * then updates the logs button and reason from the places callback. That callback is called each
 * time a folder is needed.
 */
#include "app/windows/ModdingPage.h"
#include "app/settings/LanguageTexts.h"
#include "ui/TApplication.h"
#include <utility>

namespace {

// The boxes in the order of ModdingBox, with their captions.
TCheckBox TModdingPage::*const Boxes[] = {&TModdingPage::chbWriteLogs, &TModdingPage::chbShowPythonErrors,
                                          &TModdingPage::chbNoCache, &TModdingPage::chbCheatConsole,
                                          &TModdingPage::chbNoMinSpecWarning};

// A text key and the English text, both handed to Text.
struct Caption {
    const char* Key;
    const char* English;
};
// The entries follow ModdingBox's order, like Boxes, because both are indexed by the box's integer
// value.
const Caption BoxCaptions[] = {{"WriteLogs", "Write logs"},
                               {"ShowPythonErrors", "Show Python errors"},
                               {"NoCache", "No cache"},
                               {"CheatConsole", "Cheat console"},
                               {"NoMinSpecWarning", "No hardware warning at start"}};

} // namespace

// The sheet's client area is about 457 x 213 at 96 dpi. Captions are sized for
// the longest of the six languages.
TModdingPage::TModdingPage(TTabSheet& sheet, std::function<ModdingPlaces()> places)
    : gbModdingSwitches(sheet, "gbModdingSwitches", {3, 3, 451, 94}, ""),
      chbWriteLogs(gbModdingSwitches, "chbWriteLogs", {8, 18, 212, 17}, ""),
      chbShowPythonErrors(gbModdingSwitches, "chbShowPythonErrors", {8, 40, 212, 17}, ""),
      chbNoCache(gbModdingSwitches, "chbNoCache", {8, 62, 212, 17}, ""),
      chbCheatConsole(gbModdingSwitches, "chbCheatConsole", {228, 18, 215, 17}, ""),
      chbNoMinSpecWarning(gbModdingSwitches, "chbNoMinSpecWarning", {228, 40, 215, 17}, ""),
      gbModdingFiles(sheet, "gbModdingFiles", {3, 103, 451, 104}, ""),
      btClearCache(gbModdingFiles, "btClearCache", {8, 18, 140, 25}, ""),
      chbClearCacheOnStart(gbModdingFiles, "chbClearCacheOnStart", {156, 22, 287, 17}, ""),
      btOpenLogs(gbModdingFiles, "btOpenLogs", {8, 49, 140, 25}, ""),
      lbModdingReason(gbModdingFiles, "lbModdingReason", {156, 49, 287, 48}, "", true),
      places_(std::move(places)) {
    ApplyTexts();
    for (ModdingBox box : ModdingBoxes)
        BoxOf(box).OnClick = [this](TControl* sender) {
            // While ShowData is setting the boxes, showing_ keeps them from reporting a change.
            if (!showing_ && OnChange)
                OnChange(sender);
        };
    // The switch boxes' handler is taken from chbWriteLogs, so this must come after the loop that
    // set it.
    chbClearCacheOnStart.OnClick = chbWriteLogs.OnClick;
    btClearCache.OnClick = [this](TControl* s) { btClearCacheClick(s); };
    btOpenLogs.OnClick = [this](TControl* s) { btOpenLogsClick(s); };
}

TCheckBox& TModdingPage::BoxOf(ModdingBox box) {
    // The cast expects ModdingBox's values to run from 0 in table order, so that each value picks
    // its own box.
    return this->*Boxes[static_cast<int>(box)];
}

const TCheckBox& TModdingPage::BoxOf(ModdingBox box) const {
    return this->*Boxes[static_cast<int>(box)];
}

void TModdingPage::ShowData(const ModdingSettings& settings, bool clearCacheOnStart) {
    showing_ = true;
    for (ModdingBox box : ModdingBoxes)
        BoxOf(box).SetChecked(settings[box].Shown());
    chbClearCacheOnStart.SetChecked(clearCacheOnStart);
    showing_ = false;
    // This runs after showing_ is cleared, because it changes no box.
    ShowPlaces();
}

void TModdingPage::ReadData(ModdingSettings& settings) const {
    // Only the five switches are read back; the clear-cache-on-start box is not.
    for (ModdingBox box : ModdingBoxes)
        settings[box].SetChecked(BoxOf(box).Checked());
}

void TModdingPage::ShowPlaces() {
    const std::string problem = LogsFolderProblem(places_().LogsFolder);
    // An empty problem enables Open logs and leaves the label blank.
    btOpenLogs.SetEnabled(problem.empty());
    lbModdingReason.SetCaption(problem);
}

void TModdingPage::ApplyTexts() {
    gbModdingSwitches.SetCaption(Text("ModdingSwitches", "Game switches"));
    for (ModdingBox box : ModdingBoxes) {
        const Caption& caption = BoxCaptions[static_cast<int>(box)];
        BoxOf(box).SetCaption(Text(caption.Key, caption.English));
    }
    gbModdingFiles.SetCaption(Text("ModdingFiles", "Cache and logs"));
    btClearCache.SetCaption(Text("ClearCache", "Clear cache"));
    chbClearCacheOnStart.SetCaption(Text("ClearCacheOnStart", "Clear cache before this start"));
    btOpenLogs.SetCaption(Text("OpenLogs", "Open logs"));
    // A blank label means no problem was found at the last check; only a shown reason needs
    // redoing in the new language.
    if (!lbModdingReason.Caption().empty())
        ShowPlaces();
}

void TModdingPage::btClearCacheClick(TControl*) {
    ShowMessage(CacheClearedMessage(ClearCache(places_().CacheFolders)));
}

void TModdingPage::btOpenLogsClick(TControl*) {
    const ModdingPlaces places = places_();
    // The folder may have gone since the button was enabled.
    ShowPlaces();
    OpenLogsFolder(places.LogsFolder);
}

std::string ModdingTabCaption() {
    return Text("TabModding", "Modding");
}
