// The skinned mesh renderer's mesh, blend-shape weights and their animation binding, the skinning
// record it prepares, its bounds and its render nodes.

#include "Runtime/Animation/Bindings/SkinnedMeshBlendShapeBinding.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GPUSkinning.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeQueue.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"
#include "Runtime/Rendering/Skinning/BlendShapeChannels.h"
#include "Runtime/Rendering/Skinning/SkinMatrixSource.h"
#include "Runtime/Rendering/Skinning/SkinMeshInfo.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RecordingAnimation.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Three vertices, one bone each, two bind poses and two one-frame blend-shape channels.
void FillSkinnedTriangle(Mesh& mesh, int32_t lastBone)
{
    // The corners sit at the origin, at x = 1 and at y = 1, so a bounds test can tell from the
    // edges which vertex a bone has moved.
    const Vector3f positions[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    mesh.SetVertices(positions, 3);
    const int32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh.SetTriangles(triangle, 3, 0, kPrimitiveTriangles));
    // Each entry lists four weights and then four bone indices. Vertex 0 follows bone 0, vertex 1
    // follows bone 1 and vertex 2 follows lastBone. With two bind poses below, lastBone = 2 is the
    // first index that has no bind pose.
    const BoneInfluence skin[3] = {
        {{1, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {1, 0, 0, 0}}, {{1, 0, 0, 0}, {lastBone, 0, 0, 0}}};
    ASSERT_TRUE(mesh.SetBoneWeights(skin, 3));
    // Identity bind poses leave the vertices untouched at rest, so a bone moved by (0, 10, 0)
    // lifts its vertices by exactly 10.
    Matrix4x4f bindPoses[2];
    bindPoses[0].SetIdentity();
    bindPoses[1].SetIdentity();
    mesh.SetBindposes(bindPoses, 2);
    // The shape data is filled in place, and the frame numbers double as array positions. This
    // holds only while the mesh starts without any shapes.
    BlendShapeData& shapes = mesh.GetBlendShapeData();
    for (uint32_t frame = 0; frame < 2; ++frame)
    {
        // Each frame moves one vertex by 1 along z: frame 0 moves vertex 0 and frame 1 moves
        // vertex 1. The shape pushed next covers just that one entry.
        shapes.vertices.push_back(BlendShapeVertex{Vector3f(0, 0, 1), Vector3f(0, 0, 0), Vector3f(0, 0, 0), frame});
        shapes.shapes.push_back(MeshBlendShape{frame, 1, 0, 0});
        shapes.fullWeights.push_back(100.0f);
    }
    // Each channel owns one frame. Channel 0 keeps the frame index that resize gave it, and
    // channel 1 is pointed at frame 1.
    shapes.channels.resize(2);
    shapes.channels[0].frameCount = 1;
    shapes.channels[1].frameIndex = 1;
    shapes.channels[1].frameCount = 1;
}

// Matches any part of a message, so a test can name the telling words without repeating the whole
// entry.
bool Logged(const LogEntryRecorder& log, const std::string& text)
{
    for (const LogEntryRecorder::Entry& entry : log.Entries())
        if (entry.message.find(text) != std::string::npos)
            return true;
    return false;
}

// A recording device that, once asked to, offers GPU skinning and notes, for every GPU skinning
// request, whether the caller marked it as the frame's last.
class GPUSkinningDevice final : public RecordingGfxDevice
{
public:
    // Only its existence matters to the tests: SkinOnGPU below ignores the buffer it is given, so
    // a bone count of 0 is enough.
    class PoseBuffer final : public GPUSkinPoseBuffer
    {
    public:
        uint32_t GetBoneCount() const override { return 0; }
    };

    // Returns null until a test sets offersPoseBuffers, so the other tests run on a device that
    // has no pose buffers to give. The caller owns the result and hands it back through
    // DeleteGPUSkinPoseBuffer.
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override { return offersPoseBuffers ? new PoseBuffer : nullptr; }
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer) override { delete buffer; }
    // Skins nothing and appends one flag per request, so lastFlags shows both how many requests
    // came and in which order.
    void SkinOnGPU(const GPUSkinningSource&, GfxBuffer*, GPUSkinPoseBuffer*, bool lastThisFrame) override
    {
        lastFlags.push_back(lastThisFrame);
    }

    bool offersPoseBuffers = false;
    std::vector<bool> lastFlags;
};

