/*
 * Drives the global flare manager through a frame and checks its slots, the visibility it keeps
 * per camera, and the vertex jobs it hands to the fixture's device. A camera has to be added
 * before its flares can fade, and a flare takes a slot from AddFlare and its data from
 * UpdateFlare. RenderFlares then fades the flares and schedules geometry for those that can be
 * drawn. In the device's record, an outer entry is one scheduled batch and the numbers inside it
 * are the vertex counts of its jobs.
 */
#include "Runtime/Rendering/Flares/FlareManager.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Flares/Flare.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Tests/Runtime/Rendering/Halos/ScreenEffectsTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
class FlareManagerTest : public ScreenEffectsTest
{
protected:
    void TearDown() override
    {
        // The manager's slots refer to the flares, so it goes before the objects. The shader
        // switch is reset here as well, so a test that fails early cannot affect the next one.
        DestroyFlareManager();
        for (Object* object : m_Objects)
            DeleteObjectImmediately(object);
        SetEngineShadersWithheld(false);
        ScreenEffectsTest::TearDown();
    }

    Texture2D& NewTexture()
    {
        auto* texture = KS_NEW(Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        EXPECT_TRUE(texture->InitTextureStorage(8, 8, kTexFormatRGBA32, 0, 1, 1, nullptr));
        m_Objects.push_back(texture);
        return *texture;
    }
    // The texture is what makes the flare drawable; a test can take it away again with
    // SetTexture(nullptr).
    Flare& NewFlare(Texture2D& texture, int elements)
    {
        auto* flare = KS_NEW(Flare, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(flare);
        std::vector<FlareElement> list(static_cast<size_t>(elements));
        flare->SetElements(list.data(), elements);
        flare->SetTexture(&texture);
        flare->SetUseFog(false);
        m_Objects.push_back(flare);
        return *flare;
    }
    // A fully visible point flare in front of the camera.
    int32_t AddVisibleFlare(Flare& flare)
    {
        // A single RenderFlares call is enough to draw a flare set up this way, so the tests below
        // need no run-up frames.
        FlareManager& flares = GetFlareManager();
        const int32_t index = flares.AddFlare();
        flares.UpdateFlare(index, &flare, Vector3f(0.0f, 0.0f, 10.0f), false, ColorRGBAf(1, 1, 1, 1), 1, 6, 1.0f,
                           1000.0f);
        return index;
    }

    std::vector<Object*> m_Objects;
};

TEST_F(FlareManagerTest, FreedSlotsAreReusedWithEveryCameraVisibilityReset)
{
    FlareManager& flares = GetFlareManager();
    EXPECT_EQ(flares.AddFlare(), 0);
    EXPECT_EQ(flares.AddFlare(), 1);
    // The camera joins after two flares exist, so its array must start at their number; the third
    // flare below covers growth in the other order.
    flares.AddCamera(*m_Camera);
    ASSERT_NE(flares.GetVisibility(*m_Camera), nullptr);
    EXPECT_EQ(flares.GetVisibility(*m_Camera)->size(), 2u);
    EXPECT_EQ(flares.AddFlare(), 2);
    EXPECT_EQ(flares.GetVisibility(*m_Camera)->size(), 3u) << "every camera's array grows with the list";
    // Deleting marks the slot unused and leaves the list as long as it was, so the indices held
    // for other flares stay valid. The next AddFlare takes the free slot.
    flares.DeleteFlare(0);
    EXPECT_EQ(flares.GetFlares()[0].used, 0);
    EXPECT_EQ(flares.AddFlare(), 0);
    EXPECT_EQ(flares.GetFlares()[0].used, 1);
    const FlareEntry fresh;
    EXPECT_EQ(fresh.fadeSpeed, 3.0f);
    EXPECT_EQ(fresh.ignoreLayerMask, -1);
    flares.RemoveCamera(*m_Camera);
    EXPECT_EQ(flares.GetVisibility(*m_Camera), nullptr);
}

TEST_F(FlareManagerTest, AllDrawnFlaresShareOneChunkOfQuads)
{
    Texture2D& a = NewTexture();
    Texture2D& b = NewTexture();
    FlareManager& flares = GetFlareManager();
    flares.AddCamera(*m_Camera);
    // Three flares of two elements, at four vertices an element, make 3 * 2 * 4 = 24. The change
    // of texture between them does not split the job.
    for (Texture2D* texture : {&a, &b, &a})
        AddVisibleFlare(NewFlare(*texture, 2));
    flares.RenderFlares();
    ASSERT_EQ(m_Device.scheduledJobVertices.size(), 1u);
    EXPECT_EQ(m_Device.scheduledJobVertices[0], std::vector<uint32_t>{24});
    EXPECT_EQ(m_Device.scheduledPrimitiveTypes[0], kPrimitiveQuads);
}

TEST_F(FlareManagerTest, AFlareWhoseElementsWouldOverflowARecordStartsTheNextJob)
{
    Texture2D& texture = NewTexture();
    FlareManager& flares = GetFlareManager();
    flares.AddCamera(*m_Camera);
    AddVisibleFlare(NewFlare(texture, 40));
    AddVisibleFlare(NewFlare(texture, 30));
    AddVisibleFlare(NewFlare(texture, 20));
    flares.RenderFlares();
    ASSERT_EQ(m_Device.scheduledJobVertices.size(), 1u);
    // The first job takes 40 elements, 160 vertices. Adding 30 would make 70, too many for a
    // record, so the second flare moves whole to the next job, where 30 + 20 = 50 elements give
    // 200 vertices. Both jobs still belong to one batch.
    EXPECT_EQ(m_Device.scheduledJobVertices[0], (std::vector<uint32_t>{160, 200}));
}

TEST_F(FlareManagerTest, FlaresOutOfViewOrWithoutTheirTextureAreNotDrawnButStillFade)
{
    Texture2D& texture = NewTexture();
    FlareManager& flares = GetFlareManager();
    flares.AddCamera(*m_Camera);
    Flare& flare = NewFlare(texture, 1);
    // Takes slot 0; the flare without a texture added later gets slot 1, which are the indices
    // read at the end.
    const int32_t behind = flares.AddFlare();
    flares.UpdateFlare(behind, &flare, Vector3f(0.0f, 0.0f, -10.0f), false, ColorRGBAf(1, 1, 1, 1), 1, 6, 1.0f, 3.0f);
    Flare& bare = NewFlare(texture, 1);
    bare.SetTexture(nullptr);
    AddVisibleFlare(bare);
    flares.RenderFlares();
    EXPECT_TRUE(m_Device.scheduledJobVertices.empty());
    // A point flare behind the camera has the goal 0, so it never leaves its starting value.
    EXPECT_EQ((*flares.GetVisibility(*m_Camera))[0], 0.0f);
    EXPECT_GT((*flares.GetVisibility(*m_Camera))[1], 0.0f) << "a flare without a texture still fades";
}

TEST_F(FlareManagerTest, WithoutTheFlareShaderNothingIsDrawnOrFaded)
{
    SetEngineShadersWithheld(true);
    FlareManager& flares = GetFlareManager();
    flares.AddCamera(*m_Camera);
    AddVisibleFlare(NewFlare(NewTexture(), 1));
    flares.RenderFlares();
    EXPECT_TRUE(m_Device.scheduledJobVertices.empty());
    // Missing shaders end the call before the fading step: the same flare would otherwise have a
    // visibility above 0 by now.
    EXPECT_EQ((*flares.GetVisibility(*m_Camera))[0], 0.0f);
}

TEST_F(FlareManagerTest, WithoutAChunkNothingIsDrawn)
{
    FlareManager& flares = GetFlareManager();
    flares.AddCamera(*m_Camera);
    AddVisibleFlare(NewFlare(NewTexture(), 1));
    // Makes the device unable to provide vertex memory, the case in which the shared chunk has a
    // null pointer.
    m_Device.SetBufferWritesFail(true);
    flares.RenderFlares();
    m_Device.SetBufferWritesFail(false);
    // The batch is still requested from the device; it is the null vertex pointer below that shows
    // there was nowhere to write.
    EXPECT_EQ(m_Device.scheduledJobVertices.size(), 1u);
    EXPECT_EQ(m_Device.GetGeometryJobs().GetSharedChunk().vertexPointer, nullptr);
}
}
