// The batched sprite draw's jobs: many jobs writing their parts of one chunk on worker threads
// while the geometry they read is shared by every sprite, each giving its references back.

#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Rendering/Sprites/SpriteBatch.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using namespace kestrum::test;

// Makes the recording device current for the test, so that the vertex bytes written by the jobs
// can be read back from its calls, and restores the previous device afterwards.
class SpriteBatchConcurrencyTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        m_PreviousDevice = GetGfxDevice();
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // The scene goes first because its renderers refer to the sprites, and the device is
        // switched back only when both are gone.
        SceneGraphTest::TearDown();
        for (Sprite* sprite : m_Sprites)
            DeleteObjectImmediately(sprite);
        SetGfxDevice(m_PreviousDevice);
    }

    // Declared before the device, so it is destroyed after it.
    ScopedJobQueue m_Queue{4};
    RecordingGfxDevice m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
    std::vector<Sprite*> m_Sprites;
};

// Each sprite gets its own x position, so a job that wrote into another sprite's vertices, or left
// some unwritten, would show up in the recorded bytes.
TEST_F(SpriteBatchConcurrencyTest, JobsWriteTheirOwnSpritesAndReleaseTheSharedGeometry)
{
    auto* sprite = KS_NEW(Sprite, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    Object::RegisterWithNewInstanceID(sprite);
    m_Sprites.push_back(sprite);
    // 100 pixels at 100 pixels per unit make a quad one unit wide, centred on its pivot: x runs
    // from -0.5 to 0.5.
    sprite->SetGeometry(Rectf(0, 0, 100, 100), 100.0f, Vector2f(0.5f, 0.5f));
    sprite->GetRenderData().GenerateQuad(sprite->GetRect(), sprite->GetOffset(), 100.0f);
    // 1000 quads of one shared geometry: 4000 vertices, one group written by 16 jobs.
    constexpr int kSprites = 1000;
    std::vector<SpriteBatchNode> nodes;
    for (int i = 0; i < kSprites; ++i)
    {
        Kestrum::GameObject* gameObject = NewGameObject("Sprite");
        m_Roots.push_back(gameObject);
        SpriteRenderer* renderer = AddNewComponent<SpriteRenderer>(*gameObject);
        renderer->SetSprite(sprite->GetInstanceID());
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(float(i), 0.0f, 0.0f));
        nodes.push_back(SpriteBatchNode{renderer, matrix});
    }
    ShaderChannelAssignments assignments;
    assignments.Clear();
    assignments.Bind(0, 0);
    assignments.Bind(2, 1);
    assignments.Bind(3, 2);
    const SpriteBatchReport report = RenderSpriteBatch(m_Device, nodes.data(), nodes.size(), assignments);
    // The expected list has a single element, 16: one group, split over sixteen jobs.
    ASSERT_EQ(report.groupJobs, std::vector<int32_t>{16});
    // Just the sprite's own reference is left, so every reference taken for the batch has been
    // given back by the time the call returns.
    EXPECT_EQ(sprite->GetRenderData().GetSharedData()->GetRefCount(), 1);
    ASSERT_EQ(m_Device.CountCalls(RecordingGfxDevice::CallKind::kDrawBuffers), 1u);
    for (const RecordingGfxDevice::Call& call : m_Device.GetCalls())
    {
        if (call.kind != RecordingGfxDevice::CallKind::kDrawBuffers)
            continue;
        const uint32_t base = call.ranges[0].baseVertex;
        for (int i = 0; i < kSprites; ++i)
        {
            float x = 0.0f;
            // Reads x of the second vertex of each quad, at 24 bytes per vertex. With a base of 0,
            // sprite 2 is read at (2 * 4 + 1) * 24 = 216 and must give 2 + 0.5 = 2.5. The copy
            // avoids reading a float through a byte pointer.
            std::memcpy(&x, call.vertexBytes.data() + (base + uint32_t(i) * 4 + 1) * 24, sizeof(x));
            ASSERT_FLOAT_EQ(x, float(i) + 0.5f) << "sprite " << i;
        }
    }
}
}
