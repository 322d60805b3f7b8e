/*
 * Checks that the device's two upload calls go to a replaceable pair of functions, with their
 * arguments unchanged. Recording functions take the place of the real ones and append each call to
 * a shared list that the test then reads. The pair is global, so the test keeps the previous one
 * and installs it again at the end.
 */
#include "Runtime/GraphicsDevice/AsyncUploadFunctions.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Rendering/Textures/AsyncUpload/AsyncUploadRecord.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A device upload call as the installed functions saw it; a step has no handle.
struct UploadCall
{
    const GfxDevice* device;
    int32_t timeSliceMs;
    int32_t bufferSizeMB;
    const AsyncUploadHandle* handle;
};

// Lives at namespace scope because the recorders are installed as plain function pointers and
// cannot capture a local list.
std::vector<UploadCall> s_UploadCalls;

void RecordUploadStep(GfxDevice& device, int32_t timeSliceMs, int32_t bufferSizeMB)
{
    s_UploadCalls.push_back({&device, timeSliceMs, bufferSizeMB, nullptr});
}

void RecordUploadWait(GfxDevice& device, const AsyncUploadHandle& handle, int32_t bufferSizeMB)
{
    // A wait is given no time slice, so -1 fills the field.
    s_UploadCalls.push_back({&device, -1, bufferSizeMB, &handle});
}

TEST(AsyncUploadFunctionsTest, TheDevicesUploadCallsRunTheInstalledFunctions)
{
    kestrum::test::EnsureObjectModelStarted();
    RecordingGfxDevice device;
    const AsyncUploadFunctions textures = SetAsyncUploadFunctions({&RecordUploadStep, &RecordUploadWait});
    EXPECT_NE(textures.step, nullptr) << "the textures install theirs before main";
    EXPECT_NE(textures.wait, nullptr);
    s_UploadCalls.clear();
    const AsyncUploadHandle handle;
    device.AsyncResourceUpload(2, 4);
    device.SyncAsyncResourceUpload(handle, 8);
    ASSERT_EQ(s_UploadCalls.size(), 2u);
    EXPECT_EQ(s_UploadCalls[0].device, &device);
    EXPECT_EQ(s_UploadCalls[0].timeSliceMs, 2);
    EXPECT_EQ(s_UploadCalls[0].bufferSizeMB, 4);
    EXPECT_EQ(s_UploadCalls[0].handle, nullptr);
    EXPECT_EQ(s_UploadCalls[1].device, &device);
    EXPECT_EQ(s_UploadCalls[1].bufferSizeMB, 8);
    // The address is compared, so the handle must arrive by reference and not as a copy.
    EXPECT_EQ(s_UploadCalls[1].handle, &handle);

    // Nothing installed: the calls do nothing.
    EXPECT_EQ(SetAsyncUploadFunctions({}).step, &RecordUploadStep);
    device.AsyncResourceUpload(2, 4);
    device.SyncAsyncResourceUpload(handle, 8);
    // Still the two calls from before: the device has to accept an empty pair without calling
    // through null.
    EXPECT_EQ(s_UploadCalls.size(), 2u);
    SetAsyncUploadFunctions(textures);
}
}
