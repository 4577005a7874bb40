/*
 * Runs the launcher's main window. The constructor builds every control with Russian captions and
 * entries and binds the handlers last. FormShow then reads the launcher file for the install
 * folder, game ini paths, edition, interface language and save folders. It fills the profile, mod
 * and map lists and acts on the -p and -f arguments, either of which can lead to starting the game
 * at once. Profiles are stored as row indices and ticks taken from the controls, while game
 * settings pass through the game's own ini by name. StartGame hands a LaunchPlan over and closes
 * the window; FormClose then writes the save folders and a changed edition back.
 */
#include "app/MainForm.h"
#include "app/Discovery.h"
#include "app/Editions.h"
#include "app/GameConfig.h"
#include "app/Glyphs.h"
#include "app/InstallSearch.h"
#include "app/LanguageTexts.h"
#include "app/Launch.h"
#include "app/LauncherConfig.h"
#include "app/OptionsForm.h"
#include "app/ProfileShortcut.h"
#include "app/Profiles.h"
#include "app/RussianTexts.h"
#include "app/Version.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/System.h"
#include "platform/TMemIniFile.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include <cctype>
#include <cstring>
#include <initializer_list>

TfrmMain* frmMain = nullptr;

namespace {

using Style = TComboBoxStyle;

// Appends each entry and selects the first. The default template argument lets a braced list of
// strings be passed directly.
template <class Items = std::initializer_list<const char*>>
void AddItems(TComboBox& box, const Items& items) {
    for (const char* item : items)
        box.Items().Add(item);
    box.SetItemIndex(0);
}

// The new-game lists in the order of GameList.
TComboBox TfrmMain::*const GameListBoxes[] = {&TfrmMain::cbWorldSize, &TfrmMain::cbClimate,
                                              &TfrmMain::cbSeaLevel, &TfrmMain::cbEra,
                                              &TfrmMain::cbGameSpeed};

// The stored edition when it is installed; else the base game when it is;
// else the newest installed expansion; else the base game.
Edition StartEdition(const std::string& installDir, std::optional<Edition> stored) {
    if (stored && IsInstalled(installDir, *stored))
        return *stored;
    if (IsInstalled(installDir, Edition::Base))
        return Edition::Base;
    // Beyond the Sword is tried before Warlords. With the stored edition and the base game both
    // missing and both expansions present, the result is Beyond the Sword.
    for (Edition edition : {Edition::BeyondTheSword, Edition::Warlords})
        if (IsInstalled(installDir, edition))
            return edition;
    return Edition::Base;
}

// The folder is the key of its line; these would be read back as another
// key, a comment or a section, so the ini layer refuses them.
bool CanBeIniKey(const std::string& folder) {
    // Leading blanks are skipped before the check, so "  ;old" is refused. An empty folder passes
    // both tests.
    const size_t first = folder.find_first_not_of(" \t");
    if (first != std::string::npos && (folder[first] == ';' || folder[first] == '['))
        return false;
    return folder.find_first_of("=\r\n") == std::string::npos;
}

// Blanks, ASCII punctuation but the sentence's own, and the quotation marks
// other languages write: « » “ ” „. The length of the one at pos, or 0.
size_t MarkLength(const std::string& text, size_t pos) {
    // The caller must keep pos inside the text. Bytes below 0x80 are single-byte marks unless they
    // are a letter, a digit, a full stop or a comma. A higher byte counts only where one of the
    // listed UTF-8 quotes starts.
    const unsigned char c = text[pos];
    if (c < 0x80)
        return !std::isalnum(c) && c != '.' && c != ',' ? 1 : 0;
    for (const char* quote : {"\xC2\xAB", "\xC2\xBB", "\xE2\x80\x9C", "\xE2\x80\x9D", "\xE2\x80\x9E"})
        if (text.compare(pos, std::strlen(quote), quote) == 0)
            return std::strlen(quote);
    return 0;
}

// The length of the mark that ends just before end, or 0.
size_t MarkEndingAt(const std::string& text, size_t end) {
    // Lengths 1 to 3 are tried, and n never exceeds end. In "«%1»" the lead byte of « sits at 0,
    // so MarkEndingAt(text, 2) returns 2.
    for (size_t n = 1; n <= 3 && n <= end; ++n)
        if (MarkLength(text, end - n) == n)
            return n;
    return 0;
}

// One message for every unknown name: the names stand in the template's own
// quotes, whatever the language writes around its placeholder.
std::string UnknownProfileMessage(const std::vector<std::string>& names) {
    std::string text = TextTemplate(
        "UnknownProfile",
        "There is no saved profile named \"%1\". Nothing was changed and the game was not started.");
    const size_t at = text.find("%1");
    if (at == std::string::npos)
        return text;
    // open walks left and close walks right across marks from the placeholder. In `named "%1".
    // Nothing` open takes in the space and the quote, and close stops before the full stop.
    size_t open = at, close = at + 2;
    for (size_t n; open > 0 && (n = MarkEndingAt(text, open)) > 0;)
        open -= n;
    for (size_t n; close < text.size() && (n = MarkLength(text, close)) > 0;)
        close += n;
    std::string before = text.substr(open, at - open), after = text.substr(at + 2, close - at - 2);
    // Trimming blanks keeps only the quotes. For the names A and B the result is `named "A", "B".
    // Nothing`. A side made only of blanks becomes empty, and the names are then joined by ", "
    // alone.
    before.erase(0, before.find_first_not_of(' '));
    after.erase(after.find_last_not_of(' ') + 1);
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i)
        joined += (i ? after + ", " + before : "") + names[i];
    // Only the placeholder is replaced, so the marks around it stay once, around the whole joined
    // list.
    text.replace(at, 2, joined);
    return text;
}

