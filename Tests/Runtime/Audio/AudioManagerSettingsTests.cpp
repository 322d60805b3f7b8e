// The audio settings: their stored form, the clamps and the defaults.

#include "Runtime/Audio/AudioManager.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kestrum::test;

namespace
{
// The stored form written field by field, as data of an older project would hold it.
struct StoredAudioSettings
{
    // The initial values take part in the tests: the last one compares a default-constructed
    // instance byte for byte with what the manager writes after Reset, so a default changed in the
    // manager has to change here too.
    float volume = 1.0f;
    float rolloffScale = 1.0f;
    float dopplerFactor = 1.0f;
    int32_t speakerMode = 2;
    int32_t sampleRate = 0;
    int32_t dspBufferSize = 0;
    int32_t virtualVoices = 512;
    int32_t realVoices = 32;
    CoreString spatializer;
    bool disableAudio = false;
    bool virtualizeEffects = true;
    // A switch for the tests that is never transferred itself. When false, Transfer leaves out the
    // last bool, which gives data that ends with m_DisableAudio.
    bool withVirtualizeEffects = true;

    static const char* GetTypeString() { return "AudioManager"; }
    // The order of the calls is the order of the bytes. The first test requires the manager to
    // write exactly the same bytes, so a field moved here without its counterpart in the manager
    // breaks the round trip.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(volume, "m_Volume", kMetaDebugProperty);
        transfer.Transfer(rolloffScale, "Rolloff Scale");
        transfer.Transfer(dopplerFactor, "Doppler Factor");
        transfer.Transfer(speakerMode, "Default Speaker Mode");
        transfer.Transfer(sampleRate, "m_SampleRate");
        transfer.Transfer(dspBufferSize, "m_DSPBufferSize");
        transfer.Transfer(virtualVoices, "m_VirtualVoiceCount");
        transfer.Transfer(realVoices, "m_RealVoiceCount");
        transfer.Transfer(spatializer, "m_SpatializerPlugin");
        transfer.Transfer(disableAudio, "m_DisableAudio");
        if (withVirtualizeEffects)
            transfer.Transfer(virtualizeEffects, "m_VirtualizeEffects");
        // Pads the trailing bools to a multiple of 4. With "abc" as the string they end at byte 42
        // and the data at 44; with an empty string and only one bool, 37 becomes 40.
        transfer.Align();
    }
};

class AudioManagerSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Audio = ProduceManager<AudioManager>();
        ASSERT_NE(m_Audio, nullptr);
        // Settings only: the kit stays down in these tests.
        m_Audio->SetDisableAudio(true);
    }
    // Each test produces and deletes its own manager, so the values loaded by one test can't reach
    // the next.
    void TearDown() override { DeleteObjectImmediately(m_Audio); }

    AudioManager* m_Audio = nullptr;
};
}

TEST_F(AudioManagerSettingsTest, TheStoredFormHasItsOrderWidthsAndAlignment)
{
    StoredAudioSettings stored;
    stored.volume = 0.75f;
    stored.speakerMode = 5;
    stored.sampleRate = 44100;
    stored.spatializer = "abc";
    stored.disableAudio = true;
    stored.virtualizeEffects = false;
    const Bytes bytes = WriteStreamed(stored);
    // 8 numbers, the string's length and 3 bytes, 1 byte of alignment, 2 bools, 2 bytes of alignment.
    ASSERT_EQ(bytes.size(), 8u * 4 + 4 + 3 + 1 + 2 + 2);
    // The eight numbers fill bytes 0 to 31 and the string's length 32 to 35, so its characters
    // stand at 36 to 38, the padding at 39 and the two bools at 40 and 41.
    EXPECT_EQ(bytes[36], 'a');
    EXPECT_EQ(bytes[39], 0) << "alignment after the string";
    EXPECT_EQ(bytes[40], 1);
    EXPECT_EQ(bytes[41], 0);

    ReadObject(*m_Audio, bytes);
    EXPECT_EQ(m_Audio->GetVolume(), 0.75f);
    EXPECT_EQ(m_Audio->GetRequestedConfiguration().speakerMode, 5);
    EXPECT_EQ(m_Audio->GetRequestedConfiguration().sampleRate, 44100);
    EXPECT_TRUE(m_Audio->HasSpatializerPlugin());
    EXPECT_TRUE(m_Audio->IsAudioDisabled());
    EXPECT_FALSE(m_Audio->GetRequestedConfiguration().virtualizeEffects);
    // The round trip is exact only because each stored value lies within its range; a value that
    // loading clamps would be written back changed.
    EXPECT_EQ(WriteObject(*m_Audio), bytes);

    // A row holds the name, the type, the depth, the running index, the flags and the size in
    // bytes. The size is -1 for the string, its array and the root that contains them, as their
    // length varies.
    ExpectTypeTree(ObjectTypeTree(*m_Audio), {
                                                 {"Base", "AudioManager", 0, 0, 0x8000, -1},
                                                 {"m_Volume", "float", 1, 1, 0x800, 4},
                                                 {"Rolloff Scale", "float", 1, 2, 0, 4},
                                                 {"Doppler Factor", "float", 1, 3, 0, 4},
                                                 {"Default Speaker Mode", "int", 1, 4, 0, 4},
                                                 {"m_SampleRate", "int", 1, 5, 0, 4},
                                                 {"m_DSPBufferSize", "int", 1, 6, 0, 4},
                                                 {"m_VirtualVoiceCount", "int", 1, 7, 0, 4},
                                                 {"m_RealVoiceCount", "int", 1, 8, 0, 4},
                                                 {"m_SpatializerPlugin", "string", 1, 9, 0x8000, -1},
                                                 {"Array", "Array", 2, 10, 0x4001, -1},
                                                 {"size", "int", 3, 11, 0x1, 4},
                                                 {"data", "char", 3, 12, 0x1, 1},
                                                 {"m_DisableAudio", "bool", 1, 13, 0, 1},
                                                 {"m_VirtualizeEffects", "bool", 1, 14, 0x4000, 1},
                                             });
}

