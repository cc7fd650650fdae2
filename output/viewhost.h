/*
 * Adapts a CombinedView to OutputHost by forwarding the fit-mode and own-size calls; it holds only
 * a reference, so the view must outlive the host.
 */
#pragma once
// OutputHost on the real combined view.

#include "combinedview.h"
#include "outputcontroller.h"

namespace triptona::output {

class CombinedViewHost : public OutputHost {
public:
    explicit CombinedViewHost(CombinedView& view) : view_(view) {}

    bool combinedFitMode() const override { return view_.fitMode(); }
    void setCombinedFitMode(bool fit) override { view_.setFitMode(fit); }
    bool combinedAtOwnSize() const override { return view_.atOwnSize(); }

private:
    CombinedView& view_;
};

} // namespace triptona::output
