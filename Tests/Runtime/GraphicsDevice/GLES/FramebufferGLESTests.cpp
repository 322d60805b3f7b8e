/*
 * Checks how a context's framebuffers are cached, activated, cleared and deleted, mostly over a
 * scripted ES 3 driver and once on a real one. GLESContextMap hands out a FramebufferGLES for each
 * context handle, and that object calls back into a RecordingFramebufferDevice for clears and
 * texture deletion. Activating a target set leaves it pending; Prepare or a clear then binds it.
 * Target sets hold pointers to surfaces, so a surface has to be passed to DestroySurface before it
 * goes away. The texture ID map must exist before surfaces are created and outlive the contexts.
 */
#include "Runtime/GraphicsDevice/GLES/FramebufferGLES.h"

#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GLES/GLESContextMap.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Support/GLTestContext.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kestrum::test;

namespace
{
// The device side of a context's framebuffers: clears go to GL, the rest is remembered.
class RecordingFramebufferDevice : public FramebufferDeviceGLES
{
public:
    struct ClearRecord
    {
        uint32_t which;
        float color[4];
        float depth;
        int32_t stencil;
    };

    // Bit 1 of the mask stands for colour, 2 for depth and 4 for stencil, so 7 clears all three.
    // The request is recorded before the layer is looked at, so it is noted even if there is no
    // layer to pass it to.
    void ClearTarget(uint32_t which, const float color[4], float depth, int32_t stencil) override
    {
        // Copies the four components, because the caller's array need not outlive the call.
        clears.push_back(ClearRecord{which, {color[0], color[1], color[2], color[3]}, depth, stencil});
        if (layer == nullptr)
            return;
        const uint32_t mask = ((which & 1) != 0 ? GL_COLOR_BUFFER_BIT : 0) |
                              ((which & 2) != 0 ? GL_DEPTH_BUFFER_BIT : 0) |
                              ((which & 4) != 0 ? GL_STENCIL_BUFFER_BIT : 0);
        layer->Clear(mask, color, depth, stencil);
    }
    void AddPendingMipmapTarget(RenderSurfaceGLES* surface) override { mipmapTargets.push_back(surface); }
    void ForgetPendingMipmapTarget(RenderSurfaceGLES*) override {}
    void DeleteTexture(TextureID texture) override
    {
        // The ID is noted even if the map has no record for it, so tests see every request.
        deletedTextures.push_back(texture.value);
        // The GL name is kept in the record, so the texture has to be deleted before the record is
        // erased.
        if (TextureRecordGLES* record = FindTextureRecordGLES(texture))
        {
            if (layer != nullptr)
                layer->DeleteTexture(record->name);
            EraseTextureRecordGLES(texture);
        }
    }

