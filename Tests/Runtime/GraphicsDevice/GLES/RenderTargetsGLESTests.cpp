/*
 * Checks how the device changes render targets, resolves, copies and reads back pixels, and how
 * the blit program is built and used. Most tests run a step on a scripted driver, filter the
 * recorded calls by name and compare what is left with the path they expect. Many are tables over
 * driver profile, level or format, because these decide between a blit, a copy, a read with an
 * upload and a shader draw. A test that binds its own surface as the target binds the back buffer
 * again before destroying that surface. The shader texts and the mapping from renderer to level
 * are checked without a driver.
 */
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Tests/Runtime/GraphicsDevice/GLES/ScriptedDeviceGLES.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Set in a setup's flags, it makes the device apply targets again that are already bound.
constexpr uint32_t kForceRebind = 4;

// Takes both surfaces from the given device, so the setup fits that device alone. Tests use it to
// release their own surfaces from the binding before destroying them.
RenderTargetSetup BackBufferSetup(GfxDeviceGLES& device, uint32_t flags)
{
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = device.GetBackBufferColorSurface();
    setup.depth = device.GetBackBufferDepthSurface();
    setup.flags = flags;
    return setup;
}

TEST(RenderTargetsGLESTest, TheSameTargetsCountOneChangeUnlessARebindIsForced)
{
    for (const uint32_t flags : {0u, kForceRebind})
    {
        SCOPED_TRACE(flags);
        ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
        GfxDeviceGLES& device = scripted.Device();
        // The fifth argument is the sample count, the seventh the render texture format and the
        // last the surface flags, here as in the other colour surfaces below.
        RenderSurfaceBase* color = device.CreateRenderColorSurface(TextureID{11}, 32, 32, 1, 1, 2, 0, 0);
        RenderTargetSetup setup;
        setup.colorCount = 1;
        setup.color[0] = color;
        setup.flags = flags;
        // Comes after the creation, so that the counter covers just the two calls that follow.
        device.ResetFrameStats();
        device.SetRenderTargets(setup);
        device.SetRenderTargets(setup);
        // Without the flag the first call counts and the second finds the same targets, which
        // makes 1; with it both count. The counter is read before the back buffer is bound again,
        // as that is one more change.
        EXPECT_EQ(device.GetFrameStats().counters.renderTargetChanges, flags == 0 ? 1 : 2);
        device.SetRenderTargets(BackBufferSetup(device, 0));
        device.DestroyRenderSurface(color);
    }
}

TEST(RenderTargetsGLESTest, AnOnlyPlaceholderColourIsTheSameTargetAsNoColour)
{
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    GfxDeviceGLES& device = scripted.Device();
    RenderSurfaceBase* placeholder =
        device.CreateRenderColorSurface(TextureID{24}, 16, 16, 1, 1, 2, 0, kSurfaceFlagNoStorage);
    RenderSurfaceBase* depth = device.CreateRenderDepthSurface(TextureID{25}, 16, 16, 1, 2, 2, 0);
    RenderTargetSetup depthOnly;
    depthOnly.depth = depth;
    // A copy, so both setups share the depth surface and differ in the colour alone.
    RenderTargetSetup withPlaceholder = depthOnly;
    withPlaceholder.colorCount = 1;
    withPlaceholder.color[0] = placeholder;
    device.ResetFrameStats();
    device.SetRenderTargets(depthOnly);
    device.SetRenderTargets(withPlaceholder);
    // The 1 comes from the depth-only setup. The second setup's only colour has no storage, so it
    // leaves nothing new to bind.
    EXPECT_EQ(device.GetFrameStats().counters.renderTargetChanges, 1);
    device.SetRenderTargets(BackBufferSetup(device, 0));
    device.DestroyRenderSurface(placeholder);
    device.DestroyRenderSurface(depth);
}

TEST(RenderTargetsGLESTest, ResolvingADepthSurfaceIsRefusedWithAWarning)
{
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    GfxDeviceGLES& device = scripted.Device();
    RenderSurfaceBase* color = device.CreateRenderColorSurface(TextureID{12}, 16, 16, 1, 1, 2, 0, 0);
    RenderSurfaceBase* depth = device.CreateRenderDepthSurface(TextureID{13}, 16, 16, 1, 2, 2, 0);
    // Starts once both surfaces exist, so the single entry expected below comes from the resolve.
    LogEntryRecorder log;
    const std::vector<GLCall> calls = scripted.CallsOf([&](GfxDeviceGLES& d) { d.ResolveColorSurface(depth, color); });
    EXPECT_TRUE(OnlyCalls(calls, {"glBlitFramebuffer"}).empty());
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "RenderTexture: Resolving non-color surfaces.");
    device.DestroyRenderSurface(color);
    device.DestroyRenderSurface(depth);
}

