// Effect definitions of native plug-ins as kit units: the converted definition, the registry the
// plug-ins keep up to date, the instances' state and the callbacks forwarded to the definition.

#include "Runtime/Audio/AudioEffectDefinitions.h"
#include "Runtime/Audio/AudioEffectSharedState.h"
#include "Runtime/CoreServices/Modules/NativePlugins.h"
#include "Tests/Runtime/Audio/AudioTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// What the fake plug-ins' callbacks saw.
struct EffectCallbackRecord
{
    // The record gathers over a whole test body, since only SetUp replaces it; counts from several
    // units in one test add up here.
    int creates = 0;
    int releases = 0;
    int processes = 0;
    // A copy taken when a plug-in's create runs. Process and release leave it alone, so it shows
    // the state as it was at the latest create.
    AudioEffectState seen{};
    float sideChainSeen = 0.0f;
    AudioSpatializerData spatializerSeen{};
    // Every recording callback returns this as the plug-in's own result, with 0 for success. One
    // value therefore steers create, process, set-parameter and release together.
    int failWith = 0;
};
EffectCallbackRecord g_EffectRecord;

int RecordingCreate(AudioEffectState* state)
{
    ++g_EffectRecord.creates;
    g_EffectRecord.seen = *state;
    // The data is copied by value during create, so the test can check what the plug-in was first
    // given even if the live data changes later. Effects without spatializer data have null here.
    if (state->spatializerData != nullptr)
        g_EffectRecord.spatializerSeen = *state->spatializerData;
    return g_EffectRecord.failWith;
}

int RecordingRelease(AudioEffectState*)
{
    // The state isn't read; the count alone shows that releasing a kit unit reached the plug-in.
    ++g_EffectRecord.releases;
    return g_EffectRecord.failWith;
}

// Doubles its input; remembers the first side-chain sample.
int DoublingProcess(AudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    ++g_EffectRecord.processes;
    // The sample is taken during the callback because the host may clear the buffer once process
    // returns. A missing buffer also reads as 0, so 0 alone doesn't prove that a buffer was there.
    g_EffectRecord.sideChainSeen = state->sideChainBuffer != nullptr ? state->sideChainBuffer[0] : 0.0f;
    // The length counts frames, so the loop covers length times channels: 2 frames of 2 channels
    // give 4 samples. The output channel count is ignored, which holds only while input and output
    // have the same layout.
    for (size_t i = 0; i < size_t(length) * size_t(inChannels); ++i)
        out[i] = in[i] * 2.0f;
    return g_EffectRecord.failWith;
}

int RecordingSetFloat(AudioEffectState*, int, float)
{
    return g_EffectRecord.failWith;
}

// Builds a parameter from a zeroed record. Copying at most size - 1 characters leaves the last
// byte of each text at NUL, so even an overlong name stays terminated.
AudioEffectParameterDefinition MakeEffectParameter(const char* name, float min, float max, float value)
{
    AudioEffectParameterDefinition parameter{};
    std::strncpy(parameter.name, name, sizeof(parameter.name) - 1);
    std::strncpy(parameter.label, "dB", sizeof(parameter.label) - 1);
    // Unlike the name and the label, the description is only a pointer. It refers to a literal, so
    // it stays valid for the whole run.
    parameter.description = "How much";
    parameter.min = min;
    parameter.max = max;
    parameter.defaultValue = value;
    return parameter;
}

// Fills in four callbacks and leaves the rest of the record zeroed: no parameters and no reset
// callback. Tests that need parameters, or fewer callbacks, change the returned copy before they
// build a holder from it.
AudioEffectDefinition MakeEffectDefinition(const char* name, uint64_t flags)
{
    AudioEffectDefinition definition{};
    definition.recordSize = AudioEffectDefinition::kRecordSize;
    definition.parameterRecordSize = sizeof(AudioEffectParameterDefinition);
    std::strncpy(definition.name, name, sizeof(definition.name) - 1);
    definition.flags = flags;
    definition.create = RecordingCreate;
    definition.release = RecordingRelease;
    definition.process = DoublingProcess;
    definition.setFloatParameter = RecordingSetFloat;
    return definition;
}

