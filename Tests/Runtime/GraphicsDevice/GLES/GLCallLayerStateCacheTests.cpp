/*
 * Runs a GLCallLayer over a scripted driver that records its GL calls, and checks which setters
 * reach the driver and which ones the layer's state cache swallows. In the table test a fresh
 * layer is built for each row, reset if the row asks for it, and its record cleared before the
 * row's setters run, so the compared trace holds only their calls. The other tests look at the
 * reset itself, at the vertex array it writes back into the context defaults, at the dirty bits it
 * raises through a caller's pointer and, in debug builds, at the rule that one thread at a time
 * owns the layer.
 */
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"

#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kestrum::test;

namespace
{
// The calls made, each compared with the expected one over the arguments the expectation gives
// (pointers and counts of trailing arguments are left out where they say nothing).
void ExpectTrace(const std::vector<GLCall>& actual, const std::vector<GLCall>& expected)
{
    // The lambda joins the names of the calls really made, and runs only on failure, so a wrong
    // count shows the whole sequence. The assertion also leaves this helper on a mismatch, which
    // keeps the loop below from indexing past the end of the shorter list.
    ASSERT_EQ(actual.size(), expected.size()) << [&] {
        std::string names;
        for (const GLCall& call : actual)
            names += call.name + " ";
        return names;
    }();
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].name, expected[i].name);
        // A call may carry more arguments than expected, as with glDeleteFramebuffers, where just
        // the count 1 is given. Fewer would let the inner loop read past the end, so this one is
        // an assertion and not an expectation.
        ASSERT_GE(actual[i].arguments.size(), expected[i].arguments.size()) << actual[i].name;
        for (size_t k = 0; k < expected[i].arguments.size(); ++k)
            EXPECT_EQ(actual[i].arguments[k], expected[i].arguments[k]) << actual[i].name << " argument " << k;
    }
}

// One row of the table: profile and level build the layer, calls runs against it, and trace is the
// complete list of driver calls that must result, in order. A call that is missing from trace
// fails the row just as a wrong one does.
struct TraceCase
{
    const char* name;
    std::function<ScriptedGLProfile()> profile;
    uint32_t level;
    // Whether ResetState runs before the calls. Without it the cache is not valid yet, so even
    // repeated setters are issued.
    bool resetFirst;
    std::function<void(GLCallLayer&)> calls;
    std::vector<GLCall> trace;
};

// In the stencil row 0xFF comes out as the compare mask and 0x0F as the write mask. The 3 becomes
// the front face's GL_EQUAL and the 2, 0 and 1 its three operations, while the trailing four zeros
// give the back face GL_ALWAYS and three times GL_KEEP.
const GLStencilRecord kStencil = {1, 0xFF, 0x0F, 3, 2, 0, 1, 0, 0, 0, 0};

