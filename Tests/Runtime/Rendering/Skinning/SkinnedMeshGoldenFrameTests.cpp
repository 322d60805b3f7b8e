// Golden frames of meshes deformed on the CPU and drawn by the skinned mesh renderer on a real
// OpenGL ES 3 device: a bar of two bones bent by 90 degrees with 4, 2 and 1 bones per vertex, and
// a quad moved half way by a blend shape. The deformed vertices are first checked against a scalar
// computation.

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"
#include "Runtime/Rendering/Skinning/SkinDeformation.h"
#include "Runtime/Rendering/Skinning/SkinMeshInfo.h"
#include "Tests/Runtime/GraphicsDevice/GLES/BoundProgramGLES.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
constexpr int32_t kSkinFrameSide = 128;
constexpr int32_t kBarColumns = 7;

const char* const kFlatOrange = "#version 300 es\n#ifdef VERTEX\nuniform mat4 glstate_matrix_mvp;\n"
                                "in vec4 in_POSITION0;\n"
                                "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
                                "#ifdef FRAGMENT\nout lowp vec4 result;\n"
                                "void main() { result = vec4(0.95, 0.55, 0.1, 1.0); }\n#endif\n";

// The share of bone 1 along the bar: none left of x = -0.25, all right of x = 0.35. No column
// (every 0.2 from -0.6) gets an even share, so the stronger bone is never a tie.
float SecondBoneWeight(float x)
{
    return std::clamp((x + 0.25f) / 0.6f, 0.0f, 1.0f);
}

// Two rows of seven vertices (clockwise triangles face the device's camera) from x = -0.6 to 0.6, y = -0.1 and 0.1; bone 0 holds the left end,
// bone 1 the right, both with identity bind poses.
void FillBar(Mesh& mesh)
{
    std::vector<Vector3f> positions;
    std::vector<BoneInfluence> skin;
    for (int32_t row = 0; row < 2; ++row)
    {
        for (int32_t column = 0; column < kBarColumns; ++column)
        {
            const float x = -0.6f + 0.2f * float(column);
            positions.push_back(Vector3f(x, row == 0 ? -0.1f : 0.1f, 0.0f));
            // The stronger bone comes first, its share split over slots 0 and 2, so that two bones
            // per vertex (slots 0 and 1, renormalised) bend the joint differently from four.
            const float w1 = SecondBoneWeight(x);
            const int32_t strong = w1 > 0.5f ? 1 : 0;
            const float strongWeight = strong == 1 ? w1 : 1.0f - w1;
            skin.push_back(BoneInfluence{{strongWeight * 0.8f, 1.0f - strongWeight, strongWeight * 0.2f, 0.0f},
                                         {strong, 1 - strong, strong, 0}});
        }
    }
    mesh.SetVertices(positions.data(), uint32_t(positions.size()));
    std::vector<int32_t> triangles;
    for (int32_t column = 0; column + 1 < kBarColumns; ++column)
    {
        const int32_t a = column, b = column + 1, c = column + kBarColumns, d = column + 1 + kBarColumns;
        triangles.insert(triangles.end(), {a, d, b, a, c, d});
    }
    ASSERT_TRUE(mesh.SetTriangles(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles));
    ASSERT_TRUE(mesh.SetBoneWeights(skin.data(), uint32_t(skin.size())));
    Matrix4x4f identity[2];
    identity[0].SetIdentity();
    identity[1].SetIdentity();
    mesh.SetBindposes(identity, 2);
    mesh.AwakeFromLoad(4);
}

// A quad from -0.5 to 0.5 whose top-right corner one blend shape moves by (0.4, 0.4) at full weight
// 100.
void FillQuadWithShape(Mesh& mesh)
{
    const Vector3f positions[4] = {Vector3f(-0.5f, -0.5f, 0), Vector3f(0.5f, -0.5f, 0), Vector3f(-0.5f, 0.5f, 0),
                                   Vector3f(0.5f, 0.5f, 0)};
    mesh.SetVertices(positions, 4);
    const int32_t triangles[6] = {0, 3, 1, 0, 2, 3};
    ASSERT_TRUE(mesh.SetTriangles(triangles, 6, 0, kPrimitiveTriangles));
    BlendShapeData& shapes = mesh.GetBlendShapeData();
    shapes.vertices.push_back(BlendShapeVertex{Vector3f(0.4f, 0.4f, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0), 3});
    shapes.shapes.push_back(MeshBlendShape{0, 1, 0, 0});
    shapes.channels.resize(1);
    shapes.channels[0].frameCount = 1;
    shapes.fullWeights.push_back(100.0f);
    mesh.AwakeFromLoad(4);
}

