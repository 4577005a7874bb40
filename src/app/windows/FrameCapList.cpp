#include "app/windows/FrameCapList.h"
#include "app/game/GameConfig.h"
#include "app/settings/LanguageTexts.h"
#include "platform/IniDocument.h"
#include "ui/TComboBox.h"
#include <iterator>
#include <string>

namespace {
// The entry after the usual caps, there only while it shows the file's own value.
constexpr int OwnValue = static_cast<int>(std::size(FrameCaps));
} // namespace

void ShowOwnEntry(TComboBox& list, int listed, const std::optional<std::string>& own, int index) {
    while (list.Items().Count() > listed)
        list.Items().Delete(listed);
    if (own)
        list.Items().Add(*own);
    list.SetItemIndex(index);
}

void FillFrameCaps(TComboBox& list) {
    for (int cap : FrameCaps)
        list.Items().Add(cap ? std::to_string(cap) : std::string());
}

void CaptionFrameCaps(TComboBox& list) {
    // Replacing the chosen entry's text drops the choice.
    const int chosen = list.ItemIndex();
    list.Items().Set(0, Text("NoFrameCap", "No cap"));
    list.SetItemIndex(chosen);
}

void ShowFrameCap(TComboBox& list, std::optional<int> framesPerSecond) {
    const std::optional<int> row = framesPerSecond ? FrameCapRow(*framesPerSecond) : std::nullopt;
    const bool own = framesPerSecond && !row;
    ShowOwnEntry(list, OwnValue,
                 own ? std::optional<std::string>(std::to_string(*framesPerSecond)) : std::nullopt,
                 row   ? *row
                 : own ? OwnValue
                       : -1);
}

std::optional<int> ShownFrameCap(const TComboBox& list) {
    const int chosen = list.ItemIndex();
    int own = 0;
    if (chosen >= 0 && chosen < OwnValue)
        return FrameCaps[chosen];
    // The entry's text is the decimal text of the file's number, a negative one included.
    if (chosen == OwnValue && IniDocument::ParseInteger(list.Text(), own))
        return own;
    return std::nullopt;
}
