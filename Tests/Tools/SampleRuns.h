#pragma once

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <string>

// A sample of Samples/Game run on its own in the headless player: its data laid out by the data
// builder, and runs over event scripts, each with a configuration folder of its own.
namespace kestrum::test::sample_runs
{
// The data folder of the sample description (a path below Samples/).
std::string BuildSample(const TemporaryFolder& folder, const std::string& description);
// The events written to a script named after the run; the arguments follow the event script, the
// environment assignments ("NAME=value ...") go before the program.
ProgramRun RunSample(const TemporaryFolder& folder, const std::string& data, const std::string& name,
                     const std::string& events, const std::string& arguments, const char* environment = "");
}
