#pragma once

#include <gtest/gtest.h>

namespace kestrum::test
{
// Starts the script runtime on the calling (main) thread once per process and keeps it running:
// the collector cannot be started twice.
void EnsureCorvaneStarted();

// Tests that make script objects.
class CorvaneTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCorvaneStarted(); }
};

// Clears a stretch of the calling thread's stack, so that stale copies of pointers in dead
// frames do not keep objects alive in a conservative collection.
void ClearStaleStack();
}
