/*
 * Re-captions the main window in a chosen interface language. It records the language, points the
 * shared language texts at it, then fetches each label, group box, check box and tab caption by a
 * fixed key. Entries of the five new-game lists are fetched by prefix plus position. The options
 * window, when one exists, is re-captioned last. A key missing from the languages file shows as
 * "0", because that is the fallback Caption passes.
 */
#include "app/LanguageTexts.h"
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include <iterator>
#include <string>

namespace {

// A list whose entries are re-captioned one key per entry: the key is the
// prefix followed by the entry's position.
struct CaptionedList {
    // The box whose entries are replaced in place; how many keys are asked for comes from its
    // entry count, not from the languages file.
    TComboBox* List;
    const char* Prefix;
};

} // namespace

void TfrmMain::ApplyLanguage(const std::string& language) {
    TfrmMain& m = *this;
    m.UiLanguage = language;
    captioned_ = true;
    LanguageTexts& texts = Languages();
    texts.SetLanguage(language);
    auto text = [&](const std::string& key) { return texts.Caption(key); };

    m.lbProfile.SetCaption(text("Profile"));
    m.gbMain.SetCaption(text("Main"));
    m.lbMod.SetCaption(text("Mod"));
    m.lbLanguage.SetCaption(text("Language"));
    m.chbOffRus.SetCaption(text("OffRus"));
    m.gbAutosave.SetCaption(text("Autosave"));
    m.lbMaxCount.SetCaption(text("MaxCount"));
    m.lbInterval.SetCaption(text("Interval"));
    m.gbGraphic.SetCaption(text("Graphic"));
    m.lbResolution.SetCaption(text("Resolution"));
    m.chbFullScreen.SetCaption(text("Fullscreen"));
    m.gbMiscellaneous.SetCaption(text("Miscellaneous"));
    m.chbIntro.SetCaption(text("Intro"));
    m.chbNumLock.SetCaption(text("NumLock"));
    m.gbGame.SetCaption(text("Game"));
    m.chbQuickStart.SetCaption(text("QuickStart"));
    m.lbMap.SetCaption(text("Map"));
    m.lbSize.SetCaption(text("Size"));
    m.lbClimate.SetCaption(text("Climate"));
    m.lbSeaLevel.SetCaption(text("SeaLevel"));
    m.lbEra.SetCaption(text("Era"));
    m.lbSpeed.SetCaption(text("Speed"));
    // Replacing the selected entry drops the selection; the settings reader
    // that runs next at start-up relies on finding it so.
    if (m.cbResolution.Items().Count() > 0)
        m.cbResolution.Items().Set(0, text("Default"));
    m.NoModText = text("NoMod");
    m.LastSettingsText = text("LastSettings");
    m.TabSheet1.SetTabCaption(text("TabSheet1"));
    m.TabSheet2.SetTabCaption(text("TabSheet2"));
    m.chbPathToSaves.SetCaption(text("PathToSaves"));
    m.chbFlyingCamera.SetCaption(text("FlyingCamera"));
    m.chbMemSaver.SetCaption(text("MemSaver"));
    m.lbSSFormat.SetCaption(text("SSFormat"));

    // For example, cbClimate's six entries take the keys Climate0 to Climate5, while its label
    // above used the plain key Climate.
    const CaptionedList lists[] = {{&m.cbWorldSize, "WorldSize"},
                                   {&m.cbClimate, "Climate"},
                                   {&m.cbSeaLevel, "SeaLevel"},
                                   {&m.cbEra, "Era"},
                                   {&m.cbGameSpeed, "GameSpeed"}};
    // Every selection is saved before any entry is replaced and put back afterwards, because
    // replacing an entry can drop a box's selection.
    int selected[std::size(lists)];
    for (size_t i = 0; i < std::size(lists); ++i)
        selected[i] = lists[i].List->ItemIndex();
    for (const CaptionedList& list : lists) {
        TStrings& items = list.List->Items();
        const int count = items.Count();
        for (int i = 0; i < count; ++i)
            items.Set(i, text(list.Prefix + std::to_string(i)));
    }
    for (size_t i = 0; i < std::size(lists); ++i)
        lists[i].List->SetItemIndex(selected[i]);
    // The options window is re-captioned only once it exists; a null options_ skips this step.
    if (options_)
        options_->ApplyLanguage();
}