std::string ProfileNotAsStoredMessage(const std::string& name, const std::string& value) {
    // %1 takes the profile name and %2 the first value that could not be shown.
    return Text("ProfileNotAsStored",
                "The profile \"%1\" cannot be started as it was saved: %2 is not in its list. "
                "Nothing was changed and the game was not started.",
                {name, value});
}

} // namespace

// These Russian captions and list entries are what the window shows until the language texts
// re-caption them.
TfrmMain::TfrmMain()
    : TForm("frmMain", std::string("Korvanta v.") + KorvantaVersion, 468, 303, TBorderStyle::Single),
      lbProfile(*this, "lbProfile", {0, 8, 48, 13}, "Профиль"),
      cbProfile(*this, "cbProfile", {51, 5, 385, 21}, Style::DropDown),
      sbSaveProfile(*this, "sbSaveProfile", {442, 4, 23, 22}),
      PageControl1(*this, "PageControl1", {0, 32, 465, 241}),
      TabSheet1(PageControl1, "TabSheet1", "Настройки"),
      gbMain(TabSheet1, "gbMain", {3, 3, 253, 94}, "Основное"),
      lbLanguage(gbMain, "lbLanguage", {8, 46, 102, 13}, "Язык"),
      cbLanguage(gbMain, "cbLanguage", {114, 43, 131, 21}, Style::DropDownList),
      lbMod(gbMain, "lbMod", {8, 20, 102, 13}, "Мод"),
      cbMod(gbMain, "cbMod", {114, 17, 131, 21}, Style::DropDownList),
      chbOffRus(gbMain, "chbOffRus", {8, 70, 237, 17}, "Отключить русификатор"),
      gbAutosave(TabSheet1, "gbAutosave", {262, 3, 192, 65}, "Автосохранение"),
      lbInterval(gbAutosave, "lbInterval", {8, 41, 100, 13}, "Интервал"),
      seAutoSaveInterval(gbAutosave, "seAutoSaveInterval", {112, 38, 72, 21}, AutoSaveMin, AutoSaveMax, 4),
      lbMaxCount(gbAutosave, "lbMaxCount", {8, 18, 100, 13}, "Max. количество"),
      seAutoSaveMax(gbAutosave, "seAutoSaveMax", {112, 15, 72, 21}, AutoSaveMin, AutoSaveMax, 5),
      gbMiscellaneous(TabSheet1, "gbMiscellaneous", {262, 74, 192, 111}, "Разное"),
      chbIntro(gbMiscellaneous, "chbIntro", {8, 18, 176, 17}, "Заставка при запуске"),
      chbNumLock(gbMiscellaneous, "chbNumLock", {8, 40, 176, 17}, "Num Lock"),
      chbFlyingCamera(gbMiscellaneous, "chbFlyingCamera", {8, 62, 176, 17}, "Летающая камера"),
      chbMemSaver(gbMiscellaneous, "chbMemSaver", {8, 84, 176, 17}, "Экономия памяти"),
      gbGraphic(TabSheet1, "gbGraphic", {3, 103, 253, 82}, "Графика"),
      chbFullScreen(gbGraphic, "chbFullScreen", {8, 37, 237, 17}, "Полноэкранный режим"),
      lbResolution(gbGraphic, "lbResolution", {8, 17, 102, 13}, "Разрешение"),
      cbResolution(gbGraphic, "cbResolution", {114, 14, 131, 21}, Style::DropDownList),
      lbSSFormat(gbGraphic, "lbSSFormat", {8, 59, 102, 13}, "Формат скриншотов"),
      cbSSFormat(gbGraphic, "cbSSFormat", {114, 56, 131, 21}, Style::DropDownList),
      cbPathToSaves(TabSheet1, "cbPathToSaves", {176, 191, 249, 21}, Style::DropDown),
      chbPathToSaves(TabSheet1, "chbPathToSaves", {3, 193, 167, 17}, "Путь к сейвам"),
      sbBrowsePTS(TabSheet1, "sbBrowsePTS", {431, 191, 23, 22}), TabSheet2(PageControl1, "TabSheet2", "Игра"),
      gbGame(TabSheet2, "gbGame", {3, 3, 253, 202}, "Игра"),
      lbMap(gbGame, "lbMap", {8, 45, 102, 13}, "Карта"),
      cbMap(gbGame, "cbMap", {114, 42, 131, 21}, Style::DropDownList),
      lbSize(gbGame, "lbSize", {8, 71, 102, 13}, "Размер"),
      cbWorldSize(gbGame, "cbWorldSize", {114, 68, 131, 21}, Style::DropDownList),
      lbClimate(gbGame, "lbClimate", {8, 97, 102, 13}, "Климат"),
      cbClimate(gbGame, "cbClimate", {114, 94, 131, 21}, Style::DropDownList),
      lbSeaLevel(gbGame, "lbSeaLevel", {8, 123, 102, 13}, "Уровень моря"),
      cbSeaLevel(gbGame, "cbSeaLevel", {114, 120, 131, 21}, Style::DropDownList),
      lbEra(gbGame, "lbEra", {8, 149, 102, 13}, "Эра"),
      cbEra(gbGame, "cbEra", {114, 146, 131, 21}, Style::DropDownList),
      lbSpeed(gbGame, "lbSpeed", {8, 175, 102, 13}, "Скорость"),
      cbGameSpeed(gbGame, "cbGameSpeed", {114, 172, 131, 21}, Style::DropDownList),
      chbQuickStart(gbGame, "chbQuickStart", {8, 18, 237, 17}, "Быстрий старт"),
      chbWarlords(*this, "chbWarlords", {389, 33, 71, 17}, "Warlords"),
      chbBeyondTheSword(*this, "chbBeyondTheSword", {262, 33, 122, 17}, "Beyond the Sword"),
      SpeedButton1(*this, "SpeedButton1", {0, 279, 23, 22}), sbCancel(*this, "sbCancel", {413, 279, 23, 22}),
      sbStart(*this, "sbStart", {442, 279, 23, 22}), FolderBrowser1("FolderBrowser1"),
      pmProfile("pmProfile") {
    // The entry order is relied upon elsewhere. Profiles store rows, the new-game lists map
    // positions to names, and the language step re-captions resolution row 0 and the new-game
    // entries by position.
    AddItems(cbLanguage, GameLanguages);
    AddItems(cbResolution, {"[Стандартное]", "1024 x 768", "1152 x 864", "1280 x 768", "1280 x 800",
                            "1280 x 960", "1280 x 1024", "1360 x 768", "1600 x 900", "1600 x 1024",
                            "1600 x 1200", "1920 x 1080", "1920 x 1200", "1920 x 1440"});
    AddItems(cbSSFormat, ScreenShotFormats);
    AddItems(cbWorldSize,
             {"Случайно", "Для дуэли", "Крошечный", "Маленький", "Стандартный", "Большой", "Огромный"});
    AddItems(cbClimate, {"Случайно", "Умеренный", "Тропический", "Засушливый", "Горный", "Холодный"});
    AddItems(cbSeaLevel, {"Случайно", "Низкий", "Средний", "Высокий"});
    AddItems(cbEra, {"Случайно", "Древность", "Класическая эра", "Средневековье", "Ренессанс",
                     "Индустриальная эра", "Современность", "Будущее"});
    AddItems(cbGameSpeed, {"Марафон", "Эпическая", "Нормальная", "Быстрая"});

    // The save-folder box and its browse button start disabled, matching an unticked
    // chbPathToSaves; Beyond the Sword stays hidden until ShowEditionBoxes finds it installed.
    chbFullScreen.SetChecked(true);
    cbPathToSaves.SetEnabled(false);
    sbBrowsePTS.SetEnabled(false);
    chbWarlords.SetBold(true);
    chbBeyondTheSword.SetBold(true);
    chbBeyondTheSword.SetVisible(false);
    FolderBrowser1.Title = "Путь к сейвам";

    sbSaveProfile.SetGlyph(PaintFloppyGlyph);
    sbBrowsePTS.SetGlyph(PaintFolderGlyph);
    SpeedButton1.SetGlyph(PaintToolsGlyph);
    sbCancel.SetGlyph(PaintCancelGlyph);
    sbStart.SetGlyph(PaintStartGlyph);

    // Handlers are bound only now, so building the window runs none of them.
    OnShow = [this](TControl* s) { FormShow(s); };
    OnClose = [this](TControl* s) { FormClose(s); };
    cbProfile.OnSelect = [this](TControl* s) { cbProfileSelect(s); };
    sbSaveProfile.OnClick = [this](TControl* s) { sbSaveProfileClick(s); };
    chbOffRus.OnClick = [this](TControl* s) { chbOffRusClick(s); };
    chbPathToSaves.OnClick = [this](TControl* s) { chbPathToSavesClick(s); };
    cbPathToSaves.OnSelect = [this](TControl* s) { cbPathToSavesSelect(s); };
    sbBrowsePTS.OnClick = [this](TControl* s) { sbBrowsePTSClick(s); };
    chbWarlords.OnClick = [this](TControl* s) { chbWarlordsClick(s); };
    chbBeyondTheSword.OnClick = [this](TControl* s) { chbBeyondTheSwordClick(s); };
    SpeedButton1.OnClick = [this](TControl* s) { SpeedButton1Click(s); };
    sbCancel.OnClick = [this](TControl* s) { sbCancelClick(s); };
    sbStart.OnClick = [this](TControl* s) { sbStartClick(s); };
    // Both menu items start disabled; pmProfilePopup enables them each time the menu opens.
    pmProfile.Items = {
        {"miDeleteProfile", "Delete profile", false, [this](TControl* s) { miDeleteProfileClick(s); }},
        {"miCreateShortcut", "Create desktop shortcut", false,
         [this](TControl* s) { miCreateShortcutClick(s); }}};
    pmProfile.OnPopup = [this](TControl* s) { pmProfilePopup(s); };
    // The same menu opens from the profile box and from the save button.
    cbProfile.PopupMenu = &pmProfile;
    sbSaveProfile.PopupMenu = &pmProfile;
}