// Each test gets a renderer on the object "Skinned" with two bones but no mesh; a test sets the
// mesh it needs. The bones are roots of their own and not children of the renderer, so moving one
// side leaves the other in place.
class SkinnedMeshRendererTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        // The recording device is installed before the renderer exists, so the renderer never
        // works against another device.
        SetGfxDevice(&m_Device);
        Kestrum::GameObject* object = NewGameObject("Skinned");
        m_Roots.push_back(object);
        for (const char* name : {"Bone0", "Bone1"})
        {
            Kestrum::GameObject* bone = NewGameObject(name);
            m_Roots.push_back(bone);
            // Bones are held by instance ID and not by pointer, so a test that wants to move one
            // goes through Deref.
            m_Bones.push_back(PPtr<Transform>(TransformOf(*bone).GetInstanceID()));
        }
        m_Renderer = AddNewComponent<SkinnedMeshRenderer>(*object);
        m_Renderer->AwakeFromLoad(4);
        m_Renderer->SetBones(m_Bones);
    }
    void TearDown() override
    {
        // The scene goes first, while the meshes its renderers use are still alive. The device
        // goes last, so that whatever is released before it still finds it installed.
        SceneGraphTest::TearDown();
        m_Meshes.clear();
        SetGfxDevice(nullptr);
    }

    // The fixture owns the mesh until TearDown or until a test clears m_Meshes. The returned
    // reference stays good when the vector grows, because the vector holds pointers. A failed
    // assertion in FillSkinnedTriangle leaves only that function, so a half-filled mesh would
    // still be returned here.
    Mesh& NewSkinnedMesh(int32_t lastBone = 1)
    {
        m_Meshes.emplace_back(std::make_unique<Produced<Mesh>>());
        Mesh& mesh = *m_Meshes.back()->object;
        FillSkinnedTriangle(mesh, lastBone);
        return mesh;
    }

    // Declared first so that it is built before the other members here and destroyed after them.
    ScopedJobQueue m_Queue{2};
    GPUSkinningDevice m_Device;
    std::vector<std::unique_ptr<Produced<Mesh>>> m_Meshes;
    dynamic_array<PPtr<Transform>> m_Bones{MemoryLabel::DynamicArray};
    SkinnedMeshRenderer* m_Renderer = nullptr;
};

TEST_F(SkinnedMeshRendererTest, WeightsGrowWithZerosUpToTheChannelsAndOthersAreRefused)
{
    m_Renderer->SetMesh(&NewSkinnedMesh());
    ASSERT_EQ(2, m_Renderer->GetBlendShapeCount());
    EXPECT_EQ(0.0f, m_Renderer->GetBlendShapeWeight(1)) << "a channel without a stored weight reads 0";

    // Nothing is stored yet, so writing weight 1 must also create weight 0, which then reads 0.
    // Reading index 2, one past the channels, also gives 0 and does not fail.
    m_Renderer->SetBlendShapeWeight(1, 30.0f);
    EXPECT_EQ(0.0f, m_Renderer->GetBlendShapeWeight(0));
    EXPECT_EQ(30.0f, m_Renderer->GetBlendShapeWeight(1));
    EXPECT_EQ(0.0f, m_Renderer->GetBlendShapeWeight(2));

    // These are the nearest indices on either side of the valid range 0 to 1. Writing to them is
    // refused with a message, unlike reading.
    for (int32_t index : {-1, 2})
    {
        LogEntryRecorder log;
        m_Renderer->SetBlendShapeWeight(index, 5.0f);
        EXPECT_TRUE(Logged(log, "Array index (" + std::to_string(index) + ") is out of bounds (size=2)")) << index;
    }
    // The refused writes have not disturbed the stored weight.
    EXPECT_EQ(30.0f, m_Renderer->GetBlendShapeWeight(1));
}