// Two fake plug-ins whose offers a test changes between refreshes.
std::vector<AudioEffectDefinition*> g_FirstPluginOffer;
// Both lists hold plain pointers to definitions on a test's own stack. SetUp empties them before
// the plug-ins are registered again, so no pointer from an earlier test is offered.
std::vector<AudioEffectDefinition*> g_SecondPluginOffer;

// Hands out the vector's own storage and returns the number of entries. The array is valid only
// until a test next changes the vector, and an empty offer is a return value of 0.
int FirstPluginDefinitions(AudioEffectDefinition*** definitions)
{
    *definitions = g_FirstPluginOffer.data();
    return int(g_FirstPluginOffer.size());
}

int SecondPluginDefinitions(AudioEffectDefinition*** definitions)
{
    *definitions = g_SecondPluginOffer.data();
    return int(g_SecondPluginOffer.size());
}

class AudioEffectDefinitionTest : public StartedAudioTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the plug-ins are registered and
        // unregistered while its audio manager is in place.
        StartedAudioTest::SetUp();
        g_EffectRecord = EffectCallbackRecord{};
        g_FirstPluginOffer.clear();
        g_SecondPluginOffer.clear();
        RegisterNativePlugin("FirstEffects", FirstPluginDefinitions);
        RegisterNativePlugin("SecondEffects", SecondPluginDefinitions);
    }

    void TearDown() override
    {
        UnregisterNativePlugin("FirstEffects");
        UnregisterNativePlugin("SecondEffects");
        StartedAudioTest::TearDown();
    }

    // Asking for the definitions is also what brings the registry up to date with the current
    // offers, so a changed offer shows in the very next call. The names are copied out of the
    // holders.
    static std::vector<std::string> RegistryNames()
    {
        size_t count = 0;
        AudioEffectDefinitionHolder** holders = GetAudioEffectDefinitions(&count);
        std::vector<std::string> names;
        for (size_t i = 0; i < count; ++i)
            names.push_back(holders[i]->GetName());
        // Sorting keeps the registry's internal order out of the comparison; the expected lists
        // are written alphabetically.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AudioEffectDefinitionTest, AConvertedDefinitionOwnsItsParametersAndBoundsItsName)
{
    // Without parameters the converted description must have a null array as well as a count of 0,
    // not a pointer to an empty block.
    AudioEffectDefinition none = MakeEffectDefinition("Plain", 0);
    AudioEffectDefinitionHolder plain(none);
    ASSERT_NE(plain.GetDescription(), nullptr);
    EXPECT_EQ(plain.GetDescription()->kitDescription.numParameters, 0);
    EXPECT_EQ(plain.GetDescription()->kitDescription.paramDesc, nullptr) << "an empty parameter array";
    EXPECT_STREQ(plain.GetDescription()->kitDescription.name, "Plain");

    AudioEffectParameterDefinition parameters[] = {MakeEffectParameter("Gain", -80.0f, 10.0f, 0.0f),
                                                   MakeEffectParameter("Mix", 0.0f, 1.0f, 0.5f)};
    AudioEffectDefinition two = MakeEffectDefinition("Two", 0);
    two.parameterCount = 2;
    two.parameters = parameters;
    // A name that fills its 32 bytes without a NUL.
    std::memset(two.name, 'x', sizeof(two.name));
    AudioEffectDefinitionHolder holder(two);
    const AudioEffectDescription* description = holder.GetDescription();
    ASSERT_NE(description, nullptr);
    // All 32 bytes were 'x', so the holder has to give up the last one for the terminator, which
    // leaves 31 characters.
    EXPECT_EQ(std::string(holder.GetName()), std::string(31, 'x'));
    ASSERT_EQ(description->kitDescription.numParameters, 2);
    // The parameters are compared by address: the copy must not lean on the plug-in's array, which
    // here is a local of the test.
    EXPECT_NE(description->definition.parameters, parameters) << "the definition's copy names its own parameters";
    EXPECT_FLOAT_EQ(description->kitDescription.paramDesc[1].defaultValue, 0.5f);
    EXPECT_STREQ(description->kitDescription.paramDesc[0].name, "Gain");
    EXPECT_STREQ(description->kitDescription.paramDesc[0].description, "How much");
    EXPECT_NE(description->kitDescription.paramDesc[0].description, parameters[0].description) << "an owned copy";

    // Copies share the definition by reference.
    AudioEffectDefinitionHolder copy(holder);
    EXPECT_EQ(copy.GetDescription(), description);
    EXPECT_EQ(description->referenceCount, 2);
    // Assignment drops one reference and takes another: the shared definition goes from 2 back to
    // 1, and the plain one rises from 1 to 2.
    copy = plain;
    EXPECT_EQ(description->referenceCount, 1);
    EXPECT_EQ(plain.GetDescription()->referenceCount, 2);
}

TEST_F(AudioEffectDefinitionTest, TheRegistryFollowsWhatThePluginsOffer)
{
    AudioEffectDefinition alpha = MakeEffectDefinition("Alpha", 0);
    // The two definitions named Beta differ only in their flags, so the flag later tells which of
    // them the registry holds.
    AudioEffectDefinition betaFirst = MakeEffectDefinition("Beta", AudioEffectDefinition::kFlagSpatializer);
    AudioEffectDefinition betaSecond = MakeEffectDefinition("Beta", 0);
    AudioEffectDefinition gamma = MakeEffectDefinition("Gamma", AudioEffectDefinition::kFlagSideChainTarget);

    const struct
    {
        const char* what;
        std::vector<AudioEffectDefinition*> first;
        std::vector<AudioEffectDefinition*> second;
        std::vector<std::string> names;
    } rows[] = {
        {"nothing offered", {}, {}, {}},
        {"one name from two plug-ins: one entry",
         {&alpha, &betaFirst},
         {&betaSecond, &gamma},
         {"Alpha", "Beta", "Gamma"}},
        {"offered again: no second entry", {&alpha, &betaFirst}, {&betaSecond, &gamma}, {"Alpha", "Beta", "Gamma"}},
        {"the first plug-in drops one", {&betaFirst}, {&betaSecond, &gamma}, {"Beta", "Gamma"}},
        {"the second plug-in offers nothing", {&betaFirst}, {}, {"Beta"}},
    };
    // The rows build on each other, because the registry carries its entries from one row to the
    // next. Changing their order changes what each one proves: the repeated offer only means
    // something right after the same offer.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        g_FirstPluginOffer = row.first;
        g_SecondPluginOffer = row.second;
        EXPECT_EQ(RegistryNames(), row.names);
    }
    // The first plug-in still offers its Beta from the last row, so the name is offered twice
    // again. The lookup must give the entry with the spatializer flag, not the second plug-in's.
    g_SecondPluginOffer = {&betaSecond, &gamma};
    AudioEffectDefinitionHolder* beta = FindAudioEffectDefinition("Beta");
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->GetDefinition()->flags, AudioEffectDefinition::kFlagSpatializer) << "the first one found";

    dynamic_array<AudioEffectDefinitionHolder*> spatializers;
    GetSpatializerDefinitions(spatializers);
    // Gamma is in the registry too, but it has only the side-chain flag and so must not be listed.
    ASSERT_EQ(spatializers.size(), 1u);
    EXPECT_STREQ(spatializers[0]->GetName(), "Beta");

    m_Audio->SetDisableAudio(true);
    // Starting at 7 shows that the call writes the count itself when audio is disabled, rather
    // than leaving it untouched beside a null result.
    size_t count = 7;
    EXPECT_EQ(GetAudioEffectDefinitions(&count), nullptr);
    EXPECT_EQ(count, 0u);
    m_Audio->SetDisableAudio(false);
}

