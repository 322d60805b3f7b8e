// Where a channel is heard: its pan, its 3D placement against listener 0, the setters' refusals
// and which channels the real voices go to.

#include "Tests/Support/AudioKitTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

namespace audio_kit_placement_tests
{
using kestrum::test::AudioKitFixture;

constexpr int kRate = 48000;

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
        const std::vector<float> out = kit.Advance(512);
        EXPECT_NEAR(out[200], row.left, 1e-6f);
        EXPECT_NEAR(out[201], row.right, 1e-6f);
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
    EXPECT_EQ(channel->setPriority(257), akit::kErrInvalidParam);
    EXPECT_EQ(channel->setPriority(-1), akit::kErrInvalidParam);
    EXPECT_EQ(channel->setPan(1.5f), akit::kErrInvalidParam);
    EXPECT_EQ(channel->setPan(nan), akit::kErrInvalidParam);
    EXPECT_EQ(channel->set3DPanLevel(-0.1f), akit::kErrInvalidParam);
    EXPECT_EQ(channel->set3DPanLevel(nan), akit::kErrInvalidParam);
    EXPECT_EQ(channel->set3DSpread(361.0f), akit::kErrInvalidParam);
    const akit::Vector badPosition{nan, 0, 0}, badVelocity{0, inf, 0};
    EXPECT_EQ(channel->set3DAttributes(&badPosition, nullptr), akit::kErrInvalidParam);
    EXPECT_EQ(channel->set3DAttributes(nullptr, &badVelocity), akit::kErrInvalidParam);
    akit::ReverbChannelProperties loud{0, 1001, 0, 0};
    EXPECT_EQ(channel->setReverbProperties(&loud), akit::kErrInvalidParam);

    int priority = -1;
    float pan = 9, level = 9, spread = 9;
    akit::Vector position{9, 9, 9};
    akit::ReverbChannelProperties reverb{9, 9, 9, 9};
    EXPECT_EQ(channel->getPriority(&priority), akit::kOk);
    EXPECT_EQ(channel->getPan(&pan), akit::kOk);
    EXPECT_EQ(channel->get3DPanLevel(&level), akit::kOk);
    EXPECT_EQ(channel->get3DSpread(&spread), akit::kOk);
    EXPECT_EQ(channel->get3DAttributes(&position, nullptr), akit::kOk);
    EXPECT_EQ(channel->getReverbProperties(&reverb), akit::kOk);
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