void TfrmMain::FormShow(TControl*) {
    DocumentsDir = DocumentsFolder();
    {
        const TMemIniFile ini(LauncherIniPath(), IniEncoding::Own, IniAccess::ReadOnly);
        // A configured folder needs no search.
        const std::optional<std::string> configured = LauncherGeneral::StoredCivDir(ini);
        InstallDir = configured ? *configured : FindInstallFolder(ProgramDir());
        // The defaults go in before Load, so a key missing from the file leaves them standing.
        LauncherGeneral general;
        general.CivDir = InstallDir;
        general.VIni = DefaultGameIni(DocumentsDir, InstallDir, Edition::Base);
        general.WIni = DefaultGameIni(DocumentsDir, InstallDir, Edition::Warlords);
        general.Load(ini);
        VanillaIni = general.VIni;
        WarlordsIni = general.WIni;
        BeyondTheSwordIni =
            general.BIni ? *general.BIni : DefaultGameIni(DocumentsDir, InstallDir, Edition::BeyondTheSword);
        StoredEdition = general.Edition ? EditionNamed(*general.Edition) : std::nullopt;
        // The edition is ticked before the lists are filled, because ApplyEdition sets the GameDir
        // and game ini path that those fills and ReadGameIni read.
        TickEdition(StartEdition(InstallDir, StoredEdition));
        ShowEditionBoxes();
        ApplyLanguage(*this, *frmOptions, general.Language);
        SavePathList saves;
        saves.Load(ini);
        cbPathToSaves.Items().Assign(saves.Folders);
    }
    // The fills below use LastSettingsText and NoModText, so they come after the language step.
    const TMemIniFile profiles(ProfilesIniPath(), IniEncoding::Own, IniAccess::ReadOnly);
    FillProfileList(profiles);
    FillModAndMapLists();
    // A mistyped name must not start the game on defaults; all of them are
    // named in one message, before anything starts.
    std::vector<std::string> unknown;
    // Every -p argument is checked before any profile starts. A run with one known and one unknown
    // name reports the unknown one and then starts the known one.
    for (int i = 1; i <= ParamCount(); ++i)
        if (ParamStr(i) == "-p" && !IsSavedProfile(profiles, ParamStr(i + 1), LastSettingsText))
            unknown.push_back(ParamStr(i + 1));
    if (!unknown.empty())
        ShowMessage(UnknownProfileMessage(unknown));
    // Each argument is tested as a switch, also the one that follows a switch;
    // the count is taken anew on every pass.
    for (int i = 1; i <= ParamCount(); ++i) {
        if (ParamStr(i) == "-f") {
            SaveFileToLoad = ParamStr(i + 1);
            // A save opens in the edition that wrote it.
            if (const std::optional<Edition> edition = EditionOfSave(SaveFileToLoad))
                (*edition == Edition::Warlords ? chbWarlords : chbBeyondTheSword).SetChecked(true);
        }
        // Only saved profiles are started; the unknown names were reported above and are skipped
        // here.
        if (ParamStr(i) == "-p" && IsSavedProfile(profiles, ParamStr(i + 1), LastSettingsText)) {
            StartProfile(profiles, ParamStr(i + 1));
            // After a start no later profile runs. A profile that could not be applied does not
            // stop the loop, so with "-p A -p B" a failed A is followed by B.
            if (GameStarted)
                break;
        }
    }
    cbProfile.SetText(LastSettingsText);
    // The game ini read here is the one ApplyEdition chose for the ticked edition.
    ReadGameIni();
    DetectRussianTexts();
}

