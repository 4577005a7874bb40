#include "app/windows/ContinueRow.h"
#include "app/settings/LanguageTexts.h"
#include <utility>

ContinuePlace ContinuePlaceOf(const InstallState& install, Edition edition, const std::string& altRoot) {
    return {SavesRoot(install.IniOf(edition), altRoot), edition};
}

TContinueRow::TContinueRow(TButton& button, TLabel& label, std::function<ContinuePlace()> shownPlace,
                           const ContinuePlace& first)
    : button_(button), label_(label), shownPlace_(std::move(shownPlace)), listingPlace_(first) {
    // The thread only lists; the row is touched by the result alone, on the
    // window's thread, and the job waits for its thread before the row goes.
    listing_.Start([row = this, place = first]() -> TBackgroundJob::Deliver {
        std::optional<SavedGame> newest = NewestSave(place.Root, place.SaveEdition);
        return [row, place, newest = std::move(newest)] { row->Listed(place, newest); };
    });
}

void TContinueRow::Listed(const ContinuePlace& place, std::optional<SavedGame> newest) {
    // The boxes changed without a word: what they show now is listed.
    if (place != shownPlace_()) {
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

void TContinueRow::ListNow() {
    listing_.Cancel();
    place_ = shownPlace_();
    listed_ = true;
    save_ = NewestSave(place_.Root, place_.SaveEdition);
    Caption();
}

void TContinueRow::Caption() {
    if (!listed_)
        return;
    button_.SetEnabled(save_.has_value());
    label_.SetCaption(save_ ? Text("ContinueSave", "%1, saved %2",
                                   {save_->Name, SaveTimeText(save_->WriteTime, Text("Locale", ""))})
                            : NoSavedGameMessage(place_.Root));
}
