// Clips fed by a download: the kit's file callbacks over the received bytes, the announced size,
// and the checks of InitStream.

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Tests/Runtime/Audio/AudioTestFixture.h"
#include "Tests/Support/FakeDownload.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kestrum::test;

namespace
{
// Holds the test's reference on a download.
struct DownloadRef
{
    // The new download's one reference is given back by the destructor. It is released rather than
    // deleted because a clip may still hold a reference of its own.
    explicit DownloadRef(const std::string& url) : download(new FakeDownload(url)) {}
    ~DownloadRef() { download->Release(); }
    FakeDownload* download;
};

class AudioClipDownloadTest : public StartedAudioTest
{
};
}

// The total is estimated as received bytes over progress, 100 / 0.5 = 200, and UINT32_MAX stands
// for an unknown length.
TEST(AudioClipDownloadCallbackTest, TheAnnouncedSizeNeverDividesByNothing)
{
    struct Row
    {
        uint64_t received;
        float progress;
        unsigned int size;
    };
    // NaN needs its own row because it fails every ordered comparison, so a plain test for
    // progress <= 0 would let it through. In the last row 2^40 / 0.001 is far beyond 32 bits and
    // has to be capped.
    const Row rows[] = {
        {100, 1.0f, 100},
        {100, 0.5f, 200},
        {100, 0.0f, UINT32_MAX},
        {100, -0.5f, UINT32_MAX},
        {100, std::numeric_limits<float>::quiet_NaN(), UINT32_MAX},
        {uint64_t(1) << 40, 0.001f, UINT32_MAX},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.progress);
        EXPECT_EQ(AnnouncedDownloadSize(row.received, row.progress), row.size);
    }
}

TEST(AudioClipDownloadCallbackTest, ReadsSeeksAndClosesFollowTheReceivedBytes)
{
    // The callbacks work on the download alone, so this test needs no started audio system.
    DownloadRef ref("http://host/tone.wav");
    void* handle = nullptr;
    void* userData = nullptr;
    unsigned int size = 0;
    EXPECT_EQ(DownloadFileOpen("x", 0, &size, &handle, &userData), akit::kErrInvalidParam) << "no download";
    // The user data is the download itself, and a successful open hands the same pointer back as
    // the file handle.
    userData = ref.download;
    EXPECT_EQ(DownloadFileOpen("x", 0, &size, &handle, &userData), akit::kErrNotReady) << "nothing received yet";

    ref.download->Deliver("0123456789", false);
    ASSERT_EQ(DownloadFileOpen("x", 0, &size, &handle, &userData), akit::kOk);
    EXPECT_EQ(handle, ref.download);
    EXPECT_EQ(size, UINT32_MAX) << "progress 0: the length is unknown and the data are read as they arrive";

    char buffer[16] = {};
    unsigned int read = 0;
    EXPECT_EQ(DownloadFileRead(handle, buffer, 4, &read, userData), akit::kOk);
    EXPECT_EQ(std::string(buffer, read), "0123");
    // Ten bytes are asked for and six are left: the six are delivered along with the end-of-file
    // result, so the caller must use the read count even then.
    EXPECT_EQ(DownloadFileRead(handle, buffer, 10, &read, userData), akit::kErrFileEof);
    EXPECT_EQ(std::string(buffer, read), "456789");
    // Ten bytes have been received, so 11 lies beyond them. The next seek and read show that the
    // handle still works after the refusal.
    EXPECT_EQ(DownloadFileSeek(handle, 11, userData), akit::kErrFileCouldNotSeek);
    EXPECT_EQ(DownloadFileSeek(handle, 2, userData), akit::kOk);
    EXPECT_EQ(DownloadFileRead(handle, buffer, 2, &read, userData), akit::kOk);
    EXPECT_EQ(std::string(buffer, read), "23");

    // The user data is valid here, so the refusals show that these calls go by the handle.
    EXPECT_EQ(DownloadFileRead(nullptr, buffer, 2, &read, userData), akit::kErrInvalidParam);
    EXPECT_EQ(DownloadFileSeek(nullptr, 0, userData), akit::kErrInvalidParam);
    EXPECT_EQ(DownloadFileClose(nullptr, userData), akit::kErrInvalidParam);
    EXPECT_EQ(DownloadFileClose(handle, userData), akit::kOk);
}

