// The mixer runtime over a written mixer block: the groups and effects it builds, snapshot
// transitions, levels and bypass, sends into receives, silence detection, and the refusal of a
// damaged block.

#include "Runtime/Audio/AudioEffectDefinitions.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerEffects.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/CoreServices/Modules/NativePlugins.h"
#include "Tests/Runtime/Audio/AudioTestFixture.h"
#include "Tests/Support/AudioMixerConstantWriter.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using kestrum::test::AudioMixerFixture;
using kestrum::test::LogEntryRecorder;
using kestrum::test::ThreeGroupMixerFixture;
using kestrum::test::WriteAudioMixerConstant;

// A unit played on a channel: a steady 0.25 in every sample.
akit::Result MixerTestSteadyRead(akit::DSPState*, float*, float* out, unsigned int length, int, int outChannels)
{
    // The samples are interleaved, so the buffer holds length times channels values. Both factors
    // are widened first, which keeps the product in size_t and avoids mixing signed and unsigned
    // operands.
    for (size_t i = 0; i < size_t(length) * size_t(outChannels); ++i)
        out[i] = 0.25f;
    return akit::kOk;
}

// A non-zero result reports that the instance could not be made. The plug-in is thus offered by
// name and fails only when an effect is created from it.
int FailingMixerPluginCreate(AudioEffectState*)
{
    return 1;
}

// The registered function hands out the address of the pointer array below, so the definition and
// the array have static storage. The test fills the definition before it registers the function.
AudioEffectDefinition g_BrokenMixerPlugin;
AudioEffectDefinition* g_MixerPluginOffer[] = {&g_BrokenMixerPlugin};

// The array goes out through the parameter and the number of its entries through the return value,
// so the two must be changed together.
int MixerTestPluginDefinitions(AudioEffectDefinition*** definitions)
{
    *definitions = g_MixerPluginOffer;
    return 1;
}

// A null unit leaves the zeroed buffer untouched and gives an empty name, so a missing unit shows
// up as a failed comparison and not as a crash.
std::string KitNameOf(akit::DSP* unit)
{
    char name[32] = {};
    if (unit != nullptr)
        unit->getInfo(name, nullptr, nullptr, nullptr, nullptr);
    return name;
}

std::string KitNameOf(akit::ChannelGroup* group)
{
    char name[64] = {};
    if (group != nullptr)
        group->getName(name, sizeof(name));
    return name;
}

// The chain of a group from its head down, by the units' names.
std::vector<std::string> ChainOf(akit::ChannelGroup* group)
{
    // Stays empty when there is no group or no head unit, which no expected chain in the tests
    // matches.
    std::vector<std::string> names;
    akit::DSP* unit = nullptr;
    if (group == nullptr || group->getDSPHead(&unit) != akit::kOk)
        return names;
    // Follows the first input of each unit. The limit of 16 steps ends the walk even if the units
    // were connected in a circle or the group's own unit were never reached.
    for (int guard = 0; unit != nullptr && guard < 16; ++guard)
    {
        names.push_back(KitNameOf(unit));
        // The group's own unit ends its chain; what feeds it are its child groups.
        if (names.back() == "ChannelGroup")
            break;
        akit::DSP* next = nullptr;
        if (unit->getInput(0, &next, nullptr) != akit::kOk)
            break;
        unit = next;
    }
    return names;
}

// The peak over all channels, regardless of sign. An empty capture gives 0, the same as silence.
float LoudestMixed(const std::vector<float>& samples)
{
    float loudest = 0.0f;
    for (float sample : samples)
        loudest = std::max(loudest, std::fabs(sample));
    return loudest;
}

// The base class brings the audio manager and its kit system up. A test builds one runtime over
// m_Constant, moves it on with AudioMixerRuntime::Update, which applies the parameter values, and
// with Mix, which lets the kit produce samples, and then looks at the units or at the captured
// sound.
class AudioMixerRuntimeTest : public StartedAudioTest
{
protected:
    void TearDown() override
    {
        // The order matters: the players and the runtime belong to the kit system, so they are
        // released before the base class takes it down.
        for (akit::DSP* unit : m_Players)
            unit->release();
        // The runtime is null in tests that never call Build or that have released it themselves.
        if (m_Runtime != nullptr)
            AudioMixerRuntime::Release(m_Runtime, m_Constant, m_Audio->GetKitSystem(), MemoryLabel::Audio);
        StartedAudioTest::TearDown();
    }

