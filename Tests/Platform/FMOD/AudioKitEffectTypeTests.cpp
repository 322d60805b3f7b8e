// The kit stand-in's effect graph for the mixer: the mix of a unit's path and the dry path around
// it, an inactive group head, parameters of units made from descriptions, and the kit's own types.

#include "Tests/Support/AudioKitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using kestrum::test::AudioKitFixture;

namespace
{
// Takes absolute values, so a negative swing counts as much as a positive one; an empty block
// gives 0, the same as silence.
float LoudestOfKitBlock(const std::vector<float>& samples)
{
    float loudest = 0.0f;
    for (float sample : samples)
        loudest = std::max(loudest, std::fabs(sample));
    return loudest;
}

// Writes a steady 0.5 (a source), or multiplies by 3 (an effect) when its user data says so.
akit::Result SteadyOrTriple(akit::DSPState* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    void* userData = nullptr;
    state->instance->getUserData(&userData);
    // The length counts frames, so it is multiplied by the channel count to cover each interleaved
    // sample.
    for (size_t i = 0; i < size_t(length) * size_t(inChannels); ++i)
        out[i] = userData != nullptr ? in[i] * 3.0f : 0.5f;
    return akit::kOk;
}

// Keeps the last value that reached the callback, so a refused call can be recognised by it
// staying unchanged.
float g_KitParameterSeen = 0.0f;

akit::Result RememberParameter(akit::DSPState*, int, float value)
{
    g_KitParameterSeen = value;
    return akit::kOk;
}

// Makes a source or a tripling effect from one description. A failed creation is reported as a
// test failure and returns null.
akit::DSP* MakeKitUnit(akit::System* system, bool triples, const akit::DSPParameterDesc* parameters = nullptr,
                       int parameterCount = 0)
{
    akit::DSPDescription description = {};
    description.read = &SteadyOrTriple;
    // The system pointer serves merely as a non-null marker: SteadyOrTriple compares it with null
    // and does not use what it points to.
    description.userData = triples ? system : nullptr;
    description.numParameters = parameterCount;
    description.paramDesc = parameters;
    description.setParameter = &RememberParameter;
    akit::DSP* dsp = nullptr;
    EXPECT_EQ(system->createDSP(&description, &dsp), akit::kOk);
    return dsp;
}

akit::ChannelGroup* KitMaster(akit::System* system)
{
    akit::ChannelGroup* master = nullptr;
    EXPECT_EQ(system->getMasterChannelGroup(&master), akit::kOk);
    return master;
}
}

TEST(AudioKitEffectTypeTests, AUnitsWetMixAndTheDryPathAroundItMixTheBlock)
{
    AudioKitFixture kit(128);
    akit::ChannelGroup* group = nullptr;
    ASSERT_EQ(kit.System()->createChannelGroup("Wet", &group), akit::kOk);
    ASSERT_EQ(KitMaster(kit.System())->addGroup(group), akit::kOk);
    akit::DSP* source = MakeKitUnit(kit.System(), false);
    akit::DSP* effect = MakeKitUnit(kit.System(), true);
    ASSERT_EQ(group->addDSP(source, nullptr), akit::kOk);
    // A unit added later sits closer to the output, so the source feeds the effect and the block
    // peaks at 0.5 * 3 = 1.5.
    ASSERT_EQ(group->addDSP(effect, nullptr), akit::kOk);
    EXPECT_NEAR(LoudestOfKitBlock(kit.Advance(128)), 1.5f, 1e-6f);

    // The unit's input 0 and output 0; the dry path joins them.
    akit::DSP* input = nullptr;
    akit::DSP* output = nullptr;
    akit::DSPConnection* wet = nullptr;
    akit::DSPConnection* dry = nullptr;
    ASSERT_EQ(effect->getInput(0, &input, nullptr), akit::kOk);
    // The connection returned here carries the effect's result, so its mix sets the wet level.
    ASSERT_EQ(effect->getOutput(0, &output, &wet), akit::kOk);
    EXPECT_EQ(input, source);
    ASSERT_NE(wet, nullptr);
    // Connects the source straight to the unit behind the effect, next to the existing path, so
    // both now add up there.
    ASSERT_EQ(output->addInput(input, &dry), akit::kOk);
    ASSERT_NE(dry, nullptr);

    // The level heard is 1.5 * wet + 0.5 * dry; the second row gives 0.75 + 0.25 = 1.0.
    const struct
    {
        float wet;
        float dry;
        float heard;
    } rows[] = {{1.0f, 0.0f, 1.5f}, {0.5f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.5f}, {0.0f, 0.0f, 0.0f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.wet);
        wet->setMix(row.wet);
        dry->setMix(row.dry);
        float mix = -1.0f;
        wet->getMix(&mix);
        EXPECT_EQ(mix, row.wet);
        EXPECT_NEAR(LoudestOfKitBlock(kit.Advance(128)), row.heard, 1e-6f);
    }
    // NaN is refused as a mix.
    EXPECT_EQ(wet->setMix(NAN), akit::kErrInvalidParam);
    // A released unit takes its paths along.
    effect->release();
    // Both mixes were last set to 0, so hearing 0.5 shows that the source reaches the output at
    // full level again once the effect is gone.
    EXPECT_NEAR(LoudestOfKitBlock(kit.Advance(128)), 0.5f, 1e-6f);
    source->release();
    group->release();
}

