// The channel wrapper: values buffered before its kit channel exists, its answers without one,
// the retried seek and the kit's end callback.

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundUserData.h"
#include "Tests/Runtime/Audio/AudioTestFixture.h"

#include <zlib.h>

#include <cmath>
#include <cstring>

namespace sound_channel_tests
{
// The mode loops, so a test that needs the tone to end turns looping off on its channel.
constexpr uint32_t kSample = akit::kLoopNormal | akit::k3D | akit::kSoftware | akit::kCreateSample;

class SoundChannelTest : public StartedAudioTest
{
protected:
    // A 0.1 s tone whose open the kit holds back, so its channels wait for their kit channel.
    SoundHandle HeldSound()
    {
        // The hold is set before GetHandle so that the open cannot finish first, and kNonBlocking
        // lets the call return while it is held. The hold stays on for the caller, who ends it
        // with ReleaseOpens.
        const std::string path = WriteWav("tone.wav", 4800);
        akit::Test::HoldOpens(true);
        return m_Sounds->GetHandle(ResourceOf(path), -1, kSample | akit::kNonBlocking, 0, nullptr, false);
    }

    void ReleaseOpens()
    {
        // Lifting the hold only lets the open go on; the updates that follow complete the load and
        // give the waiting wrappers their kit channels.
        akit::Test::HoldOpens(false);
        UpdateUntilLoaded();
    }

