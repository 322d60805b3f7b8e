// Audio clips: their stored form, the kit modes of their settings, loading on demand, the URL
// extension table and the script's length call.

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Scripting/InternalCalls/InternalCallList.h"
#include "Tests/Runtime/Audio/AudioTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kestrum::test;

namespace
{
// A clip's stored form written field by field, as an older file may hold it.
struct StoredAudioClip
{
    // Preload and compression are chosen to differ from a new clip's own values, true and 0, so a
    // field that was not read shows up.
    CoreString name = "clip";
    int32_t loadType = 1;
    int32_t channels = 2;
    int32_t frequency = 44100;
    int32_t bits = 16;
    float length = 2.5f;
    bool tracker = false;
    int32_t subsound = 3;
    bool preload = false;
    bool background = true;
    bool legacy3D = true;
    StreamedResource resource;
    int32_t compression = 5;
    // These two switches are not stored themselves. They drop a field from the data, as in a file
    // that never had it.
    bool withPreload = true;
    bool withCompression = true;

    static const char* GetTypeString() { return "AudioClip"; }
    // The order of these calls is the byte layout, so a call moved or left out changes each field
    // after it.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name", kMetaHideInEditor);
        transfer.Transfer(loadType, "m_LoadType");
        transfer.Transfer(channels, "m_Channels");
        transfer.Transfer(frequency, "m_Frequency");
        transfer.Transfer(bits, "m_BitsPerSample");
        transfer.Transfer(length, "m_Length");
        transfer.Transfer(tracker, "m_IsTrackerFormat");
        // The single bool before this would leave the next integer at an odd place, so the gap is
        // padded.
        transfer.Align();
        transfer.Transfer(subsound, "m_SubsoundIndex");
        if (withPreload)
            transfer.Transfer(preload, "m_PreloadAudioData");
        transfer.Transfer(background, "m_LoadInBackground");
        transfer.Transfer(legacy3D, "m_Legacy3D");
        // One alignment serves the whole run of bools, whether or not the preload flag is among
        // them.
        transfer.Align();
        transfer.Transfer(resource, "m_Resource");
        if (withCompression)
            transfer.Transfer(compression, "m_CompressionFormat");
        transfer.Align();
    }
};

// Needs only the object model: reading, writing and choosing modes work without a started audio
// system.
class AudioClipFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Clip = ProduceManager<AudioClip>();
        ASSERT_NE(m_Clip, nullptr);
    }
    void TearDown() override { DeleteObjectImmediately(m_Clip); }

    AudioClip* m_Clip = nullptr;
};

class AudioClipLoadTest : public StartedAudioTest
{
};
}

TEST_F(AudioClipFormTest, TheStoredFormPutsChannelsBeforeFrequencyAndAlignsAfterTheBools)
{
    StoredAudioClip stored;
    stored.resource.m_Source = "archive:/sounds.resource";
    stored.resource.m_Offset = 96;
    stored.resource.m_Size = 4000;
    // No type tree goes with these bytes, so the clip has to read them in exactly this order.
    const Bytes bytes = WriteStreamed(stored);
    ReadObject(*m_Clip, bytes);
    EXPECT_EQ(m_Clip->m_Channels, 2);
    EXPECT_EQ(m_Clip->m_Frequency, 44100);
    EXPECT_EQ(m_Clip->m_SubsoundIndex, 3);
    EXPECT_FALSE(m_Clip->m_PreloadAudioData);
    EXPECT_TRUE(m_Clip->m_Legacy3D);
    EXPECT_EQ(m_Clip->m_Resource.m_Offset, 96u);
    EXPECT_EQ(m_Clip->m_CompressionFormat, 5);
    // Writing the clip back must give the same bytes, which also covers the padding and the fields
    // not checked one by one.
    EXPECT_EQ(WriteObject(*m_Clip), bytes);

    // The name leads (the image above); the clip's own fields follow in this order.
    const TypeTree tree = ObjectTypeTree(*m_Clip);
    std::vector<std::string> fields;
    // Starts at the root's first child and moves by siblings, so the parts nested inside
    // m_Resource are not listed.
    for (TypeTreeIterator it(&tree, 1); it; it = it.NextSibling())
        fields.push_back(it.Name());
    const std::vector<std::string> expected = {"m_LoadType",      "m_Channels",         "m_Frequency",
                                               "m_BitsPerSample", "m_Length",           "m_IsTrackerFormat",
                                               "m_SubsoundIndex", "m_PreloadAudioData", "m_LoadInBackground",
                                               "m_Legacy3D",      "m_Resource",         "m_CompressionFormat"};
    // One more than expected for the leading name. Asserted first, because the next line skips
    // that element.
    ASSERT_EQ(fields.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 1, fields.end()), expected);
}

