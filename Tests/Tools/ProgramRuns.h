#pragma once

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <string>

namespace kestrum::test
{
struct ProgramRun
{
    int exitStatus = -1;
    // Standard output, with standard error joined to it unless it was kept apart.
    std::string output;
    // Standard error when kept apart.
    std::string errors;
    // The player ran with -batchmode: it drew nothing and asked for no graphics device.
    bool batchmode = false;
};

// Runs the command line through the shell, standard error joined to standard output. Each run
// keeps its preferences in a temporary folder of its own unless the command line names one.
ProgramRun RunCommand(const std::string& commandLine);
// The same, with standard error kept apart.
ProgramRun RunCommandKeepingErrorsApart(const std::string& commandLine);

// The environment assignment ("XDG_CONFIG_HOME=...") that keeps the player's preferences in
// "<folder>/config": for runs that share them (progress kept across a quit) or read them after.
std::string PreferencesIn(const TemporaryFolder& folder);
// "<folder>/Data"
std::string DataFolderOf(const TemporaryFolder& folder);
// The description's data folder, laid out by the data builder as "<folder>/Data" (returned), with
// what the builder writes beside it. The builder runs once per description in a test program; later
// calls copy that first layout, the same bytes a new run would lay out (the builder's tests show it
// lays out the same bytes every time): each test still gets a folder of its own to change.
std::string BuildDataFolder(const TemporaryFolder& folder, const std::string& description);
// The sample data folder, laid out by the data builder.
std::string BuildSampleData(const TemporaryFolder& folder);
// The player on the data folder with further arguments, and environment assignments before it
// ("NAME=value ...").
ProgramRun RunPlayer(const std::string& dataFolder, const std::string& arguments,
                     const std::string& environment = std::string());

// The output without the notes an address-sanitized player prints of its allocator's many
// regions (nothing to take out in other builds).
std::string WithoutSanitizerAllocatorNotes(std::string errors);
// How often the part occurs in the text, occurrences not overlapping.
size_t CountOccurrences(const std::string& text, const std::string& part);
// Writes the player's event script (-events) as NAME in the folder and returns its path.
std::string WriteEventScript(const TemporaryFolder& folder, const std::string& name, const std::string& script);
// Changes the one byte that follows the only occurrence of the pattern at the offset; fails the
// test when the pattern is not there exactly once.
void PatchByteAfter(const std::string& path, const std::string& pattern, size_t offset, char value);
}
