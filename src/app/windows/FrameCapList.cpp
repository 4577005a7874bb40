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
    if (list.Items().Count() > OwnValue)
        list.Items().Delete(OwnValue);
    if (framesPerSecond && !row)
        list.Items().Add(std::to_string(*framesPerSecond));
    list.SetItemIndex(row ? *row : framesPerSecond ? OwnValue : -1);
}

std::optional<int> ShownFrameCap(const TComboBox& list) {
    const int chosen = list.ItemIndex();
    int own = 0;
    if (chosen >= 0 && chosen < OwnValue)
        return FrameCaps[chosen];
    if (chosen == OwnValue && IniDocument::ParseInteger(list.Text(), own))
        return own;
    return std::nullopt;
}
