/*
 * Follows a combined GLSL text on its way to a linked program: it is cut into stages, patched for
 * the device, compiled, given fixed attribute locations, linked and, where enabled, stored in a
 * binary cache. The first tests compare strings only, the binding test records calls on a scripted
 * driver, and the others run CompileGlslProgram on a real context. In a GlslProgramBuild, 0 marks
 * a step that was not run and GLCallLayer::kInvalid one that failed. The caps and the cache folder
 * are global, so a test that changes them affects whatever runs after it.
 */
#include "Runtime/GraphicsDevice/GLES/GlslProgramCompiler.h"

#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GLES/GlslProgramBinaryCache.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Support/GLTestContext.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
// A device profile for the text patching: the level and the flags that change the texts.
struct PatchProfile
{
    // The defaults describe an ES 3 device with fragment highp and no special handling, so a case
    // sets just what differs.
    uint32_t level = kGfxLevelES3;
    bool adreno = false;
    bool highp = true;
    bool powerVRLod = false;
};

// Resets the caps first, so that no flag of the previous case remains, and then sets the four that
// a profile covers. Callers reset the caps once more after their last case.
void ApplyProfile(const PatchProfile& profile)
{
    ResetGraphicsCaps();
    GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    caps.level = profile.level;
    caps.isAdreno = profile.adreno;
    caps.hasFragmentHighp = profile.highp;
    caps.hasPowerVRLodWorkaround = profile.powerVRLod;
}

