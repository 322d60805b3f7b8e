/*
 * Plays generated files through the kit's mixer and compares the frames that come out with levels
 * worked out by hand. The usual path is to write a file, create a sound, start a channel paused,
 * set it up, unpause it and call Advance, which returns interleaved stereo: frame f sits at index
 * 2f for the left speaker and 2f + 1 for the right. Advance only mixes, so tests that depend on
 * end callbacks or the 3D rolloff must also call update, and where that call stands is part of
 * what they check.
 */
#include "Tests/Support/AudioKitTestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

using kestrum::test::AudioKitFixture;

namespace
{
// The files are written at this rate. The checks that name single frames count file frames and
// output frames one to one, which holds only while the kit plays at the same rate.
constexpr int kRate = 48000;

// Takes the half-open range [from, to) of interleaved samples, so both speakers go into one
// figure. The range must not be empty, as the sum is divided by its length.
double Rms(const std::vector<float>& samples, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

// The ASSERT macros can't be used in a function that returns a value, so a failure is recorded
// with EXPECT and the pointer is returned as createSound left it.
akit::Sound* Open(akit::System* system, const std::string& path, uint32_t mode)
{
    akit::Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(path.c_str(), mode, nullptr, &sound), akit::kOk) << path;
    return sound;
}

akit::Channel* Play(akit::System* system, akit::Sound* sound, akit::ChannelGroup* group = nullptr)
{
    akit::Channel* channel = nullptr;
    // The channel starts paused so that its group is set before it can sound; unpaused first, it
    // could play a block at the wrong group's volume.
    EXPECT_EQ(system->playSound(-1, sound, true, &channel), akit::kOk);
    if (channel && group)
    {
        EXPECT_EQ(channel->setChannelGroup(group), akit::kOk);
    }
    if (channel)
    {
        EXPECT_EQ(channel->setPaused(false), akit::kOk);
    }
    return channel;
}
}

TEST(AudioKitMixingTests, SineThroughGroupAtHalfVolumeHasHalfTheRms)
{
    AudioKitFixture kit;
    const std::string path = kit.PathOf("sine.wav");
    // A 1000 Hz sine at 48000 Hz has a period of 48 frames, so the 23040 frames played hold
    // exactly 480 periods and no partial one shifts the RMS. The expected value is about 0.283.
    ASSERT_TRUE(kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, kRate,
                                              kestrum::test::SineFrames(1, kRate, kRate, 1000.0f, 0.8f)));
    akit::ChannelGroup* group = nullptr;
    ASSERT_EQ(kit.System()->createChannelGroup("half", &group), akit::kOk);
    ASSERT_EQ(group->setVolume(0.5f), akit::kOk);
    akit::Sound* sound = Open(kit.System(), path, akit::kCreateSample | akit::kLoopOff);
    ASSERT_NE(Play(kit.System(), sound, group), nullptr);

    const std::vector<float> out = kit.Advance(256 * 90);
    ASSERT_EQ(out.size(), size_t(256 * 90) * 2);
    // A sine of amplitude a has RMS a / sqrt(2); the group halves it on both speakers.
    EXPECT_NEAR(Rms(out, 0, out.size()), 0.5 * 0.8 / std::sqrt(2.0), 1e-3);
    EXPECT_EQ(sound->release(), akit::kOk);
}

