// Frames of meshes drawn through the mesh draw helpers and the mesh batcher on a real OpenGL ES
// device, with fixed matrices and flat-colour programs standing for two materials.

#include "Runtime/CoreServices/Math/Matrix3x3.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/Rendering/Batching/MeshBatching.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Tests/Runtime/GraphicsDevice/GLES/BoundProgramGLES.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Support/MeshFixtures.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Golden images and the expected pixels hold only for this size. A coordinate v from -1 to 1 lands
// at pixel (v + 1) * 64, so -0.9 becomes 6.4.
constexpr int32_t kMeshFrameSize = 128;

// The material's colour times the vertex's grey.
std::string FlatProgram(const char* color, bool es3)
{
    // Both dialects share this expression, so the two OpenGL ES levels compute the same colour and
    // differ only in their declarations.
    const std::string body = std::string("vec4(") + color + ") * colour";
    // GLSL ES wants #version before anything else, so it stands ahead of the VERTEX and FRAGMENT
    // sections that share the string. The lowp marks are needed because a fragment shader has no
    // default precision for floats.
    if (es3)
        return "#version 300 es\n#ifdef VERTEX\nuniform mat4 glstate_matrix_mvp;\nin vec4 in_POSITION0;\n"
               "in vec4 in_COLOR0;\nout vec4 colour;\n"
               "void main() { colour = in_COLOR0; gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
               "#ifdef FRAGMENT\nin lowp vec4 colour;\nout lowp vec4 result;\nvoid main() { result = " +
               body + "; }\n#endif\n";
    // Without a #version line the source is GLSL ES 1.00, which has attribute, varying and
    // gl_FragColor in place of in and out.
    return "#ifdef VERTEX\nuniform mat4 glstate_matrix_mvp;\nattribute vec4 in_POSITION0;\n"
           "attribute vec4 in_COLOR0;\nvarying lowp vec4 colour;\n"
           "void main() { colour = in_COLOR0; gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
           "#ifdef FRAGMENT\nvarying lowp vec4 colour;\nvoid main() { gl_FragColor = " +
           body + "; }\n#endif\n";
}

// Kept as text because FlatProgram pastes it into the shader source.
constexpr const char* kRedColorLiteral = "0.9, 0.25, 0.1, 1.0";
// On white vertices this gives the bytes 38, 115, 242: 0.15 * 255 = 38.25, 0.45 * 255 = 114.75 and
// 0.95 * 255 = 242.25, each rounded.
constexpr const char* kBlueColorLiteral = "0.15, 0.45, 0.95, 1.0";

// The view of every frame: the scene turned so that three faces of the cube show.
Matrix4x4f AngledView()
{
    Matrix3x3f rotation;
    EulerToMatrix(Vector3f(0.45f, 0.6f, 0.0f), rotation);
    Matrix4x4f view;
    view.SetIdentity();
    // Only the upper 3x3 part is overwritten. The last row and column stay those of the identity,
    // so the view turns the scene without moving it.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            view.Get(row, column) = rotation.Get(row, column);
    return view;
}

// Installs a real device as the global one for as long as the object lives, and draws one scene by
// two routes. Both routes use the same programs, view and identity world matrix, so their frames
// can be compared pixel by pixel.
class MeshGoldenFrames
{
public:
    // Without a context the global device is left alone. Callers have to ask IsValid before
    // drawing.
    explicit MeshGoldenFrames(uint32_t level) : m_Real(level), m_ES3(level != kGfxLevelES2)
    {
        if (!m_Real.IsValid())
            return;
        m_Previous = GetGfxDevice();
        SetGfxDevice(&m_Real.Device());
    }
    // Puts the earlier device back only if the constructor replaced it; otherwise m_Previous is
    // still null. This body runs before m_Real is destroyed, so the global pointer does not
    // outlive the device it names.
    ~MeshGoldenFrames()
    {
        if (m_Real.IsValid())
            SetGfxDevice(m_Previous);
    }
    bool IsValid() const { return m_Real.IsValid(); }
    RealDevice& Real() { return m_Real; }
    GfxDeviceGLES& Device() { return m_Real.Device(); }

    // Draws each sub-mesh of the mesh with its material under the angled view.
    RGBA8Image DrawWithTwoMaterials(Mesh& mesh, const Matrix4x4f& view)
    {
        m_Real.BeginClearedFrame(kMeshFrameSize);
        Device().SetViewMatrix(view);
        Matrix4x4f identity;
        identity.SetIdentity();
        // The count is fixed, so a mesh passed here needs two sub-meshes: 0 is drawn red and 1
        // blue.
        for (int32_t subMesh = 0; subMesh < 2; ++subMesh)
        {
            // The program lives for one pass of the loop, so the first material's program is gone
            // before the second is made.
            BoundProgram program(Device(),
                                 FlatProgram(subMesh == 0 ? kRedColorLiteral : kBlueColorLiteral, m_ES3).c_str());
            EXPECT_TRUE(program.IsSupported());
            DrawMeshWithObjectMatrix(program.Inputs(), mesh, identity, subMesh);
        }
        Device().EndFrame();
        return CropBottomLeft(m_Real.ReadFrame(), kMeshFrameSize);
    }

