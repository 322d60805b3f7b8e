#include "Tests/Tools/ProgramRuns.h"

#include "Tests/Support/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/wait.h>

namespace kestrum::test
{
namespace
{
ProgramRun RunShell(const std::string& commandLine)
{
    ProgramRun run;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        run.output.append(buffer, count);
    const int status = pclose(pipe);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
}

ProgramRun RunCommand(const std::string& commandLine)
{
    return RunShell(commandLine + " 2>&1");
}

ProgramRun RunCommandKeepingErrorsApart(const std::string& commandLine)
{
    TemporaryFolder folder;
    const std::string errorsPath = folder.Path() + "/errors";
    ProgramRun run = RunShell(commandLine + " 2>'" + errorsPath + "'");
    run.errors = ReadWholeFile(errorsPath);
    return run;
}

std::string DataFolderOf(const TemporaryFolder& folder)
{
    return folder.Path() + "/Data";
}

std::string BuildSampleData(const TemporaryFolder& folder)
{
    const std::string data = DataFolderOf(folder);
    const ProgramRun run =
        RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLE_SCENE + "' '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return data;
}

ProgramRun RunPlayer(const std::string& dataFolder, const std::string& arguments, const std::string& environment)
{
    const std::string prefix = environment.empty() ? std::string() : environment + " ";
    return RunCommand(prefix + KESTRUM_PLAYER_PROGRAM + " -dataFolder '" + dataFolder + "' " + arguments);
}

size_t CountOccurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

std::string WriteEventScript(const TemporaryFolder& folder, const std::string& name, const std::string& script)
{
    WriteFixtureFile(folder.Path(), name, Bytes(script.begin(), script.end()));
    return folder.Path() + "/" + name;
}

void PatchByteAfter(const std::string& path, const std::string& pattern, size_t offset, char value)
{
    std::string bytes = ReadWholeFile(path);
    const size_t at = bytes.find(pattern);
    ASSERT_NE(at, std::string::npos) << path;
    ASSERT_EQ(bytes.find(pattern, at + 1), std::string::npos) << path;
    ASSERT_LT(at + offset, bytes.size());
    bytes[at + offset] = value;
    WriteWholeFile(path, bytes);
}
}