TEST_F(SkinnedMeshRendererTest, ChangingOrDeletingTheMeshResetsTheChannelCount)
{
    m_Renderer->SetMesh(&NewSkinnedMesh());
    EXPECT_EQ(2, m_Renderer->GetBlendShapeCount());
    m_Renderer->SetMesh(nullptr);
    EXPECT_EQ(0, m_Renderer->GetBlendShapeCount());
    EXPECT_EQ(nullptr, m_Renderer->GetCachedMesh());

    m_Renderer->SetMesh(&NewSkinnedMesh());
    // Destroys every mesh of the test, including the one the renderer is using. The renderer must
    // let go of it by itself, or its cached pointer would dangle.
    m_Meshes.clear(); // "OnDidModifyMeshDelete"
    EXPECT_EQ(nullptr, m_Renderer->GetCachedMesh());
    EXPECT_EQ(0, m_Renderer->GetBlendShapeCount());
}

TEST_F(SkinnedMeshRendererTest, RecordAppliesChannelsUpToTheLastWeightAboveTheEpsilon)
{
    m_Renderer->SetMesh(&NewSkinnedMesh());
    struct Case
    {
        float first;
        float second;
        int32_t blendCount;
    };
    // A weight of 0.0001 still counts as zero, while 0.00011 counts as set. The count runs up to
    // the last set channel and does not skip earlier ones: weights 0 and 0.5 give 2, although
    // channel 0 adds nothing.
    for (const Case& c : {Case{0.0f, 0.0001f, 0}, Case{0.00011f, 0.0f, 1}, Case{0.0f, 0.5f, 2}})
    {
        m_Renderer->SetBlendShapeWeight(0, c.first);
        m_Renderer->SetBlendShapeWeight(1, c.second);
        // The flag permits GPU skinning but does not force it, so the record may still come back
        // for the CPU.
        SkinMeshInfo* info = m_Renderer->PrepareSkin(SkinnedMeshRenderer::kAllowGPU);
        ASSERT_NE(nullptr, info);
        EXPECT_EQ(c.blendCount, info->blendCount) << c.first << ", " << c.second;
        EXPECT_EQ(2, info->boneCount);
        EXPECT_FALSE(info->skinOnGPU) << "no GPU skinning on this device";
        // The record belongs to the caller, so each pass has to free its own.
        FreeSkinMeshInfo(info);
    }
}

TEST_F(SkinnedMeshRendererTest, StoredQualitiesOtherThanOneAndTwoSkinWithFourBones)
{
    m_Renderer->SetMesh(&NewSkinnedMesh());
    // 1 and 2 are taken as they are, and 4 stands for itself. 3 and 7 are stored values without a
    // bone count of their own and fall back to 4.
    for (int32_t quality : {1, 2, 3, 4, 7})
    {
        m_Renderer->SetQuality(quality);
        SkinMeshInfo* info = m_Renderer->PrepareSkin(0);
        ASSERT_NE(nullptr, info);
        const int32_t expected = quality <= 2 ? quality : 4;
        EXPECT_EQ(expected, info->bonesPerVertex) << quality;
        // The influences must be the ones the mesh returns for the bone count in use, not for the
        // stored quality. For quality 3 that is the data for four bones.
        EXPECT_EQ(m_Meshes.back()->object->GetSkinData(expected), info->influences) << quality;
        FreeSkinMeshInfo(info);
    }
}

TEST_F(SkinnedMeshRendererTest, BoneIndexPastTheBindPosesIsLoggedAndNotSkinned)
{
    // Vertex 2 names bone 2, while the two bind poses allow only 0 and 1. The whole mesh is then
    // refused, so there is no record to free.
    m_Renderer->SetMesh(&NewSkinnedMesh(2));
    LogEntryRecorder log;
    EXPECT_EQ(nullptr, m_Renderer->PrepareSkin(0));
    EXPECT_TRUE(Logged(log, "Bone influences do not match bones."));
}