    // The same sub-meshes as parts of a static batch: each material's run goes through the
    // batcher as one combined-mesh draw.
    RGBA8Image DrawStaticallyBatched(Mesh& mesh, const Matrix4x4f& view)
    {
        m_Real.BeginClearedFrame(kMeshFrameSize);
        Device().SetViewMatrix(view);
        for (int32_t subMesh = 0; subMesh < 2; ++subMesh)
        {
            BoundProgram program(Device(),
                                 FlatProgram(subMesh == 0 ? kRedColorLiteral : kBlueColorLiteral, m_ES3).c_str());
            MeshDrawStreams streams;
            // The streams are requested with the mask of channels this program reads, so the
            // program has to exist first.
            EXPECT_TRUE(mesh.GetMeshBuffers(streams, program.Inputs().sourceMask, nullptr, false));
            MeshBatchInstance instance;
            // The instance only points at the mesh's data and at the local streams. Both must stay
            // alive until RenderMeshBatch returns, which is why the call sits in the same scope.
            instance.geometry = &mesh.GetSharedMeshData();
            instance.streams = &streams;
            instance.availableChannels = mesh.GetSharedMeshData().m_VertexData.GetChannelMask();
            instance.staticBatchID = 1;
            instance.worldMatrix.SetIdentity();
            instance.subMeshIndex = subMesh;
            Device().SetWorldMatrix(instance.worldMatrix);
            // One instance per call, since each sub-mesh needs its own program and a call takes
            // the inputs of just one.
            RenderMeshBatch(Device(), &instance, 1, program.Inputs(), false);
        }
        Device().EndFrame();
        return CropBottomLeft(m_Real.ReadFrame(), kMeshFrameSize);
    }

private:
    RealDevice m_Real;
    bool m_ES3;
    // Not owned; stays null when no context could be made.
    GfxDevice* m_Previous = nullptr;
};

// A strip (left) and a quad list (right) with the same outline. No outline edge passes within
// 0.02 pixels of a pixel centre of the 128-pixel frame.
void FillStripAndQuads(Mesh& mesh)
{
    const Vector3f positions[8] = {
        Vector3f(-0.9f, -0.6f, 0), Vector3f(-0.9f, 0.6f, 0), Vector3f(-0.1f, -0.6f, 0), Vector3f(-0.2f, 0.7f, 0),
        Vector3f(0.1f, -0.6f, 0),  Vector3f(0.1f, 0.6f, 0),  Vector3f(0.9f, 0.7f, 0),   Vector3f(0.8235f, -0.6f, 0),
    };
    mesh.SetVertices(positions, 8);
    // White leaves the material's colour unchanged in the shader's product; the exact bytes
    // expected in CheckStripAndQuads depend on it.
    std::vector<ColorRGBA32> white(8, ColorRGBA32(255, 255, 255, 255));
    mesh.SetColors32(white.data(), 8);
    mesh.SetSubMeshCount(2);
    // Zigzag order: bottom left, top left, bottom right, top right. The strip's triangles use
    // vertices 0, 1, 2 and then 1, 2, 3.
    const uint16_t strip[4] = {0, 1, 2, 3};
    // This order walks round the outline instead. OpenGL ES has no quad primitive, so the sub-mesh
    // has to reach the driver as triangles.
    const uint16_t quad[4] = {4, 5, 6, 7};
    mesh.SetIndices(strip, 4, 0, kPrimitiveTriangleStrip, true, false);
    mesh.SetIndices(quad, 4, 1, kPrimitiveQuads, true, false);
}

// The same mesh with every sub-mesh replaced by its triangle list.
void ToTriangleLists(const Mesh& source, Mesh& target)
{
    // GetVertices and GetColors32 write through a bare pointer, so each vector must have the full
    // vertex count beforehand.
    std::vector<Vector3f> positions(source.GetSharedMeshData().m_VertexData.GetVertexCount());
    source.GetVertices(positions.data());
    target.SetVertices(positions.data(), uint32_t(positions.size()));
    std::vector<ColorRGBA32> colors(positions.size());
    source.GetColors32(colors.data());
    target.SetColors32(colors.data(), uint32_t(colors.size()));
    target.SetSubMeshCount(source.GetSubMeshCount());
    for (uint32_t subMesh = 0; subMesh < source.GetSubMeshCount(); ++subMesh)
    {
        dynamic_array<int32_t> triangles(MemoryLabel::TempAlloc);
        // The triangles come out as a plain list whatever the sub-mesh's topology: the strip and
        // the quad, four indices each, both become six.
        source.GetTriangles(triangles, subMesh);
        target.SetTriangles(triangles.data(), uint32_t(triangles.size()), subMesh, kPrimitiveTriangles);
    }
}

