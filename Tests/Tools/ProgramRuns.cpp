#include "Tests/Tools/ProgramRuns.h"

#include "Tests/Support/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sys/wait.h>

namespace kestrum::test
{
namespace
{
// Every command keeps its preferences in a folder of its own, removed after it, so that no run
// reads or writes the user's preferences or those another run left (stored times from a fixed
// clock, progress). An assignment in the command line itself (PreferencesIn) comes later and wins.
ProgramRun RunShell(const std::string& commandLine)
{
    ProgramRun run;
    const TemporaryFolder preferences;
    const std::string isolated = "export " + PreferencesIn(preferences) + "; " + commandLine;
    FILE* pipe = popen(isolated.c_str(), "r");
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

// The builder's first layout of a description in this program (the data folder and what the builder
// writes beside it), removed when the program ends.
struct FirstLayout
{
    TemporaryFolder folder;
    ProgramRun run;
};

const FirstLayout& FirstLayoutOf(const std::string& description)
{
    static std::map<std::string, std::unique_ptr<FirstLayout>> layouts;
    std::unique_ptr<FirstLayout>& layout = layouts[description];
    if (layout == nullptr)
    {
        layout = std::make_unique<FirstLayout>();
        layout->run = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + description + "' '" +
                                 DataFolderOf(layout->folder) + "'");
    }
    return *layout;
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

std::string PreferencesIn(const TemporaryFolder& folder)
{
    return "XDG_CONFIG_HOME='" + folder.Path() + "/config'";
}

std::string DataFolderOf(const TemporaryFolder& folder)
{
    return folder.Path() + "/Data";
}

std::string BuildDataFolder(const TemporaryFolder& folder, const std::string& description)
{
    const std::string data = DataFolderOf(folder);
    const FirstLayout& layout = FirstLayoutOf(description);
    EXPECT_EQ(layout.run.exitStatus, 0) << layout.run.output;
    if (layout.run.exitStatus != 0)
        return data;
    // The builder also writes beside the data folder (the bundle information file).
    std::error_code error;
    std::filesystem::copy(layout.folder.Path(), folder.Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    EXPECT_FALSE(error) << "copying the layout of " << description << " into " << folder.Path() << ": "
                        << error.message();
    return data;
}

std::string BuildSampleData(const TemporaryFolder& folder)
{
    return BuildDataFolder(folder, KESTRUM_SAMPLE_SCENE);
}

ProgramRun RunPlayer(const std::string& dataFolder, const std::string& arguments, const std::string& environment)
{
    const std::string prefix = environment.empty() ? std::string() : environment + " ";
    ProgramRun run = RunCommand(prefix + KESTRUM_PLAYER_PROGRAM + " -dataFolder '" + dataFolder + "' " + arguments);
    run.batchmode = arguments.find("-batchmode") != std::string::npos;
    return run;
}

// The address sanitizer's allocator hands out blocks from many 4 GiB regions of the address
// space, which each of the engine's allocators reports once; a player built without it reaches no
// more than a few.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRUM_TEST_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KESTRUM_TEST_ADDRESS_SANITIZER
#endif

std::string WithoutSanitizerAllocatorNotes(std::string errors)
{
#ifdef KESTRUM_TEST_ADDRESS_SANITIZER
    const std::string note = "Using memoryadresses from more that 16GB of memory\n \n(Filename:  Line: 121)\n\n";
    for (size_t at = errors.find(note); at != std::string::npos; at = errors.find(note, at))
        errors.erase(at, note.size());
#endif
    return errors;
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
