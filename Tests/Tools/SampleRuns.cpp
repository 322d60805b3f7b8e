#include "Tests/Tools/SampleRuns.h"

#include "Tests/Support/FileSystemTestSupport.h"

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

ProgramRun RunSample(const TemporaryFolder& folder, const std::string& data, const std::string& name,
                     const std::string& events, const std::string& arguments, const char* environment)
{
    const std::string script = folder.Path() + "/" + name + ".txt";
    WriteWholeFile(script, events);
    return RunCommand(std::string(environment) + "XDG_CONFIG_HOME='" + folder.Path() + "/config-" + name + "' " +
                      KESTRUM_PLAYER_PROGRAM + " -dataFolder '" + data + "' -headless -events '" + script + "'" +
                      arguments);
}
}