    // Takes the same way as real data: the fixture is written to a block, read into m_Constant and
    // only then built. It overwrites m_Runtime, so a test that builds more than once must release
    // the earlier runtime first.
    AudioMixerRuntime& Build(const AudioMixerFixture& fixture, bool silenceDetection = false)
    {
        const kestrum::test::AudioMixerBlock block = WriteAudioMixerConstant(fixture);
        std::string error;
        EXPECT_TRUE(ReadAudioMixerConstant(block.bytes.data(), block.bytes.size(), m_Constant, &error)) << error;
        m_Runtime =
            AudioMixerRuntime::Create(m_Constant, m_Audio->GetKitSystem(), MemoryLabel::Audio, 0, silenceDetection);
        // An EXPECT, because the fatal ASSERT macros return without a value and can't be used in a
        // function that returns one.
        EXPECT_NE(m_Runtime, nullptr);
        return *m_Runtime;
    }

    // A steady source on a channel of the group.
    akit::Channel* PlayInto(akit::ChannelGroup* group)
    {
        akit::DSPDescription description = {};
        description.read = &MixerTestSteadyRead;
        akit::DSP* unit = nullptr;
        EXPECT_EQ(m_Audio->GetKitSystem()->createDSP(&description, &unit), akit::kOk);
        // The caller gets only the channel, so the unit is remembered here for TearDown to
        // release.
        m_Players.push_back(unit);
        akit::Channel* channel = nullptr;
        EXPECT_EQ(m_Audio->GetKitSystem()->playDSP(-1, unit, false, &channel), akit::kOk);
        EXPECT_EQ(channel->setChannelGroup(group), akit::kOk);
        return channel;
    }

    // Discards what was captured earlier before it advances, so the result holds only the sound of
    // these frames. Tests often call it twice: the first call lets a gain ramp or a change pass,
    // the second one is measured.
    std::vector<float> Mix(unsigned int frames)
    {
        akit::Test::TakeCaptured(m_Audio->GetKitSystem());
        EXPECT_EQ(akit::Test::Advance(m_Audio->GetKitSystem(), frames), akit::kOk);
        return akit::Test::TakeCaptured(m_Audio->GetKitSystem());
    }

    // The index is that of the effect in the fixture's list, which m_Effects follows. It reads
    // through the unit, so it can only be asked about an effect whose unit was made.
    bool Bypassed(size_t effect)
    {
        bool bypassed = false;
        EXPECT_EQ(m_Runtime->m_Effects[effect].unit->getBypass(&bypassed), akit::kOk);
        return bypassed;
    }

    // Update, UpdateBypass and Release take this constant together with the runtime built from it,
    // so it must not be read anew while m_Runtime lives. Some tests write to its records and
    // values directly, and the next update works with the change.
    AudioMixerConstant m_Constant;
    AudioMixerRuntime* m_Runtime = nullptr;
    std::vector<akit::DSP*> m_Players;
};

