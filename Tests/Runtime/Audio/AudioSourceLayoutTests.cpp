#include "Runtime/Audio/AudioSourceLayout.h"

#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Tests/Support/RecordingIDFunctor.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kestrum::test;

namespace
{
// An audio source as stored: its behaviour's fields, then the layout.
struct AudioSourceObject
{
    PPtr<Object> gameObject;
    uint8_t enabled = 1;
    AudioSourceLayout layout;
    // Overrides the stored version after the layout set its own (0 keeps it).
    int32_t storedVersion = 0;

    static const char* GetTypeString() { return "AudioSource"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferWithTypeString(gameObject, "m_GameObject", "PPtr<GameObject>");
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Align();
        layout.Transfer(transfer);
        if (storedVersion != 0)
            transfer.SetVersion(storedVersion);
    }
};

// The fields a version-1 source stored.
struct StoredVersion1
{
    bool storesRolloffInputs = true;
    float volume = 1.0f;
    float minVolume = 0.0f;
    float maxVolume = 1.0f;
    float rolloffFactor = 1.0f;
    uint8_t loop = 1;

    static const char* GetTypeString() { return "AudioSource"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(volume, "m_Volume");
        if (storesRolloffInputs)
        {
            transfer.Transfer(minVolume, "m_MinVolume");
            transfer.Transfer(maxVolume, "m_MaxVolume");
            transfer.Transfer(rolloffFactor, "m_RolloffFactor");
        }
        transfer.TransferWithTypeString(loop, "Loop", "bool");
        transfer.Align();
    }
};

Keyframe Key(float time, float value, float slope)
{
    Keyframe key(time, value);
    key.inSlope = slope;
    key.outSlope = slope;
    return key;
}

std::vector<float> KeyTimes(const AnimationCurve& curve)
{
    std::vector<float> times;
    for (const Keyframe& key : curve.GetKeys())
        times.push_back(key.time);
    return times;
}
}

TEST(AudioSourceLayoutTests, StreamedLayoutPutsTheRolloffModeAtSeventySix)
{
    AudioSourceObject source;
    source.layout.m_RolloffMode = 0x11223344;
    source.layout.m_Priority = 128;
    const Bytes bytes = WriteStreamed(source);
    ASSERT_EQ(bytes.size(), 148u);
    int32_t rolloffMode;
    memcpy(&rolloffMode, bytes.data() + 76, 4);
    EXPECT_EQ(rolloffMode, 0x11223344);
    int32_t priority;
    memcpy(&priority, bytes.data() + 56, 4);
    EXPECT_EQ(priority, 128);

    const TypeTree tree = BuildTypeTree(source, "AudioSource");
    EXPECT_EQ(tree.GetNode(0).version, 4u);
    AudioSourceObject read;
    ReadConverting(read, tree, bytes, "AudioSource");
    EXPECT_EQ(read.layout.m_RolloffMode, 0x11223344);
    EXPECT_EQ(read.layout.m_NeedsLayoutUpgrade, 0);
}

TEST(AudioSourceLayoutTests, OtherStoredVersionsAskForTheLayoutUpgrade)
{
    for (int32_t version : {3, 4, 5})
    {
        SCOPED_TRACE(version);
        AudioSourceObject stored;
        stored.storedVersion = version;
        AudioSourceObject read;
        ReadConverting(read, BuildTypeTree(stored, "AudioSource"), WriteStreamed(stored), "AudioSource");
        EXPECT_EQ(read.layout.m_NeedsLayoutUpgrade, version == 4 ? 0 : 1);
    }
}

TEST(AudioSourceLayoutTests, VersionOneRebuildsTheRolloffCurve)
{
    // The rolloff inputs stored, or absent (then a plain inverse rolloff from 0 to full volume).
    for (bool storesInputs : {true, false})
    {
        SCOPED_TRACE(storesInputs);
        StoredVersion1 stored;
        stored.storesRolloffInputs = storesInputs;
        AudioSourceObject read;
        read.layout.m_MaxDistance = 1.0f;
        read.layout.m_OutputAudioMixerGroup.SetInstanceID(-6);
        read.layout.m_Mute = 1;
        read.layout.m_PanLevelCustomCurve.AddKey(Key(0.5f, 0.5f, 0.0f));
        read.layout.m_RolloffCustomCurve.AddKey(Key(0.3f, 0.3f, 0.0f));
        ReadConverting(read, BuildTypeTree(stored, "AudioSource"), WriteStreamed(stored), "AudioSource");

        EXPECT_EQ(read.layout.m_RolloffMode, AudioSourceLayout::kRolloffCustom);
        EXPECT_EQ(read.layout.m_NeedsLayoutUpgrade, 1);
        EXPECT_EQ(read.layout.m_Loop, 1);
        EXPECT_EQ(KeyTimes(read.layout.m_RolloffCustomCurve), std::vector<float>({0.0f, 0.1f, 0.2f, 0.4f, 0.8f, 1.0f}));
        for (const Keyframe& key : read.layout.m_RolloffCustomCurve.GetKeys())
            EXPECT_EQ(key.value, 1.0f);
        EXPECT_EQ(read.layout.m_OutputAudioMixerGroup.GetInstanceID(), -6);
        EXPECT_EQ(read.layout.m_Mute, 1);
        EXPECT_EQ(read.layout.m_PanLevelCustomCurve.GetKeyCount(), 1u);
    }
}