TEST_F(SkinnedMeshRendererTest, BlendShapesBreakingTheirArraysAreLoggedOnceAndNotApplied)
{
    Mesh& mesh = NewSkinnedMesh();
    // Channel 1 starts at frame 1 and now claims 3 frames, which would end at frame 4 where only 2
    // exist. The change comes before SetMesh because the check has already logged by the time
    // SetMesh returns.
    mesh.GetBlendShapeData().channels[1].frameCount = 3;
    LogEntryRecorder log;
    m_Renderer->SetMesh(&mesh);
    EXPECT_EQ(1, log.Count());
    m_Renderer->SetBlendShapeWeight(1, 50.0f);
    SkinMeshInfo* info = m_Renderer->PrepareSkin(0);
    ASSERT_NE(nullptr, info);
    // On an intact mesh a weight of 50 on channel 1 would give a count of 2. The record is still
    // made, since the bones are in order and only the blend shapes are dropped.
    EXPECT_EQ(0, info->blendCount);
    FreeSkinMeshInfo(info);
    EXPECT_EQ(1, log.Count()) << "checked once per mesh";
}

TEST_F(SkinnedMeshRendererTest, RenderSkinsIntoItsOwnBufferAndDrawsWithIt)
{
    m_Renderer->SetMesh(&NewSkinnedMesh());
    // Only positions are bound, which keeps the skinned vertex down to three floats.
    ShaderChannelAssignments channels;
    channels.Clear();
    channels.Bind(kShaderChannelVertex, kShaderChannelVertex);
    m_Renderer->Render(0, channels);
    ASSERT_NE(nullptr, m_Renderer->GetSkinnedVertexBuffer());
    const RecordingGfxDevice::Call* write = nullptr;
    const RecordingGfxDevice::Call* draw = nullptr;
    // Later calls replace earlier ones, so after the loop write and draw hold the last call of
    // each kind, or null if there was none.
    for (const RecordingGfxDevice::Call& call : m_Device.GetCalls())
    {
        write = call.kind == RecordingGfxDevice::CallKind::kBeginBufferWrite ? &call : write;
        draw = call.kind == RecordingGfxDevice::CallKind::kDrawBuffers ? &call : draw;
    }
    ASSERT_NE(nullptr, write);
    EXPECT_EQ(m_Renderer->GetSkinnedVertexBuffer(), write->buffer);
    // Three vertices of three 4-byte floats make 36 bytes, with no room left over for padding or
    // other channels.
    EXPECT_EQ(3u * 12u, write->size) << "exactly the vertices";
    ASSERT_NE(nullptr, draw);
    ASSERT_FALSE(draw->streams.empty());
    EXPECT_EQ(m_Renderer->GetSkinnedVertexBuffer(), draw->streams[0].buffer);
}
}

namespace
{
TEST_F(SkinnedMeshRendererTest, MoreThanOneBonePerVertexMarksTheTransformForNormalising)
{
    m_Renderer->SetMesh(&NewSkinnedMesh());
    // Quality 3 comes after 4 to show that it counts as four bones here too. Only quality 1 leaves
    // the bit clear.
    for (int32_t quality : {1, 2, 4, 3})
    {
        m_Renderer->SetQuality(quality);
        // The transform info is refreshed only when it is marked dirty, so each quality needs its
        // own mark before the update.
        m_Renderer->SetTransformDirty();
        m_Renderer->UpdateTransformInfoIfDirty();
        EXPECT_EQ(quality == 1 ? 0 : 2, m_Renderer->GetTransformType() & 2) << quality;
    }
}

TEST_F(SkinnedMeshRendererTest, BoundsFollowTheBonesInTheRootsSpace)
{
    m_Renderer->SetMesh(&NewSkinnedMesh());
    // Bone 1 moves vertex 1 (at x = 1) and vertex 2 (at y = 1) up by 10.
    Transform* bone = m_Bones[1].Deref();
    ASSERT_NE(nullptr, bone);
    bone->SetLocalPosition(Vector3f(0, 10, 0));
    m_Renderer->SetTransformDirty();
    m_Renderer->UpdateTransformInfoIfDirty();
    // Vertex 0 stays at the origin, vertex 1 goes to (1, 10) and vertex 2 to (0, 11). The box
    // therefore spans 0 to 1 in x and 0 to 11 in y; center minus and plus extent gives these edges
    // back.
    const AABB& bounds = m_Renderer->GetSkinBounds();
    EXPECT_FLOAT_EQ(0.0f, bounds.m_Center.x - bounds.m_Extent.x);
    EXPECT_FLOAT_EQ(1.0f, bounds.m_Center.x + bounds.m_Extent.x);
    EXPECT_FLOAT_EQ(0.0f, bounds.m_Center.y - bounds.m_Extent.y);
    EXPECT_FLOAT_EQ(11.0f, bounds.m_Center.y + bounds.m_Extent.y);
}

TEST_F(SkinnedMeshRendererTest, NodesAreSkinnedFirstAndNeverBatched)
{
    RenderNodeQueue queue;
    // The refused call must leave the queue empty, as the next node is expected at index 0.
    EXPECT_EQ(-1, m_Renderer->AddAsRenderNode(queue)) << "no mesh";
    m_Renderer->SetMesh(&NewSkinnedMesh());
    const int32_t index = m_Renderer->AddAsRenderNode(queue);
    ASSERT_EQ(0, index);
    // Adding the node is enough to have the skinned buffer created, with no Render call before it.
    EXPECT_NE(nullptr, m_Renderer->GetSkinnedVertexBuffer());
    EXPECT_EQ(kRendererSkinnedMesh, queue.nodes[0].rendererType);
    EXPECT_EQ(0u, queue.nodes[0].flags & RenderNode::kFlagBatchable);
    RenderNodeQueue::Cleanup(queue);
}
}

