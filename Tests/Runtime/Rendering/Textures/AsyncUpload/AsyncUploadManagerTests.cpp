/*
 * Drives an upload manager by hand through queueing, reading and uploading, with fake reads and a
 * device that records its calls. Queue hands a filled record to the manager, a step issues its
 * read into s_Requests, Complete fills the buffer and sets the status, and a later step uploads
 * the bytes and finishes the handle. The request list and the failure switch are file-level state
 * because the reader functions receive nothing but the command, so SetUp resets both. The last
 * test goes through the global manager and the frame step instead, where the ring size comes from
 * the quality settings.
 */
#include "Runtime/Rendering/Textures/AsyncUpload/AsyncUploadManager.h"

#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kestrum::test;
typedef RecordingGfxDevice::CallKind CallKind;

namespace
{
// The reader of these tests: keeps requested commands queued until the test completes them.
std::vector<AsyncReadCommand*> s_Requests;
// While set, a request fails inside RequestRead and does not enter s_Requests, so there is no
// entry for Complete to work on.
bool s_FailAtOnce = false;

void RequestRead(AsyncReadCommand& command)
{
    if (s_FailAtOnce)
    {
        command.status.store(AsyncReadCommand::kFailed);
        return;
    }
    command.status.store(AsyncReadCommand::kQueued);
    s_Requests.push_back(&command);
}

// The test cannot complete a command while it is itself inside a wait, so a command still queued
// here is failed to let the wait end.
void WaitDone(AsyncReadCommand& command)
{
    if (command.GetStatus() == AsyncReadCommand::kQueued)
        command.status.store(AsyncReadCommand::kFailed);
}

constexpr uint64_t kMegabyte = 1048576;
// A time slice meant to be long enough for all uploads of a step. The tests set it against a slice
// of 0, which uploads nothing.
constexpr int32_t kAll = 100000;

class AsyncUploadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureMemoryManagerStarted();
        s_Requests.clear();
        s_FailAtOnce = false;
    }
    void TearDown() override { s_Requests.clear(); }

    // A two-dimensional texture of size bytes from "Data/level0.resS".
    AsyncUploadHandle Queue(uint32_t texture, uint64_t size, const char* name = "", int32_t dimension = 2,
                            uint32_t settingBits = 0, float mipBias = 0.0f)
    {
        AsyncUploadRecord* record = m_Manager.AcquireRecord();
        record->owningFilePath = "Data/level0";
        record->path = "level0.resS";
        // The offset is derived from the texture number so that a request can be told apart:
        // texture 7 reads from 700.
        record->dataOffset = texture * 100;
        record->name = name;
        record->texture.value = texture;
        record->imageSize = size;
        record->width = 4;
        record->height = 4;
        // The parts are simply ORed together, so settingBits must come already shifted and must
        // stay clear of the dimension bits.
        record->packed = 1u | (static_cast<uint32_t>(dimension) << AsyncUploadRecord::kDimensionShift) | settingBits;
        record->mipBias = mipBias;
        return m_Manager.QueueRecord(record);
    }

    // Completes the request with bytes of the value, or as failed.
    static void Complete(size_t request, uint8_t value, bool failed = false)
    {
        // The index counts issued reads from 0 and is not the texture number, so a step must have
        // issued the read first. Entries stay in the list after their upload, when the ring may
        // already be freed, so a request must not be completed a second time.
        AsyncReadCommand& command = *s_Requests[request];
        memset(command.buffer, value, command.size);
        command.status.store(failed ? AsyncReadCommand::kFailed : AsyncReadCommand::kDone);
    }

    // Keeps the order of the device calls and leaves out cube uploads, parameter calls and names.
    std::vector<uint32_t> UploadedTextures() const
    {
        std::vector<uint32_t> textures;
        for (const RecordingGfxDevice::Call& call : m_Device.GetCalls())
        {
            if (call.kind == CallKind::kUploadTexture2D)
                textures.push_back(call.texture.value);
        }
        return textures;
    }

    // GoogleTest builds a new fixture object for each test, so the ring, the queue and the
    // recorded calls start empty every time.
    AsyncUploadManager m_Manager{AsyncUploadManager::ReadFunctions{&RequestRead, &WaitDone}};
    RecordingGfxDevice m_Device;
};
}

