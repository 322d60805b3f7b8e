#pragma once

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <string>

// A sample of Samples/ run on its own in the headless player (GameRuns.h runs it): its data laid out
// by the data builder.
namespace kestrum::test::sample_runs
{
// The data folder of the sample description (a path below Samples/), laid out once in the test
// program and copied for later calls (BuildDataFolder).
std::string BuildSample(const TemporaryFolder& folder, const std::string& description);
}
