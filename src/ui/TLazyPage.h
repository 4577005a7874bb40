#pragma once
#include "ui/TTabSheet.h"
#include <functional>
#include <memory>
#include <utility>

// The controls of one tab, made the first time the tab shows or code asks for
// them. Page is a class of its own whose constructor builds its controls on
// the sheet (with what make gives it besides); OnMade then gives them their
// values and captions.
template <class Page> class TLazyPage {
  public:
    using Maker = std::function<std::unique_ptr<Page>(TTabSheet&)>;
    explicit TLazyPage(
        TTabSheet& sheet, Maker make = [](TTabSheet& s) { return std::make_unique<Page>(s); })
        : sheet_(sheet), make_(std::move(make)) {
        sheet_.OnFirstShow = [this](TControl*) { Get(); };
    }
    TLazyPage(const TLazyPage&) = delete;
    TLazyPage& operator=(const TLazyPage&) = delete;

    Page& Get() {
        if (!page_) {
            page_ = make_(sheet_);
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
    Maker make_;
    std::unique_ptr<Page> page_;
};