TEST_F(AsyncUploadManagerTest, ARecordIsReadUploadedAndTheRingFreedWhenIdle)
{
    const AsyncUploadHandle handle = Queue(7, 16, "Stone");
    EXPECT_EQ(m_Manager.GetEnqueued(), 1u);
    // This step can only issue the read, since the data is not there yet. Its last argument, 1,
    // gives the ring of one megabyte checked below.
    m_Manager.Step(m_Device, kAll, 1);
    ASSERT_EQ(s_Requests.size(), 1u);
    EXPECT_EQ(s_Requests[0]->path, CoreString("Data/level0.resS"));
    EXPECT_EQ(s_Requests[0]->offset, 700u);
    EXPECT_EQ(s_Requests[0]->size, 16u);
    EXPECT_EQ(m_Manager.GetRingSize(), kMegabyte);
    EXPECT_FALSE(AsyncUploadManager::IsUploadDone(handle));

    Complete(0, 0x5A);
    m_Manager.Step(m_Device, kAll, 1);
    EXPECT_TRUE(AsyncUploadManager::IsUploadDone(handle));
    const std::vector<RecordingGfxDevice::Call>& calls = m_Device.GetCalls();
    // A named record makes three calls: the upload, the parameters, then the name. A record
    // without a name makes just the first two, which the call indexes in other tests rely on.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, CallKind::kUploadTexture2D);
    EXPECT_EQ(calls[0].data, std::vector<uint8_t>(16, 0x5A));
    EXPECT_EQ(calls[0].upload.mipCount, 1);
    EXPECT_EQ(calls[1].kind, CallKind::kSetTextureParams);
    EXPECT_EQ(calls[1].dimension, 2);
    EXPECT_EQ(calls[2].kind, CallKind::kSetTextureName);
    EXPECT_EQ(calls[2].name, "Stone");
    // Everything queued is done: the step went idle and gave the ring back.
    EXPECT_EQ(m_Manager.GetRingSize(), 0u);
    EXPECT_EQ(m_Manager.GetRingCapacity(), 0u);
    EXPECT_EQ(m_Manager.GetIssued(), 0u);
    // The largest size outlives the ring: it still tells one megabyte after the ring itself went
    // back to 0.
    EXPECT_EQ(m_Manager.GetLargestSize(), kMegabyte);
}

TEST_F(AsyncUploadManagerTest, TheSamplingSettingsOfTheRecordReachTheDevice)
{
    // Aniso 5, trilinear, clamp, colour space 1, more than one mip level.
    const uint32_t settings = (5u << AsyncUploadRecord::kAnisoShift) | (2u << AsyncUploadRecord::kFilterModeShift) |
                              (1u << AsyncUploadRecord::kWrapModeShift) | (1u << AsyncUploadRecord::kColorSpaceShift) |
                              AsyncUploadRecord::kHasMipMapsBit;
    Queue(9, 16, "", 2, settings, -0.5f);
    m_Manager.Step(m_Device, kAll, 1);
    Complete(0, 1);
    m_Manager.Step(m_Device, kAll, 1);
    ASSERT_EQ(m_Device.CountCalls(CallKind::kSetTextureParams), 1u);
    // Index 0 is the upload, so the parameters are the second call.
    const RecordingGfxDevice::Call& call = m_Device.GetCalls()[1];
    EXPECT_EQ(call.anisoLevel, 5);
    EXPECT_EQ(call.filterMode, 2);
    EXPECT_EQ(call.wrapMode, 1);
    EXPECT_EQ(call.colorSpace, 1);
    EXPECT_TRUE(call.hasMipMap);
    EXPECT_EQ(call.mipBias, -0.5f);
    // Nothing queued above sets this mode, so the expected 2 does not come from the settings bits
    // of the test.
    EXPECT_EQ(call.shadowSamplingMode, 2);
}

