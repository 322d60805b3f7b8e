/*
 * Runs a GfxDeviceGLES against a scripted GL driver that records calls, and offers helpers to
 * filter, print and compare the recordings. The fixture resets process-wide state before it
 * creates the device and again after destroying it, so tests do not inherit each other's caps or
 * texture map. A test passes a step to CallsOf, may narrow the result with OnlyCalls, and hands it
 * to ExpectCalls.
 */
#include "Tests/Runtime/GraphicsDevice/GLES/ScriptedDeviceGLES.h"

#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrum::test
{
namespace
{
// Exclusive bound: the destructor deletes ids 1 to 127, so a texture with a higher id is left to
// the test.
constexpr uint32_t kTestTextureIdLimit = 128;
}

// The driver is built in the initializer list, ahead of the Init call that resolves GL functions
// through it. The result of Init is kept, not asserted, so a test can also script a failing start.
ScriptedDevice::ScriptedDevice(ScriptedGLProfile profile, uint32_t level, bool hasContext)
    : m_Driver(std::move(profile))
{
    EnsureMemoryManagerStarted();
    ResetGraphicsCaps();
    ForgetProcessWideTranslationValues();
    CreateTextureIDMap();
    m_Platform.hasContext = hasContext;
    m_Device = std::make_unique<GfxDeviceGLES>(m_Platform);
    m_Initialized = m_Device->Init(level, &ScriptedGL::Resolve);
}

ScriptedDevice::~ScriptedDevice()
{
    // The texture records belong to the caller until it deletes the textures: the tests' textures
    // (small ids) go with the device.
    for (uint32_t id = 1; id < kTestTextureIdLimit; ++id)
        m_Device->DeleteTexture(TextureID{id});
    // The device goes before the texture map, which was created ahead of it.
    m_Device.reset();
    DestroyTextureIDMap();
    ResetGraphicsCaps();
}

std::vector<GLCall> ScriptedDevice::CallsOf(const std::function<void(GfxDeviceGLES&)>& step)
{
    // Earlier calls, those of Init included, are dropped, so the result holds just what the step
    // caused.
    m_Driver.ClearCalls();
    step(*m_Device);
    return m_Driver.Calls();
}

const std::vector<std::string>& StateChangingCalls()
{
    static const std::vector<std::string> names = {"glFrontFace",
                                                   "glEnable",
                                                   "glDisable",
                                                   "glColorMask",
                                                   "glBlendFuncSeparate",
                                                   "glBlendEquationSeparate",
                                                   "glBlendEquation",
                                                   "glDepthFunc",
                                                   "glDepthMask",
                                                   "glPolygonOffset",
                                                   "glCullFace",
                                                   "glScissor",
                                                   "glStencilFuncSeparate",
                                                   "glStencilOpSeparate",
                                                   "glStencilMask",
                                                   "glClearColor",
                                                   "glClear"};
    return names;
}

std::vector<GLCall> OnlyCalls(const std::vector<GLCall>& calls, const std::vector<std::string>& names)
{
    std::vector<GLCall> kept;
    for (const GLCall& call : calls)
    {
        // Whole names are compared, so glClear does not also keep glClearColor. Order and repeats
        // survive.
        if (std::find(names.begin(), names.end(), call.name) != names.end())
            kept.push_back(call);
    }
    return kept;
}

std::string CallNames(const std::vector<GLCall>& calls)
{
    std::string names;
    for (const GLCall& call : calls)
        names += call.name + " ";
    return names;
}

void ExpectCalls(const std::vector<GLCall>& actual, const std::vector<GLCall>& expected)
{
    // Sizes must match before the loop indexes both lists; on a mismatch the names of the actual
    // calls are printed.
    ASSERT_EQ(actual.size(), expected.size()) << CallNames(actual);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].name, expected[i].name);
        // Expected arguments are a prefix: an expectation with two arguments accepts a call with
        // four if the first two agree, and one with none checks the name alone.
        ASSERT_GE(actual[i].arguments.size(), expected[i].arguments.size()) << actual[i].name;
        for (size_t k = 0; k < expected[i].arguments.size(); ++k)
            EXPECT_EQ(actual[i].arguments[k], expected[i].arguments[k]) << actual[i].name << " argument " << k;
    }
}
}