// The kit leaves the level to its callers: channels sounding together add up at their volumes times
// their group's, with no limiter or clamp of its own, so the mix of a loud moment is what the volumes
// the host sets make it.
TEST(AudioKitMixingTests, OverlappingChannelsAddUpAtTheirVolumesAndTheirGroups)
{
    // The level is channels * channelVolume * groupVolume * 0.25, the constant sample of the file:
    // 8 * 1 * 0.25 * 0.25 = 0.5. Six channels at full volume give 1.5, above full scale, which a
    // clamp would bring down.
    const struct
    {
        int channels;
        float channelVolume;
        float groupVolume;
        float level;
    } cases[] = {
        {1, 1.0f, 1.0f, 0.25f}, {4, 0.5f, 1.0f, 0.5f}, {8, 1.0f, 0.25f, 0.5f},
        {6, 1.0f, 1.0f, 1.5f},  {6, 0.0f, 1.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.channelVolume << " in a group at "
                                        << c.groupVolume);
        // A new kit for each case, or the looping channels of the case before would still add to
        // the mix.
        AudioKitFixture kit;
        const std::string path = kit.PathOf("level.wav");
        ASSERT_TRUE(kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, kRate,
                                                  std::vector<float>(4096, 0.25f)));
        akit::ChannelGroup* group = nullptr;
        ASSERT_EQ(kit.System()->createChannelGroup("effects", &group), akit::kOk);
        ASSERT_EQ(group->setVolume(c.groupVolume), akit::kOk);
        akit::Sound* sound = Open(kit.System(), path, akit::kCreateSample | akit::kLoopNormal);
        for (int i = 0; i < c.channels; ++i)
        {
            akit::Channel* channel = Play(kit.System(), sound, group);
            ASSERT_NE(channel, nullptr);
            // Play has already unpaused the channel, so this relies on nothing being mixed before
            // Advance; the check of the lowest and highest sample covers the first frame too.
            ASSERT_EQ(channel->setVolume(c.channelVolume), akit::kOk);
        }
        const std::vector<float> out = kit.Advance(1024);
        ASSERT_EQ(out.size(), size_t(1024) * 2);
        const auto [lowest, highest] = std::minmax_element(out.begin(), out.end());
        EXPECT_FLOAT_EQ(*lowest, c.level) << "every frame of both speakers";
        EXPECT_FLOAT_EQ(*highest, c.level);
        EXPECT_EQ(sound->release(), akit::kOk);
    }
}

TEST(AudioKitMixingTests, StreamAndSampleOfOneFileGiveEqualFrames)
{
    AudioKitFixture kit;
    const std::string path = kit.PathOf("tone.wav");
    ASSERT_TRUE(kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kRate,
                                              kestrum::test::SineFrames(2, kRate, 20000, 440.0f, 0.5f)));
    std::vector<float> outputs[2];
    // The two modes differ only in how the data is read, so the outputs are compared for exact
    // equality, with no tolerance. Playing 24000 frames of a 20000 frame file also covers the end
    // of the data.
    const uint32_t modes[2] = {akit::kCreateSample | akit::kLoopOff, akit::kCreateStream | akit::kLoopOff};
    for (int i = 0; i < 2; ++i)
    {
        akit::Sound* sound = Open(kit.System(), path, modes[i]);
        ASSERT_NE(Play(kit.System(), sound), nullptr);
        outputs[i] = kit.Advance(24000);
        // The channel ran out during Advance, and its end is dealt with in update, so this comes
        // before the sound is released and the next one starts.
        kit.System()->update();
        EXPECT_EQ(sound->release(), akit::kOk);
    }
    ASSERT_EQ(outputs[0].size(), outputs[1].size());
    EXPECT_EQ(outputs[0], outputs[1]);
    // Past the end of the data both are silent: the channel ended.
    EXPECT_EQ(outputs[0][2 * 20000 + 10], 0.0f);
    // Guards against two outputs that are equal only because both are silent; the index is the
    // right sample of frame 1000.
    EXPECT_NE(outputs[0][2 * 1000 + 1], 0.0f);
}

TEST(AudioKitMixingTests, StartDelayLandsOnTheExactFrame)
{
    AudioKitFixture kit(256);
    const std::string path = kit.PathOf("ones.wav");
    ASSERT_TRUE(kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, kRate,
                                              std::vector<float>(4000, 0.25f)));
    akit::Sound* sound = Open(kit.System(), path, akit::kCreateSample | akit::kLoopOff);
    kit.Advance(512);
    unsigned int high = 0, low = 0;
    ASSERT_EQ(kit.System()->getDSPClock(&high, &low), akit::kOk);
    ASSERT_EQ(low, 512u);

    akit::Channel* channel = nullptr;
    ASSERT_EQ(kit.System()->playSound(-1, sound, true, &channel), akit::kOk);
    // Clock 849 lies 81 frames into the block that begins at 768, so a start rounded to a block of
    // 256 would be caught. The delay is set while the channel is paused, before it can begin.
    const uint64_t start = 512 + 300 + 37;
    ASSERT_EQ(channel->setDelay(akit::kDelayDspClockStart, unsigned(start >> 32), unsigned(start)), akit::kOk);
    ASSERT_EQ(channel->setPaused(false), akit::kOk);
    const std::vector<float> out = kit.Advance(1024);
    // The output begins at clock 512, so the start falls on frame 337 of it: frame 336 must be
    // silent and frame 337 at full level.
    const size_t first = start - 512;
    EXPECT_EQ(out[(first - 1) * 2], 0.0f);
    EXPECT_EQ(out[first * 2], 0.25f);
    EXPECT_EQ(out[first * 2 + 1], 0.25f);
    EXPECT_EQ(sound->release(), akit::kOk);
}