namespace
{
// Hashes the characters without the closing zero. The animation test expects the binding to arrive
// at the same value from a curve's name.
uint32_t NameHash(const char* name)
{
    return Crc32Finish(Crc32Update(Crc32Init(), name, std::strlen(name)));
}

TEST_F(SkinnedMeshRendererTest, ChannelLookupsByIndexNameAndHash)
{
    // The mesh is never given to the renderer, since these lookups work on the shape data alone.
    Mesh& mesh = NewSkinnedMesh();
    BlendShapeData& shapes = mesh.GetBlendShapeData();
    shapes.channels[0].name.SetText("Smile", MemoryLabel::String);
    shapes.channels[0].nameHash = NameHash("Smile");
    shapes.channels[1].name.SetText("Blink", MemoryLabel::String);
    shapes.channels[1].nameHash = NameHash("Blink");
    EXPECT_STREQ("Blink", GetBlendShapeChannelName(shapes, 1));
    // An index outside the channels, on either side, gives an empty string and not null, so
    // callers can use the result without a check.
    EXPECT_STREQ("", GetBlendShapeChannelName(shapes, 2));
    EXPECT_STREQ("", GetBlendShapeChannelName(shapes, -1));
    EXPECT_EQ(1, FindBlendShapeChannelIndex(shapes, "Blink"));
    // Names are compared with their case.
    EXPECT_EQ(-1, FindBlendShapeChannelIndex(shapes, "blink"));
    EXPECT_EQ(0, FindBlendShapeChannelByHash(shapes, NameHash("Smile")));
    EXPECT_EQ(-1, FindBlendShapeChannelByHash(shapes, 7));
}

TEST_F(SkinnedMeshRendererTest, AnimationDrivesWeightsThroughBlendShapeCurves)
{
    Mesh& mesh = NewSkinnedMesh();
    // Only the hash is set and the name stays empty, so the weight can be reached through the hash
    // alone.
    mesh.GetBlendShapeData().channels[1].nameHash = NameHash("Blink");
    m_Renderer->SetMesh(&mesh);

    // The engine's own module, when one was started, gets its binding back at the end.
    IAnimation* installed = GetZerezerAnimation();
    // The current registration is withdrawn while the installed module is still in place; only
    // then is the recording one put in its stead.
    CleanupSkinnedMeshBlendShapeBinding();
    RecordingAnimation animation;
    SetZerezerAnimation(&animation);
    RegisterSkinnedMeshBlendShapeBinding();
    // The recording module is needed only during registration. From here on the test talks to the
    // binding it was handed.
    SetZerezerAnimation(nullptr);
    ASSERT_NE(nullptr, animation.registered);
    EXPECT_EQ(SkinnedMeshRenderer::kClassID, animation.registeredClassID);
    EXPECT_EQ(20, animation.registeredType);
    const IAnimationBinding& binding = *animation.registered;

    GenericBinding generic;
    // A property without the "blendShape." prefix is not this binding's to handle.
    EXPECT_FALSE(binding.GenerateBinding("m_Enabled", false, generic));
    EXPECT_FALSE(binding.GenerateBinding("blendShape.Blink", true, generic)) << "no reference curves";
    ASSERT_TRUE(binding.GenerateBinding("blendShape.Blink", false, generic));
    // The prefix is cut off and only the rest, "Blink", is hashed.
    EXPECT_EQ(NameHash("Blink"), generic.attribute);
    BoundCurve bound;
    // Binding looks the hash up in the renderer's current mesh and finds channel 1, so writes and
    // reads through bound go to that channel's weight.
    EXPECT_EQ(kBindFloat, binding.BindValue(*m_Renderer, generic, bound));
    binding.SetFloatValue(bound, 42.0f);
    EXPECT_EQ(42.0f, m_Renderer->GetBlendShapeWeight(1));
    EXPECT_EQ(42.0f, binding.GetFloatValue(bound));

    GenericBinding unknown;
    // Generating a binding does not look at any mesh, so an unknown name passes here and fails
    // only when it is bound.
    ASSERT_TRUE(binding.GenerateBinding("blendShape.Frown", false, unknown));
    EXPECT_EQ(-1, binding.BindValue(*m_Renderer, unknown, bound));
    m_Renderer->SetMesh(nullptr);
    // The same binding succeeded above, so the missing mesh is the only thing that can make it
    // fail now.
    EXPECT_EQ(-1, binding.BindValue(*m_Renderer, generic, bound)) << "no mesh";
    // Withdraws the binding before the local recording module goes out of scope, then registers it
    // again with the module found at the start, which may be null.
    CleanupSkinnedMeshBlendShapeBinding();
    SetZerezerAnimation(installed);
    RegisterSkinnedMeshBlendShapeBinding();
}
}

