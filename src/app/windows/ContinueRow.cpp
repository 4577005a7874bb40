#include "app/windows/ContinueRow.h"
#include "app/settings/LanguageTexts.h"
#include "platform/Text.h"
#include <utility>

namespace {

const char Ellipsis[] = "\xE2\x80\xA6";

// Long enough for a word typed at a player's pace, short enough that the line follows at once.
const DWORD TypingPause = 400;

// The value without dropped of its characters, at its end or in its middle,
// an ellipsis in their place.
std::string Shortened(const std::wstring& value, size_t dropped, bool middle) {
    const size_t kept = value.size() - dropped;
    size_t head = middle ? kept / 2 : kept;
    // A character outside the BMP is kept or dropped whole.
    if (head > 0 && IS_HIGH_SURROGATE(value[head - 1]))
        --head;
    size_t tail = value.size() - (kept - head);
    if (tail < value.size() && IS_LOW_SURROGATE(value[tail]))
        ++tail;
    return WideToUtf8(value.substr(0, head)) + Ellipsis + WideToUtf8(value.substr(tail));
}

// The line made by line(value), with as few of value's characters dropped
// as lets the label show it whole.
template <class Line>
std::string Fitted(const TLabel& label, const std::string& value, bool middle, const Line& line) {
    const std::string whole = line(value);
    if (label.Fits(whole))
        return whole;
    const std::wstring wide = Utf8ToWide(value);
    size_t low = 1, high = wide.size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (label.Fits(line(Shortened(wide, mid, middle))))
            high = mid;
        else
            low = mid + 1;
    }
    return line(Shortened(wide, low, middle));
}

} // namespace

ContinuePlace ContinuePlaceOf(const InstallState& install, Edition edition, const std::string& altRoot) {
    return {SavesRoot(install.IniOf(edition), altRoot), edition};
}

TContinueRow::TContinueRow(TButton& button, TLabel& label, std::function<ContinuePlace()> shownPlace,
                           const ContinuePlace& first)
    : button_(button), label_(label), shownPlace_(std::move(shownPlace)),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    ListBeside(first);
}

TContinueRow::~TContinueRow() {
    if (stop_)
        SetEvent(stop_.Get());
}

void TContinueRow::ListBeside(const ContinuePlace& place) {
    listingPlace_ = place;
    // The thread only lists; the row is touched by the result alone, on the
    // window's thread, and the job waits for its thread before the row goes.
    listing_.Start([row = this, place]() -> TBackgroundJob::Deliver {
        std::optional<SavedGame> newest = NewestSave(place.Root, place.SaveEdition);
        return [row, place, newest = std::move(newest)] { row->Listed(place, newest); };
    });
}

void TContinueRow::Listed(const ContinuePlace& place, std::optional<SavedGame> newest) {
    // The boxes changed without a word: what they show now is listed, or
    // will be once the player stops typing.
    if (place != shownPlace_()) {
        if (!pause_.Pending())
            ListNow();
        return;
    }
    listed_ = true;
    place_ = place;
    save_ = std::move(newest);
    Caption();
}

void TContinueRow::Follow() {
    const ContinuePlace place = shownPlace_();
    // The result on its way, or the one shown, still stands for what the boxes show.
    if (listing_.Pending() ? listingPlace_ == place : listed_ && place_ == place)
        return;
    if (listed_ || listing_.Pending())
        ListNow();
}

void TContinueRow::FollowAfterPause() {
    if (!listed_ && !listing_.Pending())
        return;
    pause_.Start([stop = stop_.Get(), row = this]() -> TBackgroundJob::Deliver {
        // A row that goes meanwhile ends the wait; its result is then dropped.
        WaitForSingleObject(stop, TypingPause);
        return [row] {
            const ContinuePlace place = row->shownPlace_();
            if (row->listing_.Pending() ? row->listingPlace_ == place : row->listed_ && row->place_ == place)
                return;
            row->ListBeside(place);
        };
    });
}

const std::optional<SavedGame>& TContinueRow::SaveNow() {
    if (pause_.Pending() || listing_.Pending() || !listed_ || place_ != shownPlace_())
        ListNow();
    return save_;
}

void TContinueRow::ListNow() {
    listing_.Cancel();
    pause_.Cancel();
    place_ = shownPlace_();
    listed_ = true;
    save_ = NewestSave(place_.Root, place_.SaveEdition);
    Caption();
}

void TContinueRow::Caption() {
    if (!listed_)
        return;
    button_.SetEnabled(save_.has_value());
    std::string shown;
    if (!place_.Refusal.empty()) {
        shown = Fitted(label_, place_.Refusal, false, [](const std::string& reason) { return reason; });
        whole_ = place_.Refusal;
    } else if (save_) {
        const std::string when = SaveTimeText(save_->WriteTime, Text("Locale", ""));
        shown = Fitted(label_, save_->Name, false, [&](const std::string& name) {
            return Text("ContinueSave", "%1, saved %2", {name, when});
        });
        whole_ = Text("ContinueSave", "%1, saved %2", {save_->Name, when});
    } else {
        shown = Fitted(label_, SingleSavesFolder(place_.Root), true, [](const std::string& folder) {
            return Text("NoSavedGame", "No saved game yet in %1", {folder});
        });
        whole_ = NoSavedGameMessage(place_.Root);
    }
    label_.SetCaption(shown);
    if (shown == whole_)
        whole_.clear();
}

std::string TContinueRow::WholeText() const {
    return whole_;
}
