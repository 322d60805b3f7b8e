// Where a channel is heard: its pan, its 3D placement against listener 0, its Doppler pitch, the
// distance the rolloff is asked for, the setters' refusals and which channels the real voices go to.

#include "Tests/Support/AudioKitTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

namespace audio_kit_placement_tests
{
using kestrum::test::AudioKitFixture;

constexpr int kRate = 48000;

// Writes 8000 mono frames of constant 0.5 and opens them, so an output sample divided by 0.5 is
// the gain of its speaker. The caller releases the sound.
akit::Sound* OpenLevel(akit::System* system, const std::string& path, uint32_t mode)
{
    EXPECT_TRUE(
        kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, kRate, std::vector<float>(8000, 0.5f)));
    akit::Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(path.c_str(), mode, nullptr, &sound), akit::kOk) << path;
    return sound;
}

TEST(AudioKitPlacementTests, PanAndPlacementDecideTheLeftAndRightSpeakers)
{
    AudioKitFixture kit(256);
    // The listener at the origin looking along +z with +y up: +x is its right.
    const akit::Vector origin{0, 0, 0}, forward{0, 0, 1}, up{0, 1, 0};
    ASSERT_EQ(kit.System()->set3DListenerAttributes(0, &origin, nullptr, &forward, &up), akit::kOk);
    // The side a sound is moved to keeps full gain and the other falls in a straight line: pan 0.5
    // leaves 0.5 * (1 - 0.5) = 0.25 on the left and 0.5 on the right. The pan level blends between
    // pan and placement, so level 0.5 for a source on the right averages left gains of 1 and 0,
    // again 0.25. The 2D rows place the source opposite to their pan, so a position that leaked in
    // would show.
    const struct
    {
        const char* what;
        bool threeD;
        float pan, level, spread;
        akit::Vector position;
        float left, right;
    } rows[] = {
        {"2D panned hard left", false, -1.0f, 1.0f, 0.0f, {3, 0, 0}, 0.5f, 0.0f},
        {"2D half right", false, 0.5f, 1.0f, 0.0f, {-3, 0, 0}, 0.25f, 0.5f},
        {"3D on the listener's right", true, 0.0f, 1.0f, 0.0f, {3, 0, 0}, 0.0f, 0.5f},
        {"3D on its left", true, 0.0f, 1.0f, 0.0f, {-3, 0, 0}, 0.5f, 0.0f},
        {"3D straight ahead", true, 0.0f, 1.0f, 0.0f, {0, 0, 4}, 0.5f, 0.5f},
        {"3D with pan level 0 plays its pan", true, -1.0f, 0.0f, 0.0f, {3, 0, 0}, 0.5f, 0.0f},
        {"3D half placed", true, 0.0f, 0.5f, 0.0f, {3, 0, 0}, 0.25f, 0.5f},
        {"3D spread all round is centred", true, 0.0f, 1.0f, 360.0f, {3, 0, 0}, 0.5f, 0.5f},
    };
    // Gives each row a file name of its own within the one kit.
    int n = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        akit::Sound* sound = OpenLevel(kit.System(), kit.PathOf("level" + std::to_string(n++) + ".wav"),
                                       akit::kCreateSample | akit::kLoopOff | (row.threeD ? akit::k3D : 0u));
        akit::Channel* channel = nullptr;
        ASSERT_EQ(kit.System()->playSound(-1, sound, true, &channel), akit::kOk);
        ASSERT_EQ(channel->set3DAttributes(&row.position, nullptr), akit::kOk);
        ASSERT_EQ(channel->setPan(row.pan), akit::kOk);
        ASSERT_EQ(channel->set3DPanLevel(row.level), akit::kOk);
        ASSERT_EQ(channel->set3DSpread(row.spread), akit::kOk);
        ASSERT_EQ(channel->setPaused(false), akit::kOk);
        // No update comes first: placement set on a paused channel has to reach the mixer without
        // one, unlike the rolloff gain and the Doppler pitch.
        const std::vector<float> out = kit.Advance(512);
        // Indices 200 and 201 are the left and right samples of frame 100.
        EXPECT_NEAR(out[200], row.left, 1e-6f);
        EXPECT_NEAR(out[201], row.right, 1e-6f);
        // Only 512 of the 8000 frames have played and the kit is shared, so a channel left running
        // would add to the next row.
        ASSERT_EQ(channel->stop(), akit::kOk);
        EXPECT_EQ(sound->release(), akit::kOk);
    }
}

