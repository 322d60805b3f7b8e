/*
 * Checks that a canvas batch renderer joins the right intermediate list and draws its sub-batches
 * one by one. Make builds each renderer from the same fixed values, links it into m_Canvas and
 * registers it either with the given camera or, for a null camera, with m_SceneList. Clearing the
 * list that holds a renderer destroys it, so each test clears the lists it filled before it ends.
 * The draw test swaps a recording device in for the current one and reads the draws back from its
 * calls.
 */
#include "Runtime/Rendering/CanvasBatchIntermediateRenderer.h"

#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/IntermediateRendererList.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
class CanvasBatchRendererTest : public SceneGraphTest
{
protected:
    CanvasBatchIntermediateRenderer* Make(Camera* camera)
    {
        const CanvasBatchIntermediateRenderer::Buffers buffers{nullptr, nullptr, 24, nullptr};
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(3, 0, 0));
        return CanvasBatchIntermediateRenderer::Create(m_Canvas, buffers, matrix, 7, 1,
                                                       AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 0, 5, 0, 1, camera,
                                                       m_SceneList);
    }

    // Declared before m_SceneList and so destroyed after it, since members go in reverse order.
    CanvasBatchRendererList m_Canvas;
    IntermediateRendererList m_SceneList;
};

TEST_F(CanvasBatchRendererTest, WithACameraOnlyThatCameraDrawsIt)
{
    Kestrum::GameObject* gameObject = NewGameObject("Cam");
    m_Roots.push_back(gameObject);
    Camera* camera = AddNewComponent<Camera>(*gameObject);
    CanvasBatchIntermediateRenderer* forCamera = Make(camera);
    CanvasBatchIntermediateRenderer* forAll = Make(nullptr);
    ASSERT_EQ(camera->GetIntermediateRenderers().GetCount(), 1u);
    EXPECT_EQ(camera->GetIntermediateRenderers().GetNodes()[0].renderer, forCamera);
    ASSERT_EQ(m_SceneList.GetCount(), 1u);
    EXPECT_EQ(m_SceneList.GetNodes()[0].renderer, forAll);
    // The list holds world bounds: the local box is centred on 0 and Make's matrix moves it by 3
    // along x.
    EXPECT_EQ(m_SceneList.GetBounds()[0].m_Center.x, 3.0f);
    EXPECT_EQ(forAll->GetLayer(), 5);
    EXPECT_EQ(forAll->GetSortingValue(), 7);
    EXPECT_TRUE(forAll->IsVisible());

    int linked = 0;
    for (auto& node : m_Canvas)
    {
        EXPECT_TRUE(node.GetData() == forCamera || node.GetData() == forAll);
        ++linked;
    }
    EXPECT_EQ(linked, 2);
    // From here on forCamera and forAll dangle, so only the canvas list itself may be looked at.
    camera->ClearIntermediateRenderers(0);
    m_SceneList.Clear(0);
    EXPECT_TRUE(m_Canvas.empty()) << "destroyed renderers leave the canvas list";
}

TEST_F(CanvasBatchRendererTest, RenderDrawsEachSubBatchWithItsOwnValues)
{
    RecordingGfxDevice device;
    // Null when no device exists yet, so the last line restores that state as well.
    GfxDevice* previous = IsGfxDeviceCreated() ? GetGfxDevice() : nullptr;
    SetGfxDevice(&device);
    CanvasBatchIntermediateRenderer* renderer = Make(nullptr);
    ShaderPropertySheet* values = KS_NEW(ShaderPropertySheet, MemoryLabel::Default)(MemoryLabel::Default);
    values->SetFloat(FastPropertyName(3), 0.5f);
    DrawBuffersRange first;
    first.indexCount = 6;
    DrawBuffersRange second;
    second.firstIndexByte = 12;
    second.indexCount = 3;
    renderer->AddSubBatch(first, values);
    renderer->AddSubBatch(second, nullptr);
    // The renderer keeps its own copy.
    values->SetFloat(FastPropertyName(3), 2.0f);
    // The caller's reference is gone before Render, so drawing has to work from what AddSubBatch
    // took.
    values->Release(MemoryLabel::Default);

    renderer->Render(0);
    std::vector<DrawBuffersRange> drawn;
    for (const RecordingGfxDevice::Call& call : device.GetCalls())
    {
        if (call.kind == RecordingGfxDevice::CallKind::kDrawBuffers)
        {
            ASSERT_EQ(call.streams.size(), 1u);
            EXPECT_EQ(call.streams[0].stride, 24u);
            ASSERT_EQ(call.ranges.size(), 1u);
            drawn.push_back(call.ranges[0]);
        }
    }
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].indexCount, 6u);
    EXPECT_EQ(drawn[1].firstIndexByte, 12u);
    // The renderer goes while the recording device is still current, and the device is a local, so
    // it must be replaced before it leaves scope.
    m_SceneList.Clear(0);
    SetGfxDevice(previous);
}
}