TEST(RenderTargetsGLESTest, LabelsNameTheTextureOrRenderbufferBehindASurface)
{
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    GfxDeviceGLES& device = scripted.Device();
    // Checked first because a driver without the extension would fail the labelled cases for a
    // reason that has nothing to do with names.
    ASSERT_TRUE(GetGraphicsCaps().gles.hasDebugLabel);
    auto* textured =
        static_cast<RenderSurfaceGLES*>(device.CreateRenderColorSurface(TextureID{18}, 8, 8, 1, 1, 2, 0, 0));
    // An invalid texture id makes this surface a renderbuffer, which the check of its name below
    // confirms.
    auto* renderbuffer =
        static_cast<RenderSurfaceGLES*>(device.CreateRenderColorSurface(TextureID{}, 8, 8, 1, 1, 2, 0, 0));
    RenderSurfaceBase* placeholder =
        device.CreateRenderColorSurface(TextureID{19}, 8, 8, 1, 1, 2, 0, kSurfaceFlagNoStorage);
    // The label has to carry the name that GL gave the texture, not the engine's id 18.
    const uint32_t textureName = FindTextureRecordGLES(TextureID{18})->name;
    ASSERT_NE(renderbuffer->renderbuffer, 0u);

    struct Case
    {
        const char* name;
        std::function<void(GfxDeviceGLES&)> step;
        // The arguments are the object's type, its GL name and the length of the text; a length of
        // 0 tells the driver that the text ends with a null. An empty list means that no label may
        // be sent.
        std::vector<GLCall> labels;
    };
    const Case cases[] = {
        {"a texture",
         [](GfxDeviceGLES& d) { d.SetTextureName(TextureID{18}, "Albedo"); },
         {Call("glLabelObjectEXT", {GL_TEXTURE, static_cast<double>(textureName), 0})}},
        {"an id without a texture", [](GfxDeviceGLES& d) { d.SetTextureName(TextureID{90}, "None"); }, {}},
        {"a textured surface",
         [&](GfxDeviceGLES& d) { d.SetRenderSurfaceName(textured, "Target"); },
         {Call("glLabelObjectEXT", {GL_TEXTURE, static_cast<double>(textureName), 0})}},
        {"a renderbuffer surface",
         [&](GfxDeviceGLES& d) { d.SetRenderSurfaceName(renderbuffer, "Samples"); },
         {Call("glLabelObjectEXT", {GL_RENDERBUFFER, static_cast<double>(renderbuffer->renderbuffer), 0})}},
        {"a placeholder", [&](GfxDeviceGLES& d) { d.SetRenderSurfaceName(placeholder, "Nothing"); }, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both spellings of the labelling call pass the filter, so a stray glObjectLabel would
        // show up as an extra call.
        ExpectCalls(OnlyCalls(scripted.CallsOf(c.step), {"glLabelObjectEXT", "glObjectLabel"}), c.labels);
    }
    RenderSurfaceBase* surfaces[] = {textured, renderbuffer, placeholder};
    for (RenderSurfaceBase* surface : surfaces)
        device.DestroyRenderSurface(surface);
}

TEST(RenderTargetsGLESTest, DepthIsCopiedIntoADepthTextureWhereFramebuffersBlit)
{
    for (const bool blits : {true, false})
    {
        SCOPED_TRACE(blits);
        // Core OpenGL ES 2 has no glBlitFramebuffer, so the second pass checks that the device
        // does not try one there.
        ScriptedDevice scripted(blits ? MaliES3Profile() : AdrenoES2Profile(), blits ? kGfxLevelES3 : kGfxLevelES2);
        GfxDeviceGLES& device = scripted.Device();
        device.BeginFrame();
        RenderSurfaceBase* depth = device.CreateRenderDepthSurface(TextureID{17}, 16, 8, 1, 2, 2, 0);
        const std::vector<GLCall> calls =
            scripted.CallsOf([&](GfxDeviceGLES& d) { d.ResolveDepthIntoTexture(nullptr, depth); });
        // Both rectangles are the 16 x 8 of the depth surface. GL accepts only GL_NEAREST for a
        // depth blit, so the filter is part of what is checked.
        if (blits)
            ExpectCalls(OnlyCalls(calls, {"glBlitFramebuffer"}),
                        {Call("glBlitFramebuffer", {0, 0, 16, 8, 0, 0, 16, 8, GL_DEPTH_BUFFER_BIT, GL_NEAREST})});
        else
            EXPECT_TRUE(OnlyCalls(calls, {"glBlitFramebuffer"}).empty());
        device.DestroyRenderSurface(depth);
    }
}

TEST(RenderTargetsGLESTest, MultisampledSurfacesResolveThroughTheLevelsOwnPath)
{
    struct Case
    {
        const char* name;
        ScriptedGLProfile profile;
        uint32_t level;
        // The trace uses the name without the APPLE suffix, although the driver exports the
        // function with it.
        const char* resolve;
    };
    ScriptedGLProfile apple = AdrenoES2Profile();
    // The profile needs the extension's name, its entry points and a sample limit of 4 together;
    // the check on the source's samples below relies on that limit.
    apple.extensions.push_back("GL_APPLE_framebuffer_multisample");
    apple.exported.insert({"glResolveMultisampleFramebufferAPPLE", "glRenderbufferStorageMultisampleAPPLE"});
    apple.integers[GL_MAX_SAMPLES] = 4;
    const Case cases[] = {
        {"OpenGL ES 2.0 with its multisample extension", apple, kGfxLevelES2, "glResolveMultisampleFramebuffer"},
        {"OpenGL ES 3.0", MaliES3Profile(), kGfxLevelES3, "glBlitFramebuffer"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedDevice scripted(c.profile, c.level);
        GfxDeviceGLES& device = scripted.Device();
        RenderSurfaceBase* source = device.CreateRenderColorSurface(TextureID{}, 16, 16, 1, 4, 2, 0, 0);
        RenderSurfaceBase* destination = device.CreateRenderColorSurface(TextureID{16}, 16, 16, 1, 1, 2, 0, 0);
        ASSERT_EQ(source->samples, 4);
        // Noted before the resolve, which works on framebuffers of its own. The binding has to be
        // the same afterwards, or the next draw would land in the wrong target.
        const uint32_t draw = device.GetCallLayer().GetBoundFramebuffer(0);
        const std::vector<GLCall> calls =
            scripted.CallsOf([&](GfxDeviceGLES& d) { d.ResolveColorSurface(source, destination); });
        const std::vector<GLCall> resolves = OnlyCalls(calls, {"glResolveMultisampleFramebuffer", "glBlitFramebuffer"});
        // Exactly one resolve by either path; the check also guards the access to the first
        // element.
        ASSERT_EQ(resolves.size(), 1u) << CallNames(calls);
        EXPECT_EQ(resolves[0].name, c.resolve);
        EXPECT_EQ(device.GetCallLayer().GetBoundFramebuffer(0), draw);
        device.DestroyRenderSurface(source);
        device.DestroyRenderSurface(destination);
    }
}

// A multisampled surface resolved into a smaller texture gives the destination's rectangle of its
// samples, unscaled, where a scaled blit of a multisampled source is an error on OpenGL ES 3.
TEST(RenderTargetsGLESTest, AResolveCopiesTheDestinationsRectangleUnscaled)
{
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    GfxDeviceGLES& device = scripted.Device();
    RenderSurfaceBase* source = device.CreateRenderColorSurface(TextureID{}, 16, 16, 1, 4, 2, 0, 0);
    RenderSurfaceBase* destination = device.CreateRenderColorSurface(TextureID{16}, 8, 4, 1, 1, 2, 0, 0);
    const std::vector<GLCall> calls =
        scripted.CallsOf([&](GfxDeviceGLES& d) { d.ResolveColorSurface(source, destination); });
    // The source is 16 x 16 and the destination 8 x 4. Both rectangles end at 8, 4, so the rest of
    // the source is left out, not squeezed in.
    ExpectCalls(OnlyCalls(calls, {"glBlitFramebuffer"}),
                {Call("glBlitFramebuffer", {0, 0, 8, 4, 0, 0, 8, 4, GL_COLOR_BUFFER_BIT, GL_NEAREST})});
    device.DestroyRenderSurface(source);
    device.DestroyRenderSurface(destination);
}

TEST(RenderTargetsGLESTest, CopyingTheBackBufferFollowsTheChannelsOfBothFormatsWithoutBlits)
{
    // A framebuffer copy in OpenGL ES 2 may drop channels but cannot add any. An RGBA back buffer
    // can therefore be copied into an RGB texture, while an RGB one lacks the alpha that an RGBA
    // texture needs, so its pixels are read and uploaded instead. Other alpha formats are refused
    // with a log entry.
    enum Outcome
    {
        kCopied,
        kReadAndUploaded,
        kRefused,
    };
    struct Case
    {
        const char* name;
        bool backBuffer565;
        int32_t renderTextureFormat;
        Outcome outcome;
    };
    // Render texture format 0 is RGBA (row 3), 4 RGB565, 5 ARGB4444.
    const Case cases[] = {
        {"RGBA into RGB keeps every channel: copied", false, 4, kCopied},
        {"RGBA into RGBA: the same row is copied", false, 0, kCopied},
        {"RGB into RGB: the same row is copied", true, 4, kCopied},
        {"RGB into RGBA reads the pixels and uploads them", true, 0, kReadAndUploaded},
        {"RGB into another alpha format is unsupported", true, 5, kRefused},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedGLProfile profile = AdrenoES2Profile();
        // These bit counts make the back buffer RGB565. They are set before the device is made
        // from the profile; the other cases keep the profile's own RGBA.
        if (c.backBuffer565)
        {
            profile.integers[GL_RED_BITS] = 5;
            profile.integers[GL_GREEN_BITS] = 6;
            profile.integers[GL_BLUE_BITS] = 5;
        }
        ScriptedDevice scripted(profile, kGfxLevelES2);
        GfxDeviceGLES& device = scripted.Device();
        device.BeginFrame();
        RenderSurfaceBase* target =
            device.CreateRenderColorSurface(TextureID{14}, 8, 8, 1, 1, 2, c.renderTextureFormat, 0);
        // Starts after the target is created, so the counts below belong to the copy alone.
        LogEntryRecorder log;
        const std::vector<GLCall> calls =
            scripted.CallsOf([&](GfxDeviceGLES& d) { d.GrabIntoRenderTexture(target, nullptr, 0, 0, 8, 8); });
        const std::vector<GLCall> copies = OnlyCalls(calls, {"glReadPixels", "glCopyTexSubImage2D"});
        switch (c.outcome)
        {
        case kCopied:
            EXPECT_EQ(log.Count(), 0);
            ExpectCalls(copies, {Call("glCopyTexSubImage2D", {GL_TEXTURE_2D, 0, 0, 0, 0, 0, 8, 8})});
            break;
        case kReadAndUploaded:
            EXPECT_EQ(log.Count(), 0);
            // Read as RGBA bytes although the back buffer has no alpha: OpenGL ES 2 accepts this
            // pair for any normalised framebuffer.
            ExpectCalls(copies, {Call("glReadPixels", {0, 0, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE})});
            // Either call will do, since the upload may define the image anew or update it; what
            // matters is that there is just one.
            EXPECT_EQ(OnlyCalls(calls, {"glTexImage2D", "glTexSubImage2D"}).size(), 1u) << CallNames(calls);
            break;
        case kRefused:
            // An assertion, not an expectation, because the next line reads the first entry.
            ASSERT_EQ(log.Count(), 1);
            // The number in the message is the surface's format row, which is not the render
            // texture format: format 0, for one, is row 3.
            EXPECT_EQ(log.Entries()[0].message, "Unsupported render texture format :" +
                                                    std::to_string(static_cast<RenderSurfaceGLES*>(target)->format));
            EXPECT_TRUE(copies.empty()) << CallNames(copies);
            break;
        }
        device.DestroyRenderSurface(target);
    }
}

// Pixels read back to be uploaded into a texture that a kernel wrote wait for that write, after
// the wait of the texture update itself; a second copy waits for nothing.
TEST(RenderTargetsGLESTest, ReadingPixelsForAnUploadWaitsForAKernelsWriteToTheTexture)
{
    // The same 5, 6 and 5 bits as above lead the copy into an RGBA texture through glReadPixels.
    ScriptedGLProfile profile = AdrenoES2Profile();
    profile.integers[GL_RED_BITS] = 5;
    profile.integers[GL_GREEN_BITS] = 6;
    profile.integers[GL_BLUE_BITS] = 5;
    ScriptedDevice scripted(profile, kGfxLevelES2);
    GfxDeviceGLES& device = scripted.Device();
    device.BeginFrame();
    // An RGBA texture under an RGB back buffer: copied through glReadPixels and an upload.
    RenderSurfaceBase* target = device.CreateRenderColorSurface(TextureID{14}, 8, 8, 1, 1, 2, 0, 0);
    // Points at the live record, so the stamp written below is what the device finds at the next
    // copy. No kernel has to run for it.
    TextureRecordGLES* record = FindTextureRecordGLES(target->textureID);
    ASSERT_NE(record, nullptr);
    // Stamped as a kernel's write is: the barrier counter (1 at the start) + 1.
    record->lastImageWrite = 2;
    // Shared by both runs, so the only thing that differs between them is what the first one left
    // in the record.
    const auto grab = [&](GfxDeviceGLES& d) { d.GrabIntoRenderTexture(target, nullptr, 0, 0, 8, 8); };
    ExpectCalls(OnlyCalls(scripted.CallsOf(grab), {"glMemoryBarrier", "glReadPixels"}),
                {Call("glMemoryBarrier", {GL_TEXTURE_UPDATE_BARRIER_BIT}),
                 Call("glMemoryBarrier", {GL_PIXEL_BUFFER_BARRIER_BIT}),
                 Call("glReadPixels", {0, 0, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE})});
    ExpectCalls(OnlyCalls(scripted.CallsOf(grab), {"glMemoryBarrier", "glReadPixels"}),
                {Call("glReadPixels", {0, 0, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE})});
    device.DestroyRenderSurface(target);
}

// Binds a colour surface as the only target and settles it.
void BindColorTarget(GfxDeviceGLES& device, RenderSurfaceBase* color)
{
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = color;
    device.SetRenderTargets(setup);
    // Settles the framebuffer now, so that the bindings a test reads next and the calls it records
    // start from this target.
    device.GetCurrentFramebuffer().Prepare();
}

// The pixels of a texture source are drawn (checked on a real driver by the frame tests); the
// scripted driver cannot link the program, so only the choice of path and the restored bindings
// show here.
TEST(RenderTargetsGLESTest, CopyingFromARenderTextureGoesThroughTheBlitProgram)
{
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    GfxDeviceGLES& device = scripted.Device();
    device.BeginFrame();
    RenderSurfaceBase* source = device.CreateRenderColorSurface(TextureID{20}, 32, 32, 1, 1, 2, 0, 0);
    RenderSurfaceBase* destination = device.CreateRenderColorSurface(TextureID{21}, 16, 16, 1, 1, 2, 0, 0);
    BindColorTarget(device, source);
    // Both bindings are read once the source is the target. The blit program draws into the
    // destination, so it has to bind another framebuffer and then put these two back.
    const uint32_t sourceFramebuffer = device.GetCallLayer().GetBoundFramebuffer(0);
    const uint32_t readFramebuffer = device.GetCallLayer().GetBoundFramebuffer(1);
    const std::vector<GLCall> calls =
        scripted.CallsOf([&](GfxDeviceGLES& d) { d.GrabIntoRenderTexture(destination, nullptr, 8, 8, 16, 16); });
    // Rules out the three direct paths: copy, read and blit.
    EXPECT_TRUE(OnlyCalls(calls, {"glCopyTexSubImage2D", "glReadPixels", "glBlitFramebuffer"}).empty())
        << CallNames(calls);
    // One vertex and one fragment shader. These two compiles are the sign that the blit program
    // was chosen.
    EXPECT_EQ(OnlyCalls(calls, {"glCompileShader"}).size(), 2u) << CallNames(calls);
    EXPECT_EQ(device.GetCallLayer().GetBoundFramebuffer(0), sourceFramebuffer);
    EXPECT_EQ(device.GetCallLayer().GetBoundFramebuffer(1), readFramebuffer);
    device.SetRenderTargets(BackBufferSetup(device, 0));
    device.DestroyRenderSurface(source);
    device.DestroyRenderSurface(destination);
}

TEST(RenderTargetsGLESTest, AMultisampledSourceIsResolvedBeforeItIsCopied)
{
    struct Case
    {
        const char* name;
        int32_t x;
        int32_t width;
        // True where the multisampled source is first resolved into a temporary texture and the
        // wanted part is then drawn from it.
        bool throughIntermediate;
    };
    // A whole copy resolves straight into the destination; a part goes through a resolved copy.
    const Case cases[] = {{"the whole source", 0, 32, false}, {"a part of it", 4, 16, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
        GfxDeviceGLES& device = scripted.Device();
        device.BeginFrame();
        RenderSurfaceBase* source = device.CreateRenderColorSurface(TextureID{}, 32, 32, 1, 4, 2, 0, 0);
        RenderSurfaceBase* destination = device.CreateRenderColorSurface(TextureID{23}, 32, 32, 1, 1, 2, 0, 0);
        // With a single sample there would be nothing to resolve, and the counts below would say
        // nothing about this path.
        ASSERT_EQ(source->samples, 4);
        BindColorTarget(device, source);
        const std::vector<GLCall> calls = scripted.CallsOf(
            [&](GfxDeviceGLES& d) { d.GrabIntoRenderTexture(destination, nullptr, c.x, 0, c.width, 32); });
        // One blit in both cases. The whole copy blits from source to destination; the part at x
        // 4, 16 wide, blits into the temporary texture and gets from there to the destination by a
        // draw.
        EXPECT_EQ(OnlyCalls(calls, {"glBlitFramebuffer"}).size(), 1u) << CallNames(calls);
        EXPECT_TRUE(OnlyCalls(calls, {"glCopyTexSubImage2D", "glReadPixels"}).empty()) << CallNames(calls);
        // Shaders are compiled only for that draw, so the list is empty exactly when no
        // intermediate is used.
        EXPECT_EQ(OnlyCalls(calls, {"glCompileShader"}).empty(), !c.throughIntermediate);
        // The resolved copy is gone when the copy ends.
        EXPECT_EQ(OnlyCalls(calls, {"glDeleteTextures"}).size(), c.throughIntermediate ? 1u : 0u);
        device.SetRenderTargets(BackBufferSetup(device, 0));
        device.DestroyRenderSurface(source);
        device.DestroyRenderSurface(destination);
    }
}

TEST(RenderTargetsGLESTest, ReadbackWritesOnlyRectanglesInsideImagesOfReadableFormats)
{
    struct Case
    {
        const char* name;
        TextureFormat format;
        int32_t width;
        int32_t destinationX;
        int32_t destinationY;
        // Stands for two things: the value that the readback returns and whether glReadPixels is
        // sent at all.
        bool read;
    };
    // The image is 16 x 16 and the height read is 8 throughout. The narrow case ends at 2 + 4 = 6
    // across and 3 + 8 = 11 down, which fits. The refused ones end at 9 + 8 = 17 across, at 10 + 8
    // = 18 down, or begin at -1.
    const Case cases[] = {
        {"alpha", kTexFormatAlpha8, 8, 0, 0, true},
        {"RGB24", kTexFormatRGB24, 8, 0, 0, true},
        {"RGBA32 at full width", kTexFormatRGBA32, 16, 0, 0, true},
        {"RGBA32 narrow", kTexFormatRGBA32, 4, 2, 3, true},
        {"ARGB32", kTexFormatARGB32, 8, 0, 0, true},
        {"ARGB float", kTexFormatARGBFloat, 8, 0, 0, true},
        {"RGB565", kTexFormatRGB565, 8, 0, 0, true},
        {"RGBA half", kTexFormatRGBAHalf, 8, 0, 0, true},
        {"RGBA float", kTexFormatRGBAFloat, 8, 0, 0, true},
        {"RGBA4444 is not readable", kTexFormatRGBA4444, 8, 0, 0, false},
        {"past the right edge", kTexFormatRGBA32, 8, 9, 0, false},
        {"past the bottom edge", kTexFormatRGBA32, 8, 0, 10, false},
        {"a negative destination", kTexFormatRGBA32, 8, -1, 0, false},
    };
    // One device serves all the cases, since each looks only at the calls of its own readback.
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    scripted.Device().BeginFrame();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Image image(16, 16, c.format);
        const std::vector<GLCall> calls = scripted.CallsOf([&](GfxDeviceGLES& d) {
            EXPECT_EQ(d.ReadbackImage(image, 0, 0, c.width, 8, c.destinationX, c.destinationY), c.read);
        });
        // A refused readback has to stop before the driver is asked, so that no pixel is written
        // outside the image.
        EXPECT_EQ(OnlyCalls(calls, {"glReadPixels"}).size(), c.read ? 1u : 0u);
    }
    // A caller's buffer smaller than the rectangle is refused.
    std::vector<uint8_t> small(4 * 4 * 4 - 1);
    // Sixteen pixels of 4 bytes take 64 bytes, and the buffer holds 63.
    EXPECT_FALSE(scripted.Device().ReadPixelsRGBA8(0, 0, 4, 4, small.data(), small.size()));
}

TEST(RenderTargetsGLESTest, ReadbackReadsStraightIntoTheImageOnlyWhenTheFormatsAndRowsAgree)
{
    struct Case
    {
        const char* name;
        // A function rather than a profile, so that each case edits a new copy.
        ScriptedGLProfile (*profile)();
        uint32_t level;
        TextureFormat format;
        int32_t width;
        // The implementation's preferred read pair (0: not asked on this level).
        uint32_t preferredFormat;
        uint32_t preferredType;
        // Whether glReadPixels is given the image's own memory instead of a temporary buffer.
        bool straight;
        uint32_t readFormat;
        uint32_t readType;
    };
    // A straight read needs rows as wide as the image's 16 pixels and a format that the driver can
    // deliver just as the image stores it. RGB24 qualifies only when the driver prefers RGB, and
    // ARGB32 never does because of its channel order. The cases that are not straight all read
    // RGBA, as bytes or, for half floats, as floats, and the pixels are then converted into the
    // image.
    const Case cases[] = {
        {"RGBA32, whole rows, preferred RGBA bytes", MaliES3Profile, kGfxLevelES3, kTexFormatRGBA32, 16, GL_RGBA,
         GL_UNSIGNED_BYTE, true, GL_RGBA, GL_UNSIGNED_BYTE},
        {"RGBA32, narrower than the image", MaliES3Profile, kGfxLevelES3, kTexFormatRGBA32, 8, GL_RGBA,
         GL_UNSIGNED_BYTE, false, GL_RGBA, GL_UNSIGNED_BYTE},
        {"RGB24 when RGBA is preferred", MaliES3Profile, kGfxLevelES3, kTexFormatRGB24, 16, GL_RGBA, GL_UNSIGNED_BYTE,
         false, GL_RGBA, GL_UNSIGNED_BYTE},
        {"RGB24 when RGB is preferred", MaliES3Profile, kGfxLevelES3, kTexFormatRGB24, 16, GL_RGB, GL_UNSIGNED_BYTE,
         true, GL_RGB, GL_UNSIGNED_BYTE},
        {"ARGB32 is never read straight", MaliES3Profile, kGfxLevelES3, kTexFormatARGB32, 16, GL_RGBA, GL_UNSIGNED_BYTE,
         false, GL_RGBA, GL_UNSIGNED_BYTE},
        {"RGBA float with half floats preferred", MaliES3Profile, kGfxLevelES3, kTexFormatRGBAFloat, 16, GL_RGBA,
         GL_HALF_FLOAT, true, GL_RGBA, GL_FLOAT},
        {"RGBA half, narrow, reads floats", MaliES3Profile, kGfxLevelES3, kTexFormatRGBAHalf, 8, GL_RGBA, GL_HALF_FLOAT,
         false, GL_RGBA, GL_FLOAT},
        {"OpenGL ES 2.0 RGBA32 with the preferred RGBA bytes", AdrenoES2Profile, kGfxLevelES2, kTexFormatRGBA32, 16,
         GL_RGBA, GL_UNSIGNED_BYTE, true, GL_RGBA, GL_UNSIGNED_BYTE},
        {"OpenGL ES 2.0 RGB24 when 565 pixels are preferred", AdrenoES2Profile, kGfxLevelES2, kTexFormatRGB24, 16,
         GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false, GL_RGBA, GL_UNSIGNED_BYTE},
        {"RGBA half on desktop GL with floats preferred", NvidiaGL43Profile, kGfxLevelCore43, kTexFormatRGBAHalf, 16,
         GL_RGBA, GL_FLOAT, true, GL_RGBA, GL_HALF_FLOAT},
        {"RGBA half on a driver without the preferred pair", IntelGL32Profile, kGfxLevelCore32, kTexFormatRGBAHalf, 16,
         0, 0, true, GL_RGBA, GL_HALF_FLOAT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedGLProfile profile = c.profile();
        // Set before the device is made from the profile, so that the driver answers its queries
        // with this pair.
        profile.integers[GL_IMPLEMENTATION_COLOR_READ_FORMAT] = static_cast<int32_t>(c.preferredFormat);
        profile.integers[GL_IMPLEMENTATION_COLOR_READ_TYPE] = static_cast<int32_t>(c.preferredType);
        ScriptedDevice scripted(profile, c.level);
        scripted.Device().BeginFrame();
        Image image(16, 16, c.format);
        const std::vector<GLCall> calls =
            scripted.CallsOf([&](GfxDeviceGLES& d) { EXPECT_TRUE(d.ReadbackImage(image, 0, 0, c.width, 8, 0, 2)); });
        const std::vector<GLCall> reads = OnlyCalls(calls, {"glReadPixels"});
        ASSERT_EQ(reads.size(), 1u);
        ExpectCalls(reads,
                    {Call("glReadPixels", {0, 0, static_cast<double>(c.width), 8, static_cast<double>(c.readFormat),
                                           static_cast<double>(c.readType)})});
        // The readback starts at row 2 of the image, so a straight read is handed the address of
        // that row. The trace keeps arguments as doubles, so the address is converted in the same
        // way before the two are compared.
        const double intoImage = static_cast<double>(reinterpret_cast<uintptr_t>(image.GetRowPtr(2)));
        // Argument 6 is the pointer to the pixels, the last one of glReadPixels. Both outcomes are
        // checked: a match where the read is straight and a difference where it is not.
        EXPECT_EQ(reads[0].arguments[6] == intoImage, c.straight);
    }
}

TEST(BlitProgramGLESTest, ShaderTextsFollowTheLevel)
{
    const std::string es2 = BlitProgramGLES::VertexText(kGfxLevelES2);
    // A search with rfind from position 0 can match only there, so a result of 0 means that the
    // text starts this way. The OpenGL ES 2 text has no version line and declares its inputs as
    // attribute; the ES 3 text opens with its version, which has to come before the defines.
    EXPECT_EQ(es2.rfind("\n#define ATTRIBUTE_IN attribute\n", 0), 0u) << es2;
    EXPECT_EQ(BlitProgramGLES::VertexText(kGfxLevelES3).rfind("#version 300 es\n#define ATTRIBUTE_IN in\n", 0), 0u);
    EXPECT_EQ(BlitProgramGLES::VertexText(kGfxLevelCore43).rfind("#version 150\n", 0), 0u);
    // The conversion wraps the colour channels alone, and the alpha passes through as c.a.
    const std::string srgb = BlitProgramGLES::FragmentText(kGfxLevelES3, BlitProgramGLES::kAlphaPassThrough,
                                                           BlitProgramGLES::kConvertLinearToSRGB);
    EXPECT_NE(srgb.find("vec3 LinearToSRGB(vec3 c)"), std::string::npos);
    EXPECT_NE(srgb.find("FRAG_COLOR = vec4(LinearToSRGB(c.rgb), c.a);"), std::string::npos);
    // An opaque blit writes 1.0 whatever the source's alpha is, and conversion 0 leaves the
    // colours as sampled.
    EXPECT_NE(BlitProgramGLES::FragmentText(kGfxLevelES3, BlitProgramGLES::kAlphaOpaque, 0)
                  .find("FRAG_COLOR = vec4(c.rgb, 1.0);"),
              std::string::npos);
}

TEST(BlitProgramGLESTest, ARectangleBlitSelectsItsTexelsAndRestoresViewportAndScissor)
{
    float offsetAndScale[4];
    // Offsets come first, then scales, each divided by the texture's size: 64 / 128 = 0.5 and 0 /
    // 128 = 0, then 64 / 128 = 0.5 and 128 / 128 = 1. This picks the right half of the texture.
    BlitProgramGLES::RectOffsetAndScale(128, 128, 64, 0, 64, 128, offsetAndScale);
    EXPECT_FLOAT_EQ(offsetAndScale[0], 0.5f);
    EXPECT_FLOAT_EQ(offsetAndScale[1], 0.0f);
    EXPECT_FLOAT_EQ(offsetAndScale[2], 0.5f);
    EXPECT_FLOAT_EQ(offsetAndScale[3], 1.0f);

    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    GfxDeviceGLES& device = scripted.Device();
    // Unusual values that differ from each other and from the blit's 32 x 32 destination, so
    // finding them afterwards shows that they were restored.
    const RectInt viewport{1, 2, 100, 50};
    const RectInt scissor{5, 6, 7, 8};
    device.SetViewport(viewport);
    device.SetScissorRect(scissor);
    BlitProgramGLES blit;
    blit.Create(device, BlitProgramGLES::kAlphaOpaque, BlitProgramGLES::kConvertNone);
    // Takes the texture's size, the texture, the source rectangle used above and then the
    // destination rectangle.
    blit.BlitRect(device, 128, 128, TextureID{}, 64, 0, 64, 128, 0, 0, 32, 32);
    EXPECT_TRUE(device.IsScissorEnabled());
    EXPECT_EQ(device.GetScissorRect(), scissor);
    EXPECT_EQ(device.GetViewport(), viewport);
    blit.Release(device);
}

TEST(GfxDeviceGLESCreationTest, RenderersMapToTheirLevels)
{
    // The second argument matters for renderer 11, where 3, 4 and 9 give ES 3, ES 3.1 and ES 3.1
    // with the extension pack. Renderers 8 and 17 are checked with 3 only, and 16 has no level
    // here and gives 0.
    EXPECT_EQ(GfxDeviceLevelForRenderer(8, 3), kGfxLevelES2);
    EXPECT_EQ(GfxDeviceLevelForRenderer(17, 3), kGfxLevelCore45);
    EXPECT_EQ(GfxDeviceLevelForRenderer(11, 3), kGfxLevelES3);
    EXPECT_EQ(GfxDeviceLevelForRenderer(11, 4), kGfxLevelES31);
    EXPECT_EQ(GfxDeviceLevelForRenderer(11, 9), kGfxLevelES31AEP);
    EXPECT_EQ(GfxDeviceLevelForRenderer(16, 3), 0u);
}
}
