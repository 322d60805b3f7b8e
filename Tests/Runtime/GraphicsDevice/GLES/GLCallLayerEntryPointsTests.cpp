#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"

#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Support/GLTestContext.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace kestrum::test;

namespace
{
// Whether each entry of the record is filled, by GL name.
std::map<std::string, bool> FilledEntries(const GLEntryPoints& gl)
{
    return {
#define GL_ENTRY(name, type) {#name, gl.name != nullptr},
#define GL_ENTRY_BY_RULE(name, type) GL_ENTRY(name, type)
#include "Runtime/GraphicsDevice/GLES/GLEntryPointList.inc"
#undef GL_ENTRY
#undef GL_ENTRY_BY_RULE
    };
}

size_t IndexOf(const std::vector<std::string>& names, const std::string& name)
{
    return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST(GLCallLayerEntryPointsTest, EveryOpenGLES3CoreEntryIsFilledOnARealContext)
{
    EnsureMemoryManagerStarted();
    GLTestContext context(GLTestContext::API::kGLES, 3);
    if (!context.IsValid())
        GTEST_SKIP() << "no OpenGL ES 3 context on this machine";
    ResetGraphicsCaps();
    GLCallLayer layer;
    layer.Init(kGfxLevelES3);
    const std::map<std::string, bool> filled = FilledEntries(layer.gl);
    // Everything but desktop-only calls and ES 3.1/3.2 additions.
    const std::set<std::string> notES30 = {"glDrawBuffer",
                                           "glClearDepth",
                                           "glPolygonMode",
                                           "glClearBufferData",
                                           "glClearBufferSubData",
                                           "glGetQueryObjectui64v",
                                           "glQueryCounter",
                                           "glTexPageCommitment",
                                           "glLabelObjectEXT",
                                           "glGetObjectLabelEXT",
                                           "glPushGroupMarkerEXT",
                                           "glPopGroupMarkerEXT",
                                           "glFramebufferTexture2DMultisample",
                                           "glResolveMultisampleFramebuffer",
                                           "glBufferStorage",
                                           "glBlendBarrier",
                                           "glDebugMessageControl",
                                           "glDebugMessageCallback",
                                           "glDebugMessageInsert",
                                           "glObjectLabel",
                                           "glGetObjectLabel",
                                           "glPushDebugGroup",
                                           "glPopDebugGroup",
                                           "glPatchParameterfv"};
    const std::set<std::string> es31 = {"glDispatchCompute",        "glMemoryBarrier",
                                        "glBindImageTexture",       "glGetProgramInterfaceiv",
                                        "glGetProgramResourceName", "glGetProgramResourceiv",
                                        "glDrawArraysIndirect",     "glTexStorage2DMultisample",
                                        "glDrawElementsBaseVertex", "glDrawElementsInstancedBaseVertex",
                                        "glPatchParameteri"};
    for (const auto& [name, isFilled] : filled)
    {
        if (notES30.count(name) != 0 || es31.count(name) != 0 || name.rfind("glProgramUniform", 0) == 0)
            continue;
        EXPECT_TRUE(isFilled) << name;
    }
    ResetGraphicsCaps();
}

TEST(GLCallLayerEntryPointsTest, VertexArraysOnES2NeedTheExtensionAndItsNames)
{
    {
        ScriptedLayer scripted(AdrenoES2Profile(), kGfxLevelES2);
        const GLEntryPoints& gl = scripted.Layer().gl;
        EXPECT_EQ(gl.glBindVertexArray, nullptr);
        EXPECT_EQ(gl.glGenVertexArrays, nullptr);
        EXPECT_EQ(gl.glDeleteVertexArrays, nullptr);
        EXPECT_FALSE(scripted.Caps().gles.hasVertexArrayObjects);
        EXPECT_EQ(IndexOf(scripted.Driver().Lookups(), "glBindVertexArrayOES"), scripted.Driver().Lookups().size())
            << "the OES names are not even asked for";
    }
    {
        ScriptedLayer scripted(PowerVRES2Profile(), kGfxLevelES2);
        const GLEntryPoints& gl = scripted.Layer().gl;
        EXPECT_NE(gl.glBindVertexArray, nullptr);
        EXPECT_NE(gl.glGenVertexArrays, nullptr);
        EXPECT_NE(gl.glDeleteVertexArrays, nullptr);
        EXPECT_FALSE(scripted.Caps().gles.hasVertexArrayObjects) << "the capability is a matter of the level";
    }
}

TEST(GLCallLayerEntryPointsTest, FallbacksAreTriedInOrderOnlyWhileTheEntryIsEmpty)
{
    ScriptedGLProfile profile = PowerVRES2Profile();
    profile.extensions.push_back("GL_EXT_draw_buffers");
    profile.extensions.push_back("GL_NV_draw_buffers");
    profile.exported.insert({"glDrawBuffersEXT", "glDrawBuffersNV", "glRenderbufferStorageMultisampleEXT",
                             "glGetQueryObjectui64vNV", "glPatchParameteriEXT"});
    profile.missing.erase("glRenderbufferStorageMultisample");
    profile.missing.insert({"glGetQueryObjectui64v", "glPatchParameteri"});
    ScriptedLayer scripted(profile, kGfxLevelES2);
    const std::vector<std::string>& lookups = scripted.Driver().Lookups();
    const GLEntryPoints& gl = scripted.Layer().gl;
    EXPECT_NE(gl.glDrawBuffers, nullptr);
    EXPECT_LT(IndexOf(lookups, "glDrawBuffersEXT"), lookups.size());
    EXPECT_EQ(IndexOf(lookups, "glDrawBuffersNV"), lookups.size()) << "the NV extension is the other choice only";
    // The EXT storage call replaces the core entry; the IMG name is then never needed.
    EXPECT_LT(IndexOf(lookups, "glRenderbufferStorageMultisample"),
              IndexOf(lookups, "glRenderbufferStorageMultisampleEXT"));
    EXPECT_EQ(IndexOf(lookups, "glRenderbufferStorageMultisampleIMG"), lookups.size());
    EXPECT_LT(IndexOf(lookups, "glGetQueryObjectui64vEXT"), IndexOf(lookups, "glGetQueryObjectui64vNV"));
    EXPECT_NE(gl.glGetQueryObjectui64v, nullptr);
    EXPECT_LT(IndexOf(lookups, "glPatchParameteriOES"), IndexOf(lookups, "glPatchParameteriEXT"));
    EXPECT_NE(gl.glPatchParameteri, nullptr);
    EXPECT_NE(gl.glInvalidateFramebuffer, nullptr) << "filled by glDiscardFramebufferEXT";
    EXPECT_NE(gl.glUnmapBuffer, nullptr) << "filled by glUnmapBufferOES";
}

TEST(GLCallLayerEntryPointsTest, DebugNamesFollowTheLevel)
{
    struct Case
    {
        const char* name;
        ScriptedGLProfile profile;
        uint32_t level;
        const char* firstName;
    };
    const Case cases[] = {
        {"ES", MaliES3Profile(), kGfxLevelES3, "glDebugMessageControlKHR"},
        {"desktop", NvidiaGL43Profile(), kGfxLevelCore45, "glDebugMessageControl"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedLayer scripted(c.profile, c.level);
        const std::vector<std::string>& lookups = scripted.Driver().Lookups();
        EXPECT_LT(IndexOf(lookups, c.firstName), IndexOf(lookups, "glDebugMessageControlARB"));
    }
}

TEST(GLCallLayerEntryPointsTest, WithoutExtensionsNoGatedFallbackIsConsulted)
{
    ScopedCommandLine commandLine({"no-extensions"});
    ScriptedLayer scripted(AdrenoES2Profile(), kGfxLevelES2);
    EXPECT_EQ(scripted.Layer().gl.glTexImage3D, nullptr) << "the core name is missing and the OES one is gated";
    const std::vector<std::string>& lookups = scripted.Driver().Lookups();
    EXPECT_EQ(IndexOf(lookups, "glTexImage3DOES"), lookups.size());
    size_t listReads = 0;
    for (const GLCall& call : scripted.Driver().Calls())
        listReads += call.name == "glGetString" && call.arguments == std::vector<double>{GL_EXTENSIONS} ? 1 : 0;
    EXPECT_EQ(listReads, 1u) << "read only to print it at start-up, never to test an extension";
}

TEST(GLCallLayerEntryPointsTest, ExtensionsMatchWholeNamesInTheStringOrTheIndexedList)
{
    struct Case
    {
        std::vector<std::string> extensions;
        const char* name;
        bool present;
    };
    const Case cases[] = {
        {{"GL_EXT_texture_sRGB_decode"}, "GL_EXT_texture_sRGB", false},
        {{"GL_EXT_texture_sRGB_decode", "GL_EXT_texture_sRGB"}, "GL_EXT_texture_sRGB", true},
        {{"GL_EXT_texture_sRGB", "GL_EXT_texture_sRGB_decode"}, "GL_EXT_texture_sRGB", true},
        {{"XGL_EXT_texture_sRGB"}, "GL_EXT_texture_sRGB", false},
        {{"GL_EXT_texture"}, "GL_EXT_texture_sRGB", false},
        {{"GL_EXT_texture_sRGB"}, "", false},
        {{}, "GL_EXT_texture_sRGB", false},
    };
    for (uint32_t level : {uint32_t(kGfxLevelES2), uint32_t(kGfxLevelES3)})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "level " << level << " " << c.name);
            ScriptedGLProfile profile = level == kGfxLevelES2 ? AdrenoES2Profile() : MaliES3Profile();
            profile.extensions = c.extensions;
            ScriptedLayer scripted(profile, level);
            EXPECT_EQ(scripted.Layer().HasGLExtension(c.name), c.present);
        }
    }
    ScriptedGLProfile missingList = VivanteES2Profile();
    ScriptedLayer scripted(missingList, kGfxLevelES2);
    EXPECT_FALSE(scripted.Layer().HasGLExtension("GL_OES_texture_3D")) << "no list: nothing present";
    EXPECT_EQ(scripted.Layer().GetExtensionsString(), "");
}

TEST(GLCallLayerEntryPointsTest, TheExtensionsStringIsTheDriversOnES2AndBlankPrefixedNamesElsewhere)
{
    {
        ScriptedLayer scripted(AdrenoES2Profile(), kGfxLevelES2);
        EXPECT_EQ(scripted.Layer().GetExtensionsString().rfind("GL_OES_depth_texture GL_OES_packed", 0), 0u);
    }
    {
        ScriptedGLProfile profile = MaliES3Profile();
        profile.extensions = {"GL_A", "GL_B"};
        ScriptedLayer scripted(profile, kGfxLevelES3);
        EXPECT_EQ(scripted.Layer().GetExtensionsString(), " GL_A GL_B");
        EXPECT_STREQ(scripted.Layer().GetDriverString(1), "Mali-T760");
        EXPECT_STREQ(scripted.Layer().GetDriverString(7), "");
    }
}
}
