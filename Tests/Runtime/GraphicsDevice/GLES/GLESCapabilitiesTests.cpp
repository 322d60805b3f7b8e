/*
 * Pins what starting a GLCallLayer writes into the process-wide graphics capabilities and prints
 * to the console. Most tests adjust a scripted driver profile or the command line, build a
 * ScriptedLayer, whose construction does the fill, and then read the results. The last two run on
 * real Mesa contexts instead, call Init themselves and reset the shared values before and after,
 * so no result leaks from one context to the next. Options and profile changes must be in place
 * before the layer is built, since they are read during construction.
 */
#include "Runtime/GraphicsDevice/GLES/GLESCapabilities.h"

#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Support/GLTestContext.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <functional>

using namespace kestrum::test;

namespace
{
// One driver profile with its options and the capabilities it must give. The rows below fill the
// fields by position, so a field added or moved here has to be added or moved in each row; several
// neighbours share a type and would swap without a compile error.
struct Expected
{
    const char* name;
    std::function<ScriptedGLProfile()> profile;
    std::vector<std::string> options;
    // The level the layer is started with. The driver may give less: asked for 13, the GL 4.3
    // profile ends at 11 and the GL 3.2 profile at 6.
    uint32_t askedLevel;
    uint32_t level;
    int32_t shaderLevel;
    // Family flags in the order PowerVR, Mali, Adreno, Tegra, Intel, AMD, Vivante, NVIDIA.
    std::vector<bool> family;
    int32_t maxVertexAttribs;
    int32_t maxCombinedTextureUnits;
    // A value of 1 stands for no anisotropic filtering; the loop derives the expected flag from it
    // with "> 1".
    int32_t maxAnisotropy;
    int32_t maxSamples;
    bool hasVertexArrayObjects;
    uint32_t textureSwizzleMode;
    uint32_t defaultFramebufferFormat;
    // Texture formats 34 (ETC1), 30 (PVRTC), 48 (ASTC), 10 (DXT1).
    std::vector<bool> formats;
    bool hasGeometryShaders;
    bool hasTessellationShaders;
    bool hasAdvancedBlend;
    bool has3DTextures;
    bool hasComputeShaders;
};

// The order must stay that of the family field above. Comparing the whole list also catches a
// family flag that is set when it should not be.
std::vector<bool> Family(const GraphicsCapsGLES& gles)
{
    return {gles.isPowerVR, gles.isMali, gles.isAdreno,  gles.isTegra,
            gles.isIntel,   gles.isAMD,  gles.isVivante, gles.isNVIDIA};
}

TEST(GLESCapabilitiesTest, DriverProfilesAndOptionsGiveTheirLevelsFamiliesLimitsAndFormats)
{
    // Every GPU counts as a PowerVR one, whatever its renderer text says.
    const std::vector<bool> adreno = {true, false, true, false, false, false, false, false};
    const std::vector<bool> powervr = {true, false, false, false, false, false, false, false};
    const std::vector<bool> mali = {true, true, false, false, false, false, false, false};
    // A Tegra carries the NVIDIA flag as well, whereas the desktop NVIDIA profile below does not
    // carry the Tegra one.
    const std::vector<bool> tegra = {true, false, false, true, false, false, false, true};
    const std::vector<bool> nvidia = {true, false, false, false, false, false, false, true};
    const std::vector<bool> intel = {true, false, false, false, true, false, false, false};
    const std::vector<bool> vivante = {true, false, false, false, false, false, true, false};
    // Rows of one profile with and without an option show what the option takes away.
    // "no-extensions" costs the Adreno its anisotropy (16 to 1), ETC1 and 3D textures.
    // "force-clamped" costs the Mali anisotropy, ASTC, geometry shaders and advanced blending but
    // not its level or ETC1, while the Tegra, at level 4, loses nothing in these columns but
    // anisotropy. The limits of 11 attributes and 32 units hold in all rows but the Vivante one,
    // which has 8 of each.
    const Expected cases[] = {
        {"Adreno ES 2",
         AdrenoES2Profile,
         {},
         1,
         1,
         30,
         adreno,
         11,
         32,
         16,
         1,
         false,
         0,
         0,
         {true, false, false, false},
         false,
         false,
         false,
         true,
         false},
        {"Adreno ES 2 without extensions",
         AdrenoES2Profile,
         {"no-extensions"},
         1,
         1,
         30,
         adreno,
         11,
         32,
         1,
         1,
         false,
         0,
         0,
         {false, false, false, false},
         false,
         false,
         false,
         false,
         false},
        {"PowerVR ES 2 5-6-5",
         PowerVRES2Profile,
         {},
         1,
         1,
         30,
         powervr,
         11,
         32,
         1,
         4,
         false,
         1,
         4,
         {false, true, false, false},
         false,
         false,
         false,
         false,
         false},
        {"PowerVR ES 2 clamped",
         PowerVRES2Profile,
         {"force-clamped"},
         1,
         1,
         30,
         powervr,
         11,
         32,
         1,
         1,
         false,
         0,
         4,
         {false, true, false, false},
         false,
         false,
         false,
         false,
         false},
        {"Mali ES 3.0",
         MaliES3Profile,
         {},
         2,
         2,
         40,
         mali,
         11,
         32,
         16,
         4,
         false,
         2,
         0,
         {true, false, true, false},
         true,
         false,
         true,
         true,
         false},
        {"Mali ES 3.0 clamped",
         MaliES3Profile,
         {"force-clamped"},
         2,
         2,
         40,
         mali,
         11,
         32,
         1,
         4,
         false,
         2,
         0,
         {true, false, false, false},
         false,
         false,
         false,
         true,
         false},
        {"Tegra ES 3.1 with the extension pack",
         TegraES31Profile,
         {},
         4,
         4,
         50,
         tegra,
         11,
         32,
         16,
         8,
         true,
         2,
         0,
         {true, false, true, false},
         true,
         true,
         true,
         true,
         true},
        {"Tegra ES 3.1 pack clamped",
         TegraES31Profile,
         {"force-clamped"},
         4,
         4,
         50,
         tegra,
         11,
         32,
         1,
         8,
         true,
         2,
         0,
         {true, false, true, false},
         true,
         true,
         true,
         true,
         true},
        {"GL 4.3 asked for 4.5",
         NvidiaGL43Profile,
         {},
         13,
         11,
         50,
         nvidia,
         11,
         32,
         16,
         32,
         true,
         2,
         0,
         {true, false, false, true},
         true,
         true,
         false,
         true,
         true},
        {"GL 3.2 asked for 4.5",
         IntelGL32Profile,
         {},
         13,
         6,
         40,
         intel,
         11,
         32,
         16,
         8,
         true,
         1,
         0,
         {false, false, false, false},
         true,
         false,
         false,
         true,
         false},
        {"Vivante ES 2 without an extension list",
         VivanteES2Profile,
         {},
         1,
         1,
         30,
         vivante,
         8,
         8,
         1,
         1,
         false,
         0,
         0,
         {false, false, false, false},
         false,
         false,
         false,
         false,
         false},
    };
    for (const Expected& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Must come before the layer, which reads the options while it is built. Both end with the
        // loop body, so the next row starts from its own options.
        ScopedCommandLine commandLine(c.options);
        ScriptedLayer scripted(c.profile(), c.askedLevel);
        const GraphicsCapabilities& caps = scripted.Caps();
        const GraphicsCapsGLES& gles = caps.gles;
        EXPECT_EQ(gles.level, c.level);
        EXPECT_EQ(scripted.Layer().GetLevel(), c.level);
        EXPECT_EQ(caps.shaderCaps, c.shaderLevel);
        EXPECT_EQ(Family(gles), c.family);
        // Expected of every row, so it has no column in the table.
        EXPECT_TRUE(gles.clearAfterBackbufferBind);
        EXPECT_EQ(gles.maxVertexAttribs, c.maxVertexAttribs);
        EXPECT_EQ(caps.maxCombinedTextureUnits, c.maxCombinedTextureUnits);
        // Shares the column of the combined units, as the two limits are equal in every row.
        EXPECT_EQ(caps.maxTextureBindings, c.maxCombinedTextureUnits);
        EXPECT_EQ(caps.maxAnisotropy, c.maxAnisotropy);
        EXPECT_EQ(caps.hasAnisotropicFiltering, c.maxAnisotropy > 1);
        EXPECT_EQ(gles.maxSamples, c.maxSamples);
        EXPECT_EQ(gles.hasVertexArrayObjects, c.hasVertexArrayObjects);
        EXPECT_EQ(gles.textureSwizzleMode, c.textureSwizzleMode);
        EXPECT_EQ(gles.defaultFramebufferFormat, c.defaultFramebufferFormat);
        // Picked in the order of the formats column: ETC1, PVRTC, ASTC, DXT1.
        const std::vector<bool> formats = {caps.textureFormatSupport[34], caps.textureFormatSupport[30],
                                           caps.textureFormatSupport[48], caps.textureFormatSupport[10]};
        EXPECT_EQ(formats, c.formats);
        EXPECT_EQ(gles.hasGeometryShaders, c.hasGeometryShaders);
        EXPECT_EQ(gles.hasTessellationShaders, c.hasTessellationShaders);
        EXPECT_EQ(caps.hasAdvancedBlend, c.hasAdvancedBlend);
        EXPECT_EQ(caps.has3DTextures, c.has3DTextures);
        EXPECT_EQ(caps.hasComputeShaders, c.hasComputeShaders);
    }
}

TEST(GLESCapabilitiesTest, VersionTextsGiveTheESMajorNumberAndTheDriverText)
{
    struct Case
    {
        const char* version;
        int32_t esMajor;
        const char* driver;
        const char* full;
    };
    // The major number and the driver text are read only from an "OpenGL ES" text. Extra blanks
    // are skipped, so the second row still gives 2 and "Build 12 (x)", while its full text keeps
    // them. With nothing after the version the driver text is "n/a". A text without "OpenGL", even
    // an empty one, gets the word and a blank put in front.
    const Case cases[] = {
        {"OpenGL ES 3.0 v1.r7p0-03rel0", 3, "v1.r7p0-03rel0", "OpenGL ES 3.0 v1.r7p0-03rel0"},
        {"OpenGL  ES   2.0   Build 12 (x)", 2, "Build 12 (x)", "OpenGL  ES   2.0   Build 12 (x)"},
        {"OpenGL ES 2.0", 2, "n/a", "OpenGL ES 2.0"},
        {"4.3.0 NVIDIA 352.21", 0, "n/a", "OpenGL 4.3.0 NVIDIA 352.21"},
        {"OpenGL", 0, "n/a", "OpenGL"},
        {"", 0, "n/a", "OpenGL "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        ScriptedGLProfile profile = MaliES3Profile();
        // Only the version text changes while the rest of the profile stays Mali ES 3.0, so a
        // major number of 0 comes from the text alone.
        profile.version = c.version;
        ScriptedLayer scripted(profile, kGfxLevelES3);
        EXPECT_EQ(scripted.Caps().gles.esMajorVersion, c.esMajor);
        EXPECT_EQ(scripted.Caps().driverText, c.driver);
        EXPECT_EQ(scripted.Caps().fullVersionText, c.full);
    }
}

TEST(GLESCapabilitiesTest, TheStartUpLinesNameTheDriverAndListItsExtensionsOrTheirFailure)
{
    // The list of extensions, kilobytes long, follows the driver lines only with -verbose.
    const std::string driverLines = "Renderer: Mali-T760\nVendor:   ARM\nVersion:  OpenGL ES 3.0 v1.r7p0-03rel0\n"
                                    "GLES:     3\n";
    for (const bool verbose : {false, true})
    {
        SCOPED_TRACE(verbose ? "-verbose" : "no options");
        ScopedCommandLine commandLine(verbose ? std::vector<std::string>{"verbose"} : std::vector<std::string>{});
        // Capturing starts before the layer is built, because the lines are printed during its
        // construction.
        ConsoleCapture console;
        ScriptedLayer scripted(MaliES3Profile(), kGfxLevelES3);
        // Position 0, and not merely found: nothing may be printed ahead of the driver lines.
        EXPECT_EQ(console.Text().find(driverLines), 0u) << console.Text();
        // Compares a truth value with verbose, so the test fails both when the list is missing
        // with the option and when it shows up without it.
        EXPECT_EQ(console.Text().find(driverLines + " GL_KHR_texture_compression_astc_ldr GL_EXT_texture_filter_") == 0,
                  verbose)
            << console.Text();
    }
    {
        ConsoleCapture console;
        ScriptedLayer scripted(VivanteES2Profile(), kGfxLevelES2);
        // This driver returns no extension list. The failure line follows the level directly, and
        // it appears although this block sets no option.
        EXPECT_NE(console.Text().find("GLES:     2\nglGetString(GL_EXTENSIONS) - failure\n"), std::string::npos)
            << console.Text();
    }
}

TEST(GLESCapabilitiesTest, MultisamplingIsOffWhenTheDriverReportsNoSamples)
{
    ScriptedGLProfile profile = MaliES3Profile();
    profile.integers[GL_MAX_SAMPLES] = 0;
    ScriptedLayer scripted(profile, kGfxLevelES3);
    EXPECT_FALSE(scripted.Caps().hasMultisampling);
    EXPECT_FALSE(scripted.Caps().hasMultisampleRenderToTexture);
    // The sample limit never goes below 1, even for a reported 0; whether multisampling works has
    // to be read from the flag.
    EXPECT_EQ(scripted.Caps().gles.maxSamples, 1);
}

TEST(GLESCapabilitiesTest, AnAdrenoWithoutDepthCubemapsHasNoDepthStencilTextures)
{
    ScriptedLayer scripted(AdrenoES2Profile(), kGfxLevelES2);
    // Depth textures and packed depth-stencil are both there, so the missing depth cubemaps are
    // what turns the last check false.
    EXPECT_TRUE(scripted.Caps().hasDepthTextures);
    EXPECT_TRUE(scripted.Caps().gles.hasPackedDepthStencil);
    EXPECT_FALSE(scripted.Caps().hasDepthCubemaps);
    EXPECT_FALSE(scripted.Caps().hasDepthStencilTextures);
}

TEST(GLESCapabilitiesTest, TheDesktopContextOptionGivesSeamlessCubemapsOnES)
{
    ScopedCommandLine commandLine({"force-desktop-glcontext"});
    ScriptedLayer scripted(MaliES3Profile(), kGfxLevelES3);
    EXPECT_TRUE(scripted.Caps().gles.hasSeamlessCubemap);
}

TEST(GLESCapabilitiesTest, RenderTextureFormatsAreProbedThroughFramebufferCompleteness)
{
    ScriptedGLProfile profile = MaliES3Profile();
    ScriptedLayer complete(profile, kGfxLevelES3);
    const bool* formats = complete.Caps().supportsRenderTextureFormat;
    // 0 always; 2, 4, 5, 6, 8, 11 to 15, 17 to 19 probed; 10 never; 16 from RG.
    for (int id : {0, 2, 4, 5, 6, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        EXPECT_TRUE(formats[id]) << id;
    EXPECT_FALSE(formats[10]);
    // Thirteen formats are probed (2, 4, 5, 6, 8, then 11 to 15, then 17 to 19), so more than 10
    // status checks show that the answers come from the driver and not from a fixed list.
    EXPECT_GT(complete.Driver().Count("glCheckFramebufferStatus"), 10u);

    // Now every framebuffer the driver is asked about is reported as unsupported. Formats that are
    // probed must turn false, and those decided in another way, 0 and 16, must keep their value.
    profile.framebufferStatus = GL_FRAMEBUFFER_UNSUPPORTED;
    ScriptedLayer incomplete(profile, kGfxLevelES3);
    const bool* none = incomplete.Caps().supportsRenderTextureFormat;
    for (int id : {2, 4, 5, 6, 8, 11, 17})
        EXPECT_FALSE(none[id]) << id;
    EXPECT_TRUE(none[0]);
    EXPECT_TRUE(none[16]) << "not probed: follows RG support";
}

// A real context to create (api, major, minor), the level to start the layer with and the values
// it must report. The context version and the asked level are separate on purpose: the last row
// asks for more than its context names.
struct RealContextCase
{
    const char* name;
    GLTestContext::API api;
    int32_t major;
    int32_t minor;
    uint32_t askedLevel;
    uint32_t level;
    int32_t shaderLevel;
    int32_t esMajor;
    bool hasVertexArrayObjects;
};

TEST(GLESCapabilitiesTest, RealMesaContextsArePinned)
{
    // A core context asked for at 3.3 may come back with a newer compatible version, so the last
    // row still expects level 4.5 and shader level 50.
    const RealContextCase cases[] = {
        {"OpenGL ES 3 asked at ES 3.0", GLTestContext::API::kGLES, 3, 0, kGfxLevelES3, kGfxLevelES3, 40, 3, false},
        {"desktop core 4.5", GLTestContext::API::kDesktopCore, 4, 5, kGfxLevelCore45, kGfxLevelCore45, 50, 0, true},
        {"desktop core 3.3 asked for 4.5", GLTestContext::API::kDesktopCore, 3, 3, kGfxLevelCore45, kGfxLevelCore45, 50,
         0, true},
    };
    EnsureMemoryManagerStarted();
    for (const RealContextCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GLTestContext context(c.api, c.major, c.minor);
        // Skipping leaves the whole test, not just this row, so the rows after a context that
        // can't be made are not run.
        if (!context.IsValid())
            GTEST_SKIP() << "no " << c.name << " context on this machine";
        // Capabilities and translation values outlive a layer. Both are cleared before Init so
        // that the row sees only what its own context reports.
        ResetGraphicsCaps();
        ForgetProcessWideTranslationValues();
        GLCallLayer layer;
        layer.Init(c.askedLevel);
        const GraphicsCapabilities& caps = GetGraphicsCaps();
        EXPECT_EQ(caps.gles.level, c.level);
        EXPECT_EQ(caps.shaderCaps, c.shaderLevel);
        EXPECT_EQ(caps.gles.esMajorVersion, c.esMajor);
        EXPECT_EQ(caps.gles.hasVertexArrayObjects, c.hasVertexArrayObjects);
        // llvmpipe is Mesa's software renderer. The values pinned here belong to it, so on a
        // machine with another renderer this check tells why the others may fail.
        EXPECT_NE(caps.rendererString.find("llvmpipe"), std::string::npos);
        EXPECT_TRUE(caps.gles.isPowerVR) << "no family word: taken as PowerVR";
        EXPECT_EQ(caps.gles.maxVertexAttribs, 11);
        EXPECT_EQ(caps.maxCombinedTextureUnits, 32);
        // Only a lower bound, as the real limit can differ between Mesa builds. The two limits
        // above are the same ones the scripted drivers give and can be pinned exactly.
        EXPECT_GE(caps.maxTextureSize, 2048);
        EXPECT_TRUE(caps.supportsRenderTextureFormat[0]);
        EXPECT_TRUE(caps.supportsRenderTextureFormat[2]) << "half-float targets render on llvmpipe";
        EXPECT_TRUE(caps.hasMultisampling);
        EXPECT_GT(caps.renderTextureLevel, 0) << "image effects can run";
        // Leaves no values of this context behind for the next row or the next test.
        ResetGraphicsCaps();
    }
}

TEST(GLESCapabilitiesTest, ARealES2ContextIsPinned)
{
    // The variable also ends the recursion: the parent starts the child with it set, and the child
    // then goes straight on to the checks below.
    if (getenv("MESA_GLES_VERSION_OVERRIDE") == nullptr)
    {
        // Mesa reads its version override once per process: the check runs again in a child.
        char self[PATH_MAX] = {};
        // readlink does not terminate the text. The zeroed buffer and the size less one make sure
        // that a 0 follows the path.
        ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
        // The quotes keep a path with blanks in one piece, and the filter limits the child to this
        // one test. Its output is thrown away, which is why the failure message below gives the
        // command to run by hand.
        const std::string command = std::string("MESA_GLES_VERSION_OVERRIDE=2.0 '") + self +
                                    "' --gtest_filter=GLESCapabilitiesTest.ARealES2ContextIsPinned > /dev/null 2>&1";
        const int status = system(command.c_str());
        // The exit code can be read only if the shell ended normally. A child that skips its
        // checks exits with 0 as well, so the parent passes on a machine without an OpenGL ES 2
        // context.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "run " << command << " to see the failure";
        return;
    }
    EnsureMemoryManagerStarted();
    GLTestContext context(GLTestContext::API::kGLES, 2);
    if (!context.IsValid())
        GTEST_SKIP() << "no OpenGL ES 2 context on this machine";
    ResetGraphicsCaps();
    ForgetProcessWideTranslationValues();
    GLCallLayer layer;
    layer.Init(kGfxLevelES2);
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    EXPECT_EQ(caps.gles.level, uint32_t(kGfxLevelES2));
    EXPECT_EQ(caps.shaderCaps, 30);
    EXPECT_EQ(caps.gles.esMajorVersion, 2);
    EXPECT_EQ(caps.gles.programPrefixes[0], std::string("gles "));
    EXPECT_FALSE(caps.gles.hasVertexArrayObjects);
    // The entry point is there exactly when the extension is, yet the capability above stays false
    // in either case. Code must therefore ask the capability and not the pointer.
    EXPECT_EQ(layer.HasGLExtension("GL_OES_vertex_array_object"), layer.gl.glBindVertexArray != nullptr);
    EXPECT_TRUE(layer.HasGLExtension("GL_OES_texture_3D"));
    EXPECT_TRUE(caps.has3DTextures);
    EXPECT_GT(caps.renderTextureLevel, 0) << "image effects can run on OpenGL ES 2 too";
    // Either of the two extensions is enough.
    EXPECT_EQ(caps.gles.hasSRGB, layer.HasGLExtension("GL_EXT_sRGB") || layer.HasGLExtension("GL_EXT_texture_sRGB"));
    // OpenGL ES 2 takes half floats from an extension whose constant differs from the later
    // GL_HALF_FLOAT, so the table has to follow the context.
    EXPECT_EQ(layer.GetTranslationTables().GetVertexComponentType(1), uint32_t(GL_HALF_FLOAT_OES));
    ResetGraphicsCaps();
    // The translation values set for ES 2 would be wrong for a later context of a higher level, so
    // they are dropped along with the capabilities.
    ForgetProcessWideTranslationValues();
}
}