TEST_F(AudioManagerSettingsTest, LoadedValuesAreClampedToTheirRanges)
{
    // The lambdas capture nothing, which lets them convert to plain function pointers; a row can
    // therefore work only on the argument it is given.
    struct Row
    {
        const char* name;
        void (*store)(StoredAudioSettings&);
        bool (*check)(const AudioManager&);
    };
    // A value out of range lands on the nearer bound and doesn't fall back to the default: speaker
    // mode 9 gives 7, not 2, and 5000 virtual voices give 4095, not 512.
    const Row rows[] = {
        {"volume 1.5", [](StoredAudioSettings& s) { s.volume = 1.5f; },
         [](const AudioManager& a) { return a.GetVolume() == 1.0f; }},
        {"volume -0.2", [](StoredAudioSettings& s) { s.volume = -0.2f; },
         [](const AudioManager& a) { return a.GetVolume() == 0.0f; }},
        {"rolloff 20", [](StoredAudioSettings& s) { s.rolloffScale = 20.0f; },
         [](const AudioManager& a) { return a.GetRolloffScale() == 10.0f; }},
        {"doppler -1", [](StoredAudioSettings& s) { s.dopplerFactor = -1.0f; },
         [](const AudioManager& a) { return a.GetDopplerFactor() == 0.0f; }},
        {"speaker mode 0", [](StoredAudioSettings& s) { s.speakerMode = 0; },
         [](const AudioManager& a) { return a.GetRequestedConfiguration().speakerMode == 1; }},
        {"speaker mode 9", [](StoredAudioSettings& s) { s.speakerMode = 9; },
         [](const AudioManager& a) { return a.GetRequestedConfiguration().speakerMode == 7; }},
        {"rate 192000", [](StoredAudioSettings& s) { s.sampleRate = 192000; },
         [](const AudioManager& a) { return a.GetRequestedConfiguration().sampleRate == 96000; }},
        {"rate -5", [](StoredAudioSettings& s) { s.sampleRate = -5; },
         [](const AudioManager& a) { return a.GetRequestedConfiguration().sampleRate == 0; }},
        {"buffer 10000", [](StoredAudioSettings& s) { s.dspBufferSize = 10000; },
         [](const AudioManager& a) { return a.GetRequestedConfiguration().dspBufferSize == 8192; }},
        {"virtual voices 0", [](StoredAudioSettings& s) { s.virtualVoices = 0; },
         [](const AudioManager& a) { return a.GetRequestedConfiguration().virtualVoiceCount == 1; }},
        {"virtual voices 5000", [](StoredAudioSettings& s) { s.virtualVoices = 5000; },
         [](const AudioManager& a) { return a.GetRequestedConfiguration().virtualVoiceCount == 4095; }},
        {"real voices 0", [](StoredAudioSettings& s) { s.realVoices = 0; },
         [](const AudioManager& a) { return a.GetRequestedConfiguration().realVoiceCount == 1; }},
        {"real voices 300", [](StoredAudioSettings& s) { s.realVoices = 300; },
         [](const AudioManager& a) { return a.GetRequestedConfiguration().realVoiceCount == 255; }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A fresh instance for each row keeps the other fields at their defaults. The manager is
        // shared by the rows, but each load carries the whole set of fields, so nothing of the
        // previous row remains.
        StoredAudioSettings stored;
        // Loading replaces the flag that SetUp set, and the stored default is false, so the data
        // itself has to keep audio disabled.
        stored.disableAudio = true;
        row.store(stored);
        ReadObject(*m_Audio, WriteStreamed(stored));
        EXPECT_TRUE(row.check(*m_Audio));
    }
}

TEST_F(AudioManagerSettingsTest, DataWithoutVirtualizeEffectsKeepsTheDefaultAndResetRestoresDefaults)
{
    StoredAudioSettings stored;
    stored.withVirtualizeEffects = false;
    stored.disableAudio = true;
    stored.volume = 0.5f;
    // The type tree built from the same instance describes the shorter data to the reader, which
    // can then match the fields it finds and notice the one that is absent.
    ReadObjectConverting(*m_Audio, BuildTypeTree(stored, "AudioManager"), WriteStreamed(stored));
    EXPECT_EQ(m_Audio->GetVolume(), 0.5f);
    // An absent field leaves the manager's value of true in place and isn't read as false.
    EXPECT_TRUE(m_Audio->GetRequestedConfiguration().virtualizeEffects);

    m_Audio->Reset();
    // This instance has the last bool again and audio enabled, so the comparison covers the full
    // layout and shows that Reset also undoes the loaded volume of 0.5 and the disabled flag.
    StoredAudioSettings defaults;
    EXPECT_EQ(WriteObject(*m_Audio), WriteStreamed(defaults));
}