TEST(AudioKitPlacementTests, SettersRefuseValuesOutOfRangeAndKeepTheOldOne)
{
    AudioKitFixture kit(256);
    akit::Sound* sound = OpenLevel(kit.System(), kit.PathOf("level.wav"), akit::kCreateSample | akit::k3D);
    akit::Channel* channel = nullptr;
    ASSERT_EQ(kit.System()->playSound(-1, sound, true, &channel), akit::kOk);
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // The priority runs from 0 to 256 with both ends included; 256 is accepted further down.
    EXPECT_EQ(channel->setPriority(257), akit::kErrInvalidParam);
    EXPECT_EQ(channel->setPriority(-1), akit::kErrInvalidParam);
    EXPECT_EQ(channel->setPan(1.5f), akit::kErrInvalidParam);
    // Not a number compares false with everything, so a check written as "below the minimum or
    // above the maximum" would let it pass. Hence the separate cases for it.
    EXPECT_EQ(channel->setPan(nan), akit::kErrInvalidParam);
    EXPECT_EQ(channel->set3DPanLevel(-0.1f), akit::kErrInvalidParam);
    EXPECT_EQ(channel->set3DPanLevel(nan), akit::kErrInvalidParam);
    EXPECT_EQ(channel->set3DSpread(361.0f), akit::kErrInvalidParam);
    // One bad component is enough to refuse the vector, whether it is not a number or infinite.
    // Each call passes null for the vector it doesn't test.
    const akit::Vector badPosition{nan, 0, 0}, badVelocity{0, inf, 0};
    EXPECT_EQ(channel->set3DAttributes(&badPosition, nullptr), akit::kErrInvalidParam);
    EXPECT_EQ(channel->set3DAttributes(nullptr, &badVelocity), akit::kErrInvalidParam);
    // The second field is the room level. 1001 is refused here and -10000, the lowest value tried,
    // is accepted below.
    akit::ReverbChannelProperties loud{0, 1001, 0, 0};
    EXPECT_EQ(channel->setReverbProperties(&loud), akit::kErrInvalidParam);

    int priority = -1;
    // The 9s are not the values expected below, so a getter that returns kOk without writing
    // anything fails the test.
    float pan = 9, level = 9, spread = 9;
    akit::Vector position{9, 9, 9};
    akit::ReverbChannelProperties reverb{9, 9, 9, 9};
    EXPECT_EQ(channel->getPriority(&priority), akit::kOk);
    EXPECT_EQ(channel->getPan(&pan), akit::kOk);
    EXPECT_EQ(channel->get3DPanLevel(&level), akit::kOk);
    EXPECT_EQ(channel->get3DSpread(&spread), akit::kOk);
    EXPECT_EQ(channel->get3DAttributes(&position, nullptr), akit::kOk);
    EXPECT_EQ(channel->getReverbProperties(&reverb), akit::kOk);
    // No setter has succeeded yet, so the old values are the defaults of a new channel: priority
    // 128, centred pan, full pan level and no spread.
    EXPECT_EQ(priority, 128);
    EXPECT_EQ(pan, 0.0f);
    EXPECT_EQ(level, 1.0f);
    EXPECT_EQ(spread, 0.0f);
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(reverb.room, 0);

    akit::ReverbChannelProperties quiet{0, -10000, 0, 0};
    EXPECT_EQ(channel->setReverbProperties(&quiet), akit::kOk);
    EXPECT_EQ(channel->setPriority(256), akit::kOk);
    EXPECT_EQ(channel->getReverbProperties(&reverb), akit::kOk);
    EXPECT_EQ(channel->getPriority(&priority), akit::kOk);
    EXPECT_EQ(reverb.room, -10000);
    EXPECT_EQ(priority, 256);
    ASSERT_EQ(channel->stop(), akit::kOk);
    EXPECT_EQ(sound->release(), akit::kOk);
}