TEST_F(AsyncUploadManagerTest, DimensionsChooseTheUploadAndUnknownOnesFail)
{
    // Each row gives a dimension, whether a second texture is bound, the exact device calls in
    // order, and whether an error is logged. With a second texture, one read feeds two uploads,
    // each followed by its own parameters.
    const struct
    {
        int32_t dimension;
        bool secondTexture;
        std::vector<CallKind> calls;
        bool failed;
    } cases[] = {
        {2, false, {CallKind::kUploadTexture2D, CallKind::kSetTextureParams}, false},
        {2,
         true,
         {CallKind::kUploadTexture2D, CallKind::kSetTextureParams, CallKind::kUploadTexture2D,
          CallKind::kSetTextureParams},
         false},
        {4, false, {CallKind::kUploadTextureCube, CallKind::kSetTextureParams}, false},
        {3, false, {}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dimension);
        m_Device.ClearCalls();
        // Emptied for each row so that Complete(0) means the read of this row and not a finished
        // one from the row before.
        s_Requests.clear();
        AsyncUploadRecord* record = m_Manager.AcquireRecord();
        record->owningFilePath = "Data/level0";
        record->path = "level0.resS";
        record->imageSize = 8;
        record->texture.value = 1;
        record->secondTexture.value = 2;
        record->packed = (static_cast<uint32_t>(c.dimension) << AsyncUploadRecord::kDimensionShift) |
                         (c.secondTexture ? AsyncUploadRecord::kHasSecondTextureBit : 0u);
        const AsyncUploadHandle handle = m_Manager.QueueRecord(record);
        m_Manager.Step(m_Device, kAll, 1);
        Complete(0, 1);
        // Created after the read was issued, so the count covers just the step that uploads.
        LogEntryRecorder log;
        m_Manager.Step(m_Device, kAll, 1);
        // A handle finishes for the unknown dimension too; otherwise whoever waits for it would
        // not get on.
        EXPECT_TRUE(AsyncUploadManager::IsUploadDone(handle));
        std::vector<CallKind> kinds;
        for (const RecordingGfxDevice::Call& call : m_Device.GetCalls())
            kinds.push_back(call.kind);
        EXPECT_EQ(kinds, c.calls);
        // Four calls occur just in the row with a second texture, and there index 2 is the upload
        // to that texture.
        if (c.calls.size() == 4)
        {
            EXPECT_EQ(m_Device.GetCalls()[2].texture.value, 2u);
        }
        ASSERT_EQ(log.Count(), c.failed ? 1 : 0);
        if (c.failed)
        {
            EXPECT_EQ(log.Entries()[0].message, "AsyncResourceUpload failed.");
        }
    }
}

TEST_F(AsyncUploadManagerTest, AFailedReadIsReportedAndFinishesItsHandle)
{
    ConsoleCapture console;
    const AsyncUploadHandle handle = Queue(3, 16, "Grass");
    m_Manager.Step(m_Device, kAll, 1);
    Complete(0, 0, true);
    m_Manager.Step(m_Device, kAll, 1);
    EXPECT_TRUE(AsyncUploadManager::IsUploadDone(handle));
    EXPECT_EQ(console.Count("async texture load: failed to load Grass from Data/level0.resS\n"), 1);
    EXPECT_TRUE(m_Device.GetCalls().empty());

    // Waiting returns for a read that fails at once.
    s_FailAtOnce = true;
    const AsyncUploadHandle failing = Queue(4, 16, "Sand");
    // No step runs between queueing and waiting, so the wait itself has to get the read issued and
    // its failure collected.
    m_Manager.WaitForUpload(m_Device, failing, 1);
    EXPECT_TRUE(AsyncUploadManager::IsUploadDone(failing));
    EXPECT_EQ(console.Count("failed to load Sand"), 1);
}

TEST_F(AsyncUploadManagerTest, AZeroTimeSliceUploadsNothingButCollectsAndIssues)
{
    const AsyncUploadHandle first = Queue(1, 16);
    m_Manager.Step(m_Device, 0, 1);
    ASSERT_EQ(s_Requests.size(), 1u);
    Complete(0, 1);
    const AsyncUploadHandle second = Queue(2, 16);
    // The second read goes out although the first one is finished and still waits for its upload:
    // issuing does not depend on time left for uploads.
    m_Manager.Step(m_Device, 0, 1);
    EXPECT_EQ(s_Requests.size(), 2u);
    EXPECT_TRUE(m_Device.GetCalls().empty());
    EXPECT_FALSE(AsyncUploadManager::IsUploadDone(first));
    Complete(1, 2);
    m_Manager.Step(m_Device, kAll, 1);
    EXPECT_EQ(UploadedTextures(), std::vector<uint32_t>({1, 2}));
    EXPECT_TRUE(AsyncUploadManager::IsUploadDone(second));
}

