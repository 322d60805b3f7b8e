/*
 * Builds GLSL programs on a real context and checks which parameters they register, when they end
 * up unsupported and when applied values reach the driver. The fixture sets up the call layer, the
 * global caps, the installed device and the creation output before a program is made. The
 * program's constructor then fills m_Output, and Registered turns its parameters into sorted
 * strings. The test of applied values goes the other way: it writes a parameter stream by hand,
 * applies it and reads the uniform back from GL. The last test checks a name lookup and needs no
 * context.
 */
#include "Runtime/GraphicsDevice/GLES/GlslGpuProgramGLES.h"

#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"
#include "Tests/Support/GLTestContext.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Serves as the installed device and reports the OpenGL ES 3 renderer. The GL work of the programs
// goes to the real context, not to this recorder.
class OpenGLESDevice : public RecordingGfxDevice
{
public:
    OpenGLESDevice() { SetRenderer(kGfxRendererOpenGLES3x); }
};

// Programs made on a real OpenGL ES 3.2 context, with the shader registries running.
class GlslGpuProgramGLESTest : public ShaderRegistriesTest
{
protected:
    void SetUp() override
    {
        ShaderRegistriesTest::SetUp();
        // A skip leaves SetUp at once and the test body does not run, but gtest still calls
        // TearDown.
        if (!m_Context.IsValid())
            GTEST_SKIP() << "no OpenGL ES 3 context on this machine";
        ResetGraphicsCaps();
        m_Layer.Init(kGfxLevelES3);
        GLContextDefaults defaults;
        m_Layer.ResetState(defaults);
        SetGfxDevice(&m_Device);
        InitProgramCreationOutput(m_Output);
        m_Output.shaderName = "Test/Uniforms";
    }
    void TearDown() override
    {
        // The global slot points at a member of this fixture, so it has to be emptied before the
        // fixture is destroyed.
        SetGfxDevice(nullptr);
        DestroyProgramCreationOutput(m_Output);
        // Tests change the global caps, for example the texture unit limit of 1 below, and the
        // next test must not inherit that.
        ResetGraphicsCaps();
    }

