// The per-event lists of command buffers: references taken and released, replay in list order,
// and copies that share nothing with their source.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/Rendering/RenderLoops/CameraCommandBuffers.h"
#include "Runtime/Rendering/RenderLoops/RenderingCommandBuffer.h"
#include "Runtime/Shaders/GlobalShaderState.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The plugin callback is a plain function that gets only an event ID, so its calls are recorded in
// a global. A test clears it before it starts, or it would see the events of an earlier one.
std::vector<int32_t> s_CameraListCallbackEvents;

void RecordCameraListCallback(int32_t eventID)
{
    s_CameraListCallbackEvents.push_back(eventID);
}

// The caller owns the one reference the new buffer starts with and has to release it, whatever
// lists the buffer is added to.
RenderingCommandBuffer* MakeCallbackBuffer(const char* name, int32_t eventID)
{
    RenderingCommandBuffer* buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)(name);
    buffer->AppendPluginCallback(&RecordCameraListCallback, eventID);
    return buffer;
}

// Replays run against a device.
class CameraCommandBuffersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousDevice = GetGfxDevice();
        SetGfxDevice(&m_Device);
    }
    // The device is a member of the fixture, so the global pointer must be put back before the
    // fixture is destroyed.
    void TearDown() override { SetGfxDevice(m_PreviousDevice); }

    NullGfxDevice m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
};

TEST_F(CameraCommandBuffersTest, ListsHoldReferencesAndReplayFirstToLast)
{
    s_CameraListCallbackEvents.clear();
    CameraCommandBuffers lists(kCameraRenderEventCount);
    RenderingCommandBuffer* first = MakeCallbackBuffer("first", 1);
    RenderingCommandBuffer* second = MakeCallbackBuffer("second", 2);
    lists.Add(kCameraEventForwardOpaqueEnd, *first);
    lists.Add(kCameraEventForwardOpaqueEnd, *second);
    lists.Add(kCameraEventReflectionsEnd, *first);
    // One reference from the creation and one for each of the two lists that hold it.
    EXPECT_EQ(first->GetRefCount(), 3);

    GlobalShaderState context;
    // An event with no buffers replays nothing and is not an error.
    lists.Execute(kCameraEventForwardOpaqueStart, context);
    EXPECT_TRUE(s_CameraListCallbackEvents.empty());
    lists.Execute(kCameraEventForwardOpaqueEnd, context);
    EXPECT_EQ(s_CameraListCallbackEvents, (std::vector<int32_t>{1, 2}));

    lists.Clear(kCameraEventForwardOpaqueEnd);
    EXPECT_EQ(lists.GetBufferCount(kCameraEventForwardOpaqueEnd), 0u);
    // Clearing one event gives back only that list's reference: the first buffer goes from 3 to 2,
    // as the reflections list still holds it, and the second from 2 to 1.
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(second->GetRefCount(), 1);
    lists.ClearAll();
    EXPECT_EQ(first->GetRefCount(), 1);
    // The lists are empty by now, so these are the last references.
    first->Release(MemoryLabel::Renderer);
    second->Release(MemoryLabel::Renderer);
}

TEST_F(CameraCommandBuffersTest, CopiesAreNewBuffersIndependentOfTheSource)
{
    s_CameraListCallbackEvents.clear();
    CameraCommandBuffers source(kLightShadowEventCount);
    RenderingCommandBuffer* shared = MakeCallbackBuffer("shadow", 7);
    source.Add(kLightEventShadowMapStart, *shared);
    source.Add(kLightEventShadowMaskEnd, *shared);
    // The same buffer may stand twice in one list. It then takes two references and replays twice.
    source.Add(kLightEventShadowMaskEnd, *shared);

    // A target with other lists and a buffer of its own takes the source's shape.
    CameraCommandBuffers copy(kCameraRenderEventCount);
    RenderingCommandBuffer* own = MakeCallbackBuffer("own", 1);
    copy.Add(kCameraEventSkyboxStart, *own);
    copy.CopyFrom(source);
    // The target dropped its own lists, and their references, before it took the source's.
    EXPECT_EQ(own->GetRefCount(), 1);
    own->Release(MemoryLabel::Renderer);

    // The number of events is copied as well, so the target no longer has the camera's range of
    // events.
    ASSERT_EQ(copy.GetEventCount(), kLightShadowEventCount);
    EXPECT_EQ(copy.GetBufferCount(kLightEventShadowMapStart), 1u);
    EXPECT_EQ(copy.GetBufferCount(kLightEventShadowMapEnd), 0u);
    EXPECT_EQ(copy.GetBufferCount(kLightEventShadowMaskEnd), 2u);
    // The copies did not take references to the source buffer.
    EXPECT_EQ(shared->GetRefCount(), 4);

    // Recording more into the source buffer does not reach the copies.
    shared->AppendPluginCallback(&RecordCameraListCallback, 8);
    GlobalShaderState context;
    // Two entries give two calls with 7. An 8 here would mean that the copies share the source's
    // recorded commands.
    copy.Execute(kLightEventShadowMaskEnd, context);
    EXPECT_EQ(s_CameraListCallbackEvents, (std::vector<int32_t>{7, 7}));

    // Once the source's three references and the creator's own are gone the original buffer no
    // longer exists, yet the copy must still replay.
    source.ClearAll();
    EXPECT_EQ(shared->GetRefCount(), 1);
    shared->Release(MemoryLabel::Renderer);
    s_CameraListCallbackEvents.clear();
    copy.Execute(kLightEventShadowMapStart, context);
    EXPECT_EQ(s_CameraListCallbackEvents, (std::vector<int32_t>{7}));
    copy.ClearAll();
}
}