    // Borrowed from the test, which sets it before it builds the context map on this device.
    GLCallLayer* layer = nullptr;
    std::vector<ClearRecord> clears;
    std::vector<RenderSurfaceGLES*> mipmapTargets;
    std::vector<uint32_t> deletedTextures;
};

// A texture ID of 0 makes a surface without a texture; the depth surfaces here use it and get a
// renderbuffer. Everything not set below starts at zero.
RenderSurfaceGLES MakeSurface(uint32_t texture, int32_t size, bool color)
{
    RenderSurfaceGLES surface = {};
    surface.textureID = TextureID{texture};
    surface.width = size;
    surface.height = size;
    surface.samples = 1;
    surface.depth = 1;
    surface.dimension = 2;
    surface.colorSurface = color ? 1 : 0;
    return surface;
}

// Either surface may be null. A null colour gives a colour count of 0, which is a depth-only set.
// The set keeps the pointers, so the surfaces must outlive it.
RenderTargetSetupGLES TargetSetup(RenderSurfaceGLES* color, RenderSurfaceGLES* depth)
{
    RenderTargetSetupGLES setup;
    setup.colorCount = color != nullptr ? 1 : 0;
    setup.color[0] = color;
    setup.depth = depth;
    return setup;
}

// A context's framebuffers over a scripted ES 3 driver.
class FramebufferGLESTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureMemoryManagerStarted();
        // Creating a colour surface registers its texture in this map, so it comes first.
        CreateTextureIDMap();
        m_Device.layer = &m_Scripted.Layer();
        m_Contexts = std::make_unique<GLESContextMap>(m_Device);
        // The handle is a made-up number that tells contexts apart. This is the first context made
        // current, which a later test relies on.
        m_Framebuffer = m_Contexts->MakeCurrent(m_Scripted.Layer(), reinterpret_cast<void*>(0x10)).framebuffer;
        m_Framebuffer->SetupBackBuffer(0);
        const GLESTranslationTables& tables = m_Scripted.Layer().GetTranslationTables();
        m_First = MakeSurface(11, 64, true);
        m_Second = MakeSurface(12, 64, true);
        m_Depth = MakeSurface(0, 64, false);
        ASSERT_TRUE(CreateRenderColorSurfaceGLES(m_First, tables.GetRenderTextureFormatRow(0, false)));
        ASSERT_TRUE(CreateRenderColorSurfaceGLES(m_Second, tables.GetRenderTextureFormatRow(0, false)));
        ASSERT_TRUE(CreateRenderDepthSurfaceGLES(m_Depth, tables.GetDepthFormatRow(2)));
        // Forgets the calls made by the set-up, so the tests can count from zero.
        m_Scripted.Driver().ClearCalls();
    }
    void TearDown() override
    {
        // The contexts go first, while the layer, the device and the texture map they use are
        // still there. Texture 11 may already have been erased by a test that destroyed its
        // surface.
        m_Contexts.reset();
        EraseTextureRecordGLES(TextureID{11});
        EraseTextureRecordGLES(TextureID{12});
        DestroyTextureIDMap();
    }

    // Collects the arguments of both entry names, so a test sees the call whichever one was used.
    std::vector<std::vector<double>> DrawBufferCalls()
    {
        std::vector<std::vector<double>> calls;
        for (const GLCall& call : m_Scripted.Driver().Calls())
        {
            if (call.name == "glDrawBuffers" || call.name == "glDrawBuffer")
                calls.push_back(call.arguments);
        }
        return calls;
    }

    // Members are destroyed in reverse order, so the layer and the device declared here outlast
    // the context map that refers to them.
    ScriptedLayer m_Scripted{MaliES3Profile(), kGfxLevelES3};
    RecordingFramebufferDevice m_Device;
    std::unique_ptr<GLESContextMap> m_Contexts;
    FramebufferGLES* m_Framebuffer = nullptr;
    RenderSurfaceGLES m_First;
    RenderSurfaceGLES m_Second;
    RenderSurfaceGLES m_Depth;
};

TEST_F(FramebufferGLESTest, EachAttachmentSetGetsOneFramebuffer)
{
    // The cache may already hold something from the set-up, so the test compares with this count
    // and not with zero.
    const size_t before = m_Framebuffer->GetCachedFramebufferCount();
    const uint32_t first = m_Framebuffer->GetFramebuffer(TargetSetup(&m_First, &m_Depth));
    const uint32_t second = m_Framebuffer->GetFramebuffer(TargetSetup(&m_Second, &m_Depth));
    EXPECT_NE(first, second) << "a shared depth surface still makes two keys";
    // Activating a set that is already cached, even twice, must not add a framebuffer: the cache
    // and the driver both stay at two.
    m_Framebuffer->Activate(TargetSetup(&m_First, &m_Depth));
    m_Framebuffer->Activate(TargetSetup(&m_First, &m_Depth));
    EXPECT_EQ(m_Framebuffer->GetCachedFramebufferCount(), before + 2);
    EXPECT_EQ(m_Scripted.Driver().Count("glGenFramebuffers"), 2u);
#ifndef NDEBUG
    EXPECT_EQ(m_Scripted.Driver().Count("glCheckFramebufferStatus"), 2u) << "each new framebuffer is checked once";
#endif
}

TEST_F(FramebufferGLESTest, ActivationIsLazyUntilPrepare)
{
    m_Framebuffer->Activate(TargetSetup(&m_First, &m_Depth));
    EXPECT_TRUE(m_Framebuffer->NeedsPrepare());
    // After Activate the layer still has framebuffer 0 bound; the switch happens in Prepare, which
    // also sends the one viewport call counted below.
    const uint32_t bound = m_Scripted.Layer().GetBoundFramebuffer(0);
    EXPECT_EQ(bound, 0u);
    m_Framebuffer->Prepare();
    EXPECT_FALSE(m_Framebuffer->NeedsPrepare());
    EXPECT_EQ(m_Scripted.Layer().GetBoundFramebuffer(0),
              m_Framebuffer->GetFramebuffer(TargetSetup(&m_First, &m_Depth)));
    EXPECT_EQ(m_Scripted.Driver().Count("glViewport"), 1u);
}