// The skinned positions as the scalar formulas give them.
std::vector<Vector3f> ReferencePositions(Mesh& mesh, const Matrix4x4f* bones, int32_t bonesPerVertex)
{
    const uint32_t count = mesh.GetSharedMeshData().m_VertexData.GetVertexCount();
    std::vector<Vector3f> positions(count);
    mesh.GetVertices(positions.data());
    const void* skin = mesh.GetSkinData(bonesPerVertex);
    for (uint32_t v = 0; v < count; ++v)
    {
        double m[16] = {};
        auto add = [&](int32_t bone, float weight) {
            for (int e = 0; e < 16; ++e)
                m[e] += double(weight) * bones[bone].m_Data[e];
        };
        if (bonesPerVertex == 1)
            add(static_cast<const int32_t*>(skin)[v], 1.0f);
        else if (bonesPerVertex == 2)
        {
            const BoneInfluence2& two = static_cast<const BoneInfluence2*>(skin)[v];
            add(two.boneIndex[0], two.weight[0]);
            add(two.boneIndex[1], two.weight[1]);
        }
        else
        {
            const BoneInfluence& four = static_cast<const BoneInfluence*>(skin)[v];
            for (int k = 0; k < 4; ++k)
                add(four.boneIndex[k], four.weight[k]);
        }
        const Vector3f p = positions[v];
        positions[v] = Vector3f(float(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]),
                                float(m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]),
                                float(m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]));
    }
    return positions;
}

// The renderer's own CPU deformation into an array, for comparison with the reference.
std::vector<Vector3f> DeformedPositions(SkinnedMeshRenderer& renderer)
{
    SkinMeshInfo* info = renderer.PrepareSkin(SkinnedMeshRenderer::kNoDeviceBuffer);
    EXPECT_NE(nullptr, info);
    if (info == nullptr)
        return {};
    std::vector<uint8_t> bytes(size_t(info->vertexCount) * size_t(info->outputStride));
    info->outputVertices = bytes.data();
    DeformSkinnedMesh(*info);
    std::vector<Vector3f> positions(size_t(info->vertexCount));
    for (size_t v = 0; v < positions.size(); ++v)
        std::memcpy(&positions[v], bytes.data() + v * size_t(info->outputStride), sizeof(Vector3f));
    FreeSkinMeshInfo(info);
    return positions;
}

void ExpectSamePositions(const std::vector<Vector3f>& expected, const std::vector<Vector3f>& actual,
                         const std::string& where)
{
    ASSERT_EQ(expected.size(), actual.size()) << where;
    for (size_t v = 0; v < expected.size(); ++v)
    {
        EXPECT_NEAR(expected[v].x, actual[v].x, 1e-5) << where << " vertex " << v;
        EXPECT_NEAR(expected[v].y, actual[v].y, 1e-5) << where << " vertex " << v;
        EXPECT_NEAR(expected[v].z, actual[v].z, 1e-5) << where << " vertex " << v;
    }
}

class SkinnedMeshGoldenFrameTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        m_Real.emplace(kGfxLevelES3);
        if (!m_Real->IsValid())
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        m_Previous = GetGfxDevice();
        SetGfxDevice(&m_Real->Device());
        m_Renderer = AddNewComponent<SkinnedMeshRenderer>(*NewRoot("Bar"));
        m_Renderer->AwakeFromLoad(4);
    }
    // The renderer gives its buffers back to the real device before the device goes.
    void TearDown() override
    {
        SceneGraphTest::TearDown();
        m_Mesh.reset();
        if (m_Real.has_value() && m_Real->IsValid())
            SetGfxDevice(m_Previous);
        m_Real.reset();
    }

    Kestrum::GameObject* NewRoot(const char* name)
    {
        Kestrum::GameObject* object = NewGameObject(name);
        m_Roots.push_back(object);
        return object;
    }

    // Directly, or as the render loops draw any renderer: through the base's draw with the pass's
    // channels.
    RGBA8Image DrawFrame(bool asTheRenderLoopsDraw = false)
    {
        m_Real->BeginClearedFrame(kSkinFrameSide);
        Matrix4x4f identity;
        identity.SetIdentity();
        m_Real->Device().SetViewMatrix(identity);
        m_Real->Device().SetWorldMatrix(identity);
        BoundProgram program(m_Real->Device(), kFlatOrange);
        EXPECT_TRUE(program.IsSupported());
        if (asTheRenderLoopsDraw)
            static_cast<BaseRenderer&>(*m_Renderer).RenderWithChannels(0, program.Inputs());
        else
            m_Renderer->Render(0, program.Inputs());
        m_Real->Device().EndFrame();
        return CropBottomLeft(m_Real->ReadFrame(), kSkinFrameSide);
    }

    void CheckGolden(const RGBA8Image& frame, const std::string& name)
    {
        m_Real->RecordDriver(name);
        EXPECT_TRUE(MatchesGolden(frame, GoldenFolderGLES() + name + ".png", name, GoldenRule::kExact));
    }

    // Bone 0 stays; bone 1 turns by 90 degrees about z, so the right half of the bar points up.
    // Gives the bones' world matrices.
    void BendTheBar(Matrix4x4f (&boneMatrices)[2])
    {
        m_Mesh.emplace();
        FillBar(*m_Mesh->object);
        Kestrum::GameObject* still = NewRoot("Bone0");
        Kestrum::GameObject* turned = NewRoot("Bone1");
        TransformOf(*turned).SetLocalRotation(Quaternionf(0, 0, 0.70710678f, 0.70710678f));
        dynamic_array<PPtr<Transform>> bones(MemoryLabel::DynamicArray);
        bones.push_back(PPtr<Transform>(TransformOf(*still).GetInstanceID()));
        bones.push_back(PPtr<Transform>(TransformOf(*turned).GetInstanceID()));
        m_Renderer->SetBones(bones);
        m_Renderer->SetMesh(m_Mesh->object);
        boneMatrices[0] = TransformOf(*still).GetLocalToWorldMatrix();
        boneMatrices[1] = TransformOf(*turned).GetLocalToWorldMatrix();
    }

    // CPU skinning runs as device jobs on the job queue.
    ScopedJobQueue m_Queue{2};
    std::optional<RealDevice> m_Real;
    GfxDevice* m_Previous = nullptr;
    std::optional<Produced<Mesh>> m_Mesh;
    SkinnedMeshRenderer* m_Renderer = nullptr;
};

TEST_F(SkinnedMeshGoldenFrameTest, ABarOfTwoBonesBentByNinetyDegrees)
{
    Matrix4x4f boneMatrices[2];
    BendTheBar(boneMatrices);
    for (int32_t bonesPerVertex : {4, 2, 1})
    {
        const std::string name = "skinned-bar-" + std::to_string(bonesPerVertex) + "-bones-es3";
        m_Renderer->SetQuality(bonesPerVertex);
        ExpectSamePositions(ReferencePositions(*m_Mesh->object, boneMatrices, bonesPerVertex),
                            DeformedPositions(*m_Renderer), name);
        // Each frame skins anew, as the per-frame update of visible renderers does.
        ASSERT_TRUE(m_Renderer->SkinNow());
        CheckGolden(DrawFrame(), name);
    }
}

TEST_F(SkinnedMeshGoldenFrameTest, AQuadMovedHalfWayByABlendShape)
{
    m_Mesh.emplace();
    FillQuadWithShape(*m_Mesh->object);
    m_Renderer->SetMesh(m_Mesh->object);
    m_Renderer->SetBlendShapeWeight(0, 50.0f);

    std::vector<Vector3f> expected(4);
    m_Mesh->object->GetVertices(expected.data());
    expected[3] = expected[3] + Vector3f(0.2f, 0.2f, 0.0f);
    ExpectSamePositions(expected, DeformedPositions(*m_Renderer), "blend shape at 50");
    CheckGolden(DrawFrame(), "skinned-quad-blend-shape-es3");
}

// The render loops reach every renderer through the base's draw with the pass's channels; a skinned
// renderer drawn there must read the pass's streams as its own draw does, or it draws nothing.
TEST_F(SkinnedMeshGoldenFrameTest, TheRenderLoopsDrawOfTheBentBarMatchesItsOwnDraw)
{
    Matrix4x4f boneMatrices[2];
    BendTheBar(boneMatrices);
    m_Renderer->SetQuality(4);
    ASSERT_TRUE(m_Renderer->SkinNow());
    const std::string name = "skinned-bar-4-bones-es3";
    CheckGolden(DrawFrame(true), name);
}
}