TEST(GLCallLayerStateCacheTest, SetterSequencesIssueExactlyTheseCalls)
{
    const TraceCase cases[] = {
        {"an enable after the reset that is already in place issues nothing",
         MaliES3Profile,
         kGfxLevelES3,
         true,
         [](GLCallLayer& layer) {
             layer.Enable(kGLCapBlend);
             layer.Enable(kGLCapBlend);
             // The reset leaves dithering on and the depth test off, so neither of these two lines
             // changes anything. Blending is off after the reset, which is why the first Enable
             // above is the one call issued.
             layer.Enable(kGLCapDither);
             layer.Disable(kGLCapDepthTest);
         },
         {Call("glEnable", {GL_BLEND})}},
        {"before the reset every enable is issued",
         MaliES3Profile,
         kGfxLevelES3,
         false,
         [](GLCallLayer& layer) {
             // With no valid cache the layer can't know that blending is already on, so the repeat
             // goes to the driver too.
             layer.Enable(kGLCapBlend);
             layer.Enable(kGLCapBlend);
         },
         {Call("glEnable", {GL_BLEND}), Call("glEnable", {GL_BLEND})}},
        {"one framebuffer target: a draw binding holds both, and deleting it binds 0",
         AdrenoES2Profile,
         kGfxLevelES2,
         true,
         [](GLCallLayer& layer) {
             // With a single GL_FRAMEBUFFER target, binding 5 as target 0 is recorded for target 1
             // as well, so the later bind of 5 to target 1 is a repeat and makes no call.
             layer.BindFramebuffer(0, 5);
             EXPECT_EQ(layer.GetBoundFramebuffer(1), 5u);
             layer.BindFramebuffer(1, 5);
             uint32_t framebuffer = 5;
             // The framebuffer is still bound, so 0 is bound before the delete and the cache goes
             // back to 0. The handle is passed by reference and comes back as kInvalid, so the
             // caller can't go on using the old name.
             layer.DeleteFramebuffer(framebuffer, 5);
             EXPECT_EQ(framebuffer, GLCallLayer::kInvalid);
             EXPECT_EQ(layer.GetBoundFramebuffer(0), 0u);
         },
         {Call("glBindFramebuffer", {GL_FRAMEBUFFER, 5}), Call("glBindFramebuffer", {GL_FRAMEBUFFER, 0}),
          Call("glDeleteFramebuffers", {1})}},
        {"two framebuffer targets bind apart",
         MaliES3Profile,
         kGfxLevelES3,
         true,
         [](GLCallLayer& layer) {
             layer.BindFramebuffer(0, 5);
             layer.BindFramebuffer(1, 6);
             // Binding 6 for reading left the draw target at 5, so this is a repeat. A cache that
             // kept one value for both targets would issue a third call here.
             layer.BindFramebuffer(0, 5);
         },
         {Call("glBindFramebuffer", {GL_DRAW_FRAMEBUFFER, 5}), Call("glBindFramebuffer", {GL_READ_FRAMEBUFFER, 6})}},
        {"cull mode 3 changes no GL state, twice",
         MaliES3Profile,
         kGfxLevelES3,
         true,
         [](GLCallLayer& layer) {
             // Culling is enabled after the reset and mode 3 leaves it so. Mode 1 therefore needs
             // only glCullFace with GL_FRONT and no glEnable, and mode 0 then disables culling.
             layer.SetCullMode(3);
             layer.SetCullMode(3);
             layer.SetCullMode(1);
             layer.SetCullMode(0);
         },
         {Call("glCullFace", {GL_FRONT}), Call("glDisable", {GL_CULL_FACE})}},
        {"a base vertex without driver support is ignored",
         MaliES3Profile,
         kGfxLevelES3,
         true,
         [](GLCallLayer& layer) { layer.DrawElements(0, 24, 6, 12, 1); },
         {Call("glDrawElements", {GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, 24})}},
        {"a base vertex with driver support",
         NvidiaGL43Profile,
         kGfxLevelCore45,
         true,
         [](GLCallLayer& layer) {
             // The arguments are topology, byte offset, index count, base vertex and instance
             // count. Both draws take 6 indices from offset 0 with base vertex 12; one instance
             // picks the plain call and 3 instances pick the instanced one.
             layer.DrawElements(1, 0, 6, 12, 1);
             layer.DrawElements(1, 0, 6, 12, 3);
         },
         {Call("glDrawElementsBaseVertex", {GL_TRIANGLE_STRIP, 6, GL_UNSIGNED_SHORT, 0, 12}),
          Call("glDrawElementsInstancedBaseVertex", {GL_TRIANGLE_STRIP, 6, GL_UNSIGNED_SHORT, 0, 3, 12})}},
        {"a tessellation program draws patches",
         TegraES31Profile,
         kGfxLevelES31AEP,
         true,
         [](GLCallLayer& layer) {
             // The flag marks a program with tessellation. While it is in use the topology
             // argument is overridden: 3 and 5 below both reach the driver as GL_PATCHES. The
             // second UseProgram is a repeat and is dropped.
             layer.UseProgram(7, true);
             layer.UseProgram(7, true);
             layer.DrawArrays(3, 0, 3, 1);
             layer.DrawElements(5, 0, 3, 0, 2);
         },
         {Call("glUseProgram", {7}), Call("glDrawArrays", {GL_PATCHES, 0, 3}),
          Call("glDrawElementsInstanced", {GL_PATCHES, 3, GL_UNSIGNED_SHORT, 0, 2})}},
        {"the same vertex attribute twice binds and points once",
         MaliES3Profile,
         kGfxLevelES3,
         true,
         [](GLCallLayer& layer) {
             layer.SetVertexAttrib(2, 9, 1, 4, 2, 24, 12);
             layer.SetVertexAttrib(2, 9, 1, 4, 2, 24, 12);
             // Attribute 3 reads from buffer 9 as well, which is still bound, so no second
             // glBindBuffer appears. It goes out through glVertexAttribIPointer, which hands the
             // shader integers, while attribute 2 is normalized.
             layer.SetVertexAttrib(3, 9, 2, 1, 4, 24, 16);
             layer.DisableVertexAttrib(3);
             // The attribute is off by now, so the second disable makes no call.
             layer.DisableVertexAttrib(3);
         },
         {Call("glEnableVertexAttribArray", {2}), Call("glBindBuffer", {GL_ARRAY_BUFFER, 9}),
          Call("glVertexAttribPointer", {2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, 12}),
          Call("glEnableVertexAttribArray", {3}), Call("glVertexAttribIPointer", {3, 1, GL_UNSIGNED_INT, 24, 16}),
          Call("glDisableVertexAttribArray", {3})}},
        {"the same stencil state is set once",
         MaliES3Profile,
         kGfxLevelES3,
         true,
         [](GLCallLayer& layer) {
             layer.SetStencilState(&kStencil, 4);
             // The reference value 4 reaches the compare function of both faces, and the repeat
             // issues none of the six calls again.
             layer.SetStencilState(&kStencil, 4);
         },
         {Call("glEnable", {GL_STENCIL_TEST}), Call("glStencilFuncSeparate", {GL_FRONT, GL_EQUAL, 4, 0xFF}),
          Call("glStencilOpSeparate", {GL_FRONT, GL_KEEP, GL_ZERO, GL_REPLACE}),
          Call("glStencilFuncSeparate", {GL_BACK, GL_ALWAYS, 4, 0xFF}),
          Call("glStencilOpSeparate", {GL_BACK, GL_KEEP, GL_KEEP, GL_KEEP}), Call("glStencilMask", {0x0F})}},
        {"copies share the copy target unless usage decides",
         MaliES3Profile,
         kGfxLevelES3,
         true,
         [](GLCallLayer& layer) {
             // On this profile the usage picks the target, here GL_ARRAY_BUFFER, and the second
             // bind of buffer 4 is a repeat.
             layer.BindBuffer(4, kGLBufferArray);
             layer.BindBuffer(4, kGLBufferArray);
         },
         {Call("glBindBuffer", {GL_ARRAY_BUFFER, 4})}},
        {"without usage targets every buffer binds to the copy target",
         TegraES31Profile,
         kGfxLevelES31AEP,
         true,
         [](GLCallLayer& layer) {
             // The return value names the target really bound, which is not the one the usage
             // suggests, so a caller has to go on with the returned target. The unbind below must
             // reach that same target to release the buffer.
             EXPECT_EQ(layer.BindBuffer(4, kGLBufferArray), uint32_t(GL_COPY_WRITE_BUFFER));
             layer.UnbindBuffer(kGLBufferArray);
         },
         {Call("glBindBuffer", {GL_COPY_WRITE_BUFFER, 4}), Call("glBindBuffer", {GL_COPY_WRITE_BUFFER, 0})}},
        {"clears set only the values of their bits",
         MaliES3Profile,
         kGfxLevelES3,
         true,
         [](GLCallLayer& layer) {
             const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
             // A mask of 0 makes no call at all, not even for the clear values. In the next clear
             // the stencil bit is missing, so its value 3 is never sent.
             layer.Clear(0, color, 1.0f, 0);
             layer.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, color, 0.5f, 3);
             // Three submits leave two calls, glFlush and then glFinish, so one of the modes makes
             // no GL call.
             layer.Submit(0);
             layer.Submit(1);
             layer.Submit(2);
         },
         {Call("glClearColor", {0.25, 0.5, 0.75, 1.0}), Call("glClearDepthf", {0.5}),
          Call("glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}), Call("glFlush"), Call("glFinish")}},
        {"wireframe needs polygon modes",
         NvidiaGL43Profile,
         kGfxLevelCore45,
         true,
         [](GLCallLayer& layer) {
             // glPolygonMode belongs to desktop GL, hence the desktop profile. The line offset and
             // the polygon mode are switched together, and the repeat touches neither.
             layer.SetWireframe(true);
             layer.SetWireframe(true);
         },
         {Call("glEnable", {GL_POLYGON_OFFSET_LINE}), Call("glPolygonMode", {GL_FRONT_AND_BACK, GL_LINE})}},
        {"labels go through the extension's call, a zero length meaning a terminated text",
         MaliES3Profile,
         kGfxLevelES3,
         true,
         [](GLCallLayer& layer) {
             layer.SetObjectLabel(0, 12, 0, "vertices");
             char text[16] = {};
             int32_t length = 0;
             // The size of the text buffer, 16, is passed on as the limit for the driver. The two
             // output pointers follow it in the call and are left out of the expected arguments.
             layer.GetObjectLabel(8, 3, sizeof(text), &length, text);
         },
         {Call("glLabelObjectEXT", {GL_BUFFER_OBJECT_EXT, 12, 0}), Call("glGetObjectLabelEXT", {GL_TEXTURE, 3, 16})}},
        {"framebuffer bits are read only where the context has them",
         AdrenoES2Profile,
         kGfxLevelES2,
         true,
         [](GLCallLayer& layer) { EXPECT_EQ(layer.GetFramebufferBits().red, 8); },
         {Call("glGetIntegerv", {GL_RED_BITS}), Call("glGetIntegerv", {GL_GREEN_BITS}),
          Call("glGetIntegerv", {GL_BLUE_BITS}), Call("glGetIntegerv", {GL_ALPHA_BITS}),
          Call("glGetIntegerv", {GL_DEPTH_BITS}), Call("glGetIntegerv", {GL_STENCIL_BITS})}},
        {"textures bind on their unit once",
         MaliES3Profile,
         kGfxLevelES3,
         true,
         [](GLCallLayer& layer) {
             // After the reset unit 0 is active, so the texture needs glActiveTexture first. The
             // sampler and the uniform buffer name their own index in the call and need no change
             // of unit.
             layer.BindTextureOnUnit(3, 11, 4);
             layer.BindTextureOnUnit(3, 11, 4);
             layer.BindSampler(3, 2);
             layer.BindSampler(3, 2);
             layer.BindUniformBuffer(7, 5);
             layer.BindUniformBuffer(7, 5);
         },
         {Call("glActiveTexture", {GL_TEXTURE3}), Call("glBindTexture", {GL_TEXTURE_CUBE_MAP, 11}),
          Call("glBindSampler", {3, 2}), Call("glBindBufferBase", {GL_UNIFORM_BUFFER, 7, 5})}},
    };
    for (const TraceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedLayer scripted(c.profile(), c.level);
        GLContextDefaults context;
        if (c.resetFirst)
            scripted.Layer().ResetState(context);
        // Drops the calls made while the layer was built and reset, so the trace starts with the
        // row's own first call.
        scripted.Driver().ClearCalls();
        c.calls(scripted.Layer());
        ExpectTrace(scripted.Driver().Calls(), c.trace);
    }
}

TEST(GLCallLayerStateCacheTest, TheResetLeavesAKnownStateAndAValidCache)
{
    ScriptedLayer scripted(MaliES3Profile(), kGfxLevelES3);
    GLCallLayer& layer = scripted.Layer();
    EXPECT_FALSE(layer.IsCacheValid());
    // The context's own framebuffer is 3 here, not 0, so the check on target 0 below proves that
    // the reset binds the framebuffer it was given. The read target still ends at 0.
    GLContextDefaults context{3, 0};
    scripted.Driver().ClearCalls();
    layer.ResetState(context);
    EXPECT_TRUE(layer.IsCacheValid());
    const std::vector<GLCall>& calls = scripted.Driver().Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], Call("glDisable", {GL_DEPTH_TEST}));
    EXPECT_EQ(layer.GetActiveTextureUnit(), 0) << "units are reset from the last down to 0";
    EXPECT_EQ(layer.GetBoundFramebuffer(0), 3u);
    EXPECT_EQ(layer.GetBoundFramebuffer(1), 0u);
    // The reset touches each slot once whatever it held: 32 texture units, 32 samplers and 11
    // vertex attributes, the same limits the capability tests expect for this profile.
    EXPECT_EQ(scripted.Driver().Count("glBindTexture"), 32u);
    EXPECT_EQ(scripted.Driver().Count("glBindSampler"), 32u);
    EXPECT_EQ(scripted.Driver().Count("glDisableVertexAttribArray"), 11u);
    EXPECT_EQ(scripted.Driver().Count("glBindBufferBase"), 37u) << "36 uniform buffer bindings, 1 transform feedback";
    EXPECT_EQ(scripted.Driver().Count("glCullFace"), 1u);
    EXPECT_TRUE(layer.IsEnabled(kGLCapDither));
    EXPECT_TRUE(layer.IsEnabled(kGLCapCullFace));
}