TEST(AudioKitPlacementTests, TheRealVoicesGoToTheMostImportantChannels)
{
    kestrum::test::TemporaryFolder folder;
    akit::Test::SetManualClock(true);
    akit::System* system = nullptr;
    ASSERT_EQ(akit::System_Create(&system), akit::kOk);
    // Two real voices for three channels, while init allows eight channels in all, so one must go
    // virtual rather than be refused.
    ASSERT_EQ(system->setSoftwareChannels(2), akit::kOk);
    ASSERT_EQ(system->init(8, 0, nullptr), akit::kOk);
    akit::Sound* sound = OpenLevel(system, folder.Path() + "/level.wav", akit::kCreateSample | akit::kLoopNormal);
    // Played in this order; the first is the least important.
    const int priorities[] = {200, 10, 128};
    akit::Channel* channels[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(system->playSound(-1, sound, true, &channels[i]), akit::kOk);
        ASSERT_EQ(channels[i]->setPriority(priorities[i]), akit::kOk);
        ASSERT_EQ(channels[i]->setPaused(false), akit::kOk);
    }
    // The mixer has to run before isVirtual is asked, as the voices are shared out again while it
    // mixes.
    ASSERT_EQ(akit::Test::Advance(system, 256), akit::kOk);
    bool isVirtual[3] = {};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(channels[i]->isVirtual(&isVirtual[i]), akit::kOk);
    EXPECT_TRUE(isVirtual[0]);
    EXPECT_FALSE(isVirtual[1]);
    EXPECT_FALSE(isVirtual[2]);

    // Equal priorities: the louder one is heard.
    ASSERT_EQ(channels[0]->setPriority(10), akit::kOk);
    ASSERT_EQ(channels[1]->setVolume(0.1f), akit::kOk);
    ASSERT_EQ(channels[2]->setPriority(10), akit::kOk);
    ASSERT_EQ(akit::Test::Advance(system, 256), akit::kOk);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(channels[i]->isVirtual(&isVirtual[i]), akit::kOk);
    EXPECT_FALSE(isVirtual[0]);
    EXPECT_TRUE(isVirtual[1]);
    EXPECT_FALSE(isVirtual[2]);
    for (akit::Channel* channel : channels)
        channel->stop();
    sound->release();
    system->release();
    akit::Test::SetManualClock(false);
}
}