namespace
{
TEST_F(SkinnedMeshRendererTest, OnlyVisibleEnabledRenderersAreSkinnedEachFrame)
{
    m_Renderer->SetMesh(&NewSkinnedMesh());
    // Having a mesh is not enough to be skinned each frame; the renderer must also have become
    // visible.
    EXPECT_FALSE(m_Renderer->IsInSkinList());
    m_Renderer->BecameVisible();
    EXPECT_TRUE(m_Renderer->IsInSkinList());

    // Drops what was recorded during setup, so the count below covers a single update.
    m_Device.ClearCalls();
    UpdateAllSkinnedMeshes();
    // Skinning may still be running on a job when the update returns, so it is waited for before
    // the calls are read.
    m_Renderer->WaitForSkinJob();
    int writes = 0;
    // The null test keeps a write without a buffer from matching a renderer that has no skinned
    // buffer yet.
    for (const RecordingGfxDevice::Call& call : m_Device.GetCalls())
        writes += call.kind == RecordingGfxDevice::CallKind::kBeginBufferWrite && call.buffer != nullptr &&
                  call.buffer == m_Renderer->GetSkinnedVertexBuffer();
    EXPECT_EQ(1, writes);

    m_Renderer->SetEnabled(false);
    // Membership is brought up to date by hand after each change of the enabled state, so the
    // checks do not depend on when that would otherwise happen.
    m_Renderer->UpdateSkinListMembership(true);
    EXPECT_FALSE(m_Renderer->IsInSkinList()) << "disabled";
    m_Renderer->SetEnabled(true);
    m_Renderer->UpdateSkinListMembership(true);
    EXPECT_TRUE(m_Renderer->IsInSkinList());
    m_Renderer->BecameInvisible();
    EXPECT_FALSE(m_Renderer->IsInSkinList());
}

TEST_F(SkinnedMeshRendererTest, EachFrameOnlyTheLastGPUSkinningRequestRunsTheGatheredWork)
{
    Produced<PlayerSettings> settings;
    // The slot and the capability are global, so their old values are kept and put back at the
    // end. The slot may have been empty, and it must stop pointing at the local settings before
    // they are destroyed.
    Object* previousSettings = GetManagerInSlotIfAny(kPlayerSettingsSlot);
    SetManagerInSlot(kPlayerSettingsSlot, settings.object);
    settings->gpuSkinning = true;
    GraphicsCapabilities& caps = GetGraphicsCaps();
    const bool hadTransformFeedback = caps.hasTransformFeedback;
    caps.hasTransformFeedback = true;
    m_Device.offersPoseBuffers = true;

    std::vector<SkinnedMeshRenderer*> renderers;
    // Both renderers share one mesh and the same bones. The fixture's own renderer has no mesh
    // here and never becomes visible, so two requests are expected in all.
    Mesh& mesh = NewSkinnedMesh();
    for (const char* name : {"FirstOnGPU", "SecondOnGPU"})
    {
        Kestrum::GameObject* object = NewGameObject(name);
        m_Roots.push_back(object);
        SkinnedMeshRenderer* renderer = AddNewComponent<SkinnedMeshRenderer>(*object);
        renderer->AwakeFromLoad(4);
        renderer->SetBones(m_Bones);
        renderer->SetMesh(&mesh);
        renderer->BecameVisible();
        renderers.push_back(renderer);
    }

    UpdateAllSkinnedMeshes();
    // Comparing the whole list checks the number of requests as well: one for each renderer, with
    // only the second marked as last.
    EXPECT_EQ((std::vector<bool>{false, true}), m_Device.lastFlags);

    // A frame whose renderers skin on the CPU marks no GPU request.
    m_Device.lastFlags.clear();
    settings->gpuSkinning = false;
    UpdateAllSkinnedMeshes();
    // The CPU work is finished before the test goes on to restore the settings.
    for (SkinnedMeshRenderer* renderer : renderers)
        renderer->WaitForSkinJob();
    EXPECT_TRUE(m_Device.lastFlags.empty());

    caps.hasTransformFeedback = hadTransformFeedback;
    SetManagerInSlot(kPlayerSettingsSlot, previousSettings);
}

TEST_F(SkinnedMeshRendererTest, WithoutBoneTransformsBonesMustMatchTheBindPoses)
{
    Mesh& mesh = NewSkinnedMesh();
    mesh.GetBoneNameHashes().push_back(0x1234); // one name for two bind poses
    // With no bone transforms, the mesh's name hashes stand in for the bones: one hash against two
    // bind poses is a mismatch.
    m_Renderer->SetBones(dynamic_array<PPtr<Transform>>(MemoryLabel::DynamicArray));
    m_Renderer->SetMesh(&mesh);
    m_Renderer->SetBlendShapeWeight(0, 100.0f);
    LogEntryRecorder log;
    SkinMeshInfo* info = m_Renderer->PrepareSkin(0);
    EXPECT_TRUE(Logged(log, "Bones do not match bindpose."));
    ASSERT_NE(nullptr, info) << "blend shapes still apply";
    // The mismatch drops the bones but not the record. Channel 0 at weight 100 still gives a blend
    // count of 1.
    EXPECT_EQ(0, info->boneCount);
    EXPECT_EQ(1, info->blendCount);
    FreeSkinMeshInfo(info);
}

// Stands for the animation: maps bone identifier n to node n % 100, and writes each bone's node
// into its matrix.
class StandInSkinMatrixSource final : public SkinMatrixSource
{
public:
    // Hands out the same driver for any object; null means that nothing drives the bones.
    Kestrum::Component* FindBoneDriver(Kestrum::GameObject&) override { return driver; }
    void WaitForBoneDriver(Kestrum::Component&) override { ++waits; }
    bool GetSkeletonBoneIndices(Kestrum::Component&, const uint32_t* boneIDs, int32_t count,
                                int16_t* outIndices) override
    {
        // Gives every identifier a predictable node, for example 104 becomes 4 and 107 becomes 7.
        for (int32_t i = 0; i < count; ++i)
            outIndices[i] = static_cast<int16_t>(boneIDs[i] % 100);
        return true;
    }
    bool CalculateSkinMatrices(Kestrum::Component& from, const int16_t* nodeIndices, int32_t, int32_t boneCount,
                               const Matrix4x4f*, Matrix4x4f* output) override
    {
        asked = &from;
        for (int32_t i = 0; i < boneCount; ++i)
        {
            output[i].SetIdentity();
            // The node index goes into the x translation, so a test can read from a matrix which
            // node it was made for. The root and the bind poses play no part.
            output[i].Get(0, 3) = nodeIndices[i];
        }
        return true;
    }