TEST_F(AsyncUploadManagerTest, ThirtyTwoReadsFlyAndTheRestKeepTheirOrder)
{
    // Two records more than the 32 reads that may be in flight, so the last two must stay queued.
    for (uint32_t texture = 1; texture <= 34; ++texture)
        Queue(texture, 16);
    m_Manager.Step(m_Device, kAll, 1);
    ASSERT_EQ(s_Requests.size(), 32u);
    // Reads finish out of order; uploads follow the slot order.
    for (size_t i = 1; i < 32; ++i)
        Complete(i, static_cast<uint8_t>(i));
    // Reads 1 to 31 are done but slot 0 is still being read, and it holds back all uploads behind
    // it.
    m_Manager.Step(m_Device, kAll, 1);
    EXPECT_TRUE(UploadedTextures().empty());
    Complete(0, 0);
    m_Manager.Step(m_Device, kAll, 1);
    // One step uploaded the 32 waiting textures, which freed their slots, and then issued the
    // remaining two reads.
    ASSERT_EQ(s_Requests.size(), 34u);
    Complete(32, 32);
    Complete(33, 33);
    m_Manager.Step(m_Device, kAll, 1);
    std::vector<uint32_t> expected;
    for (uint32_t texture = 1; texture <= 34; ++texture)
        expected.push_back(texture);
    EXPECT_EQ(UploadedTextures(), expected);
}

TEST_F(AsyncUploadManagerTest, AnOversizedRecordIsHeldUntilNothingIsInFlightThenTheRingGrows)
{
    const AsyncUploadHandle small = Queue(1, 16);
    // Three megabytes cannot fit the one megabyte ring of this step size, so the record needs a
    // larger ring. The ring cannot be replaced while the small read still writes into it.
    const AsyncUploadHandle large = Queue(2, 3 * kMegabyte);
    m_Manager.Step(m_Device, kAll, 1);
    ASSERT_EQ(s_Requests.size(), 1u);
    // Stepping again must change nothing while the small read is open.
    m_Manager.Step(m_Device, kAll, 1);
    EXPECT_EQ(s_Requests.size(), 1u);
    EXPECT_EQ(m_Manager.GetRingSize(), kMegabyte);

    Complete(0, 1);
    // A single step uploads the small texture, finds nothing in flight any more, grows the ring
    // and issues the held read.
    m_Manager.Step(m_Device, kAll, 1);
    EXPECT_TRUE(AsyncUploadManager::IsUploadDone(small));
    EXPECT_EQ(m_Manager.GetRingSize(), 3 * kMegabyte);
    // The ring size is the three megabytes asked for, while the capacity is the next power of two,
    // four megabytes.
    EXPECT_EQ(m_Manager.GetRingCapacity(), 4 * kMegabyte);
    EXPECT_EQ(m_Manager.GetLargestSize(), 3 * kMegabyte);
    ASSERT_EQ(s_Requests.size(), 2u);
    Complete(1, 2);
    m_Manager.Step(m_Device, kAll, 1);
    EXPECT_TRUE(AsyncUploadManager::IsUploadDone(large));
    // Records without a name make two calls each, so index 2 is the upload of the second texture.
    EXPECT_EQ(m_Device.GetCalls()[2].data.size(), 3 * kMegabyte);
}