TEST(AudioKitMixingTests, ChannelEndIsReportedByUpdateAndLoopingKeepsPlaying)
{
    AudioKitFixture kit(256);
    const std::string path = kit.PathOf("short.wav");
    ASSERT_TRUE(
        kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, kRate, std::vector<float>(300, 0.5f)));
    // Static because a lambda without captures, as a plain function pointer needs, can still reach
    // it. It is set to 0 separately so that a repeated run in one process starts afresh.
    static int ends = 0;
    ends = 0;
    akit::Sound* once = Open(kit.System(), path, akit::kCreateSample | akit::kLoopOff);
    akit::Sound* looped = Open(kit.System(), path, akit::kCreateSample | akit::kLoopNormal);
    akit::Channel* first = Play(kit.System(), once);
    akit::Channel* second = Play(kit.System(), looped);
    for (akit::Channel* channel : {first, second})
        channel->setCallback([](akit::Channel*, int type, void*, void*) -> akit::Result {
            // Adds 1 for an end and 0 for other callback types, which are let through uncounted.
            ends += type == akit::kChannelCallbackEnd;
            return akit::kOk;
        });
    const std::vector<float> out = kit.Advance(1024);
    EXPECT_EQ(ends, 0) << "the end is delivered by update, not on the mixer thread";
    kit.System()->update();
    EXPECT_EQ(ends, 1);
    // Frame 900 holds only the looping sound.
    EXPECT_EQ(out[900 * 2], 0.5f);
    // At frame 100 both sounds play, 0.5 + 0.5; the one that doesn't loop is over after 300
    // frames.
    EXPECT_EQ(out[100 * 2], 1.0f);
    EXPECT_EQ(second->stop(), akit::kOk);
    // Unlike a channel that runs out, a stopped one reports its end within stop, without another
    // update.
    EXPECT_EQ(ends, 2);
    once->release();
    looped->release();
}

TEST(AudioKitMixingTests, MoreChannelsThanTheVirtualVoicesAreRefused)
{
    kestrum::test::TemporaryFolder folder;
    const std::string path = folder.Path() + "/a.wav";
    ASSERT_TRUE(
        kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, std::vector<float>(100, 0.1f)));
    akit::Test::SetManualClock(true);
    akit::System* system = nullptr;
    ASSERT_EQ(akit::System_Create(&system), akit::kOk);
    ASSERT_EQ(system->init(2, 0, nullptr), akit::kOk);
    akit::Sound* sound = Open(system, path, akit::kCreateSample);
    akit::Channel* channel = nullptr;
    EXPECT_EQ(system->playSound(-1, sound, true, &channel), akit::kOk);
    EXPECT_EQ(system->playSound(-1, sound, true, &channel), akit::kOk);
    EXPECT_EQ(system->playSound(-1, sound, true, &channel), akit::kErrChannelAlloc);
    // The variable still held the second channel, so null here shows that the refused call clears
    // it. The first two count towards the limit although they are paused.
    EXPECT_EQ(channel, nullptr);
    system->release();
    akit::Test::SetManualClock(false);
}