    Kestrum::Component* driver = nullptr;
    Kestrum::Component* asked = nullptr;
    int waits = 0;
};

TEST_F(SkinnedMeshRendererTest, WithoutBoneTransformsTheInstalledSourceDrivesTheBones)
{
    Mesh& mesh = NewSkinnedMesh();
    mesh.GetBoneNameHashes().push_back(104);
    mesh.GetBoneNameHashes().push_back(107);
    m_Renderer->SetBones(dynamic_array<PPtr<Transform>>(MemoryLabel::DynamicArray));
    m_Renderer->SetMesh(&mesh);
    StandInSkinMatrixSource source;
    source.driver = &TransformOf(*m_Renderer->GetGameObjectPtr());
    // Installing a source returns the one it replaces, which is put back at the end.
    SkinMatrixSource* installed = SetSkinMatrixSource(&source);

    ASSERT_TRUE(m_Renderer->BindToAnimator());
    EXPECT_EQ(m_Renderer->GetBoundAnimator(), source.driver);
    ASSERT_EQ(m_Renderer->GetBoneMapping().size(), 2u);
    EXPECT_EQ(m_Renderer->GetBoneMapping()[0], 4);
    EXPECT_EQ(m_Renderer->GetBoneMapping()[1], 7);
    EXPECT_GT(source.waits, 0) << "the driver's evaluation is waited for before its skeleton is read";
    Matrix4x4f identity;
    identity.SetIdentity();
    Matrix4x4f matrices[2];
    // The matrices show that the mapping stored by BindToAnimator is passed on in bone order: node
    // 4 for bone 0 and node 7 for bone 1.
    ASSERT_TRUE(m_Renderer->GetSkinMatrices(identity, matrices, 2));
    EXPECT_EQ(source.asked, source.driver);
    EXPECT_EQ(matrices[0].Get(0, 3), 4.0f);
    EXPECT_EQ(matrices[1].Get(0, 3), 7.0f);

    m_Renderer->ClearAnimatorBinding();
    EXPECT_EQ(m_Renderer->GetBoundAnimator(), nullptr);
    SetSkinMatrixSource(nullptr);
    EXPECT_FALSE(m_Renderer->BindToAnimator()) << "without a source no animator drives the bones";
    SetSkinMatrixSource(installed);
}
}

namespace
{
TEST_F(SkinnedMeshRendererTest, OffscreenUpdatesTakeWorldBoundsFromTheBones)
{
    m_Renderer->SetMesh(&NewSkinnedMesh());
    m_Renderer->SetUpdateWhenOffscreen(true);
    // Moves the renderer's own object and not its bones, so that world and local bounds differ.
    TransformOf(*m_Roots[0]).SetLocalPosition(Vector3f(5, 0, 0));
    m_Bones[1].Deref()->SetLocalPosition(Vector3f(0, 10, 0));
    m_Renderer->SetTransformDirty();
    AABB world;
    m_Renderer->GetWorldAABB(world);
    // The bones are not under the renderer: the vertices stay where the bones put them.
    EXPECT_FLOAT_EQ(0.0f, world.m_Center.x - world.m_Extent.x);
    EXPECT_FLOAT_EQ(11.0f, world.m_Center.y + world.m_Extent.y);
    AABB local;
    m_Renderer->GetLocalAABB(local);
    // The renderer stands at x = 5, so the world edge at 0 lies at 0 - 5 = -5 in its own space.
    EXPECT_FLOAT_EQ(-5.0f, local.m_Center.x - local.m_Extent.x);
}
}