TEST_F(AudioClipFormTest, MissingFieldsKeepTheirDefaults)
{
    StoredAudioClip stored;
    stored.withPreload = false;
    stored.withCompression = false;
    // The type tree is built from the same reduced form, so the reader matches fields by name and
    // can tell which are missing.
    ReadObjectConverting(*m_Clip, BuildTypeTree(stored, "AudioClip"), WriteStreamed(stored));
    // The default of a new clip, not the false held in the stored struct, which was never written.
    EXPECT_TRUE(m_Clip->m_PreloadAudioData);
    EXPECT_EQ(m_Clip->m_CompressionFormat, 0);
    EXPECT_EQ(m_Clip->m_Channels, 2);
}

// The expected mode depends on several settings at once, so each row gives all of them.
TEST_F(AudioClipFormTest, ModesFollowTheLoadTypeChannelsLengthAndFormat)
{
    struct Row
    {
        const char* name;
        int32_t channels;
        float length;
        int32_t loadType;
        int32_t format;
        bool tracker;
        bool background;
        uint32_t mode;
        uint32_t flags;
    };
    // The streams of 0.4 and 0.3 seconds get 0x252, the mode of the uncompressed clip, while the
    // one of 30 seconds gets 0x100D2: a short clip is not streamed even if its load type says so.
    // The tracker row is 0x252 with 0x4000 added.
    const Row rows[] = {
        {"short stereo stream", 2, 0.4f, 2, 1, false, false, 0x252, 0},
        {"compressed surround", 6, 3.0f, 1, 1, false, false, 0xD2, 2},
        {"uncompressed surround", 6, 3.0f, 1, 0, false, false, 0x252, 0},
        {"background tracker", 2, 3.0f, 1, 0, true, true, 0x4252, 2},
        {"background stream", 2, 30.0f, 2, 1, false, true, 0x100D2, 2},
        {"short one-channel stream", 1, 0.3f, 2, 0, false, false, 0x252, 0},
        {"hardware format", 2, 3.0f, 0, 5, false, false, 0x132, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // One clip serves all rows, so each setting is written every time; a skipped one would
        // carry over from the row before.
        m_Clip->m_Channels = row.channels;
        m_Clip->m_Length = row.length;
        m_Clip->m_LoadType = row.loadType;
        m_Clip->m_CompressionFormat = row.format;
        m_Clip->m_IsTrackerFormat = row.tracker;
        m_Clip->m_LoadInBackground = row.background;
        // Created inside the loop so that it sees only this row's messages.
        LogEntryRecorder log;
        EXPECT_EQ(m_Clip->GetFMODMode(), row.mode);
        EXPECT_EQ(m_Clip->GetSoundHandleFlags(), row.flags);
        const bool warned = !log.Entries().empty() &&
                            log.Entries()[0].message.find("background loading of tracked music") != std::string::npos;
        // The warning needs both settings: the background stream alone must stay quiet.
        EXPECT_EQ(warned, row.tracker && row.background);
    }
}

TEST(AudioClipExtensionTest, UrlExtensionsNameTheirSoundTypes)
{
    struct Row
    {
        const char* url;
        int type;
    };
    // Case does not matter ("MP3", "It"), a dot in a folder name is no extension, and a query
    // directly after the extension keeps it from being recognised. mp2 and mp3 share one type, and
    // 0 means unknown.
    const Row rows[] = {
        {"http://host/music/theme.MP3", 13},
        {"http://host/a.b/theme", 0},
        {"http://host/fx.wav", 20},
        {"http://host/loop.ogg", 14},
        {"http://host/song.xm?x", 0},
        {"http://host/m.mod", 12},
        {"http://host/t.It", 10},
        {"http://host/s.s3m", 17},
        {"http://host/old.mp2", 13},
        {"file.aac", 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(GetSoundTypeFromExtension(GetUrlExtension(row.url)), row.type);
    }
    EXPECT_TRUE(IsSupportedStreamExtension("mp3"));
    // Having a sound type is not enough: ogg maps to 14 above and still cannot be streamed.
    EXPECT_FALSE(IsSupportedStreamExtension("ogg"));
    EXPECT_FALSE(IsSupportedStreamExtension("aac"));
}

TEST(AudioClipNativesTest, TheLengthCallIsRegistered)
{
    size_t familyCount = 0;
    const InternalCallFamily* families = GetInternalCallFamilies(familyCount);
    // Counts matches over all families instead of stopping at the first, so a call registered
    // twice fails as well as a missing one.
    int found = 0;
    for (size_t i = 0; i < familyCount; ++i)
    {
        for (size_t j = 0; j < families[i].count; ++j)
            found += std::strcmp(families[i].entries[j].name, "KestrumEngine.AudioClip::get_length") == 0;
    }
    EXPECT_EQ(found, 1);
}

TEST_F(AudioClipLoadTest, OnDemandDataLoadOnceAndPreloadedDataCannotBeUnloaded)
{
    const std::string path = WriteWav("tone.wav", 4800);
    AudioClip* onDemand = MakeClip(path, SampleClip::kDecompressOnLoad, false);
    EXPECT_TRUE(onDemand->LoadAudioData());
    // False means that no load was started, not that something failed: the data are already there.
    EXPECT_FALSE(onDemand->LoadAudioData());
    EXPECT_EQ(onDemand->GetLoadState(), SoundHandle::Loaded);
    // The manager lists clips loaded on demand so that it can unload them later; unloading takes
    // the clip off the list again.
    EXPECT_EQ(m_Sounds->GetModifiedClips().size(), 1u);
    EXPECT_TRUE(onDemand->UnloadAudioData());
    EXPECT_EQ(onDemand->GetLoadState(), SoundHandle::Unloaded);
    EXPECT_EQ(m_Sounds->GetModifiedClips().size(), 0u);
    EXPECT_FALSE(onDemand->UnloadAudioData()) << "no longer loaded on demand";

    AudioClip* preloaded = MakeClip(path, SampleClip::kDecompressOnLoad, true);
    preloaded->m_Length = 0.1f;
    // For a preloaded clip this call does the loading; the explicit load call is refused further
    // down.
    preloaded->AwakeFromLoad(0);
    EXPECT_EQ(preloaded->GetLoadState(), SoundHandle::Loaded);
    EXPECT_EQ(preloaded->GetLength(), 0.1f) << "the stored length, also once loaded";
    LogEntryRecorder log;
    EXPECT_FALSE(preloaded->LoadAudioData());
    EXPECT_FALSE(preloaded->UnloadAudioData());
    // Two refused calls and one message: loading preloaded data again is refused quietly, and only
    // the unload explains itself.
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message,
              "Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData().");
    EXPECT_EQ(log.Entries()[0].instanceID, preloaded->GetInstanceID());
    DeleteObjectImmediately(onDemand);
    DeleteObjectImmediately(preloaded);
    EXPECT_EQ(m_Sounds->GetLoadedCount(), 0u);
}

TEST_F(AudioClipLoadTest, AChannelStartsAtTheGivenDSPClock)
{
    const std::string path = WriteWav("tone.wav", 4800);
    AudioClip* clip = MakeClip(path, SampleClip::kDecompressOnLoad, false);
    ASSERT_TRUE(clip->LoadAudioData());
    // The 64-bit clock reaches the kit as two 32-bit halves, so 3 in the upper half and 77 in the
    // lower show a lost or swapped half.
    const uint64_t start = (uint64_t(3) << 32) | 77;
    SoundChannel channel = clip->CreateChannel(true, start);
    ASSERT_TRUE(channel);
    unsigned int high = 0, low = 0;
    EXPECT_EQ(channel->getDelay(akit::kDelayDspClockStart, &high, &low), akit::kOk);
    EXPECT_EQ(high, 3u);
    EXPECT_EQ(low, 77u);
    DeleteObjectImmediately(clip);
}

TEST_F(AudioClipLoadTest, LeavingPlayModeUnloadsWhatWasLoadedOnDemand)
{
    const std::string path = WriteWav("tone.wav", 4800);
    AudioClip* clip = MakeClip(path, SampleClip::kStreaming, false);
    // Set by hand because the length helps decide whether the clip is really streamed.
    clip->m_Length = 2.0f;
    ASSERT_TRUE(clip->LoadAudioData());
    ASSERT_EQ(m_Sounds->GetModifiedClips().size(), 1u);
    SoundManager::OnExitPlayModeStatic();
    EXPECT_TRUE(m_Sounds->GetModifiedClips().empty());
    // The clip also forgets that it was loaded on demand, so it is back in the state it had before
    // the load.
    EXPECT_FALSE(clip->IsLoadedOnDemand());
    EXPECT_EQ(clip->GetLoadState(), SoundHandle::Unloaded);
    EXPECT_EQ(m_Sounds->GetLoadedCount(), 0u);
    DeleteObjectImmediately(clip);
}

TEST_F(AudioClipLoadTest, ARestartedKitGivesEveryClipBackTheSoundItKept)
{
    // The clips below are created in this order and looked up by index, 0 and 3 among them, so a
    // new row belongs at the end.
    const struct
    {
        const char* name;
        int32_t loadType;
        bool preload;
        bool loadOnDemand;
        bool loadedAfter;
    } rows[] = {
        {"decompressed, preloaded", SampleClip::kDecompressOnLoad, true, false, true},
        {"compressed in memory, preloaded", SampleClip::kCompressedInMemory, true, false, true},
        {"streamed, preloaded", SampleClip::kStreaming, true, false, true},
        {"decompressed, loaded on demand", SampleClip::kDecompressOnLoad, false, true, true},
        {"streamed, loaded on demand", SampleClip::kStreaming, false, true, true},
        {"decompressed, never loaded", SampleClip::kDecompressOnLoad, false, false, false},
        {"streamed, never loaded", SampleClip::kStreaming, false, false, false},
    };
    std::vector<AudioClip*> clips;
    for (const auto& row : rows)
    {
        // A file of its own: clips of one file may share its sound.
        const std::string name = "tone" + std::to_string(clips.size()) + ".wav";
        AudioClip* clip = MakeClip(WriteWav(name.c_str(), 4800), row.loadType, row.preload);
        // Loads the clips marked as preloaded; the others stay unloaded unless the row asks for a
        // load.
        clip->AwakeFromLoad(0);
        if (row.loadOnDemand)
        {
            EXPECT_TRUE(clip->LoadAudioData());
        }
        clips.push_back(clip);
    }
    // Streams may finish loading only after some updates. Waiting here gives each clip a settled
    // state before the restart.
    UpdateUntilLoaded();

    m_Audio->RestartAudioKit();
    // Fetched again because the restart may have replaced the manager, and the fixture's old
    // pointer must not be used after it.
    m_Sounds = GetSoundManager();
    ASSERT_NE(m_Sounds, nullptr);
    for (size_t i = 0; i < clips.size(); ++i)
    {
        SCOPED_TRACE(rows[i].name);
        const SoundHandle::LoadState state = clips[i]->GetLoadState();
        // Opened again by the new kit: at once, or loading for a stream.
        const bool opened = state == SoundHandle::Loaded || state == SoundHandle::Loading;
        // Clips that were never loaded must not be opened by the restart either.
        EXPECT_EQ(opened, rows[i].loadedAfter) << state;
    }
    // A sample needs no update after the restart, unlike a stream, which may still be loading
    // until the wait below.
    EXPECT_EQ(clips[0]->GetLoadState(), SoundHandle::Loaded) << "a preloaded sample reads Loaded at once";
    EXPECT_EQ(clips[3]->GetLoadState(), SoundHandle::Loaded);
    UpdateUntilLoaded();
    for (size_t i = 0; i < clips.size(); ++i)
    {
        SCOPED_TRACE(rows[i].name);
        // The second pass is strict: once the updates have run, Loading is no longer accepted.
        EXPECT_EQ(clips[i]->GetLoadState(), rows[i].loadedAfter ? SoundHandle::Loaded : SoundHandle::Unloaded);
        // A loaded clip plays on the new kit.
        if (rows[i].loadedAfter)
        {
            // A handle could claim to be loaded and still belong to the old kit, so a channel is
            // made from it as well.
            SoundChannel channel = clips[i]->CreateChannel(true, 0);
            EXPECT_TRUE(channel.IsValid());
        }
    }
    for (AudioClip* clip : clips)
        DeleteObjectImmediately(clip);
}
