/*
 * Checks how colour and depth surfaces get their GL storage, on a scripted driver that records its
 * calls. A test fills in a surface record with the fixture's helper, passes it to a create
 * function with a format row, and then looks at the record and at the driver's calls. A texture id
 * of 0 leads to a renderbuffer and another id to a texture registered under it, unless the flags
 * ask for no storage. Capabilities are global, so tests overwrite them after start-up to reach a
 * certain branch. The last test wraps buffers that belong to the platform.
 */
#include "Runtime/GraphicsDevice/GLES/RenderSurfaceGLES.h"

#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
// Surfaces over a scripted ES 3 driver, with a texture-id map of their own.
class RenderSurfaceStorageGLESTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureMemoryManagerStarted();
        // The scripted layer is a member and is already built at this point. The map has to exist
        // before a test creates a textured surface, whose record is found by its id.
        CreateTextureIDMap();
        // Start-up probes the formats; only what the surfaces do counts.
        m_Scripted.Driver().ClearCalls();
    }
    void TearDown() override
    {
        // Records are erased while the map still exists. Surface() lists an id before anything is
        // created for it, so a test that stops halfway is cleaned up too.
        for (uint32_t id : m_Textures)
            EraseTextureRecordGLES(TextureID{id});
        DestroyTextureIDMap();
    }

    RenderSurfaceGLES Surface(uint32_t texture, int32_t width, int32_t height, int32_t samples, uint32_t flags,
                              bool color)
    {
        // Starting from zero leaves the GL names at 0, so a test can tell from a nonzero name
        // which object a create call made. Nothing is created here.
        RenderSurfaceGLES surface = {};
        surface.textureID = TextureID{texture};
        surface.width = width;
        surface.height = height;
        surface.samples = samples;
        surface.depth = 1;
        surface.flags = flags;
        surface.dimension = 2;
        surface.colorSurface = color ? 1 : 0;
        if (texture != 0)
            m_Textures.push_back(texture);
        return surface;
    }
    // Rows are looked up in the layer's own tables, so the tests do not depend on row numbers.
    int ColorRow() { return m_Scripted.Layer().GetTranslationTables().GetRenderTextureFormatRow(0, false); }
    int DepthStencilRow() { return m_Scripted.Layer().GetTranslationTables().GetDepthFormatRow(2); }

    ScriptedLayer m_Scripted{MaliES3Profile(), kGfxLevelES3};
    std::vector<uint32_t> m_Textures;
};

TEST_F(RenderSurfaceStorageGLESTest, SampleCountsAreClampedToTheDevice)
{
    GetGraphicsCaps().gles.maxSamples = 4;
    // Asks for 8 samples where the device allows 4; the create call writes the clamped count back
    // into this record.
    RenderSurfaceGLES surface = Surface(0, 64, 64, 8, 0, true);
    EXPECT_TRUE(CreateRenderColorSurfaceGLES(surface, ColorRow()));
    EXPECT_EQ(surface.samples, 4);
    EXPECT_NE(surface.renderbuffer, 0u) << "a surface without a texture is a renderbuffer";
}

TEST_F(RenderSurfaceStorageGLESTest, ATexturedSurfaceGetsATextureAndDefaultSampling)
{
    RenderSurfaceGLES surface = Surface(41, 32, 16, 1, 0, true);
    ASSERT_TRUE(CreateRenderColorSurfaceGLES(surface, ColorRow()));
    const TextureRecordGLES* record = FindTextureRecordGLES(TextureID{41});
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->name, 0u);
    EXPECT_EQ(surface.renderbuffer, 0u);
    EXPECT_EQ(m_Scripted.Driver().Count("glTexStorage2D"), 1u);
    EXPECT_EQ(m_Scripted.Layer().GetBoundTexture(0), 0u) << "the unit's binding is restored";
}

TEST_F(RenderSurfaceStorageGLESTest, WithoutPackedDepthStencilTheStencilGetsItsOwnRenderbufferOnce)
{
    GetGraphicsCaps().hasDepthCubemaps = true;
    GetGraphicsCaps().gles.hasPackedDepthStencil = false;
    RenderSurfaceGLES surface = Surface(0, 64, 64, 1, 0, false);
    ASSERT_TRUE(CreateRenderDepthSurfaceGLES(surface, DepthStencilRow()));
    EXPECT_NE(surface.renderbuffer, 0u);
    EXPECT_NE(surface.stencilRenderbuffer, 0u);
    // This call gets a record that already holds both names. One renderbuffer for depth and one
    // for stencil make 2 over both calls; 4 would mean that the names were made anew.
    ASSERT_TRUE(CreateRenderSurfaceStorageGLES(surface, 0));
    EXPECT_EQ(m_Scripted.Driver().Count("glGenRenderbuffers"), 2u) << "recreating adds neither twice";
}

TEST_F(RenderSurfaceStorageGLESTest, AStoragelessSurfaceGetsNoStorage)
{
    // With texture id 0 both surfaces would otherwise become renderbuffers, so the count of 0
    // below is the flag's doing. Creation still reports success.
    RenderSurfaceGLES color = Surface(0, 64, 64, 1, kSurfaceFlagNoStorage, true);
    RenderSurfaceGLES depth = Surface(0, 64, 64, 1, kSurfaceFlagNoStorage, false);
    EXPECT_TRUE(CreateRenderColorSurfaceGLES(color, ColorRow()));
    EXPECT_TRUE(CreateRenderDepthSurfaceGLES(depth, DepthStencilRow()));
    EXPECT_TRUE(IsStoragelessSurface(color));
    EXPECT_EQ(m_Scripted.Driver().Count("glGenRenderbuffers"), 0u);
    EXPECT_EQ(m_Scripted.Driver().Count("glTexStorage2D"), 0u);
}