// Builds a framebuffer for each combination of surfaces and capabilities and looks at the draw
// buffer calls made on the way.
TEST_F(FramebufferGLESTest, DrawBuffersFollowTheColorSurfaces)
{
    struct Case
    {
        const char* name;
        bool placeholderColor;
        bool depthOnly;
        bool drawBuffers;
        bool desktopWorkaround;
        // One {count, 0} pair per expected call. The second number is the list's address, which is
        // zeroed before comparing.
        std::vector<std::vector<double>> calls;
    };
    const std::vector<Case> cases = {
        {"one colour", false, false, true, false, {{1, 0}}},
        {"a placeholder colour gets GL_NONE", true, false, true, false, {{1, 0}}},
        {"depth only, no workaround", false, true, true, false, {}},
        {"depth only with the desktop workaround", false, true, true, true, {{1, 0}}},
        {"no draw buffers", false, false, false, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GetGraphicsCaps().gles.hasDrawBuffers = c.drawBuffers;
        GetGraphicsCaps().gles.workaroundDesktopNoES2Compat = c.desktopWorkaround;
        // A colour surface flagged as having no storage. It still takes up a colour slot, so one
        // draw buffer is expected.
        RenderSurfaceGLES placeholder = MakeSurface(0, 64, true);
        placeholder.flags = kSurfaceFlagNoStorage;
        // Empties the cache so that the framebuffer is built again. The first and last cases use
        // the same surfaces, and a cached framebuffer would produce no calls. The recording is
        // cleared afterwards to leave out the release itself.
        m_Framebuffer->Release();
        m_Scripted.Driver().ClearCalls();
        RenderSurfaceGLES* color = c.depthOnly ? nullptr : c.placeholderColor ? &placeholder : &m_First;
        m_Framebuffer->GetFramebuffer(TargetSetup(color, &m_Depth));
        // The list is a pointer, so the count is what the record shows.
        std::vector<std::vector<double>> calls = DrawBufferCalls();
        for (std::vector<double>& call : calls)
            call[1] = 0;
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(FramebufferGLESTest, DestroyingThePendingTargetSwitchesToTheBackBuffer)
{
    // The set is activated but not prepared, and destroying its colour must still delete one
    // framebuffer and give up the pending set.
    m_Framebuffer->Activate(TargetSetup(&m_First, &m_Depth));
    ConsoleCapture console;
    m_Framebuffer->DestroySurface(&m_First);
    EXPECT_EQ(console.Count("RenderTexture warning: Destroying active render texture. Switching to main context."), 1);
    // The pending set may not keep a pointer to the destroyed surface, so the back buffer's own
    // colour surface takes its place.
    EXPECT_EQ(m_Framebuffer->GetPendingSetup().color[0], &m_Framebuffer->GetBackBufferColor());
    EXPECT_TRUE(m_Framebuffer->IsPendingValid());
    EXPECT_EQ(m_Device.deletedTextures, std::vector<uint32_t>{11});
    EXPECT_EQ(m_Scripted.Driver().Count("glDeleteFramebuffers"), 1u);
}

TEST_F(FramebufferGLESTest, DestroyingASurfaceDeletesOnlyFramebuffersThatHoldIt)
{
    m_Framebuffer->GetFramebuffer(TargetSetup(&m_First, &m_Depth));
    // This set has no depth surface, so it must stay in the cache when the depth surface is
    // destroyed.
    m_Framebuffer->GetFramebuffer(TargetSetup(&m_Second, nullptr));
    const size_t before = m_Framebuffer->GetCachedFramebufferCount();
    ConsoleCapture console;
    m_Framebuffer->DestroySurface(&m_Depth);
    EXPECT_EQ(m_Framebuffer->GetCachedFramebufferCount(), before - 1);
    EXPECT_EQ(console.Count("Destroying active render texture"), 0) << "it was not pending";
    // The depth surface has no texture, so its storage is released as a renderbuffer.
    EXPECT_EQ(m_Scripted.Driver().Count("glDeleteRenderbuffers"), 1u);
}

TEST_F(FramebufferGLESTest, DontCareLoadsAreClearedWhenTheDeviceAsksForIt)
{
    GetGraphicsCaps().gles.clearAfterBackbufferBind = true;
    m_First.loadAction = kSurfaceLoadDontCare;
    m_Depth.loadAction = kSurfaceLoadDontCare;
    m_Framebuffer->Activate(TargetSetup(&m_First, &m_Depth));
    m_Framebuffer->Prepare();
    ASSERT_EQ(m_Device.clears.size(), 1u);
    const RecordingFramebufferDevice::ClearRecord& clear = m_Device.clears[0];
    // Colour, depth and stencil together, 1 + 2 + 4. The depth surface answers for both depth and
    // stencil, and all are cleared in one call.
    EXPECT_EQ(clear.which, 7u);
    EXPECT_EQ(std::vector<float>(clear.color, clear.color + 4), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(clear.depth, 1.0f);
    EXPECT_EQ(clear.stencil, 0);
    // The clear uses up the request: both actions return to a normal load, so a later Prepare
    // would not wipe what has been drawn since.
    EXPECT_EQ(m_First.loadAction, kSurfaceLoad);
    EXPECT_EQ(m_Depth.loadAction, kSurfaceLoad);
}

// With the same switch on as in the test above, a pending load clear could come before the
// requested one. The single record must be the red clear, not an extra black one.
TEST_F(FramebufferGLESTest, AFullClearOfTheBackBufferReplacesItsLoadActions)
{
    GetGraphicsCaps().gles.clearAfterBackbufferBind = true;
    m_Framebuffer->GetBackBufferColor().width = 64;
    m_Framebuffer->GetBackBufferColor().height = 64;
    m_Framebuffer->ActivateStored(FramebufferGLES::kBackBuffer, true);
    m_Framebuffer->SetBackBuffer();
    const float red[4] = {1, 0, 0, 1};
    m_Framebuffer->Clear(1, red, 1.0f, 0);
    ASSERT_EQ(m_Device.clears.size(), 1u) << "only the clear asked for";
    EXPECT_EQ(m_Device.clears[0].color[0], 1.0f);
}

TEST_F(FramebufferGLESTest, MipLevelsNeedDeviceSupport)
{
    GetGraphicsCaps().gles.hasRenderToMipLevels = false;
    // Asks for level 2 on a device that can render to level 0 alone. The framebuffer is still
    // built, with a warning and the top level attached.
    RenderTargetSetupGLES setup = TargetSetup(&m_First, nullptr);
    setup.mipLevel = 2;
    ConsoleCapture console;
    m_Framebuffer->GetFramebuffer(setup);
    EXPECT_EQ(console.Count("Warning: Rendering to mipmap levels other than zero is not supported on this device"), 1);
    // Arguments 3 and 4 of glFramebufferTexture2D are the texture and the level. Calls with
    // texture 0 detach something and do not count.
    bool levelZero = false;
    for (const GLCall& call : m_Scripted.Driver().Calls())
        levelZero |= call.name == "glFramebufferTexture2D" && call.arguments[4] == 0 && call.arguments[3] != 0;
    EXPECT_TRUE(levelZero);
}

TEST_F(FramebufferGLESTest, AnIncompleteFramebufferIsReported)
{
#ifdef NDEBUG
    GTEST_SKIP() << "framebuffers are checked in debug builds only";
#endif
    // The status is checked while a framebuffer is being built, so the scripted answer must be in
    // place before the set is requested.
    m_Scripted.Driver().Profile().framebufferStatus = GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT;
    ConsoleCapture console;
    m_Framebuffer->GetFramebuffer(TargetSetup(&m_First, &m_Depth));
    EXPECT_EQ(console.Count("is incomplete"), 1);
}

// Framebuffer objects are not shared between GL contexts, so one that belongs to the first context
// cannot be deleted while another is current. The deletion has to wait until the first returns.
TEST_F(FramebufferGLESTest, SurfacesDestroyedInAnotherContextAreDeletedWhenItReturns)
{
    m_Framebuffer->GetFramebuffer(TargetSetup(&m_First, &m_Depth));
    m_Framebuffer->Activate(TargetSetup(&m_First, &m_Depth));
    FramebufferGLES* other = m_Contexts->MakeCurrent(m_Scripted.Layer(), reinterpret_cast<void*>(0x20)).framebuffer;
    other->SetupBackBuffer(0);
    // The surface was activated in the first context, yet the second destroys it. The first
    // context's pending set must lose the pointer at once, even though its framebuffer stays for
    // now.
    other->DestroySurface(&m_First);
    EXPECT_EQ(m_Framebuffer->GetPendingSetup().colorCount, 0) << "dropped from the other context's setups";

    // The main handle leads back to the context that SetUp made current first, as the comparison
    // of the addresses confirms.
    FramebufferGLES& main =
        *m_Contexts->MakeCurrent(m_Scripted.Layer(), reinterpret_cast<void*>(GLESContextMap::kMainContextHandle))
             .framebuffer;
    EXPECT_EQ(&main, m_Framebuffer);
    m_Scripted.Driver().ClearCalls();
    // Taken after the switch back and still including the outdated framebuffer, which shows that
    // SetBackBuffer does the deletion and MakeCurrent does not.
    const size_t before = main.GetCachedFramebufferCount();
    main.SetBackBuffer();
    EXPECT_EQ(main.GetCachedFramebufferCount(), before - 1);
    EXPECT_EQ(m_Scripted.Driver().Count("glDeleteFramebuffers"), 1u);
}

// An off-screen render texture with depth on a real context, cleared and read back.
TEST(FramebufferGLESOnDriverTest, AClearedRenderTextureReadsBackExactly)
{
    EnsureMemoryManagerStarted();
    GLTestContext context(GLTestContext::API::kGLES, 3, 2);
    if (!context.IsValid())
        GTEST_SKIP() << "no OpenGL ES 3 context on this machine";
    // The capabilities are global and the scripted tests change them, so they are reset before the
    // layer starts and once more at the end.
    ResetGraphicsCaps();
    GLCallLayer layer;
    layer.Init(kGfxLevelES3);
    CreateTextureIDMap();
    {
        // The block ends the lives of the device and the context map before the texture ID map is
        // destroyed below.
        RecordingFramebufferDevice device;
        device.layer = &layer;
        GLESContextMap contexts(device);
        FramebufferGLES& framebuffer = *contexts.MakeCurrent(layer, reinterpret_cast<void*>(0x10)).framebuffer;
        framebuffer.SetupBackBuffer(0);

        RenderSurfaceGLES color = MakeSurface(21, 4, true);
        RenderSurfaceGLES depth = MakeSurface(0, 4, false);
        const GLESTranslationTables& tables = layer.GetTranslationTables();
        ASSERT_TRUE(CreateRenderColorSurfaceGLES(color, tables.GetRenderTextureFormatRow(0, false)));
        ASSERT_TRUE(CreateRenderDepthSurfaceGLES(depth, tables.GetDepthFormatRow(2)));
        // Both attachments carry one label, so the framebuffer takes it.
        layer.SetObjectLabel(8, FindTextureRecordGLES(color.textureID)->name, 0, "Target");
        // The layer's object kinds are 8 for a texture, 9 for a renderbuffer and, further down, 10
        // for a framebuffer.
        layer.SetObjectLabel(9, depth.renderbuffer, 0, "Target");

        ConsoleCapture console;
        framebuffer.Activate(TargetSetup(&color, &depth));
        const float clearColor[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        // There is no explicit Prepare: the clear itself has to bind the pending set, or the
        // pixels read below would come from elsewhere.
        framebuffer.Clear(7, clearColor, 1.0f, 0);
        EXPECT_EQ(console.Count("is incomplete"), 0);
        EXPECT_TRUE(layer.CheckFramebufferComplete(framebuffer.GetActiveFramebuffer()));

        // Binds the framebuffer for reading, which is where glReadPixels takes its pixels from.
        layer.BindFramebuffer(1, framebuffer.GetActiveFramebuffer());
        uint8_t pixels[4 * 4 * 4] = {};
        layer.gl.glReadPixels(0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        for (int pixel = 0; pixel < 16; ++pixel)
        {
            SCOPED_TRACE(pixel);
            // The clear colour in 8 bits: 0.2 * 255 = 51, 0.4 * 255 = 102, 0.6 * 255 = 153 and 1.0
            // gives 255.
            EXPECT_EQ(pixels[pixel * 4 + 0], 51);
            EXPECT_EQ(pixels[pixel * 4 + 1], 102);
            EXPECT_EQ(pixels[pixel * 4 + 2], 153);
            EXPECT_EQ(pixels[pixel * 4 + 3], 255);
        }

        char label[32] = {};
        int32_t length = 0;
        layer.GetObjectLabel(10, framebuffer.GetActiveFramebuffer(), sizeof(label), &length, label);
        // Without label support the text stays empty, so there is nothing to compare.
        if (GetGraphicsCaps().gles.hasDebugLabel)
        {
            EXPECT_STREQ(label, "Target");
        }

        // Both surfaces are locals declared after the context map, so they would vanish before it.
        // Destroying them here removes the pointers to them and frees their GL storage while the
        // context is still alive.
        framebuffer.DestroySurface(&color);
        framebuffer.DestroySurface(&depth);
    }
    DestroyTextureIDMap();
    ResetGraphicsCaps();
}
}