TEST(AudioSourceLayoutTests, LegacyRolloffLevelsAreLimitedByTheVolumes)
{
    AudioSourceLayout layout;
    layout.m_Volume = 1.0f;
    layout.m_MaxDistance = 4.0f;
    // Factor 1: level(t) = 1 / t, lowered to 0.8 and raised to 0.3.
    layout.ConvertLegacyRolloff(1.0f, 0.3f, 0.8f);
    const auto& keys = layout.m_RolloffCustomCurve.GetKeys();
    ASSERT_EQ(KeyTimes(layout.m_RolloffCustomCurve),
              std::vector<float>({0.0f, 0.1f, 0.2f, 0.4f, 0.8f, 1.6f, 3.2f, 4.0f}));
    EXPECT_EQ(keys[0].value, 0.8f);
    EXPECT_FLOAT_EQ(keys[5].value, 1.0f / 1.6f);
    EXPECT_FLOAT_EQ(keys[6].value, 0.3125f);
    EXPECT_EQ(keys[7].value, 0.3f);
    EXPECT_EQ(keys[7].inSlope, 0.0f);
    // Between 1.6 - 0.16 and 1.6 + 0.16 the level falls as 1/t.
    EXPECT_FLOAT_EQ(keys[5].inSlope, (1.0f / 1.6f - 1.0f / 1.44f) / 0.16f);
}

TEST(AudioSourceLayoutTests, VersionTwoScalesDistanceCurvesByTheMaximumDistance)
{
    const struct
    {
        float maxDistance;
        float time;
        float slope;
    } cases[] = {{512.0f, 0.5f, 1024.0f}, {0.0f, 256.0f, 2.0f}, {-1.0f, 256.0f, 2.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.maxDistance);
        AudioSourceObject stored;
        stored.storedVersion = 2;
        stored.layout.m_MaxDistance = c.maxDistance;
        stored.layout.m_RolloffCustomCurve.AddKey(Key(256.0f, 1.0f, 2.0f));
        stored.layout.m_SpreadCustomCurve.AddKey(Key(256.0f, 1.0f, 2.0f));
        stored.layout.m_ReverbZoneMixCustomCurve.AddKey(Key(256.0f, 1.0f, 2.0f));
        AudioSourceObject read;
        ReadConverting(read, BuildTypeTree(stored, "AudioSource"), WriteStreamed(stored), "AudioSource");
        for (const AnimationCurve* curve : {&read.layout.m_RolloffCustomCurve, &read.layout.m_SpreadCustomCurve})
        {
            ASSERT_EQ(curve->GetKeyCount(), 1u);
            EXPECT_EQ(curve->GetKeys()[0].time, c.time);
            EXPECT_EQ(curve->GetKeys()[0].inSlope, c.slope);
            EXPECT_EQ(curve->GetKeys()[0].outSlope, c.slope);
        }
        EXPECT_EQ(read.layout.m_ReverbZoneMixCustomCurve.GetKeys()[0].time, 256.0f);
        EXPECT_EQ(read.layout.m_ReverbZoneMixCustomCurve.GetKeys()[0].inSlope, 2.0f);
    }
}

TEST(AudioSourceLayoutTests, TheRemapperVisitsTheMixerGroupThenTheClip)
{
    AudioSourceLayout layout;
    layout.m_OutputAudioMixerGroup.SetInstanceID(4);
    layout.m_AudioClip.SetInstanceID(6);
    RecordingIDFunctor functor;
    PPtrRemapper remap(&functor, ReferenceWriteBack::kWriteBack);
    layout.Transfer(remap);
    EXPECT_EQ(functor.visited, (std::vector<int32_t>{4, 6}));
    EXPECT_EQ(layout.m_AudioClip.GetInstanceID(), 60);
}
