// Effect units of the audio kit stand-in beyond the master head: a unit that leaves its output
// unwritten passes the block on, a removed unit leaves its chain closed behind it, and a unit
// played on a channel of its own is heard until the channel stops or the unit is released.

#include "Tests/Support/AudioKitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using kestrum::test::AudioKitFixture;

namespace
{
// The peak ignores the sign, so a result of 0 means that every sample is silent. An empty block
// also gives 0.
float Loudest(const std::vector<float>& samples)
{
    float loudest = 0.0f;
    for (float sample : samples)
        loudest = std::max(loudest, std::fabs(sample));
    return loudest;
}

// Each unit's user data is the value it adds to every sample; a unit without one writes nothing.
akit::Result AddUserValue(akit::DSPState* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    void* userData = nullptr;
    state->instance->getUserData(&userData);
    // Returning kOk without touching the output is the case the first test is about: the kit
    // itself has to pass the input on.
    if (userData == nullptr)
        return akit::kOk;
    const float value = *static_cast<const float*>(userData);
    // The length is in frames, so 128 frames of two channels are 256 samples. The output is
    // written with the input's channel count, so the unit suits chains where both are the same.
    for (size_t i = 0; i < size_t(length) * size_t(inChannels); ++i)
        out[i] = in[i] + value;
    return akit::kOk;
}

// The unit keeps the pointer and reads the value on each block, so the float must outlive the
// unit. Pass null for a unit that writes nothing.
akit::DSP* MakeUnit(akit::System* system, const float* value)
{
    akit::DSPDescription description = {};
    description.read = &AddUserValue;
    description.userData = const_cast<float*>(value);
    akit::DSP* dsp = nullptr;
    // A fatal assertion cannot be used in a function that returns a value, so a failure is
    // recorded here and the caller goes on with a null unit.
    EXPECT_EQ(system->createDSP(&description, &dsp), akit::kOk);
    return dsp;
}

// CountEnd has no other place to count, so a test clears this before it installs the callback.
int g_Ended = 0;

akit::Result CountEnd(akit::Channel*, int type, void*, void*)
{
    if (type == akit::kChannelCallbackEnd)
        ++g_Ended;
    return akit::kOk;
}

akit::ChannelGroup* Master(akit::System* system)
{
    akit::ChannelGroup* master = nullptr;
    EXPECT_EQ(system->getMasterChannelGroup(&master), akit::kOk);
    return master;
}
}

TEST(AudioKitUnitTests, AUnitThatWritesNothingPassesTheBlockOnUnchanged)
{
    AudioKitFixture kit(128);
    const float quarter = 0.25f;
    akit::DSP* adds = MakeUnit(kit.System(), &quarter);
    akit::DSP* silent = MakeUnit(kit.System(), nullptr);
    // The head runs last: the unit that adds feeds the one that writes nothing.
    ASSERT_EQ(Master(kit.System())->addDSP(adds, nullptr), akit::kOk);
    ASSERT_EQ(Master(kit.System())->addDSP(silent, nullptr), akit::kOk);
    // Nothing else plays, so a lost block would read as 0 here, and a block added twice as 0.5.
    for (float sample : kit.Advance(128))
        ASSERT_FLOAT_EQ(sample, quarter);
    adds->release();
    silent->release();
}

TEST(AudioKitUnitTests, ARemovedUnitLeavesItsChainClosedAndCanJoinAnother)
{
    AudioKitFixture kit(128);
    const float tenth = 0.1f, quarter = 0.25f;
    akit::DSP* first = MakeUnit(kit.System(), &tenth);
    akit::DSP* second = MakeUnit(kit.System(), &quarter);
    akit::ChannelGroup* master = Master(kit.System());
    ASSERT_EQ(master->addDSP(first, nullptr), akit::kOk);
    ASSERT_EQ(master->addDSP(second, nullptr), akit::kOk);
    // Both units run on the silent master, so 0.1 and 0.25 add up to 0.35. The tolerance is there
    // because 0.1 is not exact as a float.
    EXPECT_NEAR(Loudest(kit.Advance(128)), 0.35f, 1e-6f);

    // The unit added last is the head, so this removal takes the head itself and the chain has to
    // fall back to the first unit.
    ASSERT_EQ(second->remove(), akit::kOk);
    akit::DSP* head = nullptr;
    master->getDSPHead(&head);
    EXPECT_EQ(head, first);
    EXPECT_NEAR(Loudest(kit.Advance(128)), 0.1f, 1e-6f) << "the unit below it still runs";
    int outputs = 0;
    // Asks for output 0, 1 and so on until the kit refuses the index, which makes the count the
    // number of connections.
    for (akit::DSP* output = nullptr; second->getOutput(outputs, &output, nullptr) == akit::kOk;)
        ++outputs;
    EXPECT_EQ(outputs, 0) << "no connection is left";

    akit::ChannelGroup* group = nullptr;
    ASSERT_EQ(kit.System()->createChannelGroup("Other", &group), akit::kOk);
    // The second unit now adds 0.25 in the other group, and the first adds 0.1 to that in the
    // master, so 0.35 comes back by a different path.
    ASSERT_EQ(group->addDSP(second, nullptr), akit::kOk);
    EXPECT_NEAR(Loudest(kit.Advance(128)), 0.35f, 1e-6f) << "the other group feeds the master";
    EXPECT_EQ(master->getDSPHead(&head), akit::kOk);
    EXPECT_EQ(head, first);
    first->release();
    second->release();
    group->release();
}

