#pragma once
// OutputHost on the real combined view: the main window hands over the view
// and how to read the two selected entry texts of the settings page.

#include "combinedview.h"
#include "outputcontroller.h"

#include <functional>

namespace triptona::output {

class CombinedViewHost : public OutputHost {
public:
    using EntryText = std::function<QString()>;
    CombinedViewHost(CombinedView& view, EntryText outputWidthEntry, EntryText sizeLimitEntry)
        : view_(view), outputWidthEntry_(std::move(outputWidthEntry)),
          sizeLimitEntry_(std::move(sizeLimitEntry)) {}

    imaging::Picture combinedPicture() const override { return view_.picture(); }
    void setCombinedPicture(const imaging::Picture& picture) override { view_.setPicture(picture); }
    bool combinedFitMode() const override { return view_.fitMode(); }
    void setCombinedFitMode(bool fit) override { view_.setFitMode(fit); }
    QString selectedOutputWidthEntry() const override {
        return outputWidthEntry_ ? outputWidthEntry_() : QString();
    }
    QString selectedSizeLimitEntry() const override {
        return sizeLimitEntry_ ? sizeLimitEntry_() : QString();
    }

private:
    CombinedView& view_;
    EntryText outputWidthEntry_;
    EntryText sizeLimitEntry_;
};

} // namespace triptona::output
