/*
 * Completes a description's path with the samples directory and leaves the building to
 * BuildDataFolder.
 */
#include "Tests/Tools/SampleRuns.h"

namespace kestrum::test::sample_runs
{
std::string BuildSample(const TemporaryFolder& folder, const std::string& description)
{
    return BuildDataFolder(folder, std::string(KESTRUM_SAMPLES_DIR) + "/" + description);
}

}