TEST(GLCallLayerStateCacheTest, TheResetMakesTheContextsVertexArrayWhenItIsMissing)
{
    ScriptedLayer scripted(TegraES31Profile(), kGfxLevelES31AEP);
    // A vertex array of 0 means that the context has none yet. The reset takes the defaults by
    // reference and stores the new name there, so the same object must be passed to later resets,
    // or each would make another array.
    GLContextDefaults context{0, 0};
    scripted.Layer().ResetState(context);
    EXPECT_NE(context.vertexArray, 0u);
    const uint32_t made = context.vertexArray;
    scripted.Driver().ClearCalls();
    scripted.Layer().ResetState(context);
    EXPECT_EQ(context.vertexArray, made) << "an existing vertex array is kept";
    EXPECT_EQ(scripted.Driver().Count("glGenVertexArrays"), 0u);
    // The kept array is bound again although it was already bound: a reset issues its state
    // without relying on what the cache says.
    EXPECT_EQ(scripted.Driver().Count("glBindVertexArray"), 1u);
}

TEST(GLCallLayerStateCacheTest, IndexBufferChangesMarkTheDevicesMatricesDirty)
{
    ScriptedLayer scripted(MaliES3Profile(), kGfxLevelES3);
    GLContextDefaults context;
    scripted.Layer().ResetState(context);
    uint32_t dirty = 0;
    // The layer keeps this pointer and writes through it in later calls, so the variable must stay
    // alive for as long as buffers are bound or deleted.
    scripted.Layer().SetMatrixDirtyBits(&dirty);
    scripted.Layer().BindIndexBuffer(8);
    // 7 is 1 | 2 | 4, the three lowest bits together.
    EXPECT_EQ(dirty, 7u);
    // Cleared by hand, so that the 7 expected after the delete can't be left over from the bind.
    dirty = 0;
    uint32_t buffer = 8;
    scripted.Layer().DeleteBuffer(buffer);
    EXPECT_EQ(dirty, 7u) << "deleting the bound index buffer unbinds it";
    EXPECT_EQ(scripted.Layer().GetBoundBuffer(kGLBufferElementArray), 0u);
}
}

#ifndef NDEBUG
namespace
{
TEST(GLCallLayerStateCacheTest, SettingStateFromAnotherThreadStopsDebugBuilds)
{
    // The statement under test starts a thread. In this style the child process runs the test
    // binary anew instead of going on from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScriptedLayer scripted(MaliES3Profile(), kGfxLevelES3);
    GLCallLayer& layer = scripted.Layer();
    // The thread that built the layer owns it, so an Enable from the new thread must stop the
    // process. That happens in the child process, and the layer here goes on unchanged.
    EXPECT_DEATH(RunThreads(1, [&](int) { layer.Enable(kGLCapBlend); }),
                 "GL state is set only on the thread that owns the context");
    // Ownership moves with AcquireThreadOwnership.
    RunThreads(1, [&](int) {
        layer.AcquireThreadOwnership();
        layer.Enable(kGLCapBlend);
    });
    // Ownership has to be taken back before this thread sets state again. The check after it shows
    // that the cache belongs to the layer and not to a thread: blending set over there is seen
    // here.
    layer.AcquireThreadOwnership();
    EXPECT_TRUE(layer.IsEnabled(kGLCapBlend));
}
}
#endif
