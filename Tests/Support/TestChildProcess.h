#pragma once

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace kestrum::test
{
using ChildEnvironment = std::vector<std::pair<std::string, std::string>>;

// This test program started again as a child that runs only the named disabled test (a full gtest
// name), with the given variables added to its environment and the given descriptors closed in it.
// It is spawned, never forked and left running: a forked copy of a process whose other threads
// held the allocator's or a store's lock at the fork would wait on that lock for ever.
// -1 when no child could be made.
pid_t StartTestChild(const std::string& testName, const ChildEnvironment& environment = {},
                     const std::vector<int>& closedInChild = {});
// Kills the child at once and waits for it; its wait status.
int KillTestChild(pid_t child);
}
