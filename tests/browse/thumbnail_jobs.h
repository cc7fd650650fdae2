#pragma once
// Waits, when a test binary's run ends, for the thumbnail jobs still running,
// while Qt is whole. The worker pool is a static object: left to the exit
// handlers, a job still decoding through Qt's image plugins may find them gone
// (static objects go in the reverse order of their making). Included by every
// test that shows directory views.

#include "browse/thumbnailloader.h"

#include <gtest/gtest.h>

namespace triptona::test {

class ThumbnailJobsDone : public ::testing::Environment {
public:
    void TearDown() override { browse::thumbnailPool().waitForDone(); }
};

// Registered once per binary, however many files include this header.
inline ::testing::Environment* const kThumbnailJobsDone =
    ::testing::AddGlobalTestEnvironment(new ThumbnailJobsDone);

} // namespace triptona::test