TEST(GlslProgramCompilerTest, StagesAreCutOutWithTheSharedTextInFront)
{
    struct Case
    {
        const char* name;
        const char* text;
        // Filled in the order vertex, fragment, geometry, hull, domain. The last case has DOMAIN
        // before HULL in its text, so assigning stages by position instead of by name would show.
        GlslStageSources expected;
    };
    // A block keeps the line break after its #ifdef but loses the one before its #endif: shared
    // text "s\n" and block "\nv" give "s\n\nv". White space at the very front of the result is
    // dropped, so "\t " followed by "\nv" gives just "v".
    const Case cases[] = {
        {"vertex and fragment",
         "#version 300 es\nuniform vec4 c;\n#ifdef VERTEX\nvoid main() {}\n#endif\n#ifdef FRAGMENT\nvoid f() "
         "{}\n#endif\n",
         {"#version 300 es\nuniform vec4 c;\n\nvoid main() {}", "#version 300 es\nuniform vec4 c;\n\nvoid f() {}", "",
          "", ""}},
        {"no fragment block", "\t #ifdef VERTEX\nv\n#endif\n", {"v", "", "", "", ""}},
        {"nested conditionals stay in their block",
         "#ifdef VERTEX\n#if A\nx\n#endif\ny\n#endif\n#ifdef FRAGMENT\nf\n#endif\n",
         {"#if A\nx\n#endif\ny", "f", "", "", ""}},
        {"a geometry block of one line break is no stage",
         "s\n#ifdef VERTEX\nv\n#endif\n#ifdef GEOMETRY\n#endif\n#ifdef FRAGMENT\nf\n#endif\n",
         {"s\n\nv", "s\n\nf", "", "", ""}},
        {"geometry, hull and domain",
         "#ifdef VERTEX\nv\n#endif\n#ifdef FRAGMENT\nf\n#endif\n#ifdef GEOMETRY\ngeo\n#endif\n#ifdef "
         "DOMAIN\ndom\n#endif\n"
         "#ifdef HULL\nhul\n#endif\n",
         {"v", "f", "geo", "hul", "dom"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const GlslStageSources sources = SplitGlslStages(c.text);
        EXPECT_EQ(sources.vertex, c.expected.vertex);
        EXPECT_EQ(sources.fragment, c.expected.fragment);
        EXPECT_EQ(sources.geometry, c.expected.geometry);
        EXPECT_EQ(sources.hull, c.expected.hull);
        EXPECT_EQ(sources.domain, c.expected.domain);
    }
}

// GLSL wants #version ahead of everything else and #extension ahead of ordinary code, so added
// lines have to go below them. A line inserted at the very top would break the shader.
TEST(GlslProgramCompilerTest, FragmentTextsArePatchedForTheDevice)
{
    struct Case
    {
        const char* name;
        PatchProfile profile;
        // With the workaround flag on, the LOD calls are renamed only when this is true.
        bool retry;
        const char* text;
        const char* expected;
    };
    PatchProfile desktop;
    desktop.level = kGfxLevelCore33;
    PatchProfile mediump;
    mediump.highp = false;
    PatchProfile adreno;
    adreno.adreno = true;
    PatchProfile powerVR;
    powerVR.level = kGfxLevelES2;
    powerVR.powerVRLod = true;
    // Renaming keeps the length of the text: textureCubeLodEXT has 17 characters and becomes the
    // 14 of textureCubeLod plus three spaces, and the Grad names both have 18. The last case also
    // ends on a name with nothing after it, which covers a match at the very end of the text, and
    // its plain textureCube call must stay as it is.
    const Case cases[] = {
        {"desktop levels are untouched", desktop, false, "void main() {}", "void main() {}"},
        {"precision after the version and extension lines", PatchProfile{}, false,
         "#version 100\n#extension GL_EXT_shader_texture_lod : enable\nvoid main() {}",
         "#version 100\n#extension GL_EXT_shader_texture_lod : enable\nprecision highp float;\nvoid main() {}"},
        {"medium precision without fragment highp", mediump, false, "void main() {}",
         "precision mediump float;\nvoid main() {}"},
        {"a text with its own precision keeps it", PatchProfile{}, false,
         "#version 100\nprecision mediump float;\nvoid main() {}",
         "#version 100\nprecision mediump float;\nvoid main() {}"},
        {"the Adreno define lands after the directives, before the precision", adreno, false,
         "#version 300 es\nvoid main() {}",
         "#version 300 es\n#define KESTRUM_ADRENO_ES3 1\nprecision highp float;\nvoid main() {}"},
        {"without the retry the LOD calls stay", powerVR, false,
         "precision highp float;\nx = textureCubeLodEXT(s, v, 1.0);",
         "precision highp float;\nx = textureCubeLodEXT(s, v, 1.0);"},
        {"the retry renames the LOD calls in place", powerVR, true,
         "precision highp float;\na = textureCubeLodEXT(s, v, 1.0); b = textureCubeGradEXT(s, v, d, e); "
         "c = textureCube(s, v); d = textureCubeLodEXT",
         "precision highp float;\na = textureCubeLod   (s, v, 1.0); b = textureCubeGradARB(s, v, d, e); "
         "c = textureCube(s, v); d = textureCubeLod   "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ApplyProfile(c.profile);
        ConsoleCapture console;
        EXPECT_EQ(PatchFragmentSource(c.text, c.retry), c.expected);
        // The note is printed once for a text and not once for a call: the last case renames three
        // calls and expects 1.
        EXPECT_EQ(console.Count("GL_EXT_shader_texture_lod extension is buggy on PowerVR drivers.\n"),
                  c.retry && c.profile.powerVRLod ? 1 : 0);
    }
    ResetGraphicsCaps();
}

TEST(GlslProgramCompilerTest, TheGpuDefineIsAddedOnlyOnAdreno)
{
    for (const bool adreno : {false, true})
    {
        SCOPED_TRACE(adreno);
        PatchProfile profile;
        profile.adreno = adreno;
        ApplyProfile(profile);
        // The leading blanks and the existing #define check that the new line lands below the last
        // directive at the top, wherever that is, with #version still in front.
        std::string text = "  #version 300 es\n#define A 1\nin vec4 in_POSITION0;";
        // The return value tells whether the text was changed, so it must agree with the string
        // compared next.
        EXPECT_EQ(InsertGpuDefines(text), adreno);
        EXPECT_EQ(text, adreno ? "  #version 300 es\n#define A 1\n#define KESTRUM_ADRENO_ES3 1\nin vec4 in_POSITION0;"
                               : "  #version 300 es\n#define A 1\nin vec4 in_POSITION0;");
    }
    ResetGraphicsCaps();
}

TEST(GlslAttributeBindingTest, BothNamingSchemesAndTheTangentGetTheirLocations)
{
    EnsureMemoryManagerStarted();
    ScriptedLayer scripted(MaliES3Profile(), kGfxLevelES3);
    ShaderChannelAssignments channels;
    channels.Clear();
    // The names are looked for in this text, as no program has been linked that could be asked.
    // TexCoord0 does not occur in it, so its location 3 is missing from the result.
    const std::string source = "attribute vec4 _glesVertex; in vec4 in_POSITION0; in vec4 in_TEXCOORD1; "
                               "in vec4 in_TANGENT0; void main() { x = in_TANGENT0; }";
    scripted.Driver().ClearCalls();
    // The 7 is just a program name to pass along; the scripted driver has no such program.
    EXPECT_TRUE(BindVertexAttributeLocations(scripted.Layer(), source, channels, 7));
    std::vector<double> locations;
    for (const GLCall& call : scripted.Driver().Calls())
    {
        if (call.name == "glBindAttribLocation")
            locations.push_back(call.arguments[1]);
    }
    // Vertex under both names, TexCoord1, then the tangent at the first free component from 6 on.
    EXPECT_EQ(locations, (std::vector<double>{0, 0, 4, 5}));
    EXPECT_EQ(channels.channels[0], 0);
    // The array index is the component and the value is the channel that feeds it. For texture
    // coordinates they are one apart: TexCoord1 is component 5, fed by channel 4.
    EXPECT_EQ(channels.channels[5], 4);
    EXPECT_EQ(channels.channels[6], GetShaderChannelFromName("TANGENT"));
}

// A call layer on a real OpenGL ES context of this machine.
class GlslProgramOnDriverTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureMemoryManagerStarted();
        if (!m_Context.IsValid())
            GTEST_SKIP() << "no OpenGL ES 3 context on this machine";
        ResetGraphicsCaps();
        m_Layer.Init(kGfxLevelES3);
        GLContextDefaults defaults;
        m_Layer.ResetState(defaults);
        m_Channels.Clear();
    }
    void TearDown() override
    {
        // gtest also calls TearDown when SetUp was skipped, and without a context there is nothing
        // to delete.
        if (m_Context.IsValid())
        {
            // After a failed build a slot can hold 0 or GLCallLayer::kInvalid instead of a shader
            // name, and those pass through here as well.
            for (uint32_t& shader : m_Build.shaders)
                m_Layer.DeleteShader(shader);
            m_Layer.DeleteProgram(m_Build.program);
        }
        ResetGraphicsCaps();
    }

    // Asks the driver about the linked program in m_Build. GL answers -1 for an attribute that is
    // not active, which matches none of the locations expected here.
    bool IsBound(const char* name, int location)
    {
        return m_Layer.gl.glGetAttribLocation(m_Build.program, name) == location;
    }

    GLTestContext m_Context{GLTestContext::API::kGLES, 3, 2};
    GLCallLayer m_Layer;
    GlslProgramBuild m_Build;
    ShaderChannelAssignments m_Channels;
};

// The vertex main reads all four attributes, because the linker may drop an unread one and it
// would then have no location. TexCoord5 and TexCoord7 are there for their high locations, 8 and
// 10, which a later test puts out of reach.
const char kES3Program[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\n"
    "in vec4 in_TEXCOORD0;\n"
    "in vec4 in_TEXCOORD5;\n"
    "in vec4 in_TEXCOORD7;\n"
    "out vec4 uv;\n"
    "void main() { uv = in_TEXCOORD0 + in_TEXCOORD5 + in_TEXCOORD7; gl_Position = in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "in vec4 uv;\n"
    "out vec4 color;\n"
    "void main() { color = uv; }\n"
    "#endif\n";

TEST_F(GlslProgramOnDriverTest, AttributesAreBoundToTheirFixedLocations)
{
    ASSERT_TRUE(CompileGlslProgram(m_Layer, m_Build, kES3Program, m_Channels));
    EXPECT_NE(m_Build.shaders[GlslProgramBuild::kSlotVertex], 0u);
    EXPECT_NE(m_Build.shaders[GlslProgramBuild::kSlotFragment], 0u);
    EXPECT_FALSE(m_Build.hasGeometry);
    EXPECT_TRUE(IsBound("in_POSITION0", 0));
    // Texture coordinate n sits at location 3 + n, so TexCoord5 is at 8 and TexCoord7 at 10.
    EXPECT_TRUE(IsBound("in_TEXCOORD0", 3));
    EXPECT_TRUE(IsBound("in_TEXCOORD5", 8));
    EXPECT_TRUE(IsBound("in_TEXCOORD7", 10));
    // Channels the shader library knows are recorded against their components; TexCoord5 is not one.
    EXPECT_EQ(m_Channels.channels[0], 0);
    EXPECT_EQ(m_Channels.channels[4], 3);
    // By the same step of one between channel and component, TexCoord5 at location 8 would be
    // component 9.
    EXPECT_EQ(m_Channels.channels[9], ShaderChannelAssignments::kUnmapped);
}

TEST_F(GlslProgramOnDriverTest, TooManyAttributesStopTheBindingButNotTheLink)
{
    // With 8 attributes the usable locations are 0 to 7, so TexCoord5 at 8 is the first that does
    // not fit. Binding ends there, which is why one message is expected although TexCoord7 would
    // not fit either. The link still works because GL assigns locations to unbound attributes
    // itself.
    GetGraphicsCaps().gles.maxVertexAttribs = 8;
    ConsoleCapture console;
    ASSERT_TRUE(CompileGlslProgram(m_Layer, m_Build, kES3Program, m_Channels));
    EXPECT_EQ(console.Count("Shader uses too many vertex attributes for this platform"), 1);
    EXPECT_TRUE(IsBound("in_TEXCOORD0", 3));
    EXPECT_FALSE(IsBound("in_TEXCOORD5", 8));
}

TEST_F(GlslProgramOnDriverTest, AnES2ProgramCompilesWithTheDefaultPrecisionAdded)
{
    // Without a #version line the text is GLSL ES 1.00, where floats in a fragment shader have no
    // default precision. The declaration of _Color would not compile without the precision line
    // added by the patching.
    const char text[] =
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nuniform vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n#endif\n";
    ASSERT_TRUE(CompileGlslProgram(m_Layer, m_Build, text, m_Channels));
    // GL gives a location of 0 or more only for an active uniform, so this also shows that the
    // fragment stage really is part of the program.
    EXPECT_GE(m_Layer.gl.glGetUniformLocation(m_Build.program, "_Color"), 0);
}

TEST_F(GlslProgramOnDriverTest, ATextWithoutAFragmentBlockFailsWithTheDriversLinkError)
{
    // The vertex stage is valid and nothing else is compiled, so the failure has to come from
    // linking: OpenGL ES does not link an ordinary program that lacks a fragment shader.
    const char text[] = "#ifdef VERTEX\nattribute vec4 in_POSITION0;\nvoid main() { gl_Position = in_POSITION0; }\n"
                        "#endif\n";
    ConsoleCapture console;
    EXPECT_FALSE(CompileGlslProgram(m_Layer, m_Build, text, m_Channels));
    // The fragment slot is 0 because that stage was never tried, while the program is kInvalid
    // because its link was tried and failed.
    EXPECT_EQ(m_Build.shaders[GlslProgramBuild::kSlotFragment], 0u);
    EXPECT_EQ(m_Build.program, GLCallLayer::kInvalid);
    EXPECT_EQ(console.Count("-------- GLSL link error: "), 1);
}

TEST_F(GlslProgramOnDriverTest, ACompileFailurePrintsTheSourceAndTheStage)
{
    const char text[] = "#version 300 es\n#ifdef VERTEX\nvoid main() { gl_Position = vec4(1.0); }\n#endif\n"
                        "#ifdef FRAGMENT\nout vec4 c;\nvoid main() { c = undefinedThing; }\n#endif\n";
    ConsoleCapture console;
    EXPECT_FALSE(CompileGlslProgram(m_Layer, m_Build, text, m_Channels));
    // The opposite of a link failure: the stage was tried and failed, so it is kInvalid, and the
    // program was never reached, so it is still 0.
    EXPECT_EQ(m_Build.shaders[GlslProgramBuild::kSlotFragment], GLCallLayer::kInvalid);
    EXPECT_EQ(m_Build.program, 0u) << "no link after a failed stage";
    const std::string printed = console.Text();
    EXPECT_NE(printed.find("-------- Shader compilation failed\n"), std::string::npos);
    EXPECT_NE(printed.find("void main() { c = undefinedThing; }\n"), std::string::npos);
    EXPECT_NE(printed.find("-------- failed compiling:\n"), std::string::npos);
}

TEST_F(GlslProgramOnDriverTest, GeometryInputsMapToEngineTopologiesOrAreRefused)
{
    if (!GetGraphicsCaps().gles.hasGeometryShaders)
        GTEST_SKIP() << "the driver has no geometry shaders";
    struct Case
    {
        const char* input;
        // The engine's number for the input primitive, or -1 where the build has to be refused.
        int32_t topology;
    };
    const Case cases[] = {{"triangles", 0}, {"lines", 3}, {"points", 5}, {"lines_adjacency", -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        // Geometry shaders are part of GLSL ES 3.20 itself, so the text needs no #extension line.
        // It reads gl_in[0] alone, which exists for every input type in the table, so the cases
        // differ in nothing but the layout.
        const std::string text =
            std::string("#version 320 es\n"
                        "#ifdef VERTEX\nin vec4 in_POSITION0;\nvoid main() { gl_Position = in_POSITION0; }\n#endif\n"
                        "#ifdef GEOMETRY\nlayout(") +
            c.input +
            ") in;\nlayout(points, max_vertices = 1) out;\n"
            "void main() { gl_Position = gl_in[0].gl_Position; EmitVertex(); }\n#endif\n"
            "#ifdef FRAGMENT\nout highp vec4 c;\nvoid main() { c = vec4(1.0); }\n#endif\n";
        // Each case gets a build of its own. Reusing m_Build would overwrite the names of the
        // previous case before anything deleted them.
        GlslProgramBuild build;
        ConsoleCapture console;
        EXPECT_EQ(CompileGlslProgram(m_Layer, build, text, m_Channels), c.topology >= 0);
        EXPECT_EQ(console.Count("GLSL shader program has a geometry shader with unsupported primitive input type"),
                  c.topology >= 0 ? 0 : 1);
        if (c.topology >= 0)
        {
            EXPECT_TRUE(build.hasGeometry);
            EXPECT_EQ(build.geometryInputTopology, c.topology);
        }
        else
        {
            // lines_adjacency is valid GLSL, so it is the engine's own check of the input type
            // that refuses the program, not the compiler.
            EXPECT_EQ(build.program, GLCallLayer::kInvalid);
        }
        // TearDown knows only m_Build, so the objects of this local build are deleted here.
        for (uint32_t& shader : build.shaders)
            m_Layer.DeleteShader(shader);
        m_Layer.DeleteProgram(build.program);
    }
}

// The cache files in the folder (temporary files included).
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, which then fails the caller's check for
    // exactly one file.
    if (DIR* directory = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(directory))
        {
            // Skipping names with a leading dot leaves out the "." and ".." entries that readdir
            // returns as well.
            if (entry->d_name[0] != '.')
                names.push_back(folder + "/" + entry->d_name);
        }
        closedir(directory);
    }
    return names;
}

TEST_F(GlslProgramOnDriverTest, TheBinaryCacheServesALinkedProgramAndIgnoresATruncatedFile)
{
    TemporaryFolder folder;
    // Switched on by hand, so the test does not depend on what the caps say for this context.
    GetGraphicsCaps().gles.hasProgramBinaryCache = true;
    SetGlslProgramBinaryCacheFolder(folder.Path());

    ASSERT_TRUE(CompileGlslProgram(m_Layer, m_Build, kES3Program, m_Channels));
    const std::vector<std::string> files = FilesIn(folder.Path());
    ASSERT_EQ(files.size(), 1u) << "one file, no temporary left behind";

    // A separate result, because m_Build still owns the first program. A program loaded from a
    // binary comes without shader objects, so an empty vertex slot tells a cache hit from a
    // compile.
    GlslProgramBuild cached;
    ASSERT_TRUE(CompileGlslProgram(m_Layer, cached, kES3Program, m_Channels));
    EXPECT_EQ(cached.shaders[GlslProgramBuild::kSlotVertex], 0u) << "served from the file, nothing compiled";
    EXPECT_TRUE(IsBound("in_TEXCOORD5", 8));
    m_Layer.DeleteProgram(cached.program);

    // Cut to 2 bytes, the file is still there to be found but no longer holds a whole entry. The
    // build succeeds either way, so the vertex slot is again what shows which path was taken.
    ASSERT_EQ(truncate(files[0].c_str(), 2), 0);
    GlslProgramBuild rebuilt;
    ASSERT_TRUE(CompileGlslProgram(m_Layer, rebuilt, kES3Program, m_Channels));
    EXPECT_NE(rebuilt.shaders[GlslProgramBuild::kSlotVertex], 0u) << "a short file is compiled past";
    for (uint32_t& shader : rebuilt.shaders)
        m_Layer.DeleteShader(shader);
    m_Layer.DeleteProgram(rebuilt.program);
    // The folder setting is global, and the temporary folder goes out of scope here, so its path
    // must not stay set for later tests.
    SetGlslProgramBinaryCacheFolder("");
}
}
