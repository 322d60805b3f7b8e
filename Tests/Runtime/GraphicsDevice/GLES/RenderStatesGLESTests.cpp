/*
 * Checks the device's blend, depth, raster and stencil states against a scripted driver, so no GPU
 * takes part. A description goes into a Create call, the record it returns goes into a Set call,
 * and the GL calls sent on the way are compared with a trace. One test covers equal descriptions
 * giving equal records; the other runs a table of transitions, where an optional first step
 * prepares the device and only the second step is recorded. Each transition gets a new device, so
 * no cached state carries over to the next.
 */
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Tests/Runtime/GraphicsDevice/GLES/ScriptedDeviceGLES.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace kestrum::test;

namespace
{
// The engine's own factor numbers, not GL's: the alpha-blending case below expects 5 and 10 to
// reach the driver as GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA.
constexpr uint8_t kZero = 0;
constexpr uint8_t kOne = 1;
constexpr uint8_t kSrcAlpha = 5;
constexpr uint8_t kOneMinusSrcAlpha = 10;

GfxBlendState Blend(int32_t mask, uint8_t source, uint8_t destination)
{
    // The colour factors are repeated for alpha, which is why a trace shows the pair twice. The
    // last three fields stay 0, and the trace expects GL_FUNC_ADD for both equations.
    return GfxBlendState{mask, source, destination, source, destination, 0, 0, 0};
}

TEST(RenderStatesGLESTest, TheSameDescriptionGivesTheSameRecord)
{
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    GfxDeviceGLES& device = scripted.Device();
    const GfxBlendState blend = Blend(0xF, kSrcAlpha, kOneMinusSrcAlpha);
    EXPECT_EQ(device.CreateBlendState(blend), device.CreateBlendState(blend));
    // Guards the line above: a Create call that gave one record for every description would pass
    // there and fail here.
    EXPECT_NE(device.CreateBlendState(blend), device.CreateBlendState(Blend(0xF, kOne, kZero)));
    EXPECT_EQ(device.CreateDepthState({1, 4}), device.CreateDepthState({1, 4}));
    EXPECT_EQ(device.CreateRasterState({2, 1, 0.5f}), device.CreateRasterState({2, 1, 0.5f}));
    GfxStencilState stencil = {};
    stencil.enabled = 1;
    stencil.readMask = 3;
    EXPECT_EQ(device.CreateStencilState(stencil), device.CreateStencilState(stencil));
}

TEST(RenderStatesGLESTest, TransitionsSendOnlyTheChangedFields)
{
    struct Case
    {
        const char* name;
        // Runs unrecorded. A null entry leaves the device as it was made.
        std::function<void(GfxDeviceGLES&)> before;
        std::function<void(GfxDeviceGLES&)> step;
        // An empty trace means that the step may send none of the state-changing calls.
        std::vector<GLCall> trace;
    };
    const Case cases[] = {
        {"write mask 0 applies the no-colour-write state",
         nullptr,
         [](GfxDeviceGLES& d) { d.SetBlendState(d.CreateBlendState(Blend(0, kSrcAlpha, kOneMinusSrcAlpha))); },
         {Call("glColorMask", {0, 0, 0, 0})}},
        {"alpha blending after opaque enables blending with factors and equations",
         nullptr,
         [](GfxDeviceGLES& d) { d.SetBlendState(d.CreateBlendState(Blend(0xF, kSrcAlpha, kOneMinusSrcAlpha))); },
         {Call("glEnable", {GL_BLEND}),
          Call("glBlendFuncSeparate", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}),
          Call("glBlendEquationSeparate", {GL_FUNC_ADD, GL_FUNC_ADD})}},
        {"opaque after alpha blending only disables blending",
         [](GfxDeviceGLES& d) { d.SetBlendState(d.CreateBlendState(Blend(0xF, kSrcAlpha, kOneMinusSrcAlpha))); },
         [](GfxDeviceGLES& d) { d.SetBlendState(d.CreateBlendState(Blend(0xF, kOne, kZero))); },
         {Call("glDisable", {GL_BLEND})}},
        {"depth function 0 after 4 disables the test without a function",
         [](GfxDeviceGLES& d) {
             // Function 4 turns the test on. The step's function 0 then sends glDisable alone,
             // since a depth function has no effect while the test is off.
             d.SetDepthState(d.CreateDepthState({0, 4}));
         },
         [](GfxDeviceGLES& d) {
             d.SetDepthState(d.CreateDepthState({0, 0}));
         },
         {Call("glDisable", {GL_DEPTH_TEST})}},
        {"depth function 2 after 0 enables the test with GL_LESS",
         nullptr,
         [](GfxDeviceGLES& d) {
             d.SetDepthState(d.CreateDepthState({0, 2}));
         },
         {Call("glEnable", {GL_DEPTH_TEST}), Call("glDepthFunc", {GL_LESS})}},
        {"no bias after a bias sends a zero offset and disables offset fill",
         [](GfxDeviceGLES& d) {
             d.SetRasterState(d.CreateRasterState({2, 1, 0.0f}));
         },
         [](GfxDeviceGLES& d) {
             // Only the bias differs from the state before, 1 against 0, so the trace has no
             // culling call.
             d.SetRasterState(d.CreateRasterState({2, 0, 0.0f}));
         },
         {Call("glPolygonOffset", {0, 0}), Call("glDisable", {GL_POLYGON_OFFSET_FILL})}},
        {"a forced cull mode 0 applies every raster state without culling",
         [](GfxDeviceGLES& d) { d.SetForceCullMode(0); },
         [](GfxDeviceGLES& d) {
             // The description asks for cull mode 1, but the forced mode 0 takes its place;
             // culling is already off on a new device, so nothing is sent.
             d.SetRasterState(d.CreateRasterState({1, 0, 0.0f}));
         },
         {}},
        {"a colour clear after a write mask of 0 turns colour writes on first",
         [](GfxDeviceGLES& d) {
             // The first clear settles the frame's target and its load actions.
             d.BeginFrame();
             d.Clear(kGfxClearColor, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
             // This turns colour writes off. glClear obeys the colour mask, so without the
             // glColorMask that the step sends first the clear would leave the colours as they
             // were.
             d.SetBlendState(d.CreateBlendState(Blend(0, kOne, kZero)));
         },
         [](GfxDeviceGLES& d) { d.Clear(kGfxClearColor, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0); },
         {Call("glColorMask", {1, 1, 1, 1}), Call("glClearColor"), Call("glClear", {GL_COLOR_BUFFER_BIT})}},
        {"a repeated stencil state and reference sends nothing",
         [](GfxDeviceGLES& d) {
             GfxStencilState stencil = {};
             stencil.enabled = 1;
             stencil.readMask = stencil.writeMask = 255;
             d.SetStencilState(d.CreateStencilState(stencil), 3);
         },
         [](GfxDeviceGLES& d) {
             // Built anew from zero, so it equals the first description in every field; the
             // silence comes from equal contents.
             GfxStencilState stencil = {};
             stencil.enabled = 1;
             stencil.readMask = stencil.writeMask = 255;
             d.SetStencilState(d.CreateStencilState(stencil), 3);
         },
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
        if (c.before)
            c.before(scripted.Device());
        ExpectCalls(OnlyCalls(scripted.CallsOf(c.step), StateChangingCalls()), c.trace);
    }
}
}
