#pragma once
#include "app/game/GameConfig.h"
#include "ui/TCheckBox.h"
#include "ui/TComboBox.h"
#include "ui/TGroupBox.h"
#include "ui/TLabel.h"
#include "ui/TTabSheet.h"
#include <optional>
#include <string>
#include <vector>

// What the Game tab shows while its controls are not made.
struct GamePageValues {
    std::vector<std::string> Maps;
    // The map chosen in Maps, and positions in the new-game lists (GameList order); -1 for none.
    std::optional<std::string> Map;
    int Lists[5] = {0, 0, 0, 0, 0};
    bool QuickStart = false;
    // A name of the game's file that a list does not hold, shown after its entries.
    std::optional<std::string> OwnNames[5];
};

// The Game tab's controls, made the first time the tab shows. Members are
// declared in creation order, which is the keyboard order.
class TGamePage {
  public:
    explicit TGamePage(TTabSheet& sheet);
    TGroupBox gbGame;
    TLabel lbMap;
    TComboBox cbMap;
    TLabel lbSize;
    TComboBox cbWorldSize;
    TLabel lbClimate;
    TComboBox cbClimate;
    TLabel lbSeaLevel;
    TComboBox cbSeaLevel;
    TLabel lbEra;
    TComboBox cbEra;
    TLabel lbSpeed;
    TComboBox cbGameSpeed;
    TCheckBox chbQuickStart;

    TComboBox& List(GameList list);
    const TComboBox& List(GameList list) const;
    // Captions in the language in force; the lists keep their selection.
    void ApplyLanguage();
    // What the page chooses, and back; the maps listed are not touched.
    GamePageValues Shown() const;
    void Show(const GamePageValues& values);

  private:
    std::optional<std::string> ownNames_[5];
};
