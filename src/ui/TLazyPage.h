#pragma once
#include "ui/TTabSheet.h"
#include <functional>
#include <memory>

// The controls of one tab, made the first time the tab shows or code asks for
// them. Page is a class of its own whose constructor builds its controls on
// the sheet; OnMade then gives them their values and captions.
template <class Page> class TLazyPage {
  public:
    explicit TLazyPage(TTabSheet& sheet) : sheet_(sheet) {
        sheet_.OnFirstShow = [this](TControl*) { Get(); };
    }
    TLazyPage(const TLazyPage&) = delete;
    TLazyPage& operator=(const TLazyPage&) = delete;

    Page& Get() {
        if (!page_) {
            page_ = std::make_unique<Page>(sheet_);
            if (OnMade)
                OnMade(*page_);
        }
        return *page_;
    }
    // The page when made, else nullptr.
    Page* IfMade() const { return page_.get(); }

    std::function<void(Page&)> OnMade;

  private:
    TTabSheet& sheet_;
    std::unique_ptr<Page> page_;
};