TEST_F(AudioMixerRuntimeTest, GroupsAndEffectsBuildInOrderUnderTheMutedGroup)
{
    AudioMixerRuntime& runtime = Build(ThreeGroupMixerFixture());
    ASSERT_EQ(runtime.m_Groups.size(), 3u);
    ASSERT_NE(runtime.m_MuteGroup, nullptr);
    EXPECT_EQ(KitNameOf(runtime.m_MuteGroup), "MutedGroup");
    bool muted = false;
    // Until ConnectOutput is called, "Master" hangs under this group, so the mute is what keeps an
    // unconnected mixer from being heard.
    runtime.m_MuteGroup->getMute(&muted);
    EXPECT_TRUE(muted);

    // In each chain the meter is the head, the group's effects follow, and the group's own unit
    // comes last. The parents show the tree: "Music" and "Effects" lie under "Master".
    const struct
    {
        size_t group;
        const char* name;
        akit::ChannelGroup* parent;
        std::vector<std::string> chain;
    } rows[] = {
        {0, "Master", runtime.m_MuteGroup, {"GroupMeter", "ChannelGroup"}},
        {1, "Music", runtime.m_Groups[0].group, {"GroupMeter", "LowPass", "Ducker", "ChannelGroup"}},
        {2, "Effects", runtime.m_Groups[0].group, {"GroupMeter", "Send", "ChannelGroup"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        akit::ChannelGroup* group = runtime.m_Groups[row.group].group;
        EXPECT_EQ(KitNameOf(group), row.name);
        akit::ChannelGroup* parent = nullptr;
        group->getParentGroup(&parent);
        EXPECT_EQ(parent, row.parent);
        EXPECT_EQ(ChainOf(group), row.chain);
    }
    // Routed out of the muted group.
    AudioMixerRuntime::ConnectOutput(runtime, m_Audio->GetChannelGroup_FX_IgnoreVolume());
    akit::ChannelGroup* parent = nullptr;
    runtime.m_Groups[0].group->getParentGroup(&parent);
    EXPECT_EQ(parent, m_Audio->GetChannelGroup_FX_IgnoreVolume());

    // An identifier is four 32-bit words, and {2, 0, 0, 0} belongs to the group at index 1: it is
    // a key to look up, not an index.
    const uint32_t music[4] = {2, 0, 0, 0}, unknown[4] = {9, 0, 0, 0};
    EXPECT_EQ(AudioMixerRuntime::GetGroupForIdentifier(m_Constant, runtime, music), runtime.m_Groups[1].group);
    EXPECT_EQ(AudioMixerRuntime::GetGroupForIdentifier(m_Constant, runtime, unknown), nullptr);
    AudioMixerRuntime::SetGroupMute(m_Constant, runtime, 1, true);
    // For a group that is muted the lookup answers with the muted group, so sound sent to the
    // result stays silent. Null is kept for an unknown identifier, and callers can tell the two
    // cases apart.
    EXPECT_EQ(AudioMixerRuntime::GetGroupForIdentifier(m_Constant, runtime, music), runtime.m_MuteGroup);
}

TEST_F(AudioMixerRuntimeTest, EffectsThatCannotBeMadeAreReportedAndTheOthersStillBuild)
{
    // The definition is a global, so it is cleared first. The zeroed name also supplies the
    // terminator that strncpy would not add to a name filling the whole range it copies.
    g_BrokenMixerPlugin = AudioEffectDefinition{};
    g_BrokenMixerPlugin.recordSize = AudioEffectDefinition::kRecordSize;
    std::strncpy(g_BrokenMixerPlugin.name, "Broken", sizeof(g_BrokenMixerPlugin.name) - 1);
    g_BrokenMixerPlugin.create = &FailingMixerPluginCreate;
    // The plug-in has to be registered before Build, because the effects are created there.
    RegisterNativePlugin("MixerTestPlugins", &MixerTestPluginDefinitions);

    AudioMixerFixture fixture = ThreeGroupMixerFixture();
    fixture.pluginNames = {"Absent", "Broken"};
    AudioMixerFixture::Effect absent, broken, unknownType;
    // Types from 1000 up select a plug-in name by position: 1000 is "Absent" and 1001 is "Broken".
    // Type 500 is neither such a type nor one the kit can make.
    absent.type = 1000;
    broken.type = 1001;
    unknownType.type = 500;
    // Inserted behind the first effect, so the ducking unit keeps index 0, the index the send aims
    // at. The low-pass moves from 1 to 4 and the send from 2 to 5.
    fixture.effects.insert(fixture.effects.begin() + 1, {absent, broken, unknownType});
    // Has to exist before Build, since the messages are logged while the effects are created.
    LogEntryRecorder entries;
    AudioMixerRuntime& runtime = Build(fixture);
    UnregisterNativePlugin("MixerTestPlugins");

    std::vector<std::string> messages;
    for (const LogEntryRecorder::Entry& entry : entries.Entries())
        messages.push_back(entry.message);
    const std::string notFound = " could not be found. Check that the project contains the correct native audio "
                                 "plugin libraries and that the importer settings are set up correctly.";
    EXPECT_THAT(messages, ::testing::Contains("Audio effect Absent" + notFound));
    EXPECT_THAT(messages, ::testing::Contains("Audio effect Broken" + notFound));
    EXPECT_THAT(messages, ::testing::Contains("Could not initialise internal audio effect"));
    // "Broken" is reported twice, once as not found and once as a failed instantiation, while
    // "Absent" gets only the first message.
    for (int type : {1001, 500})
    {
        SCOPED_TRACE(type);
        EXPECT_THAT(messages,
                    ::testing::Contains("AudioMixer: Instantiation of DSP effect of type " + std::to_string(type) +
                                        " failed. The target platform does not seem to support it.\n"));
    }
    EXPECT_THAT(messages, ::testing::Not(::testing::Contains(::testing::HasSubstr("type 1000 failed"))))
        << "a missing plug-in is skipped with its own message";
    // An effect that can't be made keeps its slot with a null unit. The indices in the data, such
    // as that of a send's target, therefore still fit m_Effects.
    ASSERT_EQ(runtime.m_Effects.size(), 6u);
    EXPECT_NE(runtime.m_Effects[0].unit, nullptr);
    for (size_t skipped : {1, 2, 3})
        EXPECT_EQ(runtime.m_Effects[skipped].unit, nullptr);
    EXPECT_NE(runtime.m_Effects[4].unit, nullptr) << "the low-pass after them";
    EXPECT_NE(runtime.m_Effects[5].unit, nullptr) << "the send into the ducking unit";
}

TEST_F(AudioMixerRuntimeTest, SnapshotTransitionsFollowTheirInterpolation)
{
    // One parameter moving from 0 to -40 dB: a quarter of the way through a 1 s transition.
    const struct
    {
        // At a quarter of the time t = 0.25, the fractions match t for type 0, 3t² - 2t³ = 0.15625
        // for 1, t² for 2 and the square root of t for 3. Type 4 jumps to the target at once, 5
        // holds the old value until the end, and the unknown 9 doesn't move at all.
        int type;
        float fraction;
    } rows[] = {
        {0, 0.25f}, {1, 0.15625f}, {2, 0.0625f}, {3, 0.5f}, {4, 1.0f}, {5, 0.0f}, {9, 0.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.type);
        AudioMixerFixture fixture;
        fixture.groups = {{"Master", -1, 0}};
        fixture.initialValues = {0.0f};
        // The pair {0, row.type} gives parameter 0 its interpolation on the way into the second
        // snapshot. The first snapshot lists no such pair.
        fixture.snapshots = {{{0.0f}, 0, {}}, {{-40.0f}, 0, {{0, row.type}}}};
        AudioMixerRuntime& runtime = Build(fixture);
        runtime.TransitionToSnapshot(m_Constant, 1, 1.0f);
        AudioMixerRuntime::Update(m_Constant, runtime, m_Audio->GetKitSystem(), 0.25f, 0.0f);
        EXPECT_NEAR(runtime.m_CurrentValues[0], -40.0f * row.fraction, 1e-4f);
        // Brings the elapsed time to 1.25 s, past the end of the transition: the value has to stop
        // at -40 and not run beyond it.
        AudioMixerRuntime::Update(m_Constant, runtime, m_Audio->GetKitSystem(), 1.0f, 0.0f);
        EXPECT_NEAR(runtime.m_CurrentValues[0], row.type <= 5 ? -40.0f : 0.0f, 1e-4f) << "the end of the transition";

        // A transition time of 0 reaches the snapshot in one update.
        runtime.TransitionToSnapshot(m_Constant, 0, 0.0f);
        AudioMixerRuntime::Update(m_Constant, runtime, m_Audio->GetKitSystem(), 0.0f, 0.0f);
        EXPECT_NEAR(runtime.m_CurrentValues[0], 0.0f, 1e-4f);
        // Each row builds a runtime of its own, so this one is released here. Setting the pointer
        // to null keeps TearDown from releasing the last one again.
        AudioMixerRuntime::Release(m_Runtime, m_Constant, m_Audio->GetKitSystem(), MemoryLabel::Audio);
        m_Runtime = nullptr;
    }
}

TEST_F(AudioMixerRuntimeTest, DecibelsBecomeLevelsAndSilenceAGroupAtMinusEighty)
{
    const struct
    {
        // The level is 10 to the power of dB / 20, so -6 gives about 0.501 and 10 gives about
        // 3.162. From -80 down it is exactly 0, where the formula would still give 0.0001.
        float decibel;
        float level;
    } rows[] = {{-90.0f, 0.0f}, {-80.0f, 0.0f}, {-6.0f, 0.501187f}, {0.0f, 1.0f}, {10.0f, 3.162278f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.decibel);
        // The tolerance is one percent of the level itself, which makes it 0 for the two silent
        // rows: they must be exactly 0.
        EXPECT_NEAR(AudioMixerDecibelToLevel(row.decibel), row.level, row.level * 0.01f);
    }

    AudioMixerRuntime& runtime = Build(ThreeGroupMixerFixture());
    AudioMixerRuntime::ConnectOutput(runtime, m_Audio->GetChannelGroup_FX_IgnoreVolume());
    PlayInto(runtime.m_Groups[1].group);
    Mix(1024);
    const float full = LoudestMixed(Mix(1024));
    EXPECT_GT(full, 0.0f);
    // The second snapshot: "Music" at -80 dB.
    runtime.TransitionToSnapshot(m_Constant, 1, 0.0f);
    AudioMixerRuntime::Update(m_Constant, runtime, m_Audio->GetKitSystem(), 0.016f, 0.0f);
    // The update sets the target at once, but the fader reaches it only while sound is mixed. That
    // is why the values are checked here and the silence only after another 1024 frames.
    EXPECT_EQ(runtime.m_Groups[1].meter.targetGain.load(), 0.0f);
    // Starts at a value the check would refuse, so a call that wrote nothing could not pass for
    // silence.
    float mixerVolume = -1.0f;
    runtime.m_Groups[1].group->getMixerVolume(&mixerVolume);
    EXPECT_EQ(mixerVolume, 0.0f);
    Mix(1024);
    EXPECT_LT(LoudestMixed(Mix(1024)), full * 1e-3f) << "silenced once the fader's ramp is done";
}

TEST_F(AudioMixerRuntimeTest, ASendFeedsItsReceiveAndIsBypassedAtMinusEighty)
{
    AudioMixerFixture fixture = ThreeGroupMixerFixture();
    // The first effect sits in "Music" and is the target of the send in "Effects". As a receive,
    // it gives back the sound sent to it, so a source in "Effects" is heard both directly and by
    // way of "Music".
    fixture.effects[0].type = AudioMixerEffectRecord::kTypeReceive;
    AudioMixerRuntime& runtime = Build(fixture);
    AudioMixerRuntime::ConnectOutput(runtime, m_Audio->GetChannelGroup_FX_IgnoreVolume());
    PlayInto(runtime.m_Groups[2].group);
    Mix(2048);
    // The reference for the rows below: the direct sound and the sent sound together.
    const float withSend = LoudestMixed(Mix(1024));

    const struct
    {
        const char* what;
        float sendDecibel;
        bool bypassEffects;
        bool bypassed;
        // The share of the reference that remains. At -80 dB the sent half is gone and the direct
        // half stays, hence 0.5. The last row shows that a group's bypass doesn't reach its send.
        float heard;
    } rows[] = {
        {"at -80 dB", -80.0f, false, true, 0.5f},
        {"at 0 dB", 0.0f, false, false, 1.0f},
        {"its group bypasses effects", 0.0f, true, false, 1.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        m_Constant.groups[2].record.bypassEffects = row.bypassEffects;
        // Value 3 is the level of the send. It is changed in the snapshot the runtime already
        // stands on, so no transition is needed for the update to take it up.
        m_Constant.snapshots[0].values[3] = row.sendDecibel;
        AudioMixerRuntime::Update(m_Constant, runtime, m_Audio->GetKitSystem(), 0.016f, 0.0f);
        // Both calls come before the check, because the bypass depends on the level as well as on
        // the flags of the group and the effect.
        AudioMixerRuntime::UpdateBypass(m_Constant, runtime);
        EXPECT_EQ(Bypassed(2), row.bypassed);
        Mix(2048);
        EXPECT_NEAR(LoudestMixed(Mix(1024)), withSend * row.heard, withSend * 0.01f);
    }

    // The low-pass (a kit type) follows its group's bypass and its own byte; at -80 dB its level
    // bypasses it.
    const struct
    {
        // Each of the three causes is enough by itself. Unlike the send above, the low-pass does
        // follow the bypass of its group.
        bool groupBypass;
        bool ownBypass;
        float wetDecibel;
        bool bypassed;
    } lowPassRows[] = {{false, false, 0.0f, false},
                       {true, false, 0.0f, true},
                       {false, true, 0.0f, true},
                       {false, false, -80.0f, true}};
    for (const auto& row : lowPassRows)
    {
        SCOPED_TRACE(row.wetDecibel);
        m_Constant.groups[1].record.bypassEffects = row.groupBypass;
        m_Constant.effects[1].record.bypass = row.ownBypass;
        m_Constant.snapshots[0].values[5] = row.wetDecibel;
        AudioMixerRuntime::Update(m_Constant, runtime, m_Audio->GetKitSystem(), 0.016f, 0.0f);
        AudioMixerRuntime::UpdateBypass(m_Constant, runtime);
        EXPECT_EQ(Bypassed(1), row.bypassed);
    }
}

TEST_F(AudioMixerRuntimeTest, WithSilenceDetectionTheMixerSleepsOneSecondAfterTheLastSound)
{
    AudioMixerRuntime& runtime = Build(ThreeGroupMixerFixture(), true);
    AudioMixerRuntime::ConnectOutput(runtime, m_Audio->GetChannelGroup_FX_IgnoreVolume());
    // The state is read from the head unit of "Master", the group the others lie under, so it
    // stands for the mixer as a whole.
    akit::DSP* head = nullptr;
    ASSERT_EQ(runtime.m_Groups[0].group->getDSPHead(&head), akit::kOk);
    auto active = [&] {
        bool answer = false;
        head->getActive(&answer);
        return answer;
    };
    EXPECT_FALSE(active()) << "made while nothing plays: asleep at once";
    akit::Channel* channel = PlayInto(runtime.m_Groups[1].group);
    // The first update wakes it, the next finds it awake and starts the countdown.
    AudioMixerRuntime::Update(m_Constant, runtime, m_Audio->GetKitSystem(), 0.016f, 1e-6f);
    EXPECT_TRUE(active());
    AudioMixerRuntime::Update(m_Constant, runtime, m_Audio->GetKitSystem(), 0.016f, 1e-6f);
    EXPECT_EQ(runtime.m_Groups[0].meter.countdown.load(), 48000) << "one second of samples while it plays";
    Mix(4800);
    ASSERT_EQ(channel->stop(), akit::kOk);
    m_Audio->GetKitSystem()->update();

    const struct
    {
        const char* what;
        // The rows build on each other and can't be reordered. Together they mix 24000 + 24064 =
        // 48064 frames of silence, 64 more than the second that is needed. The second row stays
        // awake because no level is below 0, and the third needs no more frames, only a threshold
        // above the level.
        unsigned int frames;
        float threshold;
        bool active;
    } rows[] = {
        {"half a second of silence", 24000, 1e-6f, true},
        {"a second, the level not below a zero threshold", 24064, 0.0f, true},
        {"a second, below the threshold", 0, 1e-6f, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        Mix(row.frames);
        AudioMixerRuntime::Update(m_Constant, runtime, m_Audio->GetKitSystem(), 0.016f, row.threshold);
        EXPECT_EQ(active(), row.active);
    }
    // Asleep, the counter stands at -1, which sets it apart from a countdown that is running.
    EXPECT_EQ(runtime.m_Groups[0].meter.countdown.load(), -1);

    // Something plays again: awake.
    PlayInto(runtime.m_Groups[2].group);
    // A single update is enough to wake it, and the source may be in a different group from the
    // one that played before.
    AudioMixerRuntime::Update(m_Constant, runtime, m_Audio->GetKitSystem(), 0.016f, 1e-6f);
    EXPECT_TRUE(active());
}

TEST_F(AudioMixerRuntimeTest, TheDuckingUnitHasItsSevenParameters)
{
    const struct
    {
        // The position in the table is the parameter's index, so the order is checked along with
        // the names. The names and ranges are compared with the definitions, the default with the
        // live unit.
        const char* name;
        const char* label;
        float min;
        float max;
        float value;
    } rows[] = {
        {"Threshold", "dB", -80.0f, 0.0f, -10.0f},   {"Ratio", "%", 0.2f, 10.0f, 2.0f},
        {"Attack Time", "s", 0.0f, 10.0f, 0.1f},     {"Release Time", "s", 0.0f, 10.0f, 0.3f},
        {"Make-up Gain", "dB", -80.0f, 40.0f, 0.0f}, {"Knee", "dB", 0.0f, 50.0f, 10.0f},
        {"Sidechain Mix", "%", 0.0f, 1.0f, 1.0f},
    };
    AudioMixerRuntime& runtime = Build(ThreeGroupMixerFixture());
    akit::DSP* ducker = runtime.m_Effects[0].unit;
    ASSERT_NE(ducker, nullptr);
    int count = 0;
    ducker->getNumParameters(&count);
    // Fatal, because the loop below indexes the unit and both tables up to this count.
    ASSERT_EQ(count, 7);
    const AudioEffectParameterDefinition* parameters = GetAudioMixerDuckParameters();
    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(rows[i].name);
        EXPECT_STREQ(parameters[i].name, rows[i].name);
        EXPECT_STREQ(parameters[i].label, rows[i].label);
        EXPECT_FLOAT_EQ(parameters[i].min, rows[i].min);
        EXPECT_FLOAT_EQ(parameters[i].max, rows[i].max);
        float value = -1.0f;
        ASSERT_EQ(ducker->getParameter(i, &value, nullptr, 0), akit::kOk);
        EXPECT_FLOAT_EQ(value, rows[i].value) << "starts at its default";
    }
    // Values beyond the range are clamped by the kit before the unit sees them.
    ASSERT_EQ(ducker->setParameter(1, 50.0f), akit::kOk);
    // Parameter 1 is the ratio with the range 0.2 to 10, so the 50 just set reads back as 10. The
    // call still answered kOk: the clamping isn't reported to the caller.
    float ratio = 0.0f;
    ducker->getParameter(1, &ratio, nullptr, 0);
    EXPECT_FLOAT_EQ(ratio, 10.0f);
}

TEST_F(AudioMixerRuntimeTest, ADamagedBlockLeavesTheMixerNotInitialized)
{
    const kestrum::test::AudioMixerBlock good = WriteAudioMixerConstant(ThreeGroupMixerFixture());
    // Works on a copy, so each row carries exactly one damage and the good block stays whole.
    // memcpy is used because a byte offset need not be aligned for an int32_t.
    auto patched = [&](size_t at, int32_t value) {
        std::vector<uint8_t> bytes = good.bytes;
        std::memcpy(bytes.data() + at, &value, sizeof(value));
        return bytes;
    };
    AudioMixerFixture named = ThreeGroupMixerFixture();
    named.pluginNames = {"Tail"};
    std::vector<uint8_t> unterminated = WriteAudioMixerConstant(named).bytes;
    // The plug-in name is the last thing in this block, so dropping one byte removes its
    // terminator.
    unterminated.pop_back();
    // The bad indices are the first ones past the end: there are three effects, so target 3 is
    // refused, and six parameters, so 6 is. A parent of -1 marks the root, which makes -2 the
    // nearest value without a meaning. The last row writes the bit pattern of a NaN.
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } rows[] = {
        {"an offset out of the block", patched(offsetof(AudioMixerConstantHeader, groups), 1 << 24)},
        {"a negative offset", patched(offsetof(AudioMixerConstantHeader, effects), -4096)},
        {"a parent index of -2", patched(good.groupsAt + sizeof(AudioMixerGroupRecord), -2)},
        {"a group its own parent", patched(good.groupsAt + sizeof(AudioMixerGroupRecord), 1)},
        {"a send target past the end",
         patched(good.effectsAt + 2 * sizeof(AudioMixerEffectRecord) + offsetof(AudioMixerEffectRecord, sendTarget),
                 3)},
        {"a volume parameter past the end",
         patched(good.groupsAt + offsetof(AudioMixerGroupRecord, volumeParameter), 6)},
        {"a count beyond the block", patched(offsetof(AudioMixerConstantHeader, parameterCount), 1 << 19)},
        {"a name without its NUL", unterminated},
        {"a truncated header", std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + 20)},
        {"an initial value that is not a number",
         patched(good.bytes.size() - 6 * sizeof(float) - sizeof(int32_t), 0x7FC00000)},
    };
    {
        // The counterpart to the rows: the unpatched block does give a runtime, so each refusal
        // below comes from the patched bytes.
        AudioMixer mixer("Healthy", good.bytes);
        EXPECT_TRUE(mixer.EnsureRuntime());
    }
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        AudioMixerConstant constant;
        std::string error;
        // A refusal must leave a reason in the error and no groups in the constant, so nothing
        // half read is left to build from.
        EXPECT_FALSE(ReadAudioMixerConstant(row.bytes.data(), row.bytes.size(), constant, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(constant.groups.empty());

        LogEntryRecorder entries;
        // The constructor takes the damaged bytes without failing. The refusal shows in the calls
        // that follow, which must cope without a runtime.
        AudioMixer mixer("Damaged", row.bytes);
        mixer.UpdateMixer(0.016f);
        const uint32_t identifier[4] = {2, 0, 0, 0};
        EXPECT_EQ(mixer.GetGroupForIdentifier(identifier), nullptr);
        EXPECT_EQ(mixer.GetRuntime(), nullptr);
        int notInitialized = 0;
        for (const LogEntryRecorder::Entry& entry : entries.Entries())
            notInitialized += entry.message == AudioMixer::kNotInitializedMessage ? 1 : 0;
        // The message is repeated and not limited to one per mixer: the update and the lookup both
        // need the runtime, and two messages are expected.
        EXPECT_EQ(notInitialized, 2);
    }
}

TEST_F(AudioMixerRuntimeTest, MuteAndSoloFollowThePathToTheMaster)
{
    const struct
    {
        const char* what;
        bool muteMusic;
        bool soloEffects;
        bool musicMuted;
        bool effectsMuted;
        bool masterMuted;
    } rows[] = {
        {"nothing set", false, false, false, false, false},
        {"music muted", true, false, true, false, false},
        {"effects soloed: every group off its path", false, true, true, false, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Mute and solo are part of the written block here, so each row writes a new one and
        // builds its own mixer.
        AudioMixerFixture fixture = ThreeGroupMixerFixture();
        fixture.groups[1].mute = row.muteMusic;
        fixture.groups[2].solo = row.soloEffects;
        AudioMixer mixer("Paths", WriteAudioMixerConstant(fixture).bytes);
        // Fatal, because the lines below read through GetRuntime, which is null for a mixer that
        // could not be initialized.
        ASSERT_TRUE(mixer.EnsureRuntime());
        EXPECT_EQ(mixer.GetRuntime()->m_Groups[1].mute != 0, row.musicMuted);
        EXPECT_EQ(mixer.GetRuntime()->m_Groups[2].mute != 0, row.effectsMuted);
        EXPECT_EQ(mixer.GetRuntime()->m_Groups[0].mute != 0, row.masterMuted);
    }
}
}
