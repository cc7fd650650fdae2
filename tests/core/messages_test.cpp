/*
 * Checks how failures reach the user. withFinalStop adds a full stop only when the last character
 * sorts after '.', and leaves empty text empty. runHandler ends the handler at its first failure
 * and keeps what had already been done. The text then appears under "general" with the stop added,
 * whether it came from a failed Result or from a thrown std::exception.
 */
#include "core/messages.h"
#include "core/result.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

using namespace triptona;

TEST(GeneralErrorDisplay, FullStopRule) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Input image is empty", "Input image is empty."},
        {"Fehler 5", "Fehler 5."},
        {"Schon fertig.", "Schon fertig."},
        {"Klammer (zu)", "Klammer (zu)"},
        {"Achtung!", "Achtung!"},
        {"", ""},
        {"Ende -", "Ende -"},  // '-' sorts before '.'
        {"Ende /", "Ende /."}, // '/' sorts after '.'
    };
    for (const auto& c : cases)
        EXPECT_EQ(withFinalStop(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(GeneralErrorDisplay, AFailureEndsTheHandlerAndWhatWasDoneStays) {
    test::ScriptedMessages messages;
    int steps = 0;
    // must ends the handler at the failed Result, so steps stays at 1.
    runHandler(messages, [&] {
        ++steps;
        must(Result<int>(Error{"Input image is empty"}));
        ++steps;
    });
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(messages.all(), QStringList{"general: Input image is empty."});

    runHandler(messages, [&] { throw std::runtime_error("kaputt"); });
    EXPECT_EQ(messages.texts_of("general").last(), "kaputt.");
}
