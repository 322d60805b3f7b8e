// The game's music loops as the generator writes them: each long enough to loop unnoticed, small,
// and joining its end to its start without a jump (a click at every loop point otherwise).

#include "Tests/Support/FileSystemTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace music_tests
{
constexpr size_t kLoopRate = 22050;

// A loop file as the generator writes it: a 44-byte header, then 16-bit samples of one channel.
std::vector<int16_t> LoopSamples(const std::string& name, std::string& header)
{
    const std::string bytes =
        kestrum::test::ReadWholeFile(std::string(KESTRUM_SAMPLES_DIR) + "/Sound/Music/" + name + ".wav");
    EXPECT_GT(bytes.size(), 44u) << name;
    header = bytes.substr(0, std::min<size_t>(bytes.size(), 44));
    std::vector<int16_t> samples(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

uint32_t Word(const std::string& bytes, size_t at)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

TEST(MusicLoopFileTest, EachThemeIsAShortMonoLoopThatJoinsItsEndToItsStartWithoutAJump)
{
    for (const char* name : {"MapTheme", "BattleTheme"})
    {
        SCOPED_TRACE(name);
        std::string header;
        const std::vector<int16_t> samples = LoopSamples(name, header);
        ASSERT_EQ(header.size(), 44u);
        EXPECT_EQ(header.substr(36, 4), "data") << "the samples follow the 44-byte header";
        EXPECT_EQ(Word(header, 24), kLoopRate);
        EXPECT_EQ(header[22], 1) << "one channel";
        EXPECT_GE(samples.size(), 8 * kLoopRate) << "at least eight seconds";
        EXPECT_LE(samples.size(), 16 * kLoopRate) << "at most sixteen";
        ASSERT_GT(samples.size(), 2u);
        // The waveform runs on across the loop point: its step there is of the size of the steps
        // beside it. A loop cut off at its end (a note's tail lost) jumps from the cut to silence.
        int beside = 0;
        for (size_t i = 1; i <= 10; ++i)
            beside = std::max({beside, std::abs(samples[i] - samples[i - 1]),
                               std::abs(samples[samples.size() - i] - samples[samples.size() - i - 1])});
        const int seam = std::abs(samples.front() - samples.back());
        EXPECT_LE(seam, 2 * beside) << "the loop point's step against the ten steps on either side";
        // Loud enough to be heard at the music volume, with room below full scale.
        const int loudest = std::max(-*std::min_element(samples.begin(), samples.end()),
                                     int(*std::max_element(samples.begin(), samples.end())));
        EXPECT_GT(loudest, 16000);
        EXPECT_LT(loudest, 30000);
    }
}
}