namespace audio_kit_placement_tests
{
// The source frames a channel passed while the kit played a number of output frames.
double FramesPassedPerOutputFrame(AudioKitFixture& kit, akit::Channel* channel, unsigned int frames)
{
    unsigned int before = 0, after = 0;
    EXPECT_EQ(channel->getPosition(&before, akit::kTimeUnitPcm), akit::kOk);
    kit.Advance(frames);
    EXPECT_EQ(channel->getPosition(&after, akit::kTimeUnitPcm), akit::kOk);
    // The positions are unsigned, so this needs a channel that neither wraps nor ends between the
    // readings; a smaller second position would give a huge number.
    return double(after - before) / double(frames);
}

TEST(AudioKitPlacementTests, MotionAlongTheLineToTheListenerShiftsThePitchByTheDopplerLevel)
{
    AudioKitFixture kit(256);
    // Sound covers 340 units a second at distance factor 1; the source sits 20 units ahead.
    const akit::Vector origin{0, 0, 0}, forward{0, 0, 1}, up{0, 1, 0}, ahead{0, 0, 20};
    // The pitch is (340 + listener speed) / (340 + source speed) along +z, with both speeds first
    // multiplied by the level and the scale. At -34 and level 2 that is 340 / (340 - 68) = 1.25.
    // At -1000 the divisor would be negative, and the pitch is held at 4, two octaves up.
    const struct
    {
        const char* what;
        float listenerSpeed, sourceSpeed, level, dopplerScale, pitch;
    } rows[] = {
        {"still", 0, 0, 1, 1, 1.0f},
        {"the source approaching at 34", 0, -34, 1, 1, 340.0f / 306.0f},
        {"the source receding at 34", 0, 34, 1, 1, 340.0f / 374.0f},
        {"the listener approaching at 34", 34, 0, 1, 1, 374.0f / 340.0f},
        {"level 0 hears no shift", 0, -34, 0, 1, 1.0f},
        {"level 2 doubles the speeds", 0, -34, 2, 1, 340.0f / 272.0f},
        {"the system's scale 0 hears no shift", 0, -34, 1, 0, 1.0f},
        {"faster than sound stays within two octaves", 0, -1000, 1, 1, 4.0f},
    };
    int n = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Set again for each row because the settings belong to the system, and a scale of 0 would
        // carry over into the row after it.
        ASSERT_EQ(kit.System()->set3DSettings(row.dopplerScale, 1.0f, 1.0f), akit::kOk);
        const akit::Vector listenerVelocity{0, 0, row.listenerSpeed}, sourceVelocity{0, 0, row.sourceSpeed};
        ASSERT_EQ(kit.System()->set3DListenerAttributes(0, &origin, &listenerVelocity, &forward, &up), akit::kOk);
        // A second long: the passed frames are read off its position without a wrap.
        const std::string path = kit.PathOf("moving" + std::to_string(n++) + ".wav");
        // The fastest row uses (256 + 2560) * 4 = 11264 of the 48000 frames, well short of the
        // end.
        ASSERT_TRUE(kestrum::test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, kRate,
                                                  std::vector<float>(kRate, 0.5f)));
        akit::Sound* sound = nullptr;
        ASSERT_EQ(kit.System()->createSound(path.c_str(), akit::kCreateSample | akit::k3D, nullptr, &sound), akit::kOk);
        akit::Channel* channel = nullptr;
        ASSERT_EQ(kit.System()->playSound(-1, sound, true, &channel), akit::kOk);
        ASSERT_EQ(channel->set3DAttributes(&ahead, &sourceVelocity), akit::kOk);
        ASSERT_EQ(channel->set3DDopplerLevel(row.level), akit::kOk);
        // Applies the velocities to the pitch while the channel is still paused, so that it starts
        // at the shifted pitch.
        ASSERT_EQ(kit.System()->update(), akit::kOk);
        ASSERT_EQ(channel->setPaused(false), akit::kOk);
        // Lets one block pass so that the start of the channel is not part of the measurement.
        kit.Advance(256);
        // Dividing by the expected pitch makes the tolerance relative, 0.3 percent in each row.
        // Positions are whole frames, and over more than 2300 of them a rounding of one frame
        // stays far below that.
        EXPECT_NEAR(FramesPassedPerOutputFrame(kit, channel, 2560) / row.pitch, 1.0, 0.003);
        ASSERT_EQ(channel->stop(), akit::kOk);
        EXPECT_EQ(sound->release(), akit::kOk);
    }
}

// Keeps each distance instead of the last one, so that the number of calls can be checked as well.
std::vector<float> g_RolloffDistances;

float RecordDistance(akit::Channel*, float distance)
{
    g_RolloffDistances.push_back(distance);
    return 0.5f;
}