void TfrmMain::StartProfile(const TMemIniFile& profiles, const std::string& name) {
    // The edition and the OffRus tick are kept before ShowProfile changes them, so a failed
    // profile can put them back.
    const Edition edition = ChosenEdition();
    const bool offRus = chbOffRus.Checked();
    ProfileSettings stored;
    stored.Load(profiles, name);
    ShowProfile(stored);
    // The stored profile is compared with what the window shows after applying it. A value the
    // lists lack, such as a missing mod, comes back different, and an empty result means every
    // value was shown.
    const std::string unapplied = FirstValueNotAsStored(stored, ShownProfile(), profiles, name);
    if (!unapplied.empty()) {
        // Started anyway, the game would get empty values; the window opens
        // as if the profile had not been asked for.
        chbOffRus.SetChecked(offRus);
        // TickEdition only re-ticks and re-applies the edition, so the lists for that edition are
        // refilled explicitly on the next line.
        TickEdition(edition);
        FillModAndMapLists();
        ShowMessage(ProfileNotAsStoredMessage(name, unapplied));
        return;
    }
    cbProfile.SetText(name);
    // The window shows the profile, but the game gets the profile itself. A
    // refused start ends the start-up here, with the profile on show.
    StartGame(GameSettingsOfProfile(stored));
}

