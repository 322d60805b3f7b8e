#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

namespace kestrum::test::sample_runs
{
std::string BuildSample(const TemporaryFolder& folder, const std::string& description)
{
    const std::string data = DataFolderOf(folder);
    const ProgramRun run = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR + "/" +
                                      description + "' '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return data;
}

}