TEST_F(AudioEffectDefinitionTest, AUnitOfADroppedDefinitionKeepsRunning)
{
    AudioEffectDefinition doubling = MakeEffectDefinition("Doubling", 0);
    g_FirstPluginOffer = {&doubling};
    AudioEffectDefinitionHolder* holder = FindAudioEffectDefinition("Doubling");
    ASSERT_NE(holder, nullptr);
    int effectData = 0;
    // The last three arguments are the effect's data, its side-chain buffer and the place to
    // receive its spatializer data. This effect needs only the first, and the checks below find it
    // unchanged in the state.
    akit::DSP* unit = CreateAudioEffectInstance(*holder, m_Audio->GetKitSystem(), &effectData, nullptr, nullptr);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(g_EffectRecord.creates, 1);
    // The size and version are compared with literals instead of values taken from the headers, so
    // a changed state layout fails here.
    EXPECT_EQ(g_EffectRecord.seen.recordSize, 80u);
    EXPECT_EQ(g_EffectRecord.seen.hostVersion, 0x10300u);
    EXPECT_EQ(g_EffectRecord.seen.effectData, &effectData);
    EXPECT_EQ(g_EffectRecord.seen.shared, &GetAudioEffectSharedState());
    EXPECT_EQ(g_EffectRecord.seen.flags & AudioEffectState::kFlagSideChainTarget, 0u);
    EXPECT_EQ(g_EffectRecord.seen.spatializerData, nullptr);

    // The next lookup refreshes the registry and drops the entry. The holder pointer came from
    // that registry, so it isn't used again; from here the unit's own reference keeps the
    // definition alive.
    g_FirstPluginOffer.clear();
    EXPECT_EQ(FindAudioEffectDefinition("Doubling"), nullptr);
    // The host callback is called directly with a hand-made kit state that names just the unit, so
    // the test needs no mixing. Two stereo frames fill the four samples, and the last one becomes
    // 0.4 * 2 = 0.8.
    akit::DSPState kitState{unit, nullptr};
    float in[4] = {0.1f, 0.2f, 0.3f, 0.4f}, out[4] = {};
    EXPECT_EQ(AudioEffectProcessCallback(&kitState, in, out, 2, 2, 2), akit::kOk);
    EXPECT_FLOAT_EQ(out[3], 0.8f) << "the definition lives while its unit does";
    EXPECT_EQ(unit->release(), akit::kOk);
    EXPECT_EQ(g_EffectRecord.releases, 1);
}

