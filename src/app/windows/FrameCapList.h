#pragma once
#include <optional>
#include <string>

class TComboBox;

// A list that shows, after its own entries, a value of the game's file that
// is none of them, as it is: listed entries first, then that value while
// there is one. index chooses among them all (-1 for none).
void ShowOwnEntry(TComboBox& list, int listed, const std::optional<std::string>& own, int index);

// The frame-cap list of the main window: no cap, the usual caps, and after
// them a value of the game's file that is none of these, as it is.

// The entries; the first one's text comes with the language.
void FillFrameCaps(TComboBox& list);
// The first entry in the language in force; the choice stays.
void CaptionFrameCaps(TComboBox& list);
// Frames per second, 0 for no cap; none chooses nothing.
void ShowFrameCap(TComboBox& list, std::optional<int> framesPerSecond);
std::optional<int> ShownFrameCap(const TComboBox& list);