TEST_F(RenderSurfaceStorageGLESTest, ShadowComparisonIsSetWhereTheTextureCanSampleIt)
{
    struct Case
    {
        const char* name;
        int32_t samples;
        bool multisampleTextures;
        bool compares;
    };
    const Case cases[] = {
        {"single-sampled", 1, false, true},
        {"multisampled without multisample textures", 4, false, false},
        {"multisampled with multisample textures", 4, true, true},
    };
    // Raised before each use, so the cases take ids 51, 52 and 53 and none meets the texture of
    // the one before.
    uint32_t texture = 50;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Lies above the 4 samples that the cases ask for, so that clamping cannot change which
        // case is tested.
        GetGraphicsCaps().gles.maxSamples = 8;
        GetGraphicsCaps().gles.hasMultisampleTextures = c.multisampleTextures;
        RenderSurfaceGLES surface = Surface(++texture, 64, 64, c.samples, kSurfaceFlagShadowCompare, false);
        // Without this, a compare mode set in an earlier case would be found again in this one.
        m_Scripted.Driver().ClearCalls();
        ASSERT_TRUE(CreateRenderDepthSurfaceGLES(surface, DepthStencilRow()));
        // glTexParameteri takes the target, the parameter and the value, so the loop looks at
        // arguments 1 and 2. One matching call is enough.
        bool compared = false;
        for (const GLCall& call : m_Scripted.Driver().Calls())
            compared |= call.name == "glTexParameteri" && call.arguments[1] == GL_TEXTURE_COMPARE_MODE &&
                        call.arguments[2] == GL_COMPARE_REF_TO_TEXTURE;
        EXPECT_EQ(compared, c.compares);
    }
}

TEST_F(RenderSurfaceStorageGLESTest, AFailedAllocationIsReported)
{
    struct Case
    {
        const char* name;
        const char* failingCall;
        uint32_t error;
        uint32_t texture;
        // True where the create function has to return false; the check below negates it.
        bool reported;
    };
    const Case cases[] = {
        {"renderbuffer out of memory", "glRenderbufferStorage", GL_OUT_OF_MEMORY, 0, true},
        {"texture of an impossible size", "glTexStorage2D", GL_INVALID_VALUE, 61, true},
        {"another error is not an allocation failure", "glRenderbufferStorage", GL_INVALID_ENUM, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The assignment replaces the whole list, so the error of the case before is gone.
        m_Scripted.Driver().Profile().errorAfter = {{c.failingCall, c.error}};
        // Id 0 makes a renderbuffer and id 61 a texture, so each case reaches the call that its
        // error is tied to.
        RenderSurfaceGLES surface = Surface(c.texture, 64, 64, 1, 0, true);
        EXPECT_EQ(CreateRenderColorSurfaceGLES(surface, ColorRow()), !c.reported);
    }
    m_Scripted.Driver().Profile().errorAfter.clear();
}

// A device whose surface records have the OpenGL ES size.
class SurfaceRecordDevice : public RecordingGfxDevice
{
public:
    // The OpenGL ES functions fill in the whole RenderSurfaceGLES, so a record of the base size
    // would be too small for them.
    size_t GetRenderSurfaceStructSize() const override { return sizeof(RenderSurfaceGLES); }
};

TEST_F(RenderSurfaceStorageGLESTest, PlatformBuffersAreWrappedAsSurfaces)
{
    SurfaceRecordDevice device;
    SetGfxDevice(&device);
    GetGraphicsCaps().gles.maxSamples = 4;
    // The 8 is the sample count. The external surface has no storage and reports 1 all the same,
    // while the wrapped one reports 4 after the clamp.
    const NativeSurfaceDescriptionGLES description = {320, 240, 1, 8, 1};

    RenderSurfaceGLES* external = CreateExternalRenderSurfaceGLES(true, description);
    EXPECT_EQ(external->flags, kSurfaceFlagNoStorage);
    EXPECT_EQ(external->samples, 1);
    EXPECT_EQ(external->width, 320);
    EXPECT_EQ(external->backBuffer, 1);

    const TextureID texture = BindNativeTextureNameGLES(nullptr, 77, description);
    ASSERT_TRUE(texture.IsValid());
    // This id did not come from Surface(), so it is listed by hand for TearDown to erase.
    m_Textures.push_back(texture.value);
    EXPECT_EQ(FindTextureRecordGLES(texture)->name, 77u);
    EXPECT_FALSE(BindNativeTextureNameGLES(nullptr, 0, description).IsValid()) << "no surface and no name: no id";

    RenderSurfaceGLES* wrapped =
        WrapNativeRenderSurfaceWithGLFormatGLES(nullptr, true, 2, texture, 0, GL_RGBA8, 0, description);
    EXPECT_EQ(wrapped->textureID.value, texture.value);
    EXPECT_EQ(wrapped->samples, 4) << "clamped to the device";
    EXPECT_EQ(wrapped->format, GetFormatRowFromGLInternalFormat(GL_RGBA8));
    EXPECT_EQ(FindTextureRecordGLES(texture)->name, 77u) << "the platform's texture is kept";

    // Wraps over the same record: the flag is taken on and the texture id dropped, although the id
    // is passed in again.
    WrapNativeRenderSurfaceGLES(wrapped, true, 2, texture, 0, 0, kSurfaceFlagNoStorage, description);
    EXPECT_EQ(wrapped->flags, kSurfaceFlagNoStorage);
    EXPECT_FALSE(wrapped->textureID.IsValid());

    // Both records go back to the device that is still installed. The device is a local, so it
    // must not stay the current one after the test.
    device.DeallocRenderSurface(external);
    device.DeallocRenderSurface(wrapped);
    SetGfxDevice(nullptr);
}
}
