#pragma once
// Everything a subsystem's handlers work with, in memory: the shared state,
// scripted messages, status panels and the frame, bound into one context.

#include "core/frame.h"
#include "core/state.h"
#include "tests/support/fake_frame.h"
#include "tests/support/scripted_messages.h"

namespace triptona::test {

struct Harness {
    // The frame shows start as its active page.
    explicit Harness(Page start) : frame(start) {}
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    SharedState state;
    ScriptedMessages messages;
    FakeStatus status;
    FakeFrame frame;
    AppContext context{state, messages, status, frame};
};

} // namespace triptona::test