TEST_F(AsyncUploadManagerTest, AnEarlyFailureNeverFreesBytesAnOlderRecordStillHolds)
{
    // A and B fill most of the ring; C fits only by wrapping onto A's bytes.
    const uint64_t size = 400 * 1024;
    // In bytes, A takes 409600 and B 512000, together 921600 of 1048576. The 126976 left at the
    // end are too few for the 409600 of C.
    Queue(1, size);
    Queue(2, size + 100 * 1024);
    Queue(3, size);
    m_Manager.Step(m_Device, kAll, 1);
    ASSERT_EQ(s_Requests.size(), 2u);
    Complete(0, 0xAA);
    Complete(1, 0, true);
    // The zero time slice collects both results but leaves A waiting for its upload. The ring
    // frees from its oldest end, so giving back B's 512000 bytes now would really free A's 409600,
    // and C would be read over them.
    m_Manager.Step(m_Device, 0, 1);
    // C waits for A's upload rather than taking its bytes.
    ASSERT_EQ(s_Requests.size(), 2u);
    // With time to spend, A is uploaded first; then the bytes of A and B are both free and C can
    // start at the front.
    m_Manager.Step(m_Device, kAll, 1);
    ASSERT_EQ(s_Requests.size(), 3u);
    ASSERT_EQ(UploadedTextures(), std::vector<uint32_t>({1}));
    // A's bytes must still be the ones its own read delivered.
    EXPECT_EQ(m_Device.GetCalls()[0].data, std::vector<uint8_t>(size, 0xAA));
    Complete(2, 0xCC);
    m_Manager.Step(m_Device, kAll, 1);
    EXPECT_EQ(UploadedTextures(), std::vector<uint32_t>({1, 3}));
}

TEST_F(AsyncUploadManagerTest, APathLeavingTheFileFolderIsRefusedAndFinishesAtOnce)
{
    // Three ways out of the folder: a parent step at the start, an absolute path, and a path that
    // enters a folder but climbs two levels, which ends one above the start.
    for (const char* path : {"../secret.resS", "/etc/passwd", "sub/../../x"})
    {
        SCOPED_TRACE(path);
        AsyncUploadRecord* record = m_Manager.AcquireRecord();
        record->owningFilePath = "Data/level0";
        record->path = path;
        record->imageSize = 16;
        LogEntryRecorder log;
        const AsyncUploadHandle handle = m_Manager.QueueRecord(record);
        // The handle is done without any step, so a caller that waits for a refused record does
        // not hang.
        EXPECT_TRUE(AsyncUploadManager::IsUploadDone(handle));
        EXPECT_EQ(log.Count(), 1);
        EXPECT_EQ(m_Manager.GetEnqueued(), 0u);
    }
    m_Manager.Step(m_Device, kAll, 1);
    EXPECT_TRUE(s_Requests.empty());
}

TEST(AsyncUploadStepTests, TheFrameStepUsesTheQualityLevelsBufferSize)
{
    EnsureObjectModelStarted();
    // This manager is shared by the whole process, so the test has to leave it with nothing queued
    // and no ring.
    AsyncUploadManager& manager = GetAsyncUploadManager();
    // Without a device there is nothing to upload to.
    AsyncUploadStepWithQualitySettings();

    RecordingGfxDevice device;
    SetGfxDevice(&device);
    Produced<QualitySettings> settings;
    settings->m_QualitySettings.resize(1);
    settings->m_QualitySettings[0].asyncUploadBufferSize = 3;
    settings->m_CurrentQuality = 0;
    // The first pass runs without settings and expects the default of 4 megabytes; the second
    // installs the settings and expects their 3.
    for (QualitySettings* installed : {static_cast<QualitySettings*>(nullptr), settings.object})
    {
        SCOPED_TRACE(installed != nullptr);
        SetManagerInSlot(kQualitySettingsSlot, installed);
        AsyncUploadRecord* record = manager.AcquireRecord();
        record->owningFilePath = "Data/level0";
        record->path = "missing.resS";
        record->imageSize = 16;
        const AsyncUploadHandle handle = manager.QueueRecord(record);
        ConsoleCapture console;
        AsyncUploadStepWithQualitySettings();
        EXPECT_EQ(manager.GetRingSize(), (installed != nullptr ? 3 : 4) * kMegabyte);
        // The second step finishes the handle and goes idle, which frees the ring. The next pass
        // can then allocate one of the other size.
        AsyncUploadStepWithQualitySettings();
        EXPECT_TRUE(AsyncUploadManager::IsUploadDone(handle));
        EXPECT_EQ(manager.GetRingSize(), 0u);
    }
    // The device and the holder of the settings are locals of this test, so both global pointers
    // are cleared before they go out of scope.
    SetManagerInSlot(kQualitySettingsSlot, nullptr);
    SetGfxDevice(nullptr);
}