TEST(AudioKitPlacementTests, TheRolloffIsAskedForAtMostTheMaximumDistance)
{
    AudioKitFixture kit(256);
    const akit::Vector origin{0, 0, 0}, forward{0, 0, 1}, up{0, 1, 0};
    ASSERT_EQ(kit.System()->set3DListenerAttributes(0, &origin, nullptr, &forward, &up), akit::kOk);
    ASSERT_EQ(kit.System()->set3DRolloffCallback(&RecordDistance), akit::kOk);
    akit::Sound* sound = OpenLevel(kit.System(), kit.PathOf("far.wav"), akit::kCreateSample | akit::k3D);
    akit::Channel* channel = nullptr;
    ASSERT_EQ(kit.System()->playSound(-1, sound, true, &channel), akit::kOk);
    ASSERT_EQ(channel->set3DMinMaxDistance(2.0f, 50.0f), akit::kOk);
    float nearest = 0, farthest = 0;
    ASSERT_EQ(channel->get3DMinMaxDistance(&nearest, &farthest), akit::kOk);
    EXPECT_EQ(nearest, 2.0f);
    EXPECT_EQ(farthest, 50.0f);
    // 30 lies within the maximum of 50 and is passed on as it is; 80 and 500 both arrive as 50.
    for (const float z : {30.0f, 80.0f, 500.0f})
    {
        const akit::Vector at{0, 0, z};
        ASSERT_EQ(channel->set3DAttributes(&at, nullptr), akit::kOk);
        g_RolloffDistances.clear();
        ASSERT_EQ(kit.System()->update(), akit::kOk);
        // One 3D channel means one call per update, even though this channel is still paused and
        // nothing is mixed.
        ASSERT_EQ(g_RolloffDistances.size(), 1u);
        EXPECT_EQ(g_RolloffDistances[0], std::min(z, 50.0f)) << z;
    }
    ASSERT_EQ(kit.System()->set3DRolloffCallback(nullptr), akit::kOk);
    ASSERT_EQ(channel->stop(), akit::kOk);
    EXPECT_EQ(sound->release(), akit::kOk);
}

TEST(AudioKitPlacementTests, DopplerLevelAndDistancesRefuseValuesOutOfRange)
{
    AudioKitFixture kit(256);
    akit::Sound* sound = OpenLevel(kit.System(), kit.PathOf("range.wav"), akit::kCreateSample | akit::k3D);
    akit::Channel* channel = nullptr;
    ASSERT_EQ(kit.System()->playSound(-1, sound, true, &channel), akit::kOk);
    EXPECT_EQ(channel->set3DDopplerLevel(5.5f), akit::kErrInvalidParam);
    EXPECT_EQ(channel->set3DDopplerLevel(-0.1f), akit::kErrInvalidParam);
    EXPECT_EQ(channel->set3DDopplerLevel(std::nanf("")), akit::kErrInvalidParam);
    EXPECT_EQ(channel->set3DMinMaxDistance(-1.0f, 10.0f), akit::kErrInvalidParam);
    // Each distance would do by itself; the pair is refused because the minimum lies above the
    // maximum.
    EXPECT_EQ(channel->set3DMinMaxDistance(5.0f, 4.0f), akit::kErrInvalidParam);
    EXPECT_EQ(channel->set3DMinMaxDistance(1.0f, INFINITY), akit::kErrInvalidParam);
    // Zero differs from the defaults 1, 1 and 10000, so the checks below also show that the
    // getters wrote their results.
    float level = 0, nearest = 0, farthest = 0;
    channel->get3DDopplerLevel(&level);
    channel->get3DMinMaxDistance(&nearest, &farthest);
    EXPECT_EQ(level, 1.0f) << "the old values stay";
    EXPECT_EQ(nearest, 1.0f);
    EXPECT_EQ(farthest, 10000.0f);
    ASSERT_EQ(channel->stop(), akit::kOk);
    EXPECT_EQ(sound->release(), akit::kOk);
}
}
