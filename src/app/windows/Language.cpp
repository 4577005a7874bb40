#include "app/settings/LanguageTexts.h"
#include "app/windows/FrameCapList.h"
#include "app/windows/MainForm.h"
#include "app/windows/OptionsForm.h"
#include <iterator>
#include <string>

namespace {

// A list whose entries are re-captioned one key per entry: the key is the
// prefix followed by the entry's position.
struct CaptionedList {
    TComboBox* List;
    const char* Prefix;
    GameList Names;
};

// A picture button's window text is what a screen reader says for it; it is
// never drawn. Players' own language files may lack the newer keys, and "0"
// or nothing is no name, so English stands in for them.
struct PictureName {
    TSpeedButton TfrmMain::*Button;
    const char* Key;
    const char* English;
};

const PictureName PictureNames[] = {
    {&TfrmMain::sbSaveProfile, "SaveProfile", "Save profile"},
    {&TfrmMain::sbBrowsePTS, "BrowseSaves", "Choose the saves folder"},
    {&TfrmMain::SpeedButton1, "Perfences", "Options"},
    {&TfrmMain::sbCancel, "Cancle", "Cancel"},
    {&TfrmMain::sbStart, "StartGame", "Start the game"},
};

} // namespace

std::string TfrmMain::EnglishName(TSpeedButton TfrmMain::*button) {
    for (const PictureName& picture : PictureNames)
        if (picture.Button == button)
            return picture.English;
    return std::string();
}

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
    // Replacing the selected entry drops the selection. At start-up the game's
    // settings, read next, choose the row again; after a Save of the options
    // the list shows nothing chosen until the player picks a row.
    if (m.cbResolution.Items().Count() > 0)
        m.cbResolution.Items().Set(0, text("Default"));
    m.NoModText = text("NoMod");
    m.LastSettingsText = text("LastSettings");
    m.TabSheet1.SetTabCaption(text("TabSheet1"));
    m.TabSheet2.SetTabCaption(text("TabSheet2"));
    m.TabSheet3.SetTabCaption(ModdingTabCaption());
    m.chbPathToSaves.SetCaption(text("PathToSaves"));
    m.chbFlyingCamera.SetCaption(text("FlyingCamera"));
    m.chbMemSaver.SetCaption(text("MemSaver"));
    m.lbSSFormat.SetCaption(text("SSFormat"));
    // Newer than the language files players may have made themselves.
    m.lbFrameCap.SetCaption(texts.Text("FrameCap", "Frame rate cap"));
    CaptionFrameCaps(m.cbFrameCap);
    m.sbContinue.SetCaption(texts.Text("Continue", "Continue"));
    m.Continue.Caption();
    for (const PictureName& picture : PictureNames) {
        const std::string name = texts.Text(picture.Key, "");
        (m.*picture.Button).SetCaption(name.empty() ? picture.English : name);
    }

    if (TGamePage* page = gamePage_.IfMade())
        page->ApplyLanguage();
    if (TModdingPage* page = moddingPage_.IfMade())
        page->ApplyTexts();
    if (options_)
        options_->ApplyLanguage();
}

void TGamePage::ApplyLanguage() {
    const LanguageTexts& texts = Languages();
    auto text = [&](const std::string& key) { return texts.Caption(key); };
    gbGame.SetCaption(text("Game"));
    chbQuickStart.SetCaption(text("QuickStart"));
    lbMap.SetCaption(text("Map"));
    lbSize.SetCaption(text("Size"));
    lbClimate.SetCaption(text("Climate"));
    lbSeaLevel.SetCaption(text("SeaLevel"));
    lbEra.SetCaption(text("Era"));
    lbSpeed.SetCaption(text("Speed"));

    const CaptionedList lists[] = {{&cbWorldSize, "WorldSize", GameList::WorldSize},
                                   {&cbClimate, "Climate", GameList::Climate},
                                   {&cbSeaLevel, "SeaLevel", GameList::SeaLevel},
                                   {&cbEra, "Era", GameList::Era},
                                   {&cbGameSpeed, "GameSpeed", GameList::GameSpeed}};
    for (const CaptionedList& list : lists) {
        // Replacing the selected entry's text drops the selection.
        const int selected = list.List->ItemIndex();
        TStrings& items = list.List->Items();
        // A name of the file's own, after the list's, keeps its text.
        const int count = NameCount(list.Names);
        for (int i = 0; i < count; ++i)
            items.Set(i, text(list.Prefix + std::to_string(i)));
        list.List->SetItemIndex(selected);
    }
}
