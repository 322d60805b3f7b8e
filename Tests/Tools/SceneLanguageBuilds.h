#pragma once

#include "Tests/Tools/ProgramRuns.h"

#include <cstdint>
#include <string>

// Runs of the data builder on a description, as the scene language tests make them.
namespace kestrum::test
{
struct Built
{
    ProgramRun run;
    std::string dataFolder;
};

// The builder on the description text, written as the named file in the folder.
Built BuildDescription(const TemporaryFolder& folder, const std::string& text, const char* name = "scene.json");
// The same for a description that names the samples' files from the folder.
Built BuildDescriptionReachingSamples(const TemporaryFolder& folder, const std::string& text);
// The lines of the builder's standard error that are fault lines of the file; the engine's own log
// (a sanitizer build's memory notice, say) is left out.
std::string FaultLinesOf(const std::string& errors, const std::string& file);
bool Exists(const std::string& path);
// Whether a staging folder of the builder is left in the folder (a build that stopped half way).
bool HasStagingFolder(const TemporaryFolder& folder);
// The bytes of an uncompressed sound file with the header's fields, its frames a rising ramp (what the
// builder's "wav" key reads).
std::string SoundFile(uint16_t format, uint16_t channels, uint32_t frequency, uint16_t bits, uint32_t frames);
// Runs the check on the data folder in a child process, where the engine starts and stops (its
// per-thread temporary blocks stay there), and expects it to report no failure (it prints the
// holds text then).
void ExpectHoldsInChildProcess(std::string (*check)(const std::string& dataFolder), const std::string& dataFolder,
                               const char* holds);
}