void TfrmMain::FormClose(TControl*) {
    SavePathList saves;
    // Folders that CanBeIniKey refuses are left out of the file but stay in the list for this run.
    for (const std::string& folder : cbPathToSaves.Items().ToVector())
        if (CanBeIniKey(folder))
            saves.Folders.push_back(folder);
    // Nothing stored means the base game, so its players never get the key.
    const bool newEdition = StartedEdition && *StartedEdition != StoredEdition.value_or(Edition::Base);
    // With nothing to write, the launcher file is not opened at all.
    if (saves.Folders.empty() && !newEdition)
        return;
    try {
        // The section is never cleared: folders stored by earlier runs stay.
        TMemIniFile ini(LauncherIniPath());
        saves.Save(ini);
        if (newEdition)
            LauncherGeneral::SaveEdition(ini, InfoOf(*StartedEdition).Name);
        ini.UpdateFile();
    } catch (const Exception& e) {
        // A started game must not be started again, so this close completes.
        if (GameStarted) {
            Application->ShowException(e);
            return;
        }
        const std::string question =
            Text("CloseWithoutSaving", "Close Korvanta without saving the list of save folders?");
        // Declining throws EAbort out of the close handler; accepting returns normally without
        // saving.
        if (!Application->Ask(e.Message() + "\n\n" + question))
            throw EAbort();
    }
}

void TfrmMain::SpeedButton1Click(TControl*) {
    frmOptions->Show();
}

void TfrmMain::sbCancelClick(TControl*) {
    Close();
}

void TfrmMain::chbOffRusClick(TControl*) {
    // The returned count is used as the Russian entry's position in cbLanguage and in
    // GameLanguages.
    const int russian = GameLanguageCount(true);
    if (chbOffRus.Checked()) {
        // Entry 0 is selected before the Russian entry is removed, so the selection is not left on
        // a removed row; the entry is removed only while the list is long enough to hold it.
        cbLanguage.SetItemIndex(0);
        if (cbLanguage.Items().Count() > russian)
            cbLanguage.Items().Delete(russian);
    } else {
        // Unticking appends the Russian entry back at the end of the list.
        cbLanguage.Items().Add(GameLanguages[russian]);
    }
}

Edition TfrmMain::ChosenEdition() const {
    return EditionTicked(chbWarlords.Checked(), chbBeyondTheSword.Checked());
}

const std::string& TfrmMain::GameIniOf(Edition edition) const {
    switch (edition) {
    case Edition::Warlords:
        return WarlordsIni;
    case Edition::BeyondTheSword:
        return BeyondTheSwordIni;
    // The base game falls through to VanillaIni, as any value the switch does not list would.
    case Edition::Base:
        break;
    }
    return VanillaIni;
}

void TfrmMain::ApplyEdition() {
    const Edition edition = ChosenEdition();
    // Only the folder and ini path follow the ticks; callers refill the lists or reread the ini
    // themselves.
    GameDir = EditionDir(InstallDir, edition);
    GameIniPath = GameIniOf(edition);
}

void TfrmMain::TickEdition(Edition edition) {
    // While tickingEdition_ is set, any ExpansionBoxClick run by these two changes returns at
    // once, so nothing is refilled here.
    tickingEdition_ = true;
    chbWarlords.SetChecked(edition == Edition::Warlords);
    chbBeyondTheSword.SetChecked(edition == Edition::BeyondTheSword);
    tickingEdition_ = false;
    ApplyEdition();
}

void TfrmMain::ShowEditionBoxes() {
    // The Warlords box is never hidden; only Beyond the Sword depends on its installation.
    chbBeyondTheSword.SetVisible(IsInstalled(InstallDir, Edition::BeyondTheSword));
}

// One expansion at a time: ticking one clears the other, and the lists are
// refilled once for the click, not again for the box it cleared.
void TfrmMain::ExpansionBoxClick(TCheckBox& box, TCheckBox& other) {
    if (tickingEdition_)
        return;
    // The other box is cleared only when both are ticked; unticking a box just applies the base
    // game.
    if (box.Checked() && other.Checked()) {
        tickingEdition_ = true;
        other.SetChecked(false);
        tickingEdition_ = false;
    }
    ApplyEdition();
    FillModAndMapLists();
}

void TfrmMain::chbWarlordsClick(TControl*) {
    ExpansionBoxClick(chbWarlords, chbBeyondTheSword);
}

void TfrmMain::chbBeyondTheSwordClick(TControl*) {
    ExpansionBoxClick(chbBeyondTheSword, chbWarlords);
}

void TfrmMain::chbPathToSavesClick(TControl*) {
    const bool on = chbPathToSaves.Checked();
    cbPathToSaves.SetEnabled(on);
    sbBrowsePTS.SetEnabled(on);
}