    // Plays the given number of frames on the manual clock and sums the absolute sample values, so
    // the two halves of a sine wave do not cancel out. The result is 0 only for complete silence.
    float Mix(unsigned int frames)
    {
        akit::Test::Advance(m_Audio->GetKitSystem(), frames);
        m_Audio->GetKitSystem()->update();
        float level = 0.0f;
        for (float sample : akit::Test::TakeCaptured(m_Audio->GetKitSystem()))
            level += std::fabs(sample);
        return level;
    }
};

TEST_F(SoundChannelTest, WithoutAKitChannelItIsVirtualAndNotPlayingAndKeepsWhatWasSet)
{
    SoundHandle sound = HeldSound();
    SoundChannel channel = sound.CreateChannel(true);
    ASSERT_TRUE(channel);
    bool isVirtual = false, playing = true;
    EXPECT_EQ(channel->isVirtual(&isVirtual), akit::kOk);
    EXPECT_EQ(channel->isPlaying(&playing), akit::kOk);
    EXPECT_TRUE(isVirtual);
    EXPECT_FALSE(playing);
    // The two halves differ, so a getter that swapped or dropped one of them would be noticed.
    EXPECT_EQ(channel->setDelay(akit::kDelayDspClockStart, 2, 9), akit::kOk);
    unsigned int high = 0, low = 0;
    EXPECT_EQ(channel->getDelay(akit::kDelayDspClockStart, &high, &low), akit::kOk);
    EXPECT_EQ(high, 2u);
    EXPECT_EQ(low, 9u);
    EXPECT_TRUE(channel->HasPendingParameters());
    // Stopped while the open is still held, so the later load has no start left to carry out for
    // this wrapper.
    channel->Stop();
    ReleaseOpens();
}

TEST_F(SoundChannelTest, ValuesSetBeforeAttachmentArePushedWhenTheKitChannelArrives)
{
    // One row is the values set on a waiting wrapper and what the mixer should then give. The
    // position counts PCM frames in the 4800-frame tone.
    struct Case
    {
        const char* name;
        bool mute;
        bool loop;
        unsigned int position;
        bool heardAfterClip; // still sounding once the clip's length has played
        bool heardAtOnce;
    };
    const Case cases[] = {
        {"plain", false, false, 0, false, true},
        {"muted", true, false, 0, false, false},
        {"looping", false, true, 0, true, true},
        // Seeking to the last frames leaves little to play: silent well before the clip's length.
        {"sought near the end", false, false, 4700, false, true},
    };
    // Each row listens to frames 0 to 256, skips 4800 and listens to 256 more. The second window
    // begins at frame 5056, beyond the 4800 of the tone, so only the looping row can still be
    // heard there.
    for (const Case& row : cases)
    {
        SoundHandle sound = HeldSound();
        SoundChannel channel = sound.CreateChannel(false);
        ASSERT_TRUE(channel) << row.name;
        // No kit channel exists yet, so these three calls can only fill the wrapper's buffer.
        // ReleaseOpens has to come after them, or the test would exercise the live path instead.
        channel->setMute(row.mute);
        channel->SetLoop(row.loop);
        channel->SetPositionPCM(row.position);
        ReleaseOpens();
        ASSERT_NE(channel->GetFMODChannel(), nullptr) << row.name;
        EXPECT_FALSE(channel->HasPendingParameters()) << row.name;
        EXPECT_EQ(Mix(256) > 0.0f, row.heardAtOnce) << row.name;
        // From 4700 only 100 frames are left. The 256 just mixed played them, which is why the row
        // was heard at once, and then passed the end, so the wrapper is already deleted.
        if (row.position != 0)
        {
            EXPECT_FALSE(channel) << "ended after the few frames left";
        }
        // The level is dropped; this call only moves the clock past the clip's length.
        Mix(4800);
        EXPECT_EQ(Mix(256) > 0.0f, row.heardAfterClip) << row.name;
        // A channel that reached its end has emptied this handle, so it is tested before use.
        if (channel)
            channel->Stop();
        m_Audio->GetKitSystem()->update();
    }
}

TEST_F(SoundChannelTest, PlacementSetBeforeAttachmentReachesTheKitChannel)
{
    SoundHandle sound = HeldSound();
    SoundChannel channel = sound.CreateChannel(true);
    ASSERT_TRUE(channel);
    // Every component has its own value, so a mixed-up axis, or position and velocity exchanged,
    // would show in the checks below.
    const akit::Vector position{1, 2, 3}, velocity{4, 5, 6};
    const akit::ReverbChannelProperties send{0, -2000, 0, 0};
    channel->setPriority(7);
    channel->setPan(-0.5f);
    channel->set3DAttributes(&position, &velocity);
    channel->set3DPanLevel(0.25f);
    channel->set3DSpread(90.0f);
    channel->setReverbProperties(&send);
    akit::ReverbChannelProperties read{};
    EXPECT_EQ(channel->getReverbProperties(&read), akit::kOk);
    EXPECT_EQ(read.room, -2000) << "the buffered send without a kit channel";
    ReleaseOpens();
    akit::Channel* kit = channel->GetFMODChannel();
    ASSERT_NE(kit, nullptr);
    EXPECT_FALSE(channel->HasPendingParameters());
    int priority = 0;
    float pan = 0, level = 0, spread = 0;
    akit::Vector atPosition{}, atVelocity{};
    // Cleared so that the -2000 checked below must come from the kit channel and not from the
    // earlier buffered read.
    read = {};
    kit->getPriority(&priority);
    kit->getPan(&pan);
    kit->get3DPanLevel(&level);
    kit->get3DSpread(&spread);
    kit->get3DAttributes(&atPosition, &atVelocity);
    kit->getReverbProperties(&read);
    EXPECT_EQ(priority, 7);
    EXPECT_EQ(pan, -0.5f);
    EXPECT_EQ(level, 0.25f);
    EXPECT_EQ(spread, 90.0f);
    EXPECT_EQ(atPosition.z, 3.0f);
    EXPECT_EQ(atVelocity.y, 5.0f);
    EXPECT_EQ(read.room, -2000);

    // On the live channel a pan level and spread out of range are clamped before they go out.
    EXPECT_EQ(channel->set3DPanLevel(3.0f), akit::kOk);
    // A value out of range is not an error: the call answers kOk while -10 goes out as 0, just as
    // the pan level of 3 goes out as 1.
    EXPECT_EQ(channel->set3DSpread(-10.0f), akit::kOk);
    kit->get3DPanLevel(&level);
    kit->get3DSpread(&spread);
    EXPECT_EQ(level, 1.0f);
    EXPECT_EQ(spread, 0.0f);
    channel->Stop();
}

TEST_F(SoundChannelTest, AVelocitySetAloneWaitsForAPosition)
{
    SoundHandle sound = HeldSound();
    SoundChannel channel = sound.CreateChannel(true);
    ASSERT_TRUE(channel);
    const akit::Vector velocity{4, 5, 6};
    // With a null position only the velocity is buffered. Attachment does not push it, and the
    // wrapper goes on reporting pending parameters although it now has a kit channel.
    channel->set3DAttributes(nullptr, &velocity);
    ReleaseOpens();
    ASSERT_NE(channel->GetFMODChannel(), nullptr);
    // Filled with 9 so that the 0 expected below must have been written by the kit.
    akit::Vector atVelocity{9, 9, 9};
    channel->GetFMODChannel()->get3DAttributes(nullptr, &atVelocity);
    EXPECT_EQ(atVelocity.x, 0.0f) << "not pushed without a position";
    EXPECT_TRUE(channel->HasPendingParameters());
    channel->Stop();
}

TEST_F(SoundChannelTest, TheEndCallbackDeletesTheWrapperAndIgnoresForeignUserData)
{
    // The tag is the CRC-32 of the type name's 20 characters, without the terminating zero.
    // Renaming the type changes both the text and the length to use here.
    EXPECT_EQ(SoundChannelInstance::GetUserDataTag(),
              uint32_t(crc32(0, reinterpret_cast<const Bytef*>("SoundChannelInstance"), 20)));
    const std::string path = WriteWav("tone.wav", 4800);
    AudioClip* clip = MakeClip(path, SampleClip::kDecompressOnLoad, false);
    ASSERT_TRUE(clip->LoadAudioData());
    SoundChannel channel = clip->CreateChannel(false, 0);
    SoundChannel copy = channel;
    ASSERT_TRUE(channel);
    akit::Channel* kitChannel = channel->GetFMODChannel();
    void* own = nullptr;
    kitChannel->getUserData(&own);
    // Carries the real wrapper's pointer under another type's tag, so only the tag comparison can
    // keep the callback from deleting the wrapper.
    SoundUserDataGeneric foreign{SoundUserDataGeneric::TagOfTypeName("SomethingElse"), channel.operator->(),
                                 "SomethingElse"};
    kitChannel->setUserData(&foreign);
    SoundChannelInstance::FMODChannelCallback(kitChannel, akit::kChannelCallbackEnd, nullptr, nullptr);
    EXPECT_TRUE(channel) << "a foreign tag is not this wrapper's";
    // The callback finds its wrapper through this pointer, so the wrapper's own data must be back
    // before the stop. Under the foreign tag the end would be ignored and both handles would stay
    // set.
    kitChannel->setUserData(own);
    channel->Stop();
    EXPECT_FALSE(channel);
    EXPECT_FALSE(copy) << "every handle turns empty";
    DeleteObjectImmediately(clip);
}
}
