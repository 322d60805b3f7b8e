#pragma once

// Test programs hold the tests of several folders; each folder still runs as a test entry of its
// own, by naming its folder to the program.

#include <string>
#include <string_view>

namespace kestrum::test
{
// Whether a test defined in the source file lies under Tests/<folder>/ (the file as the compiler
// named it: absolute, or relative to wherever the build ran).
bool IsInTestFolder(std::string_view file, std::string_view folder);

// Whether a test's full name ("Suite.Name") passes a filter written as GoogleTest's
// "--gtest_filter" takes it: ':'-separated patterns of '*' and '?', then optionally '-' and the
// patterns to leave out.
bool PassesTestFilter(std::string_view name, std::string_view filter);

// Narrows the run to the program's tests under Tests/<folder>/ that the filter already given lets
// through. False, with the reason on standard error, when the program has no test in that folder
// at all: a misspelt folder must not pass as a folder whose tests all passed.
bool RunOnlyTestsOfFolder(std::string_view folder);
}