void TfrmMain::sbBrowsePTSClick(TControl*) {
    // The dialog opens at the folder in the box, under the check box's current, translated
    // caption.
    FolderBrowser1.Folder = cbPathToSaves.Text();
    FolderBrowser1.Title = chbPathToSaves.Caption();
    if (!FolderBrowser1.Execute())
        return;
    // A folder already in the list is not added twice.
    if (cbPathToSaves.Items().IndexOf(FolderBrowser1.Folder) < 0)
        cbPathToSaves.Items().Add(FolderBrowser1.Folder);
    cbPathToSaves.SetText(FolderBrowser1.Folder);
}

// Choosing a folder from the list only puts it into the box; re-applying the
// profile named in the profile box here would throw the choice away.
void TfrmMain::cbPathToSavesSelect(TControl*) {
    const int index = cbPathToSaves.ItemIndex();
    if (index >= 0)
        cbPathToSaves.SetText(cbPathToSaves.Items()[index]);
}

GameSettings TfrmMain::ShownGameSettings() const {
    GameSettings s;
    // An empty selection leaves the value unset rather than storing a row of -1 or empty text.
    if (cbMod.ItemIndex() >= 0)
        s.Mod = ModValueOf(cbMod.Text(), NoModText);
    else
        s.Mod.reset();
    if (cbLanguage.ItemIndex() >= 0)
        s.Language = cbLanguage.ItemIndex();
    else
        s.Language.reset();
    s.FullScreen = chbFullScreen.Checked();
    s.MaxAutoSaves = seAutoSaveMax.Value();
    s.AutoSaveInterval = seAutoSaveInterval.Value();
    s.NoIntroMovie = !chbIntro.Checked();
    s.ForceNumlock = chbNumLock.Checked();
    s.AllowFlying = chbFlyingCamera.Checked();
    s.MemSaver = chbMemSaver.Checked();
    if (cbSSFormat.ItemIndex() >= 0)
        s.ScreenShotFormat = cbSSFormat.Text();
    else
        s.ScreenShotFormat.reset();
    // The resolution row is turned into a screen value by ResolutionOfRow, and each new-game row
    // into its name by NameAtPosition.
    s.Screen = ResolutionOfRow(cbResolution.ItemIndex());
    s.QuickStart = chbQuickStart.Checked();
    s.Map = cbMap.Text();
    for (GameList list : GameLists)
        NameOf(s, list) = NameAtPosition(list, (this->*GameListBoxes[static_cast<int>(list)]).ItemIndex());
    return s;
}

// The resolution and new-game lists keep their selection for a value they do not list.
void TfrmMain::ShowGameSettings(const GameSettings& s) {
    // A missing mod is looked up as "0"; an empty folder name selects row 0, the no-mod entry, and
    // a mod the list lacks leaves no row selected.
    const std::string mod = ModFolderOf(s.Mod.value_or("0"));
    cbMod.SetItemIndex(mod.empty() ? 0 : cbMod.Items().IndexOf(mod));
    // A missing language clears the selection instead of guessing a row.
    cbLanguage.SetItemIndex(s.Language.value_or(-1));
    chbFullScreen.SetChecked(s.FullScreen);
    seAutoSaveMax.SetValue(ClampAutoSave(s.MaxAutoSaves));
    seAutoSaveInterval.SetValue(ClampAutoSave(s.AutoSaveInterval));
    chbIntro.SetChecked(!s.NoIntroMovie);
    chbNumLock.SetChecked(s.ForceNumlock);
    chbFlyingCamera.SetChecked(s.AllowFlying);
    chbMemSaver.SetChecked(s.MemSaver);
    // A format the list lacks, or none at all, leaves no row selected.
    cbSSFormat.SetItemIndex(cbSSFormat.Items().IndexOf(s.ScreenShotFormat.value_or("")));
    if (s.Screen)
        if (const std::optional<int> row = ResolutionRowOf(*s.Screen))
            cbResolution.SetItemIndex(*row);
    chbQuickStart.SetChecked(s.QuickStart);
    // Unlike the format, the map falls back to row 0 when the ini names a map the list lacks.
    cbMap.SetItemIndex(cbMap.Items().IndexOf(s.Map));
    if (cbMap.ItemIndex() < 0)
        cbMap.SetItemIndex(0);
    for (GameList list : GameLists)
        if (const std::optional<std::string>& name = NameOf(s, list))
            if (const std::optional<int> position = PositionOfName(list, *name))
                (this->*GameListBoxes[static_cast<int>(list)]).SetItemIndex(*position);
}