TEST(AudioKitMixingTests, EffectUnitAtTheMasterHeadSeesEveryBlock)
{
    AudioKitFixture kit(128);
    static std::atomic<uint64_t> frames{0};
    frames = 0;
    akit::DSPDescription description = {};
    std::snprintf(description.name, sizeof(description.name), "Counter");
    description.read = [](akit::DSPState*, float* in, float* out, unsigned int length, int inChannels,
                          int) -> akit::Result {
        frames += length;
        // Passes the signal through unchanged; the length is in frames, so it is multiplied by the
        // channel count to get samples.
        std::copy(in, in + size_t(length) * inChannels, out);
        return akit::kOk;
    };
    akit::DSP* dsp = nullptr;
    ASSERT_EQ(kit.System()->createDSP(&description, &dsp), akit::kOk);
    akit::ChannelGroup* master = nullptr;
    ASSERT_EQ(kit.System()->getMasterChannelGroup(&master), akit::kOk);
    ASSERT_EQ(master->addDSP(dsp, nullptr), akit::kOk);
    akit::DSP* head = nullptr;
    ASSERT_EQ(master->getDSPHead(&head), akit::kOk);
    EXPECT_EQ(head, dsp);
    kit.Advance(1000);
    // Whole blocks are mixed: 1000 frames at 128 a block need 8 blocks, which makes 1024.
    EXPECT_EQ(frames.load(), 1024u);
    EXPECT_EQ(dsp->release(), akit::kOk);
}

namespace
{
// What the callback returns and what it was last asked for. A distance can't be negative, so -1
// means it was not called.
float g_RolloffGain = 1.0f;
float g_RolloffDistance = -1.0f;

float RecordingRolloff(akit::Channel*, float distance)
{
    g_RolloffDistance = distance;
    return g_RolloffGain;
}
}

TEST(AudioKitMixingTests, ThreeDChannelsPlayAtTheHostsRolloffOfTheirDistanceToTheListener)
{
    AudioKitFixture kit(256);
    const std::string path = kit.PathOf("level.wav");
    ASSERT_TRUE(
        kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, kRate, std::vector<float>(8000, 0.5f)));
    // With the source at (4, 5, 0) the offset is (3, 4, 0), a distance of exactly 5. A listener at
    // the origin would not show whether its position is subtracted.
    const akit::Vector listener{1.0f, 1.0f, 0.0f};
    ASSERT_EQ(kit.System()->set3DListenerAttributes(0, &listener, nullptr, nullptr, nullptr), akit::kOk);
    const float nan = std::nanf("");
    const struct
    {
        const char* what;
        bool threeD;
        bool callback;
        float gain;
        float expected;
    } rows[] = {
        {"3D at half gain", true, true, 0.5f, 0.25f},
        {"3D above full gain is limited", true, true, 7.0f, 0.5f},
        {"3D at a gain that is not a number is silent", true, true, nan, 0.0f},
        {"2D is not attenuated", false, true, 0.5f, 0.5f},
        {"3D without a callback", true, false, 0.5f, 0.5f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        g_RolloffGain = row.gain;
        // Without this reset, the 5 recorded by an earlier row would hide a missing call, or look
        // like a call in the rows that expect none.
        g_RolloffDistance = -1.0f;
        ASSERT_EQ(kit.System()->set3DRolloffCallback(row.callback ? &RecordingRolloff : nullptr), akit::kOk);
        akit::Sound* sound =
            Open(kit.System(), path, akit::kCreateSample | akit::kLoopOff | (row.threeD ? akit::k3D : 0u));
        akit::Channel* channel = nullptr;
        ASSERT_EQ(kit.System()->playSound(-1, sound, true, &channel), akit::kOk);
        const akit::Vector position{4.0f, 5.0f, 0.0f};
        ASSERT_EQ(channel->set3DAttributes(&position, nullptr), akit::kOk);
        ASSERT_EQ(channel->setPaused(false), akit::kOk);
        // The host's rolloff is asked for in update, on the host's thread, never by the mixer.
        EXPECT_EQ(g_RolloffDistance, -1.0f);
        // Must come before Advance: the gain is fetched here, and the frames read below have to
        // carry it already.
        kit.System()->update();
        const std::vector<float> out = kit.Advance(512);
        EXPECT_FLOAT_EQ(out[200], row.expected);
        if (row.threeD && row.callback)
        {
            EXPECT_FLOAT_EQ(g_RolloffDistance, 5.0f);
        }
        else
        {
            EXPECT_EQ(g_RolloffDistance, -1.0f) << "asked only for 3D channels";
        }
        kit.System()->update();
        EXPECT_EQ(sound->release(), akit::kOk);
    }
}