TEST(AudioKitEffectTypeTests, AnInactiveHeadSilencesItsGroup)
{
    AudioKitFixture kit(128);
    akit::DSP* source = MakeKitUnit(kit.System(), false);
    akit::ChannelGroup* group = nullptr;
    ASSERT_EQ(kit.System()->createChannelGroup("Quiet", &group), akit::kOk);
    ASSERT_EQ(KitMaster(kit.System())->addGroup(group), akit::kOk);
    ASSERT_EQ(group->addDSP(source, nullptr), akit::kOk);
    akit::DSP* head = nullptr;
    ASSERT_EQ(group->getDSPHead(&head), akit::kOk);
    // Silence comes first and sound second, which also shows that switching the head off can be
    // undone.
    for (bool active : {false, true})
    {
        SCOPED_TRACE(active);
        ASSERT_EQ(head->setActive(active), akit::kOk);
        // Starts as the opposite of the expected answer, so a getActive that wrote nothing would
        // fail the check.
        bool answered = !active;
        head->getActive(&answered);
        EXPECT_EQ(answered, active);
        EXPECT_EQ(LoudestOfKitBlock(kit.Advance(128)) > 0.0f, active);
    }
    source->release();
    group->release();
}

TEST(AudioKitEffectTypeTests, ParametersAreCheckedAndClampedBeforeTheUnitSeesThem)
{
    AudioKitFixture kit(128);
    const akit::DSPParameterDesc parameters[] = {{-10.0f, 10.0f, 0.0f, "Level", "dB", "Level"}};
    // The unit joins no group, so the test concerns its parameter handling and not its sound.
    akit::DSP* unit = MakeKitUnit(kit.System(), true, parameters, 1);
    // The rows depend on their order. The range is -10 to 10, so 40 arrives as 10 and -40 as -10.
    // The refused rows, with a bad index or NaN, expect -10 because that was the last value
    // delivered.
    const struct
    {
        int index;
        float value;
        akit::Result result;
        float seen;
    } rows[] = {
        {0, 4.0f, akit::kOk, 4.0f},
        {0, 40.0f, akit::kOk, 10.0f},
        {0, -40.0f, akit::kOk, -10.0f},
        {1, 1.0f, akit::kErrInvalidParam, -10.0f},
        {-1, 1.0f, akit::kErrInvalidParam, -10.0f},
        {0, NAN, akit::kErrInvalidParam, -10.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(unit->setParameter(row.index, row.value), row.result);
        EXPECT_EQ(g_KitParameterSeen, row.seen);
    }
    int count = 0;
    unit->getNumParameters(&count);
    EXPECT_EQ(count, 1);
    unit->release();
}

TEST(AudioKitEffectTypeTests, TheKitsOwnTypesFilterAndEchoAndOthersAreRefused)
{
    AudioKitFixture kit(128);
    akit::DSP* unit = nullptr;
    EXPECT_EQ(kit.System()->createDSPByType(999, &unit), akit::kErrPluginMissing);
    // A refused type leaves the pointer null.
    EXPECT_EQ(unit, nullptr);
    EXPECT_EQ(kit.System()->createDSPByPlugin(1, &unit), akit::kErrPluginMissing) << "no plug-ins are loaded";

    // A steady level through the low-pass settles at that level; through the echo it doubles once
    // the first repeat arrives (dry 1 + wet 1 of the delayed block).
    const struct
    {
        int type;
        int parameter;
        float value;
        float settled;
    } rows[] = {{akit::kDSPTypeLowPass, 0, 1000.0f, 0.5f}, {akit::kDSPTypeEcho, 1, 0.0f, 1.0f}};
    // Each row builds source and unit on the master group, sets one parameter and reads it back
    // before listening. The echo row ends at 0.5 dry + 0.5 repeated = 1.0.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.type);
        akit::DSP* source = MakeKitUnit(kit.System(), false);
        ASSERT_EQ(KitMaster(kit.System())->addDSP(source, nullptr), akit::kOk);
        ASSERT_EQ(kit.System()->createDSPByType(row.type, &unit), akit::kOk);
        ASSERT_EQ(unit->setParameter(row.parameter, row.value), akit::kOk);
        float value = -1.0f;
        char text[16] = {};
        ASSERT_EQ(unit->getParameter(row.parameter, &value, text, sizeof(text)), akit::kOk);
        EXPECT_EQ(value, row.value);
        // Added after the source, so that the source feeds it.
        ASSERT_EQ(KitMaster(kit.System())->addDSP(unit, nullptr), akit::kOk);
        // 500 ms of a 48000 Hz mix: the default echo delay has passed.
        kit.Advance(24000 + 1280);
        const std::vector<float> settled = kit.Advance(128);
        ASSERT_FALSE(settled.empty());
        // Compares the last sample, by which time the filter has settled and the repeat has
        // arrived.
        EXPECT_NEAR(settled.back(), row.settled, 1e-3f);
        // Both units are released before the next row; left on the master group, they would still
        // take part in its mix.
        unit->release();
        source->release();
    }
}
