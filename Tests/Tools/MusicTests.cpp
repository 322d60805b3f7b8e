// The game's music: the loops as the generator writes them (long enough to loop unnoticed, small,
// joining their ends to their starts without a jump), and as a new player hears them: the map's
// calm theme on the world map, the battle's livelier one once the stage has started, each looping
// on without a gap, and neither while the player's music switch is off.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/AudioCaptures.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace music_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;
using namespace kestrum::test::audio_captures;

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

// A loop's loudness is compared in blocks of 20 ms: 960 samples of the capture, 441 of a loop file.
constexpr size_t kCaptureBlock = 960;
constexpr size_t kLoopBlock = 441;
constexpr size_t kCaptureRate = 48000;

// The RMS of each whole block.
std::vector<double> Loudness(const std::vector<int16_t>& samples, size_t begin, size_t end, size_t block)
{
    std::vector<double> blocks;
    for (size_t at = begin; at + block <= std::min(end, samples.size()); at += block)
    {
        double sum = 0.0;
        for (size_t i = at; i < at + block; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        blocks.push_back(std::sqrt(sum / static_cast<double>(block)));
    }
    return blocks;
}

TEST(MusicLoopFileTest, EachThemeIsAShortOneChannelLoopThatJoinsItsEndToItsStartWithoutAJump)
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

double Correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    const double n = static_cast<double>(a.size());
    double meanA = 0.0, meanB = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        meanA += a[i] / n, meanB += b[i] / n;
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// How well the heard loudness follows the loop's at the best-matching place of the loop, read
// round its end to its start as the loop plays on.
double Likeness(const std::vector<double>& heard, const std::vector<double>& loop)
{
    double best = -1.0;
    std::vector<double> part(heard.size());
    for (size_t offset = 0; offset < loop.size(); ++offset)
    {
        for (size_t i = 0; i < heard.size(); ++i)
            part[i] = loop[(offset + i) % loop.size()];
        best = std::max(best, Correlation(heard, part));
    }
    return best;
}

// From a new player's start: the notice tapped away, over twenty seconds on the map (past the map
// theme's loop point, 11.4 s in), then "Play", the welcome, and the battle without a tap to the
// run's end.
std::string MapThenBattle()
{
    return std::string("refresh 30\n") + kTapOnNotice + "refresh 2700\n" +
           "touch-down 1 512 668\nrefresh 2\ntouch-up 1 512 668\nrefresh 100\n" + kThroughTheWelcome + "refresh 2200\n";
}

// The windows of the run's frame clock (two refreshes a frame): on the map, and in the battle,
// which starts at about frame 1380.
constexpr size_t kMapFrom = 60, kMapEnd = 900;
constexpr size_t kBattleFrom = 1450, kBattleEnd = 2000;

Capture CaptureRun(const TemporaryFolder& folder, ProgramRun& run)
{
    const std::string data = BuildGame(folder);
    const std::string capturePath = folder.Path() + "/music.wav";
    run = RunGame(folder, data, MapThenBattle(),
                  std::string(kDrawnRun) + "-drawOnlyShots -frames 2000 -audioCapture '" + capturePath + "'" +
                      kFixedClock);
    if (HasNoDevice(run) || run.exitStatus != 0)
        return {};
    return ReadCapture(capturePath);
}

TEST(MusicRunTest, TheMapAndTheBattlePlayTheirOwnThemesAndTheMapsLoopsOnWithoutAGap)
{
    TemporaryFolder folder;
    ProgramRun run;
    const Capture capture = CaptureRun(folder, run);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find("Stage run: stage 1 in mode 1"), std::string::npos) << run.output;
    ASSERT_GE(capture.left.size(), kBattleEnd * kFrameSamples) << "the run's frames are all in the file";

    std::string header;
    const std::vector<double> mapTheme = Loudness(LoopSamples("MapTheme", header), 0, SIZE_MAX, kLoopBlock);
    const std::vector<double> battleTheme = Loudness(LoopSamples("BattleTheme", header), 0, SIZE_MAX, kLoopBlock);
    const struct
    {
        const char* scene;
        size_t from;
        size_t end;
        const std::vector<double>& own;
        const std::vector<double>& other;
    } scenes[] = {
        {"the world map", kMapFrom, kMapEnd, mapTheme, battleTheme},
        {"the battle", kBattleFrom, kBattleEnd, battleTheme, mapTheme},
    };
    for (const auto& scene : scenes)
    {
        SCOPED_TRACE(scene.scene);
        const std::vector<double> heard =
            Loudness(capture.left, scene.from * kFrameSamples, scene.end * kFrameSamples, kCaptureBlock);
        // Music fills the whole stretch: no 20 ms of it falls silent, the loop point included.
        EXPECT_GT(*std::min_element(heard.begin(), heard.end()), 30.0) << "a gap in the music";
        // Four seconds of it follow its own theme's loudness, and not the other's.
        const std::vector<double> first(heard.begin(), heard.begin() + 4 * kCaptureRate / kCaptureBlock);
        const double own = Likeness(first, scene.own);
        EXPECT_GT(own, 0.8) << "the scene's own theme";
        EXPECT_GT(own - Likeness(first, scene.other), 0.2) << "not the other scene's theme";
    }
    // The map's stretch is longer than its theme: the part after the loop point follows the theme's
    // start again.
    const std::vector<double> later =
        Loudness(capture.left, (kMapFrom + 720) * kFrameSamples, kMapEnd * kFrameSamples, kCaptureBlock);
    EXPECT_GT(Likeness(later, mapTheme), 0.8) << "the map's theme after its loop point";
}

TEST(MusicRunTest, WithTheMusicSwitchedOffTheMapAndTheBattleAreSilentUntilTheFirstTap)
{
    TemporaryFolder folder;
    SwitchMusicOff(folder);
    ProgramRun run;
    const Capture capture = CaptureRun(folder, run);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_GE(capture.left.size(), kBattleEnd * kFrameSamples) << "the run's frames are all in the file";
    EXPECT_EQ(EnergyOfFrames(capture, kMapFrom, kMapEnd), 0.0) << "the map";
    EXPECT_EQ(EnergyOfFrames(capture, kBattleFrom, kBattleEnd), 0.0) << "the battle";
}
}
