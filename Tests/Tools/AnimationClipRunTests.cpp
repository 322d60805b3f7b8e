// A clip described in the sample data, with curves, events and a muscle clip, held by a scene
// behaviour's field: the headless player loads it with its muscle clip (the length is the muscle
// clip's span). The stored clip damaged to misnumbered values loads without its muscle clip, with
// one error naming it, and the player runs on.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace animation_clip_run_tests
{
using namespace kestrum::test;

const std::string kDescription = std::string(KESTRUM_SAMPLES_DIR) + "/Animation/animation-clip-scene.json";

TEST(AnimationClipRun, TheDescribedClipLoadsWithItsMuscleClip)
{
    TemporaryFolder folder;
    const std::string data = BuildDataFolder(folder, kDescription);
    const ProgramRun run = RunPlayer(data, "-batchmode -frames 3");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find("AnimationClipProbe: clip Wave, length 2\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Animation Clip"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
}

// The two value constants as stored (id, type name id, type, index each), little-endian.
std::string StoredValueConstants(uint8_t secondIndex)
{
    const uint8_t bytes[] = {0xE9, 3, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0,           0, 0, 0,
                             0xEA, 3, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, secondIndex, 0, 0, 0};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

TEST(AnimationClipRun, AStoredClipWithMisnumberedValuesLoadsWithoutItsMuscleClip)
{
    TemporaryFolder folder;
    const std::string data = BuildDataFolder(folder, kDescription);
    // Damage the stored file: both values get index 0.
    int patched = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
    {
        if (!entry.is_regular_file())
            continue;
        std::fstream file(entry.path(), std::ios::in | std::ios::out | std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        const std::string bytes = content.str();
        const size_t at = bytes.find(StoredValueConstants(1));
        if (at == std::string::npos)
            continue;
        file.seekp(static_cast<std::streamoff>(at + 28));
        file.put(0);
        ++patched;
    }
    ASSERT_EQ(patched, 1);

    const ProgramRun run = RunPlayer(data, "-batchmode -frames 3");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "Animation Clip Wave: the muscle clip is dropped"), 1u) << run.output;
    // Without its muscle clip the clip's length is the end of its curves and events.
    EXPECT_NE(run.output.find("AnimationClipProbe: clip Wave, length 2.5\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
}
}
