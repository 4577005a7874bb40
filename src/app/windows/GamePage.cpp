/*
 * Builds the Game tab's controls and moves its values in and out through GamePageValues. The five
 * new-game lists are reached by GameList through a table of member pointers, so List, Shown and
 * Show loop over GameLists instead of naming each box. Show keeps the own names in ownNames_, and
 * Shown hands them back unchanged. A name from the game's file that no list holds therefore
 * survives a round trip, although each list reports only a position.
 */
#include "app/windows/GamePage.h"
#include "app/windows/FrameCapList.h"
#include <algorithm>
#include <iterator>

namespace {

using Style = TComboBoxStyle;

// The new-game lists in the order of GameList.
TComboBox TGamePage::*const GameListBoxes[] = {&TGamePage::cbWorldSize, &TGamePage::cbClimate,
                                               &TGamePage::cbSeaLevel, &TGamePage::cbEra,
                                               &TGamePage::cbGameSpeed};

} // namespace

TGamePage::TGamePage(TTabSheet& sheet)
    : gbGame(sheet, "gbGame", {3, 3, 253, 202}, ""), lbMap(gbGame, "lbMap", {8, 45, 102, 13}, ""),
      cbMap(gbGame, "cbMap", {114, 42, 131, 21}, Style::DropDownList),
      lbSize(gbGame, "lbSize", {8, 71, 102, 13}, ""),
      cbWorldSize(gbGame, "cbWorldSize", {114, 68, 131, 21}, Style::DropDownList),
      lbClimate(gbGame, "lbClimate", {8, 97, 102, 13}, ""),
      cbClimate(gbGame, "cbClimate", {114, 94, 131, 21}, Style::DropDownList),
      lbSeaLevel(gbGame, "lbSeaLevel", {8, 123, 102, 13}, ""),
      cbSeaLevel(gbGame, "cbSeaLevel", {114, 120, 131, 21}, Style::DropDownList),
      lbEra(gbGame, "lbEra", {8, 149, 102, 13}, ""),
      cbEra(gbGame, "cbEra", {114, 146, 131, 21}, Style::DropDownList),
      lbSpeed(gbGame, "lbSpeed", {8, 175, 102, 13}, ""),
      cbGameSpeed(gbGame, "cbGameSpeed", {114, 172, 131, 21}, Style::DropDownList),
      chbQuickStart(gbGame, "chbQuickStart", {8, 18, 237, 17}, "") {
    // An entry per name of the game's list; the language gives their texts.
    for (GameList list : GameLists) {
        TComboBox& box = List(list);
        // Only the count matters: each list gets NameCount blank entries, for example four blanks
        // for a list of four names. Their texts come later from ApplyLanguage.
        for (int i = NameCount(list); i > 0; --i)
            box.Items().Add("");
        // Each list starts on its first entry, so it is never empty of a choice before Show runs.
        box.SetItemIndex(0);
    }
}

TComboBox& TGamePage::List(GameList list) {
    // The enum's value indexes GameListBoxes directly, so it must lie in 0 to 4, and the table's
    // order must match GameList's.
    return this->*GameListBoxes[static_cast<int>(list)];
}

const TComboBox& TGamePage::List(GameList list) const {
    return this->*GameListBoxes[static_cast<int>(list)];
}

GamePageValues TGamePage::Shown() const {
    GamePageValues v;
    // The map's text is reported only while a row is chosen; with no row chosen, Map is none.
    v.Map = cbMap.ItemIndex() >= 0 ? std::optional<std::string>(cbMap.Text()) : std::nullopt;
    for (GameList list : GameLists)
        v.Lists[static_cast<int>(list)] = List(list).ItemIndex();
    v.QuickStart = chbQuickStart.Checked();
    std::copy(std::begin(ownNames_), std::end(ownNames_), v.OwnNames);
    return v;
}

void TGamePage::Show(const GamePageValues& v) {
    cbMap.SetItemIndex(v.Map ? cbMap.Items().IndexOf(*v.Map) : -1);
    // The names are kept for Shown, which cannot read them back from the lists.
    std::copy(std::begin(v.OwnNames), std::end(v.OwnNames), ownNames_);
    for (GameList list : GameLists) {
        const int i = static_cast<int>(list);
        // ShowOwnEntry trims the list to its NameCount entries, appends the own name when there is
        // one, then chooses v.Lists[i]. For a list of four names, the own name sits at position 4.
        ShowOwnEntry(List(list), NameCount(list), v.OwnNames[i], v.Lists[i]);
    }
    chbQuickStart.SetChecked(v.QuickStart);
}