ProfileSettings TfrmMain::ShownProfile() const {
    ProfileSettings s;
    s.Mod = cbMod.Text();
    // Rows and ticks are stored, not names, so a saved profile depends on the order the lists were
    // filled in.
    s.Language = cbLanguage.ItemIndex();
    s.Resolution = cbResolution.ItemIndex();
    s.FullScreen = chbFullScreen.Checked();
    s.AutoSaveMax = seAutoSaveMax.Value();
    s.AutoSaveInterval = seAutoSaveInterval.Value();
    s.Intro = chbIntro.Checked();
    s.NumLock = chbNumLock.Checked();
    s.OffRus = chbOffRus.Checked();
    s.QuickStart = chbQuickStart.Checked();
    s.Map = cbMap.Text();
    s.WorldSize = cbWorldSize.ItemIndex();
    s.Climate = cbClimate.ItemIndex();
    s.SeaLevel = cbSeaLevel.ItemIndex();
    s.Era = cbEra.ItemIndex();
    s.GameSpeed = cbGameSpeed.ItemIndex();
    s.Warlords = chbWarlords.Checked();
    s.PathToSaves = chbPathToSaves.Checked();
    s.PathToSavess = cbPathToSaves.Text();
    s.FlyingCamera = chbFlyingCamera.Checked();
    s.MemSaver = chbMemSaver.Checked();
    s.SSFormat = cbSSFormat.ItemIndex();
    s.BeyondTheSword = chbBeyondTheSword.Checked();
    return s;
}

void TfrmMain::ShowProfile(const ProfileSettings& s) {
    // Their handlers reset the game language and refill the mod and map
    // lists, so they go first and the profile's own choices survive.
    chbOffRus.SetChecked(s.OffRus);
    // The box to tick goes first, so the lists are refilled once.
    if (s.BeyondTheSword) {
        chbBeyondTheSword.SetChecked(true);
        chbWarlords.SetChecked(false);
    } else {
        chbWarlords.SetChecked(s.Warlords);
        chbBeyondTheSword.SetChecked(false);
    }

    // A profile saved in another interface language names the no-mod entry in that language.
    const int mod = cbMod.Items().IndexOf(s.Mod);
    // A missing mod that is some language's no-mod caption selects row 0; any other missing mod
    // leaves no row selected.
    cbMod.SetItemIndex(mod < 0 && IsNoModCaption(s.Mod) ? 0 : mod);
    cbLanguage.SetItemIndex(s.Language);
    cbResolution.SetItemIndex(s.Resolution);
    chbFullScreen.SetChecked(s.FullScreen);
    seAutoSaveMax.SetValue(ClampAutoSave(s.AutoSaveMax));
    seAutoSaveInterval.SetValue(ClampAutoSave(s.AutoSaveInterval));
    chbIntro.SetChecked(s.Intro);
    chbNumLock.SetChecked(s.NumLock);
    chbQuickStart.SetChecked(s.QuickStart);
    // Here a missing map leaves no row selected, which the comparison in StartProfile can then
    // report.
    cbMap.SetItemIndex(cbMap.Items().IndexOf(s.Map));
    cbWorldSize.SetItemIndex(s.WorldSize);
    cbClimate.SetItemIndex(s.Climate);
    cbSeaLevel.SetItemIndex(s.SeaLevel);
    cbEra.SetItemIndex(s.Era);
    cbGameSpeed.SetItemIndex(s.GameSpeed);
    chbPathToSaves.SetChecked(s.PathToSaves);
    // The enabled state is set with the tick, as chbPathToSavesClick would set it.
    cbPathToSaves.SetEnabled(s.PathToSaves);
    sbBrowsePTS.SetEnabled(s.PathToSaves);
    cbPathToSaves.SetText(s.PathToSavess);
    chbFlyingCamera.SetChecked(s.FlyingCamera);
    chbMemSaver.SetChecked(s.MemSaver);
    cbSSFormat.SetItemIndex(s.SSFormat);
}

GameSettings TfrmMain::GameSettingsOfProfile(const ProfileSettings& profile) const {
    // The mods and maps are found in the profile's own edition folder, not the ticked one. A mod
    // equal to the current no-mod text, ignoring case, or to any language's no-mod caption counts
    // as no mod.
    return GameSettingsOf(
        profile, Discovery(EditionDir(InstallDir, profile.ChosenEdition())),
        [this](const std::string& mod) { return SameTextNoCase(mod, NoModText) || IsNoModCaption(mod); });
}

void TfrmMain::ReadGameIni() {
    GameSettings settings;
    // The game's ini is read with the Ansi encoding; Korvanta's own files use IniEncoding::Own.
    settings.Load(TMemIniFile(GameIniPath, IniEncoding::Ansi, IniAccess::ReadOnly));
    ShowGameSettings(settings);
}

void TfrmMain::FillModAndMapLists() {
    ModsAndMaps found = Discovery(GameDir);
    // The no-mod entry goes in front, so cbMod always has a row 0, even when no mods are found.
    found.Mods.insert(found.Mods.begin(), NoModText);
    cbMod.Items().Assign(found.Mods);
    // Both selections are reset to row 0, so settings are shown only after a refill.
    cbMod.SetItemIndex(0);
    cbMap.Items().Assign(found.Maps);
    cbMap.SetItemIndex(0);
}

void TfrmMain::FillProfileList(const TMemIniFile& profiles) {
    std::vector<std::string> items = ProfileNames(profiles);
    // The last-settings entry is appended last, after the saved names, and row 0 is selected: the
    // first saved profile, or the last-settings entry when none is saved.
    items.push_back(LastSettingsText);
    cbProfile.Items().Assign(items);
    cbProfile.SetItemIndex(0);
}

