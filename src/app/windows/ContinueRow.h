#pragma once
#include "app/game/Editions.h"
#include "app/game/SaveGame.h"
#include "ui/TBackgroundJob.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "platform/THandle.h"
#include <functional>
#include <optional>
#include <string>

// Where Continue looks: the folder that holds "Saves" and the edition whose
// saves are taken; or, for a saves folder the game cannot be given, why
// not, and nowhere to look.
struct ContinuePlace {
    std::string Root;
    Edition SaveEdition = Edition::Base;
    std::string Refusal;
    bool operator==(const ContinuePlace& other) const {
        return Root == other.Root && SaveEdition == other.SaveEdition && Refusal == other.Refusal;
    }
    bool operator!=(const ContinuePlace& other) const { return !(*this == other); }
};
// The place of an edition, under the saves folder when one is in use.
ContinuePlace ContinuePlaceOf(const InstallState& install, Edition edition, const std::string& altRoot);

// Continue's button and label: the newest save of the place the window
// shows, beside the button, or why there is none. The first listing runs on
// a thread of its own from the moment the row is made, and the button stays
// disabled until its result is shown; from then on a place is listed again
// only when it has changed.
class TContinueRow {
  public:
    // The button and label may still be unmade: they are touched only once
    // the window handles its messages. shownPlace is asked on the window's
    // thread alone.
    TContinueRow(TButton& button, TLabel& label, std::function<ContinuePlace()> shownPlace,
                 const ContinuePlace& first);
    ~TContinueRow();

    // The place shown, listed now on the window's thread.
    void ListNow();
    // Lists again only when the place shown has changed; a listing on its
    // way for another place is dropped.
    void Follow();
    // Follows once the place shown has stood still for a short pause, as
    // while the player types a folder, and lists beside the window. Each
    // call starts the pause again.
    void FollowAfterPause();
    // The save for the place shown now: listed at once when the line stands
    // for another place, or for one whose listing is still on its way, so
    // that what starts is what the boxes say.
    const std::optional<SavedGame>& SaveNow();
    // The button and the label for what was listed, in the language in force.
    // A line longer than the label is shortened: a save's name before its
    // date, a folder in its middle.
    void Caption();
    // The label's line whole when it had to be shortened, for its tip; else empty.
    std::string WholeText() const;
    const std::optional<SavedGame>& Save() const { return save_; }
    // Waits until the first listing's thread has ended; its result is then
    // taken by the next handling of the window's messages (for tests).
    void WaitForListing() { listing_.WaitForThreads(); }

  private:
    void Listed(const ContinuePlace& place, std::optional<SavedGame> newest);
    // Lists the place on a thread of its own.
    void ListBeside(const ContinuePlace& place);

    TButton& button_;
    TLabel& label_;
    std::function<ContinuePlace()> shownPlace_;
    // What the listing on its way lists.
    ContinuePlace listingPlace_;
    // Set once a listing has been shown.
    bool listed_ = false;
    ContinuePlace place_;
    std::optional<SavedGame> save_;
    std::string whole_;
    // Set when the row goes, so that a pause still running ends at once.
    THandle stop_;
    // Last, so that they are gone, their threads ended, before what their results touch.
    TBackgroundJob listing_;
    TBackgroundJob pause_;
};