    // "name" for values, "name(columns)" for vectors, "cb:name" for block members, "tex:name@unit".
    std::vector<std::string> Registered() const
    {
        std::vector<std::string> names;
        const GpuProgramParameters& parameters = *m_Output.parameters;
        for (const GpuProgramParameters::ValueParameter& value : parameters.GetValueParams())
        {
            std::string name = FastPropertyName(value.nameId).GetName();
            // The bare name of an array is registered with 0 columns, so uniform vec4 N[3] shows
            // up as "N(0)" beside "N0(4)", "N1(4)" and "N2(4)".
            name += value.isMatrix != 0 ? "(matrix)" : "(" + std::to_string(value.columns) + ")";
            names.push_back(name);
        }
        // Block members are listed under the block's own name and without a column count, for
        // example "Globals:Arr1".
        for (size_t i = 0; i < parameters.GetConstantBufferCount(); ++i)
        {
            const GpuProgramParameters::ConstantBuffer& buffer = parameters.GetConstantBuffer(i);
            for (const GpuProgramParameters::ValueParameter& value : buffer.values)
                names.push_back(std::string(FastPropertyName(buffer.nameId).GetName()) + ":" +
                                FastPropertyName(value.nameId).GetName());
        }
        for (const GpuProgramParameters::TextureParameter& texture : parameters.GetTextureParams())
            names.push_back("tex:" + std::string(FastPropertyName(texture.nameId).GetName()) + "@" +
                            std::to_string(texture.index));
        // Sorting removes the order in which the driver lists its active uniforms, so a test can
        // compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared first, so it is constructed before the other members and destroyed after them, and
    // the context outlasts whatever they do with GL.
    GLTestContext m_Context{GLTestContext::API::kGLES, 3, 2};
    GLCallLayer m_Layer;
    OpenGLESDevice m_Device;
    // Receives the parameters a program registers while it is constructed. Registered and the test
    // of applied values both read them from here.
    GpuProgramCreationOutput m_Output;
};

// The mains read the uniforms that the test looks for outside the block, because a driver may
// leave an unread one out of its active list. The block has GLSL's default shared layout, under
// which members stay active even when unread, as Arr[0] is here.
const char kUniformProgram[] =
    "#version 300 es\n"
    "struct LightSource { vec4 diffuse; vec4 position; };\n"
    "uniform LightSource _glesLightSource[4];\n"
    "uniform vec4 N[3];\n"
    "uniform vec4 One[1];\n"
    "uniform mat4 M;\n"
    "uniform float Scale;\n"
    "uniform Globals { vec4 g; vec4 Arr[2]; };\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\n"
    "void main() { gl_Position = M * in_POSITION0 * Scale + N[0] + N[1] + N[2] + One[0] + g + Arr[1]"
    " + _glesLightSource[2].position; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform sampler2D _MainTex;\n"
    "uniform highp sampler2DShadow hlslcc_zcmp_ShadowMap;\n"
    "out vec4 color;\n"
    "void main() { color = texture(_MainTex, vec2(0.5)) * texture(hlslcc_zcmp_ShadowMap, vec3(0.5)); }\n"
    "#endif\n";

TEST_F(GlslGpuProgramGLESTest, UniformsAreRegisteredUnderTheirEngineNames)
{
    GlslGpuProgramGLES program(kUniformProgram, m_Output);
    ASSERT_TRUE(program.IsSupported());
    EXPECT_EQ(program.GetImplementationKind(), 6);
    // An array gets its bare name and one entry per element with the index appended, in blocks
    // too: Arr[2] gives Arr, Arr0 and Arr1. An array of one element gets no bare name, so One[1]
    // gives just One0. The shadow sampler loses its hlslcc_zcmp_ prefix, and
    // _glesLightSource[2].position appears under its engine name with the index at the end.
    const std::vector<std::string> expected = {
        "Globals:Arr",    "Globals:Arr0",
        "Globals:Arr1",   "Globals:g",
        "M(matrix)",      "N(0)",
        "N0(4)",          "N1(4)",
        "N2(4)",          "One0(4)",
        "Scale(1)",       "kestrum_LightPosition2(4)",
        "tex:_MainTex@0", "tex:_ShadowMap@1",
    };
    std::vector<std::string> registered = Registered();
    // The driver may keep more members of the light array active than the program reads; each
    // comes under its engine name, none under its GL name.
    registered.erase(std::remove_if(registered.begin(), registered.end(),
                                    [](const std::string& name) {
                                        // With position 0, rfind can match only at the start of
                                        // the string, so this is a prefix test.
                                        return name.rfind("kestrum_Light", 0) == 0 &&
                                               name != "kestrum_LightPosition2(4)";
                                    }),
                     registered.end());
    // The driver may list the samplers in either order; their units follow that order.
    if (std::find(registered.begin(), registered.end(), "tex:_MainTex@1") != registered.end())
    {
        // Brings the swapped order, _MainTex at 1 and _ShadowMap at 0, to the one used in the
        // expected list.
        std::replace(registered.begin(), registered.end(), std::string("tex:_MainTex@1"),
                     std::string("tex:_MainTex@0"));
        std::replace(registered.begin(), registered.end(), std::string("tex:_ShadowMap@0"),
                     std::string("tex:_ShadowMap@1"));
        std::sort(registered.begin(), registered.end());
    }
    EXPECT_EQ(registered, expected);
}

TEST_F(GlslGpuProgramGLESTest, ArraysBeyondNinetyNineElementsAreCut)
{
    // Big is indexed by a uniform, so the driver cannot know which elements are read and has to
    // keep the array beyond the limit of 99.
    const char text[] =
        "#version 300 es\n"
        "#ifdef VERTEX\nuniform vec4 Big[120];\nuniform int Pick;\nvoid main() { gl_Position = Big[Pick]; }\n#endif\n"
        "#ifdef FRAGMENT\nout highp vec4 c;\nvoid main() { c = vec4(1.0); }\n#endif\n";
    ConsoleCapture console;
    GlslGpuProgramGLES program(text, m_Output);
    ASSERT_TRUE(program.IsSupported());
    EXPECT_EQ(console.Count("GLSL: array sizes larger than 99 not supported"), 1);
    const std::vector<std::string> registered = Registered();
    EXPECT_EQ(std::count_if(registered.begin(), registered.end(),
                            [](const std::string& name) { return name.rfind("Big", 0) == 0; }),
              100)
        << "the bare name and 99 elements";
    // Indices start at 0, so the 99 elements that are kept end at Big98.
    EXPECT_NE(std::find(registered.begin(), registered.end(), "Big98(4)"), registered.end());
}

TEST_F(GlslGpuProgramGLESTest, MoreTexturesThanUnitsMakeTheProgramUnsupported)
{
    // The limit must be lowered before the program is built, since the check happens during
    // construction. The program uses two samplers, one more than the limit allows.
    GetGraphicsCaps().maxCombinedTextureUnits = 1;
    ConsoleCapture console;
    GlslGpuProgramGLES program(kUniformProgram, m_Output);
    EXPECT_FALSE(program.IsSupported());
    EXPECT_EQ(console.Count("Warning: Shader 'Test/Uniforms' exceeds the number of texture image units, marking as "
                            "unsupported.\n"),
              1);
}

TEST_F(GlslGpuProgramGLESTest, AFailedCompileLeavesAnUnsupportedProgramWithANote)
{
    ConsoleCapture console;
    // The missing semicolon is a syntax error in the vertex stage. Construction still completes,
    // and callers learn of the failure through IsSupported.
    GlslGpuProgramGLES program("#ifdef VERTEX\nvoid main() { broken }\n#endif\n", m_Output);
    EXPECT_FALSE(program.IsSupported());
    EXPECT_EQ(console.Count("Note: Creation of internal variant of shader 'Test/Uniforms' failed.\n"), 1);
}

TEST_F(GlslGpuProgramGLESTest, AppliedValuesReachGLOnlyWhenTheyChange)
{
    GlslGpuProgramGLES program(kUniformProgram, m_Output);
    ASSERT_TRUE(program.IsSupported());
    const GpuProgramParameters& parameters = *m_Output.parameters;
    const GpuProgramParameters::ValueParameterArray& values = parameters.GetValueParams();
    // Two numbers of this parameter are used below and must not be mixed up: its position in the
    // list goes into the stream, while its index field is the GL location that glUniform1fv and
    // glGetUniformfv take.
    const auto scale = std::find_if(values.begin(), values.end(), [](const GpuProgramParameters::ValueParameter& v) {
        return strcmp(FastPropertyName(v.nameId).GetName(), "Scale") == 0;
    });
    ASSERT_NE(scale, values.end());

    // A stream setting only Scale, then empty block lists and no textures.
    auto stream = [&](float value) {
        // With the single block of kUniformProgram the stream has 32 bytes: 4 for the position, 16
        // for the vector, 4 for the end marker, 4 for the empty block list and 4 for the texture
        // count.
        std::vector<uint8_t> bytes;
        auto put = [&bytes](const void* data, size_t size) {
            const uint8_t* begin = static_cast<const uint8_t*>(data);
            bytes.insert(bytes.end(), begin, begin + size);
        };
        const int32_t index = static_cast<int32_t>(scale - values.begin());
        // A single float still takes up four floats in the stream. Leaving out the padding would
        // move the end marker away from where it is read.
        const float vector[4] = {value, 0, 0, 0};
        const int32_t end = -1;
        const int32_t noTextures = 0;
        put(&index, sizeof(index));
        put(vector, sizeof(vector));
        put(&end, sizeof(end));
        // Each block has a list of its own even when nothing in it is set, so an empty one is
        // written as a lone end marker.
        for (size_t i = 0; i < parameters.GetConstantBufferCount(); ++i)
            put(&end, sizeof(end));
        put(&noTextures, sizeof(noTextures));
        return bytes;
    };
    // Reading back through GL shows what the program object really holds, whatever the program has
    // noted as sent.
    const auto getUniform = reinterpret_cast<PFNGLGETUNIFORMFVPROC>(GetGLProcAddress("glGetUniformfv"));
    ASSERT_NE(getUniform, nullptr);
    GLfloat read = 0;
    // The vector returned by stream lives until the end of this statement, so the pointer is good
    // for the duration of the call and no longer.
    program.ApplyGpuProgram(parameters, stream(2.5f).data());
    getUniform(program.GetGLProgram(), scale->index, &read);
    EXPECT_EQ(read, 2.5f);

    // A value changed behind the cache's back is not sent again while the stream repeats itself.
    const GLfloat other = 7.0f;
    // glUniform1fv writes to the program in use, which is the one just applied. The 7 serves as a
    // marker: it survives a repeat of 2.5, which is skipped as unchanged, and gives way to 3.0,
    // which is sent.
    m_Layer.gl.glUniform1fv(scale->index, 1, &other);
    program.ApplyGpuProgram(parameters, stream(2.5f).data());
    getUniform(program.GetGLProgram(), scale->index, &read);
    EXPECT_EQ(read, 7.0f);
    program.ApplyGpuProgram(parameters, stream(3.0f).data());
    getUniform(program.GetGLProgram(), scale->index, &read);
    EXPECT_EQ(read, 3.0f);
}

TEST(GlslBuiltinUniformNamesTest, LightAndLightModelNamesMapToEngineNames)
{
    EXPECT_STREQ(LookupBuiltinUniformName("_glesLightSource[2].position"), "kestrum_LightPosition2");
    EXPECT_STREQ(LookupBuiltinUniformName("_glesLightSource[0].diffuse"), "kestrum_LightColor0");
    EXPECT_STREQ(LookupBuiltinUniformName("_glesLightSource[3].atten"), "kestrum_LightAtten3");
    EXPECT_STREQ(LookupBuiltinUniformName("_glesLightModel.ambient"), "glstate_lightmodel_ambient");
    // The light names cover the indices 0 to 3, so 4 is the first without an engine name, and the
    // lookup answers null.
    EXPECT_EQ(LookupBuiltinUniformName("_glesLightSource[4].position"), nullptr);
}
}