void CheckCube(MeshGoldenFrames& frames, const std::string& goldenName)
{
    Produced<Mesh> cube;
    FillTwoMaterialCube(*cube);
    const Matrix4x4f view = AngledView();
    const RGBA8Image frame = frames.DrawWithTwoMaterials(*cube, view);
    frames.Real().RecordDriver(goldenName);
    EXPECT_TRUE(MatchesGolden(frame, GoldenFolderGLES() + goldenName + ".png", goldenName, GoldenRule::kExact));
    // The batch is compared with the frame just drawn and not with the stored image, so a golden
    // mismatch does not hide whether the two routes agree.
    const RGBA8Image batched = frames.DrawStaticallyBatched(*cube, view);
    EXPECT_TRUE(ComparePixels(batched, frame, GoldenRule::kExact)) << "the batch draws the same pixels";
}

void CheckStripAndQuads(MeshGoldenFrames& frames, const std::string& goldenName)
{
    Produced<Mesh> mesh;
    FillStripAndQuads(*mesh);
    Matrix4x4f identity;
    identity.SetIdentity();
    const RGBA8Image frame = frames.DrawWithTwoMaterials(*mesh, identity);
    // Either side of the quad's right edge, 3.9 pixels above its bottom: the edge crosses that
    // row at x = 116.93.
    const auto pixel = [&](int32_t x, int32_t y) {
        // Here y counts up from the bottom while the image's rows start at the top. Pixel (116,
        // 29) is in row 98, so its bytes begin at (98 * 128 + 116) * 4 = 50640.
        const uint8_t* p = &frame.pixels[(size_t(kMeshFrameSize - 1 - y) * kMeshFrameSize + size_t(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // The centre at 116.5 is left of the edge at 116.93, so the pixel has the blue material's
    // colour.
    EXPECT_EQ(pixel(116, 29), (std::vector<int>{38, 115, 242}));
    // The centre at 117.5 is past the edge, so the cleared background remains.
    EXPECT_EQ(pixel(117, 29), (std::vector<int>{26, 26, 51}));
    frames.Real().RecordDriver(goldenName);
    EXPECT_TRUE(MatchesGolden(frame, GoldenFolderGLES() + goldenName + ".png", goldenName, GoldenRule::kExact));
    Produced<Mesh> lists;
    ToTriangleLists(*mesh, *lists);
    EXPECT_TRUE(ComparePixels(frames.DrawWithTwoMaterials(*lists, identity), frame, GoldenRule::kExact))
        << "the same pixels as the triangle lists";
}

class MeshGoldenFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        // Built here and not in a constructor, because a skip in SetUp keeps the test body from
        // running and so from dereferencing frames that cannot draw.
        m_Frames.emplace(kGfxLevelES3);
        if (!m_Frames->IsValid())
            GTEST_SKIP() << "no OpenGL ES context on this machine";
    }
    void TearDown() override { m_Frames.reset(); }
    std::optional<MeshGoldenFrames> m_Frames;
};

TEST_F(MeshGoldenFrameTest, ACubeOfTwoMaterialsSeenAtAnAngle)
{
    CheckCube(*m_Frames, "mesh-cube-es3");
}

TEST_F(MeshGoldenFrameTest, AStripAndAQuadListBesideEachOther)
{
    CheckStripAndQuads(*m_Frames, "mesh-strip-quads-es3");
}

// The OpenGL ES 2 path; Mesa reads the version override once per process.
class MeshGoldenFrameES2Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Checked before any device is made. Only the exact text "2.0" lets the tests run; an
        // unset variable or "2" skips them.
        const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
        if (override == nullptr || std::string(override) != "2.0")
            GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
        EnsureObjectModelStarted();
        m_Frames.emplace(kGfxLevelES2);
        if (!m_Frames->IsValid())
            GTEST_SKIP() << "no OpenGL ES context on this machine";
    }
    // Also runs after a skip, when m_Frames may never have been filled; resetting an empty
    // optional does nothing.
    void TearDown() override { m_Frames.reset(); }
    std::optional<MeshGoldenFrames> m_Frames;
};

TEST_F(MeshGoldenFrameES2Test, ACubeOfTwoMaterialsSeenAtAnAngle)
{
    CheckCube(*m_Frames, "mesh-cube-es2");
}

TEST_F(MeshGoldenFrameES2Test, AStripAndAQuadListBesideEachOther)
{
    CheckStripAndQuads(*m_Frames, "mesh-strip-quads-es2");
}
}