TEST(AudioKitUnitTests, AUnitPlayedOnItsOwnChannelIsHeardUntilStoppedOrReleased)
{
    AudioKitFixture kit(128);
    const float quarter = 0.25f;
    struct Row
    {
        const char* how;
        bool release;
    };
    for (const Row& row : {Row{"stopped", false}, Row{"the unit released", true}})
    {
        SCOPED_TRACE(row.how);
        akit::DSP* unit = MakeUnit(kit.System(), &quarter);
        akit::Channel* channel = nullptr;
        // Started paused, so the callback is in place and the silence can be checked before the
        // unit is heard.
        ASSERT_EQ(kit.System()->playDSP(-1, unit, true, &channel), akit::kOk);
        ASSERT_NE(channel, nullptr);
        g_Ended = 0;
        channel->setCallback(&CountEnd);
        EXPECT_EQ(Loudest(kit.Advance(128)), 0.0f) << "paused";
        EXPECT_EQ(channel->setPosition(0, akit::kTimeUnitPcm), akit::kOk) << "a unit has no position to move";
        channel->setPaused(false);
        // The level is measured and not taken to be 0.25, so the check at half volume holds
        // whatever level the channel gives a unit.
        const float full = Loudest(kit.Advance(128));
        EXPECT_GT(full, 0.0f);
        channel->setVolume(0.5f);
        EXPECT_NEAR(Loudest(kit.Advance(128)), full * 0.5f, 1e-6f);
        if (row.release)
        {
            unit->release();
            EXPECT_EQ(Loudest(kit.Advance(128)), 0.0f);
            // When the unit is released under a playing channel, the end is checked after an
            // update. A stop, in the other branch, reports it before the call returns.
            kit.System()->update();
            EXPECT_EQ(g_Ended, 1) << "the channel ended with its unit";
        }
        else
        {
            EXPECT_EQ(channel->stop(), akit::kOk);
            EXPECT_EQ(g_Ended, 1);
            EXPECT_EQ(Loudest(kit.Advance(128)), 0.0f);
            unit->release();
        }
    }
    akit::DSP* unit = MakeUnit(kit.System(), &quarter);
    akit::Channel* channel = nullptr;
    // Units are played with -1, which lets the kit choose the channel. Naming channel 0 is
    // refused.
    EXPECT_EQ(kit.System()->playDSP(0, unit, true, &channel), akit::kErrInvalidParam) << "only a free channel";
    EXPECT_EQ(kit.System()->playDSP(-1, nullptr, true, &channel), akit::kErrInvalidParam);
    unit->release();
}

namespace
{
// A unit that counts the frames it is asked for.
size_t g_UnitFramesRead = 0;

akit::Result CountFrames(akit::DSPState*, float*, float* out, unsigned int length, int, int outChannels)
{
    // Adds up over blocks, so the test has to clear the count before it measures.
    g_UnitFramesRead += length;
    // A constant output stays 0.5 however it is resampled, so the level can be checked at every
    // pitch.
    std::fill(out, out + size_t(length) * size_t(outChannels), 0.5f);
    return akit::kOk;
}
}

TEST(AudioKitUnitTests, AUnitOnItsOwnChannelIsReadFasterOrSlowerWithTheChannelsFrequency)
{
    AudioKitFixture kit(128);
    akit::DSPDescription description = {};
    description.read = &CountFrames;
    akit::DSP* unit = nullptr;
    ASSERT_EQ(kit.System()->createDSP(&description, &unit), akit::kOk);
    for (const float pitch : {1.0f, 2.0f, 0.5f})
    {
        SCOPED_TRACE(pitch);
        akit::Channel* channel = nullptr;
        ASSERT_EQ(kit.System()->playDSP(-1, unit, true, &channel), akit::kOk);
        // The pitch is applied to the rate the channel reports, so the test does not depend on
        // what that rate is.
        float rate = 0.0f;
        ASSERT_EQ(channel->getFrequency(&rate), akit::kOk);
        ASSERT_EQ(channel->setFrequency(rate * pitch), akit::kOk);
        channel->setPaused(false);
        // One block runs before the count is cleared, so frames read while the channel starts are
        // left out.
        kit.Advance(128);
        g_UnitFramesRead = 0;
        const std::vector<float> heard = kit.Advance(1280);
        // For 1280 frames heard, the unit is asked for about 1280, 2560 and 640. Two frames either
        // way allow for what the resampler holds between blocks.
        EXPECT_NEAR(double(g_UnitFramesRead), 1280.0 * pitch, 2.0) << "the frames the unit was asked for";
        EXPECT_NEAR(Loudest(heard), 0.5f, 1e-6f) << "and it is heard at its level";
        // A channel left playing would add its own reads and its own level to the next pitch.
        ASSERT_EQ(channel->stop(), akit::kOk);
    }
    unit->release();
}