TEST_F(AudioClipDownloadTest, InitStreamRefusesTypesItCannotPlay)
{
    struct Row
    {
        const char* url;
        bool stream;
        const char* error;
    };
    // The dot in "sounds.v2" belongs to a folder and gives no extension, and "XM" in capitals is
    // still recognised as a tracker file. The ogg row is refused although it does not ask for
    // streaming.
    const Row rows[] = {
        {"http://host/sounds.v2/theme", false,
         "Unable to determine the audio type from the URL (http://host/sounds.v2/theme) . Please specify the type."},
        {"http://host/song.XM", true,
         "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can "
         "play."},
        {"http://host/loop.ogg", false, "Streaming of 'ogg' on this platform is not supported"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.url);
        AudioClip* clip = ProduceManager<AudioClip>();
        DownloadRef ref(row.url);
        // A recorder for each row keeps the count of one message from adding up over the rows.
        LogEntryRecorder log;
        // The type argument of 0 leaves the type to be worked out from the URL.
        EXPECT_FALSE(clip->InitStream(ref.download, row.stream, false, 0));
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, row.error);
        EXPECT_EQ(log.Entries()[0].instanceID, clip->GetInstanceID());
        DeleteObjectImmediately(clip);
    }
}

TEST_F(AudioClipDownloadTest, ACompleteDownloadPlaysAndAnIncompleteOneWaits)
{
    const std::string path = WriteWav("tone.wav", 4800);
    DownloadRef ref("http://host/audio/tone.wav");
    AudioClip* clip = ProduceManager<AudioClip>();
    // All bytes are there but the download is not marked done. It is that mark, not the byte
    // count, that makes it complete.
    ref.download->Deliver(ReadWholeFile(path), false);
    ASSERT_TRUE(clip->InitStream(ref.download, false, false, 0));
    EXPECT_EQ(clip->GetLegacyData()->soundType, uint32_t(akit::kSoundTypeWav));
    EXPECT_TRUE(clip->GetSoundHandle().IsNull()) << "not complete yet";

    ref.download->SetDone(true);
    // InitStream made no sound while the download was incomplete, so the clip has to be reloaded
    // once it is done.
    ASSERT_TRUE(clip->Reload());
    EXPECT_EQ(clip->GetSoundHandle().GetLoadState(), SoundHandle::Loaded);
    // The file's 4800 frames last 0.1 s at 48000 Hz.
    EXPECT_FLOAT_EQ(clip->GetLength(), 0.1f);
    SoundChannel channel = clip->CreateChannel(false, 0);
    ASSERT_TRUE(channel);
    channel->Stop();
    DeleteObjectImmediately(clip);
    // Released sounds may wait on the disposed list until an update, so the update comes first and
    // both counts are added.
    m_Sounds->Update();
    EXPECT_EQ(m_Sounds->GetLoadedCount() + m_Sounds->GetDisposedCount(), 0u) << "the clip's sound went with it";
}

TEST_F(AudioClipDownloadTest, AStreamThatOutlivesItsClipEndsWithoutReachingIt)
{
    const std::string path = WriteWav("tone.wav", 4800);
    // The URL says mp3 while the bytes are WAV: the type passed to InitStream wins over the
    // extension.
    DownloadRef ref("http://host/audio/tone.mp3");
    ref.download->Deliver(ReadWholeFile(path), true);
    AudioClip* clip = ProduceManager<AudioClip>();
    ASSERT_TRUE(clip->InitStream(ref.download, true, false, akit::kSoundTypeWav));
    ASSERT_EQ(clip->GetSoundHandle().GetLoadState(), SoundHandle::Loaded);
    EXPECT_TRUE(clip->GetSoundHandle().IsStream());
    SoundChannel channel = clip->CreateChannel(false, 0);
    ASSERT_TRUE(channel);
    DeleteObjectImmediately(clip);
    // The end of a stream's channel lets the clip's handle go: the clip is gone and must not be reached.
    channel->Stop();
    // Stopping ends the channel and empties this handle too.
    EXPECT_FALSE(channel);
    m_Sounds->Update();
    EXPECT_EQ(m_Sounds->GetLoadedCount() + m_Sounds->GetDisposedCount(), 0u);
}

TEST_F(AudioClipDownloadTest, TheDownloadKnowsItsClipUntilTheClipLetsItGo)
{
    DownloadRef first("http://host/audio/first.wav");
    DownloadRef second("http://host/audio/second.wav");
    AudioClip* clip = ProduceManager<AudioClip>();
    // No bytes have been delivered yet; the link between download and clip is made at once.
    ASSERT_TRUE(clip->InitStream(first.download, true, false, 0));
    EXPECT_EQ(first.download->GetStreamingAudioClip(), clip);
    // Streaming from another download lets go of the first (its reference too: a kept one leaks).
    ASSERT_TRUE(clip->InitStream(second.download, true, false, 0));
    EXPECT_EQ(first.download->GetStreamingAudioClip(), nullptr);
    EXPECT_EQ(second.download->GetStreamingAudioClip(), clip);
    DeleteObjectImmediately(clip);
    // The download outlives the clip here, so a link left in place would point to a deleted
    // object.
    EXPECT_EQ(second.download->GetStreamingAudioClip(), nullptr);
}