TEST_F(AudioEffectDefinitionTest, ForwardedCallbacksAnswerTheKitsResults)
{
    AudioEffectDefinition full = MakeEffectDefinition("Full", 0);
    AudioEffectDefinition bare = MakeEffectDefinition("Bare", 0);
    // Create and release stay set, so a unit can still be made; only the two forwarded callbacks
    // are absent.
    bare.process = nullptr;
    bare.setFloatParameter = nullptr;
    AudioEffectDefinitionHolder fullHolder(full), bareHolder(bare);
    akit::DSP* fullUnit = CreateAudioEffectInstance(fullHolder, m_Audio->GetKitSystem(), nullptr, nullptr, nullptr);
    akit::DSP* bareUnit = CreateAudioEffectInstance(bareHolder, m_Audio->GetKitSystem(), nullptr, nullptr, nullptr);
    ASSERT_NE(fullUnit, nullptr);
    ASSERT_NE(bareUnit, nullptr);
    // A unit of the kit that carries no engine state.
    akit::DSPDescription plain = {};
    akit::DSP* stateless = nullptr;
    ASSERT_EQ(m_Audio->GetKitSystem()->createDSP(&plain, &stateless), akit::kOk);

    const struct
    {
        const char* what;
        akit::DSP* unit;
        int failWith;
        akit::Result expected;
    } rows[] = {
        {"no state", stateless, 0, 36},
        {"the callback succeeds", fullUnit, 0, akit::kOk},
        {"the callback fails", fullUnit, 5, 80},
        {"no callback", bareUnit, 5, akit::kOk},
    };
    float in[2] = {0.5f, 0.5f}, out[2] = {};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The plug-in's own code isn't passed on: a 5 comes back as 80. The bare unit also runs
        // with 5 and still answers success, since there is no callback to return it.
        g_EffectRecord.failWith = row.failWith;
        akit::DSPState kitState{row.unit, nullptr};
        EXPECT_EQ(AudioEffectProcessCallback(&kitState, in, out, 1, 2, 2), row.expected);
        EXPECT_EQ(AudioEffectSetParameterCallback(&kitState, 0, 1.0f), row.expected);
        // Neither definition has a reset callback, so both engine units answer success even while
        // failWith is 5. Only the unit without engine state is refused.
        EXPECT_EQ(AudioEffectResetCallback(&kitState), row.unit == stateless ? 36 : akit::kOk) << "no reset given";
    }
    g_EffectRecord.failWith = 0;

    // A create that fails gives no unit and keeps no reference.
    g_EffectRecord.failWith = 3;
    // The plug-in's create runs and returns 3. The count checked next would be 3 if the failed
    // attempt had kept its reference.
    EXPECT_EQ(CreateAudioEffectInstance(fullHolder, m_Audio->GetKitSystem(), nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(fullHolder.GetDescription()->referenceCount, 2) << "the holder's and the live unit's";
    // RecordingRelease returns failWith as well, so it goes back to 0 before the release below is
    // expected to succeed.
    g_EffectRecord.failWith = 0;
    EXPECT_EQ(fullUnit->release(), akit::kOk);
    EXPECT_EQ(fullHolder.GetDescription()->referenceCount, 1);
    bareUnit->release();
    stateless->release();
}

TEST_F(AudioEffectDefinitionTest, ASideChainTargetAfterAGapInTheClockSeesAClearedBuffer)
{
    AudioEffectDefinition target = MakeEffectDefinition("Target", AudioEffectDefinition::kFlagSideChainTarget);
    AudioEffectDefinitionHolder holder(target);
    // Eight samples hold one block of 4 stereo frames. The unit works on this storage directly, so
    // the vector must outlive it and must not be resized.
    std::vector<float> sideChain(8, 0.0f);
    akit::DSP* unit = CreateAudioEffectInstance(holder, m_Audio->GetKitSystem(), nullptr, sideChain.data(), nullptr);
    ASSERT_NE(unit, nullptr);
    EXPECT_NE(g_EffectRecord.seen.flags & AudioEffectState::kFlagSideChainTarget, 0u);
    AudioEffectSharedState& shared = GetAudioEffectSharedState();
    // The clock belongs to the shared state of all effects, so the test puts back the old value
    // when it is done.
    const uint64_t savedClock = shared.dspClock.load();
    akit::DSPState kitState{unit, nullptr};
    float in[8] = {}, out[8] = {};

    // Each block has 4 frames, so a block is contiguous when its clock is the previous one plus 4:
    // 1004 follows 1000, while 1100 comes where 1008 was due.
    const struct
    {
        const char* what;
        uint64_t clock;
        float seen;
    } rows[] = {
        {"the first block: a gap from 0", 1000, 0.0f},
        {"the next block", 1004, 0.7f},
        {"a gap", 1100, 0.0f},
        {"contiguous again", 1104, 0.7f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A sender left its block.
        std::fill(sideChain.begin(), sideChain.end(), 0.7f);
        shared.dspClock = row.clock;
        EXPECT_EQ(AudioEffectProcessCallback(&kitState, in, out, 4, 2, 2), akit::kOk);
        // After a gap the buffer is cleared before the plug-in runs, so it sees 0. In a contiguous
        // block it sees the sender's 0.7, and the clearing comes afterwards.
        EXPECT_FLOAT_EQ(g_EffectRecord.sideChainSeen, row.seen);
        EXPECT_FLOAT_EQ(sideChain[7], 0.0f) << "cleared before or after";
    }
    shared.dspClock = savedClock;
    unit->release();
}

TEST_F(AudioEffectDefinitionTest, ASpatializerStartsWithIdentityMatrices)
{
    AudioEffectDefinition spatializer = MakeEffectDefinition("Spatial", AudioEffectDefinition::kFlagSpatializer);
    AudioEffectDefinitionHolder holder(spatializer);
    AudioSpatializerData* data = nullptr;
    akit::DSP* unit = CreateAudioEffectInstance(holder, m_Audio->GetKitSystem(), nullptr, nullptr, &data);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(data, nullptr);
    // The pointer is only compared with null; the matrices are read from the copy made during
    // create.
    ASSERT_NE(g_EffectRecord.seen.spatializerData, nullptr) << "made before the plug-in's create";
    for (int i = 0; i < 16; ++i)
    {
        SCOPED_TRACE(i);
        // In a 4 by 4 matrix stored as 16 values the diagonal sits at 0, 5, 10 and 15, which are
        // the multiples of 5.
        const float identity = i % 5 == 0 ? 1.0f : 0.0f;
        EXPECT_EQ(g_EffectRecord.spatializerSeen.listenerMatrix[i], identity);
        EXPECT_EQ(data->sourceMatrix[i], identity);
    }
    EXPECT_EQ(data->spatialBlend, 0.0f);
    EXPECT_EQ(data->reverbZoneMix, 0.0f);
    EXPECT_EQ(data->spread, 0.0f);
    EXPECT_EQ(data->stereoPan, 0.0f);
    EXPECT_EQ(data->distanceAttenuation, nullptr);
    // The spatializer data came from creating the unit and the test doesn't free it, so the checks
    // on it are finished before the release.
    unit->release();
}
}