void TfrmMain::LoadProfile(const std::string& name) {
    ProfileSettings settings;
    settings.Load(TMemIniFile(ProfilesIniPath(), IniEncoding::Own, IniAccess::ReadOnly), name);
    ShowProfile(settings);
}

void TfrmMain::SaveProfile(const std::string& name) {
    if (cbProfile.Items().IndexOf(name) < 0) {
        // The last-settings entry stays last, where the options dialog re-captions it.
        const int at = cbProfile.Items().Count() > 0 ? cbProfile.Items().Count() - 1 : 0;
        cbProfile.Items().Insert(at, name);
    }
    TMemIniFile ini(ProfilesIniPath());
    // The values saved are the window's current ones, not those last loaded.
    ShownProfile().Save(ini, name);
    ini.UpdateFile();
}

void TfrmMain::DetectRussianTexts() {
    // Only a missing translation changes anything: OffRus is then disabled and ticked.
    if (HasRussianTexts(GameDir))
        return;
    chbOffRus.SetEnabled(false);
    chbOffRus.SetChecked(true);
}

void TfrmMain::sbSaveProfileClick(TControl*) {
    const std::string name = cbProfile.Text();
    // The name of the profile list's own section is refused before IsStorableName is consulted.
    if (name == ProfileListSection) {
        ShowMessage(Text("ProfilesNameRefused", "A profile cannot be named \"Profiles\"."));
        return;
    }
    if (!IsStorableName(name)) {
        ShowMessage(BadNameMessage());
        return;
    }
    SaveProfile(name);
}

void TfrmMain::cbProfileSelect(TControl*) {
    const std::string name = cbProfile.Text();
    // The last-settings entry rereads the game ini; any other name is loaded from the profiles
    // file.
    if (name == LastSettingsText)
        ReadGameIni();
    else
        LoadProfile(name);
}

void TfrmMain::sbStartClick(TControl*) {
    StartGame(ShownGameSettings());
}

void TfrmMain::StartGame(const GameSettings& settings) {
    LaunchPlan plan;
    plan.InstallDir = InstallDir;
    plan.GameEdition = ChosenEdition();
    plan.GameDir = GameDir;
    plan.GameIniPath = GameIniPath;
    plan.Settings = settings;
    plan.OffRus = chbOffRus.Checked();
    // The save folder is passed only while its check box is ticked.
    if (chbPathToSaves.Checked())
        plan.SaveFolder = cbPathToSaves.Text();
    plan.SaveFileToLoad = SaveFileToLoad;
    // If LaunchGame throws, GameStarted stays false and the window does not close.
    LaunchGame(plan);
    // FormClose reads both values: it saves the edition and keeps a failed save from stopping the
    // close.
    GameStarted = true;
    StartedEdition = plan.GameEdition;
    Close();
}

void TfrmMain::pmProfilePopup(TControl*) {
    // The profiles file is read on every opening, so the items follow changes made since the
    // window opened.
    const TMemIniFile profiles(ProfilesIniPath(), IniEncoding::Own, IniAccess::ReadOnly);
    const bool saved = IsSavedProfile(profiles, cbProfile.Text(), LastSettingsText);
    TMenuItem& remove = pmProfile.Item("miDeleteProfile");
    // Captions are fetched on each opening, so they follow the current interface language.
    remove.Caption = Text("DeleteProfile", "Delete profile");
    remove.Enabled = saved;
    TMenuItem& shortcut = pmProfile.Item("miCreateShortcut");
    shortcut.Caption = Text("CreateShortcut", "Create desktop shortcut");
    shortcut.Enabled = saved;
}

void TfrmMain::miDeleteProfileClick(TControl*) {
    const std::string name = cbProfile.Text();
    if (!Application->Ask(Text("DeleteProfileQuestion", "Delete the profile \"%1\"?", {name})))
        return;
    // Read after the answer, so a change made meanwhile by another copy stays.
    TMemIniFile profiles(ProfilesIniPath());
    // The profile is deleted from the file with the window's name for it, so the last-settings
    // entry is never taken for a saved profile.
    DeleteSavedProfile(profiles, name, LastSettingsText);
    // The last entry is the last-settings entry even when a name equals it.
    for (int i; (i = cbProfile.Items().IndexOf(name)) >= 0 && i < cbProfile.Items().Count() - 1;)
        cbProfile.Items().Delete(i);
    // The last-settings entry is selected after the deletion.
    cbProfile.SetItemIndex(cbProfile.Items().Count() - 1);
}

void TfrmMain::miCreateShortcutClick(TControl*) {
    const std::string name = cbProfile.Text();
    const std::string path = ProfileShortcutPath(name);
    // The question is asked only when the shortcut file already exists, and it names just the
    // file, not its folder.
    if (FileExists(path) && !Application->Ask(Text("ReplaceShortcutQuestion",
                                                   "The desktop already has the shortcut \"%1\". Replace it?",
                                                   {ExtractFileName(path)})))
        return;
    WriteProfileShortcut(path, name);
}
