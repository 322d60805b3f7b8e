/*
 * Turns a GL context into the renderer's capability record: driver strings, context version, level
 * and extension list go in, flags and limits come out. FillGLESCapabilities does the main pass in
 * a fixed order, because later steps read fields that earlier ones wrote, and it may lower the
 * caller's level to what the context offers. A feature usually counts as present when the level
 * guarantees it or an extension names it, and a clamped run ignores many of the extensions.
 * ProbeRenderTextureFormats is a separate step that reads the finished record and tries render
 * texture formats on real framebuffers.
 */
#include "Runtime/GraphicsDevice/GLES/GLESCapabilities.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
// The extension tests of one fill: plain, and skipped (false) when the level alone is trusted.
class ExtensionTests
{
public:
    // Keeps a reference to the layer, so an instance must not outlive it; the ones here live for a
    // single call. Passing false for clamped makes both tests behave alike, which suits callers
    // that have already dealt with clamping themselves.
    ExtensionTests(const GLCallLayer& layer, bool clamped) : m_Layer(layer), m_Clamped(clamped) {}

    // True as soon as one name is listed by the driver, and false for an empty list. It ignores
    // the clamped flag, so a feature tested with it can still be switched on by an extension in a
    // clamped run. Where two extensions are needed together, callers join two calls with &&.
    bool Any(std::initializer_list<const char*> names) const
    {
        for (const char* name : names)
        {
            if (m_Layer.HasGLExtension(name))
                return true;
        }
        return false;
    }
    // The clamped flag is checked first, so a clamped run never reaches the extension lookup and
    // the feature then rests on the level conditions beside the call.
    bool AnyUnlessClamped(std::initializer_list<const char*> names) const { return !m_Clamped && Any(names); }

private:
    const GLCallLayer& m_Layer;
    bool m_Clamped;
};

// Reads one integer limit and yields 0 when the entry point is missing. Callers lean on that zero:
// FillMultisampling takes it as no support, and the colour attachment limit is raised from it to
// 1.
int32_t QueryInteger(const GLCallLayer& layer, GLenum name)
{
    // Must start at zero, since a GL query that raises an error leaves the output variable
    // untouched.
    GLint value = 0;
    if (layer.gl.glGetIntegerv != nullptr)
        layer.gl.glGetIntegerv(name, &value);
    return value;
}

// The version text's first four blank-separated pieces, the fourth holding the rest.
std::vector<std::string> SplitVersionText(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t position = 0;
    while (position < text.size() && pieces.size() < 4)
    {
        // Skips a run of blanks, so doubled blanks never produce an empty piece; text that ends in
        // blanks leaves the loop at the check below.
        while (position < text.size() && text[position] == ' ')
            ++position;
        if (position == text.size())
            break;
        // With three pieces taken, the remainder is kept whole, inner blanks included. "OpenGL ES
        // 3.2 build 7 beta" becomes "OpenGL", "ES", "3.2" and "build 7 beta".
        if (pieces.size() == 3)
        {
            pieces.push_back(text.substr(position));
            break;
        }
        // For the last word find returns npos, and the min turns that into the text's length so
        // that position never runs past the end.
        const size_t end = std::min(text.find(' ', position), text.size());
        pieces.push_back(text.substr(position, end - position));
        position = end;
    }
    return pieces;
}

// Maps a graphics level to the number stored as both shaderCaps and capabilityLevel. ES 3.0 gives
// 40, ES 3.1 and desktop 4.3 give 50, and a level not listed, ES 2 among them, falls to 30. A new
// level needs its own case here or it is treated like ES 2.
int32_t ShaderLevelFor(uint32_t level)
{
    switch (level)
    {
    case kGfxLevelES3:
    case kGfxLevelCore32:
    case kGfxLevelCore33:
    case kGfxLevelCore40: return 40;
    case kGfxLevelES31:
    case kGfxLevelES31AEP:
    case kGfxLevelCore43:
    case kGfxLevelCore44:
    case kGfxLevelCore45: return 50;
    case kGfxLevelCore41:
    case 10: return 41;
    default: return 30;
    }
}

// The context's own level for a desktop request: 4.x gives 8 + x, 3.3 and above 7, other 3.x 6.
uint32_t DesktopContextLevel(uint32_t major, uint32_t minor)
{
    // The sum relies on the 4.x levels being consecutive: a 4.3 context gives 8 + 3 = 11. A minor
    // version beyond the known levels is harmless, because the caller takes the minimum with the
    // requested level.
    if (major == 4)
        return kGfxLevelCore40 + minor;
    if (major == 3)
        return minor > 2 ? kGfxLevelCore33 : kGfxLevelCore32;
    // Any other major version, including the 0 of a failed query, gives the highest level, so the
    // caller's minimum leaves the request as it was.
    return kGfxLevelCore45;
}

// Estimates video memory from system memory, since it is derived from sysconf and not from the
// driver: the physical size is rounded up to a power of two and a quarter of that is returned.
// With 1,900,000 pages of 4096 bytes, 7421 MB rounds up to 8192 and the result is 2048.
float VideoMemoryMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf reports failure as -1, which would turn into a huge number in the unsigned product
    // below; 0 stands for an unknown size.
    if (pages <= 0 || pageSize <= 0)
        return 0.0f;
    // Both factors are widened before multiplying, because long has 32 bits on some targets and
    // the byte count would overflow it.
    const uint64_t megabytes = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / (1024 * 1024);
    uint64_t power = 1;
    while (power < megabytes)
        power *= 2;
    return static_cast<float>(power / 4);
}

// Both ends are inclusive. The test is purely numeric, so it depends on the desktop levels being
// numbered in ascending version order.
bool InLevels(uint32_t level, uint32_t first, uint32_t last)
{
    return level >= first && level <= last;
}

// Stores the driver's strings and takes the ES major version from the version text. It has to run
// first: FillFamily and TextureSwizzleMode search these strings, and HasTextureStorage is later
// given esMajorVersion.
void FillTexts(GLCallLayer& layer, GraphicsCapabilities& caps)
{
    GraphicsCapsGLES& gles = caps.gles;
    caps.vendorString = layer.GetDriverString(0);
    caps.rendererString = layer.GetDriverString(1);
    caps.versionString = layer.GetDriverString(2);
    const std::vector<std::string> pieces = SplitVersionText(caps.versionString);
    // A text that already starts with the word OpenGL is kept, and others get it as a prefix:
    // "4.6.0" becomes "OpenGL 4.6.0", while "OpenGL ES 3.2" is unchanged.
    caps.fullVersionText =
        !pieces.empty() && pieces[0] == "OpenGL" ? caps.versionString : "OpenGL " + caps.versionString;
    caps.driverText = "n/a";
    // Stays 0 unless the text reads "OpenGL ES" followed by a version, so a desktop context
    // reports no ES version.
    gles.esMajorVersion = 0;
    if (pieces.size() >= 3 && pieces[0] == "OpenGL" && pieces[1] == "ES")
    {
        // strtol stops at the first character that is not a digit, so "3.2" gives 3.
        gles.esMajorVersion = static_cast<int32_t>(strtol(pieces[2].c_str(), nullptr, 10));
        if (pieces.size() == 4)
            caps.driverText = pieces[3];
    }
}

// Recognises the GPU by case-sensitive substrings of the strings FillTexts stored: Vivante and
// NVIDIA by the vendor, the rest by the renderer. Later steps read these flags to override what
// level and extensions alone would say, so it must run before the feature flags are filled.
void FillFamily(GraphicsCapabilities& caps)
{
    GraphicsCapsGLES& gles = caps.gles;
    const std::string& renderer = caps.rendererString;
    const std::string& vendor = caps.vendorString;
    auto holds = [](const std::string& text, const char* word) { return text.find(word) != std::string::npos; };
    gles.isPowerVR = holds(renderer, "PowerVR");
    gles.isMali = holds(renderer, "Mali");
    gles.isAdreno = holds(renderer, "Adreno");
    gles.isTegra = holds(renderer, "Tegra");
    gles.isIntel = holds(renderer, "Intel");
    gles.isAMD = holds(renderer, "AMD") || holds(renderer, "ATI");
    gles.isVivante = holds(vendor, "Vivante");
    gles.isNVIDIA = holds(vendor, "NVIDIA");
    // Every GPU is handled as a PowerVR one: the back buffer is cleared after each bind.
    gles.isPowerVR = true;
    gles.invalidateAtFrameEnd = gles.isAdreno;
    gles.clearAfterBackbufferBind = gles.isPowerVR || gles.isMali;
    gles.workaroundVivante = gles.isVivante;
    gles.bufferTargetFromUsage = gles.isMali;
}

// Picks the swizzle mode from strongest evidence to weakest: renderer name, then level, then
// extensions. FillTextureFormats reads the result, where format 14 needs any mode but 0 and format
// 9 needs mode 2.
uint32_t TextureSwizzleMode(const GraphicsCapabilities& caps, uint32_t level, const ExtensionTests& extensions)
{
    const std::string& renderer = caps.rendererString;
    // Tested before the level, so these GPUs get mode 0 even on a 3.3 context. The words are
    // prefixes of model names: "Radeon HD 4" also matches "Radeon HD 4850".
    for (const char* oldRadeon : {"Radeon HD 2", "Radeon HD 3", "Radeon HD 4"})
    {
        if (renderer.find(oldRadeon) != std::string::npos)
            return 0;
    }
    if (IsGfxLevelES3(level) || InLevels(level, kGfxLevelCore33, kGfxLevelCore45))
        return 2;
    if (level == kGfxLevelCore32)
        return 1;
    if (extensions.AnyUnlessClamped({"GL_ARB_texture_swizzle", "GL_EXT_texture_swizzle"}))
        return 2;
    if (extensions.AnyUnlessClamped(
            {"GL_APPLE_texture_format_BGRA8888", "GL_EXT_texture_format_BGRA8888", "GL_IMG_texture_format_BGRA8888"}))
        return 1;
    return 0;
}

// Decides on multisampling and the sample count together, so that the flags never claim support
// while the driver reports no samples. FillRenderTextureKinds copies hasMultisampleRenderToTexture
// afterwards and so sees the corrected value.
void FillMultisampling(GLCallLayer& layer, GraphicsCapabilities& caps, uint32_t level, const ExtensionTests& extensions)
{
    GraphicsCapsGLES& gles = caps.gles;
    const bool clamped = gles.forceClamped;
    caps.hasMultisampleRenderToTexture = HasMultisampledRenderToTexture(layer, clamped);
    if (IsGfxLevelES3(level) || IsGfxLevelDesktop(level))
        caps.hasMultisampling = true;
    else if (caps.hasMultisampleRenderToTexture || clamped)
        caps.hasMultisampling = caps.hasMultisampleRenderToTexture;
    else
        caps.hasMultisampling =
            extensions.Any({"GL_ARB_framebuffer_object", "GL_APPLE_framebuffer_multisample"}) ||
            (extensions.Any({"GL_NV_framebuffer_multisample"}) && extensions.Any({"GL_NV_framebuffer_blit"}));
    // One sample is the answer for every path that returns early, whether the feature is missing
    // or the query gives 0.
    gles.maxSamples = 1;
    if (!caps.hasMultisampling && !caps.hasMultisampleRenderToTexture)
        return;
    // The IMG extension has an enum of its own for the limit, whereas the EXT extension shares the
    // value of GL_MAX_SAMPLES.
    const bool img = extensions.Any({"GL_IMG_multisampled_render_to_texture"});
    const int32_t samples = QueryInteger(layer, img ? GL_MAX_SAMPLES_IMG : GL_MAX_SAMPLES);
    // Zero means that the query failed or the driver offers nothing, so both flags set above are
    // taken back.
    if (samples == 0)
    {
        caps.hasMultisampling = false;
        caps.hasMultisampleRenderToTexture = false;
        return;
    }
    gles.maxSamples = samples;
}

// Desktop and ES 3 have all depth features in core, ES 2 depends on extensions, and any other
// level gets plain depth textures only. It reads isAdreno, so FillFamily must have run.
void FillDepth(GraphicsCapabilities& caps, uint32_t level, const ExtensionTests& extensions)
{
    GraphicsCapsGLES& gles = caps.gles;
    if (IsGfxLevelES3(level) || IsGfxLevelDesktop(level))
    {
        caps.hasDepthTextures = caps.hasDepthCubemaps = gles.hasPackedDepthStencil = true;
    }
    else if (IsGfxLevelES2(level))
    {
        // Only Adreno has to list the cube map extension at ES 2; other GPUs are taken to support
        // it without being asked.
        caps.hasDepthCubemaps = !gles.isAdreno || extensions.Any({"GL_OES_depth_texture_cube_map"});
        caps.hasDepthTextures =
            extensions.Any({"GL_OES_depth_texture", "GL_GOOGLE_depth_texture", "WEBGL_depth_texture",
                            "GL_WEBGL_depth_texture", "GL_ARB_depth_texture"});
        gles.hasPackedDepthStencil = extensions.Any({"GL_OES_packed_depth_stencil", "GL_EXT_packed_depth_stencil"});
    }
    else
    {
        caps.hasDepthCubemaps = gles.hasPackedDepthStencil = false;
        caps.hasDepthTextures = true;
    }
    // Needs all three at once: an ES 2 driver with depth textures and packed depth-stencil but no
    // depth cube maps still reports false.
    caps.hasDepthStencilTextures = caps.hasDepthTextures && caps.hasDepthCubemaps && gles.hasPackedDepthStencil;
    // Depth is copied out of the drawn framebuffer with a framebuffer blit, which ES 2 lacks.
    caps.hasDeferredDepthTexture = IsGfxLevelES3(level) || IsGfxLevelDesktop(level);
}

// Cube, volume, shadow-map and multisampled render textures.
void FillRenderTextureKinds(GraphicsCapabilities& caps, uint32_t level)
{
    // This function makes no driver calls and mostly combines flags already in caps. It must
    // therefore run after has3DTextures and hasDepthCompareSampling are set and after
    // FillMultisampling and FillDepth, or it copies stale values.
    const bool desktopOrES3 = IsGfxLevelDesktop(level) || IsGfxLevelES3(level);
    caps.hasRenderToCubemap = true;
    caps.hasRenderTo3D = caps.has3DTextures && desktopOrES3;
    caps.hasNativeShadowMap = caps.hasDepthCompareSampling;
    caps.hasRenderTextureDepthSampling = caps.hasDepthTextures;
    caps.hasFilterableDepthTextures = desktopOrES3;
    caps.hasMultisampleAutoResolve = caps.hasMultisampleRenderToTexture;
}

// Works out the compression and float families once, then spreads them over the format ids. It
// needs textureSwizzleMode, isAMD and hasComputeShaders to be final. Ids it does not assign, such
// as 13, keep what caps already held.
void FillTextureFormats(GLCallLayer& layer, GraphicsCapabilities& caps, uint32_t level,
                        const ExtensionTests& extensions)
{
    const GraphicsCapsGLES& gles = caps.gles;
    const bool clamped = gles.forceClamped;
    const bool desktopOrES3 = IsGfxLevelDesktop(level) || IsGfxLevelES3(level);
    const bool pvrtc = extensions.Any({"GL_IMG_texture_compression_pvrtc", "WEBGL_compressed_texture_pvrtc"});
    const bool atc = extensions.AnyUnlessClamped(
        {"GL_AMD_compressed_ATC_texture", "GL_ATI_texture_compression_atitc", "WEBGL_compressed_texture_atc"});
    // A clamped run still accepts ASTC at the ES 3.1 AEP level, but the extension must be listed
    // there too; the level alone is not enough.
    const bool astc = (!clamped || level == kGfxLevelES31AEP) &&
                      extensions.Any({"GL_KHR_texture_compression_astc_ldr", "WEBGL_compressed_texture_astc_ldr"});
    bool etc2 = false;
    // On AMD renderers ETC2 stays off even where the level includes it, and formats 41 to 47 stay
    // off with it.
    if (!gles.isAMD)
        etc2 = IsGfxLevelES3(level) || InLevels(level, kGfxLevelCore43, kGfxLevelCore45) ||
               extensions.AnyUnlessClamped({"GL_ARB_ES3_compatibility", "WEBGL_compressed_texture_es3"});
    const bool floats = desktopOrES3 || extensions.AnyUnlessClamped({"GL_OES_texture_float", "GL_ARB_texture_float"});
    const bool halves =
        desktopOrES3 || extensions.AnyUnlessClamped({"GL_OES_texture_half_float", "GL_ARB_texture_float"});
    // The same helper serves ProbeRenderTextureFormats, so sampling and rendering of one- and
    // two-channel formats are judged by one rule. The formats below need both the channel layout
    // and the float type.
    const bool rg = HasTextureRGSupport(layer, level, clamped);
    const bool norm16 = !IsGfxLevelES(level) || extensions.Any({"GL_EXT_texture_norm16"});
    const bool s3tc = HasS3TCCompression(layer, clamped);

    bool* support = caps.textureFormatSupport;
    support[2] = support[5] = support[6] = false;
    support[7] = true;
    support[8] = IsGfxLevelDesktop(level);
    support[9] = gles.textureSwizzleMode == 2 && norm16;
    support[10] =
        s3tc || extensions.AnyUnlessClamped({"GL_EXT_texture_compression_dxt1", "GL_ANGLE_texture_compression_dxt1"});
    support[11] = s3tc || extensions.AnyUnlessClamped(
                              {"GL_CHROMIUM_texture_compression_dxt3", "GL_ANGLE_texture_compression_dxt3"});
    support[12] = s3tc || extensions.AnyUnlessClamped(
                              {"GL_CHROMIUM_texture_compression_dxt5", "GL_ANGLE_texture_compression_dxt5"});
    support[14] = gles.textureSwizzleMode != 0;
    support[15] = support[16] = rg && halves;
    support[17] = halves;
    support[18] = support[19] = rg && floats;
    support[20] = floats;
    for (int id = 30; id <= 33; ++id)
        support[id] = pvrtc;
    // ETC2 decoders also read ETC1 data, so ETC2 support is enough when no ETC1 extension is
    // listed.
    support[34] =
        extensions.AnyUnlessClamped({"GL_OES_compressed_ETC1_RGB8_texture", "WEBGL_compressed_texture_etc1"}) || etc2;
    support[35] = support[36] = atc;
    for (int id = 41; id <= 47; ++id)
        support[id] = etc2;
    for (int id = 48; id <= 59; ++id)
        support[id] = astc;

    // Random-write formats follow compute.
    std::fill(std::begin(caps.randomWriteFormatSupport), std::end(caps.randomWriteFormatSupport), false);
    // The table was cleared just above, so without compute every entry is false. ES gets the short
    // list and desktop adds the second one to it.
    if (caps.hasComputeShaders)
    {
        for (int id : {0, 2, 11, 14, 17, 19})
            caps.randomWriteFormatSupport[id] = true;
        if (IsGfxLevelDesktop(level))
        {
            for (int id : {8, 12, 13, 15, 16, 18})
                caps.randomWriteFormatSupport[id] = true;
        }
    }
}

// Runs at the end of the fill, when the strings and the ES version are in caps. An empty extension
// list is reported as a failed query, not as a driver without extensions.
void PrintDriverLines(const GLCallLayer& layer, const GraphicsCapabilities& caps)
{
    PrintConsole("Renderer: %s\n", caps.rendererString.c_str());
    PrintConsole("Vendor:   %s\n", caps.vendorString.c_str());
    PrintConsole("Version:  %s\n", caps.versionString.c_str());
    PrintConsole("GLES:     %d\n", caps.gles.esMajorVersion);
    const std::string extensions = layer.GetExtensionsString();
    // The list runs to kilobytes: only "-verbose" prints it.
    if (extensions.empty())
        PrintConsole("glGetString(GL_EXTENSIONS) - failure\n");
    else if (HasCommandLineOption("verbose"))
        PrintLongText(extensions.c_str(), 1023);
}
}

// True by level on desktop and ES 3, where these formats are core; at ES 2 an extension must name
// them, and a clamped run then gets false.
bool HasTextureRGSupport(const GLCallLayer& layer, uint32_t level, bool clamped)
{
    if (IsGfxLevelDesktop(level) || IsGfxLevelES3(level))
        return true;
    return !clamped && ExtensionTests(layer, false).Any({"GL_EXT_texture_rg", "GL_ARB_texture_rg"});
}

// Depends on extensions alone at every level, so a clamped run always gets false, ES 3.1 included.
bool HasMultisampledRenderToTexture(const GLCallLayer& layer, bool clamped)
{
    return !clamped && ExtensionTests(layer, false)
                           .Any({"GL_EXT_multisampled_render_to_texture", "GL_IMG_multisampled_render_to_texture"});
}

// No level implies S3TC, not even a desktop one, since it has remained an extension; a clamped run
// therefore reports it as absent everywhere.
bool HasS3TCCompression(const GLCallLayer& layer, bool clamped)
{
    return !clamped && ExtensionTests(layer, false)
                           .Any({"GL_EXT_texture_compression_s3tc", "WEBGL_compressed_texture_s3tc",
                                 "WEBKIT_WEBGL_compressed_texture_s3tc"});
}

// Immutable texture storage by level first, then by extension. The caller passes esMajorVersion
// from the version text, not the level, because a driver that reports ES 3 may be run at the ES 2
// level.
bool HasTextureStorage(const GLCallLayer& layer, uint32_t level, bool clamped, int32_t esMajorVersion)
{
    // Level 10 is desktop 4.2 by the 8 + x numbering, the version that made texture storage core.
    if (InLevels(level, 10, kGfxLevelCore45) || IsGfxLevelES3(level))
        return true;
    if (clamped)
        return false;
    if (layer.HasGLExtension("GL_ARB_texture_storage"))
        return true;
    if (!layer.HasGLExtension("GL_EXT_texture_storage"))
        return false;
    // At the ES 2 level the EXT extension alone is not accepted: the driver must also list the
    // max-level extension or be an ES 3 driver. "OpenGL ES 2.0" without it gives false, "OpenGL ES
    // 3.0" gives true.
    if (IsGfxLevelES2(level) && !layer.HasGLExtension("GL_APPLE_texture_max_level"))
        return esMajorVersion > 2;
    return true;
}

// Has no clamped parameter, so at ES 2 the extensions count even in a clamped run. The result also
// decides whether maxColorAttachments is queried or fixed at 1.
bool HasDrawBuffers(const GLCallLayer& layer, uint32_t level)
{
    if (IsGfxLevelES3(level) || IsGfxLevelDesktop(level))
        return true;
    if (!IsGfxLevelES2(level))
        return false;
    // The NV route needs both names: one extension directs shader outputs to buffers, the other
    // supplies the attachment points beyond the first.
    return layer.HasGLExtension("WEBGL_draw_buffers") ||
           (layer.HasGLExtension("GL_NV_draw_buffers") && layer.HasGLExtension("GL_NV_fbo_color_attachments"));
}

// Fills caps for a context that must be current, as nearly every step queries it. The level is
// both input and output: a desktop request is lowered to the context's own level, and everything
// after that uses the lowered value.
void FillGLESCapabilities(GLCallLayer& layer, GraphicsCapabilities& caps, uint32_t& level)
{
    GraphicsCapsGLES& gles = caps.gles;
    // Read once and kept in the record, since FillMultisampling, FillTextureFormats and
    // ProbeRenderTextureFormats pick it up from there.
    gles.forceClamped = HasCommandLineOption("force-clamped");
    const bool clamped = gles.forceClamped;
    const ExtensionTests extensions(layer, clamped);

    // Versions and the level in force.
    uint32_t major = 2;
    uint32_t minor = 0;
    // ES 2 has no GL_MAJOR_VERSION or GL_MINOR_VERSION query, so its version stays at the preset
    // 2.0.
    if (!IsGfxLevelES2(level))
    {
        major = static_cast<uint32_t>(QueryInteger(layer, GL_MAJOR_VERSION));
        minor = static_cast<uint32_t>(QueryInteger(layer, GL_MINOR_VERSION));
        // The minimum can only lower the request: asking for 4.5 (13) on a 4.3 context (11) gives
        // 11, while asking for 3.3 (7) there stays at 7.
        if (IsGfxLevelDesktop(level))
            level = std::min(level, DesktopContextLevel(major, minor));
    }
    gles.level = level;
    gles.glMajorVersion = major;
    gles.glMinorVersion = minor;
    caps.esLevel = IsGfxLevelES(level) ? static_cast<int32_t>(level) : 0;
    caps.glMajorVersion = static_cast<int32_t>(major);
    caps.glMinorVersion = static_cast<int32_t>(minor);
    // A two-digit form for comparisons, so 4.1 is 41. It and the flags below must be computed
    // after the level was lowered.
    const uint32_t version = major * 10 + minor;
    const bool es = IsGfxLevelES(level);
    const bool es2 = IsGfxLevelES2(level);
    const bool es3 = IsGfxLevelES3(level);
    const bool es31 = IsGfxLevelES31(level);
    const bool desktop = IsGfxLevelDesktop(level);

    FillTexts(layer, caps);
    FillFamily(caps);
    // Searches rendererString, so FillTexts has to come first, and FillTextureFormats needs the
    // result further down.
    gles.textureSwizzleMode = TextureSwizzleMode(caps, level, extensions);

    // Level and API flags.
    caps.isES = gles.isGLES = !desktop;
    caps.isES2 = es2;
    caps.notES2 = !es2;
    caps.isDesktopGL = desktop;
    gles.notESLevel = !es;
    gles.isDesktopOrES3 = gles.hasSyncObjects = desktop || es3;
    caps.shaderCaps = ShaderLevelFor(level);
    // The level the rendering paths are judged by.
    caps.capabilityLevel = caps.shaderCaps;
    gles.programPrefixCount = 0;
    // A level that is neither desktop, ES 2 nor ES 3 leaves the count at 0, which marks the prefix
    // list as empty.
    if (desktop || es2 || es3)
    {
        gles.programPrefixes[0] = desktop ? "glcore " : es2 ? "gles " : "gles3 ";
        gles.programPrefixCount = 1;
    }
    caps.extraVertexChannelMask = 134;
    caps.videoMemoryMB = VideoMemoryMB();
    caps.noTargetProjectionFlip = true;

    // sRGB.
    gles.hasSRGB = desktop || es3 || extensions.AnyUnlessClamped({"GL_EXT_sRGB", "GL_EXT_texture_sRGB"});
    gles.hasTextureSRGBDecode = extensions.AnyUnlessClamped({"GL_EXT_texture_sRGB_decode"});
    // Desktop gets this from S3TC support and so loses it when clamped; the NV extension counts in
    // either mode.
    gles.hasSRGBCompressedDXT =
        (desktop && HasS3TCCompression(layer, clamped)) || extensions.Any({"GL_NV_sRGB_formats"});
    gles.hasSRGBPVRTC = es && extensions.Any({"GL_EXT_pvrtc_sRGB"});
    gles.hasSRGBWriteControl =
        desktop || extensions.AnyUnlessClamped({"GL_EXT_sRGB_write_control", "GL_ARB_framebuffer_sRGB"});
    gles.hasES3Compatibility = desktop && extensions.Any({"GL_ARB_ES3_compatibility"});
    gles.hasES31Compatibility = desktop && extensions.Any({"GL_ARB_ES3_1_compatibility"});
    gles.hasProgramBinaryCache = gles.hasProgramBinaryRetrievableHint = false;

    // Shader stages, programs and buffers.
    const bool pack = !clamped || level == kGfxLevelES31AEP;
    gles.hasGeometryShaders =
        desktop ||
        (pack && extensions.Any({"GL_ARB_geometry_shader4", "GL_OES_geometry_shader", "GL_EXT_geometry_shader"}));
    gles.hasTessellationShaders = InLevels(level, kGfxLevelCore40, kGfxLevelCore45) ||
                                  (pack && extensions.Any({"GL_ARB_tessellation_shader", "GL_OES_tessellation_shader",
                                                           "GL_EXT_tessellation_shader"}));
    gles.hasUniformBuffers = desktop || es3 || extensions.AnyUnlessClamped({"GL_ARB_uniform_buffer_object"});
    // Adreno has the feature but does not use it. The two flags are separate, so the binding
    // limits further down are still queried on Adreno.
    gles.useUniformBuffers = gles.hasUniformBuffers && !gles.isAdreno;
    gles.hasBufferStorage = InLevels(level, kGfxLevelCore44, kGfxLevelCore45) ||
                            extensions.AnyUnlessClamped({"GL_ARB_buffer_storage", "GL_EXT_buffer_storage"});
    gles.hasKhrDebug = gles.hasDebugOutput = false;
    gles.hasDebugLabel = extensions.Any({"GL_EXT_debug_label"});

    // Framebuffers.
    if (desktop)
        gles.hasBlitFramebuffer = gles.hasSeparateReadDrawFramebuffers = true;
    else if (es3 || clamped)
    {
        gles.hasBlitFramebuffer = es3;
        // The APPLE extension brings separate read and draw targets but a resolve call instead of
        // a general blit, so it sets only this flag.
        gles.hasSeparateReadDrawFramebuffers =
            gles.hasBlitFramebuffer || extensions.Any({"GL_APPLE_framebuffer_multisample"});
    }
    else if (extensions.Any({"GL_NV_framebuffer_blit"}) && extensions.Any({"GL_NV_read_buffer"}))
        gles.hasBlitFramebuffer = gles.hasSeparateReadDrawFramebuffers = true;
    else
    {
        gles.hasBlitFramebuffer = extensions.Any({"GL_ARB_framebuffer_blit"});
        gles.hasSeparateReadDrawFramebuffers =
            gles.hasBlitFramebuffer || extensions.Any({"GL_APPLE_framebuffer_multisample"});
    }
    // GL_DRAW_FRAMEBUFFER is chosen only for Vivante, and only where separate targets exist,
    // because the enum is invalid otherwise.
    gles.framebufferTarget =
        gles.hasSeparateReadDrawFramebuffers && gles.isVivante ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;
    gles.hasMultisampleBlitScaled = extensions.AnyUnlessClamped({"GL_EXT_framebuffer_multisample_blit_scaled"});
    gles.hasDiscardFramebuffer =
        InLevels(level, kGfxLevelCore43, kGfxLevelCore45) || es3 ||
        extensions.AnyUnlessClamped({"GL_ARB_invalidate_subdata", "GL_EXT_discard_framebuffer"});
    gles.hasDrawBuffers = HasDrawBuffers(layer, level);
    // Intel and AMD take the workaround even when the compatibility extension is listed. The flag
    // never applies on ES.
    gles.workaroundDesktopNoES2Compat =
        desktop && (!extensions.Any({"GL_ARB_ES2_compatibility"}) || gles.isIntel || gles.isAMD);

    // Textures.
    gles.hasDepth24 = !es2 || extensions.Any({"GL_OES_depth24"});
    gles.hasTextureStorage = HasTextureStorage(layer, level, clamped, gles.esMajorVersion);
    gles.hasTextureStorageES2 = es2 && HasTextureStorage(layer, kGfxLevelES2, clamped, gles.esMajorVersion);
    gles.hasHalfFloatLinear = !es2 || extensions.Any({"GL_OES_texture_half_float_linear", "GL_ARB_texture_float"});
    gles.hasFloatLinear = desktop || extensions.Any({"GL_OES_texture_float_linear", "GL_ARB_texture_float"});
    gles.hasMultisampleTextures = desktop || es31 || extensions.AnyUnlessClamped({"GL_ARB_texture_multisample"});
    gles.hasTextureBaseLevel = !es2;
    gles.hasSeamlessCubemap = desktop || HasCommandLineOption("force-desktop-glcontext");
    gles.hasStencilTexturing = InLevels(level, kGfxLevelCore43, kGfxLevelCore45) || es31 ||
                               extensions.AnyUnlessClamped({"GL_ARB_stencil_texturing"});
    gles.hasSamplerObjects = InLevels(level, kGfxLevelCore33, kGfxLevelCore45) || es3 ||
                             extensions.AnyUnlessClamped({"GL_ARB_sampler_objects"});
    gles.hasInternalFormatQuery2 = InLevels(level, kGfxLevelCore43, kGfxLevelCore45) ||
                                   extensions.AnyUnlessClamped({"GL_ARB_internalformat_query2"});
    gles.hasTextureMaxLevelES2 = !es2 || extensions.Any({"GL_APPLE_texture_max_level"});
    caps.hasTextureMaxLevel = gles.hasTextureMaxLevelES2;
    caps.hasTextureLodBias = desktop;
    caps.has3DTextures = !es2 || extensions.Any({"GL_OES_texture_3D"});
    // ES 2 core restricts non-power-of-two textures to clamped wrapping without mipmaps, so value
    // 2 there requires an extension; a clamped ES 2 run gets 1.
    caps.npotSupport = caps.npotRenderTargets =
        desktop || es3
            ? 2
            : (es2 && extensions.AnyUnlessClamped({"GL_OES_texture_npot", "GL_ARB_texture_non_power_of_two"}) ? 2 : 1);
    caps.hasShadowCompare = caps.hasDepthCompareSampling = !es2 || extensions.Any({"GL_EXT_shadow_samplers"});
    caps.hasS3TC = HasS3TCCompression(layer, clamped);
    caps.hasSparseTextures = extensions.AnyUnlessClamped({"GL_ARB_sparse_texture", "GL_EXT_sparse_texture"});
    // The limit's enum belongs to the extension, so it is queried only when that is listed.
    // Otherwise the value is 1, which also turns hasAnisotropicFiltering off.
    if (extensions.AnyUnlessClamped({"GL_EXT_texture_filter_anisotropic", "WEBKIT_EXT_texture_filter_anisotropic"}))
        caps.maxAnisotropy = QueryInteger(layer, GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT);
    else
        caps.maxAnisotropy = 1;
    caps.hasAnisotropicFiltering = caps.maxAnisotropy > 1;

    // Buffers and draws.
    gles.hasMapBuffer = desktop || extensions.AnyUnlessClamped({"GL_OES_mapbuffer", "GL_ARB_vertex_buffer_object"});
    gles.hasMapBufferRange =
        desktop || es3 || extensions.AnyUnlessClamped({"GL_EXT_map_buffer_range", "GL_ARB_map_buffer_range"});
    gles.hasCopyBuffer = desktop || es3 || extensions.AnyUnlessClamped({"GL_ARB_copy_buffer"});
    // Without the dedicated copy targets, copies have to go through the array buffer binding.
    gles.bufferTargetForCopies = gles.hasCopyBuffer ? kGLBufferCopyWrite : kGLBufferArray;
    gles.hasIndirectParameters = extensions.AnyUnlessClamped({"GL_ARB_indirect_parameters"});
    gles.hasQueryBufferObject =
        InLevels(level, kGfxLevelCore44, kGfxLevelCore45) ||
        extensions.AnyUnlessClamped({"GL_ARB_query_buffer_object", "GL_AMD_query_buffer_object"});
    gles.hasClearBufferData = InLevels(level, kGfxLevelCore44, kGfxLevelCore45) ||
                              extensions.AnyUnlessClamped({"GL_ARB_clear_buffer_object"});
    gles.hasVertexArrayObjects = desktop || es31;
    gles.hasDrawIndirect = InLevels(level, kGfxLevelCore40, kGfxLevelCore45) || es31 ||
                           extensions.AnyUnlessClamped({"GL_ARB_draw_indirect"});
    gles.hasMultiDrawIndirect =
        InLevels(level, kGfxLevelCore43, kGfxLevelCore45) ||
        extensions.AnyUnlessClamped({"GL_EXT_multi_draw_indirect", "GL_ARB_multi_draw_indirect"});
    gles.hasDrawBaseVertex =
        desktop || extensions.AnyUnlessClamped({"GL_EXT_draw_elements_base_vertex", "GL_OES_draw_elements_base_vertex",
                                                "GL_ARB_draw_elements_base_vertex"});
    gles.hasPolygonMode = desktop;
    // glClearDepthf comes from ES and entered desktop GL with 4.1, hence the comparison with 41;
    // older desktop contexts need the compatibility extension.
    gles.hasClearDepthf = es || version >= 41 || extensions.AnyUnlessClamped({"GL_ARB_ES2_compatibility"});
    gles.useES2Compatibility =
        es || ((version >= 41 || extensions.AnyUnlessClamped({"GL_ARB_ES2_compatibility"})) && !gles.isIntel);
    gles.hasDisjointTimerQuery = extensions.AnyUnlessClamped({"GL_EXT_disjoint_timer_query"});
    gles.hasDirectStateAccess = level == kGfxLevelCore45 || extensions.AnyUnlessClamped({"GL_ARB_direct_state_access"});
    gles.hasDepthNonlinear = extensions.AnyUnlessClamped({"GL_NV_depth_nonlinear"});
    gles.hasCoverageSample = extensions.AnyUnlessClamped({"GL_NV_coverage_sample"});
    gles.hasRenderToMipLevels = true;
    gles.workaroundAMDGL45 = version >= 45 && gles.isAMD;
    gles.hasShaderTextureLod = !es2 || extensions.Any({"GL_EXT_shader_texture_lod"});
    gles.hasFragmentHighp = true;
    // Only ES 2 leaves highp optional in fragment shaders. If the entry point is absent, the true
    // set above stands.
    if (es2 && layer.gl.glGetShaderPrecisionFormat != nullptr)
    {
        GLint range[2] = {0, 0};
        GLint precision = 0;
        layer.gl.glGetShaderPrecisionFormat(GL_FRAGMENT_SHADER, GL_HIGH_FLOAT, range, &precision);
        // The driver reports an unsupported precision as zeros throughout, so a single nonzero
        // value proves highp. The variables start at zero, which means a failed call also counts
        // as no highp.
        gles.hasFragmentHighp = range[0] != 0 || range[1] != 0 || precision != 0;
    }

    // Blending.
    caps.hasSelfColorBlendFactors = caps.hasSeparateAlphaBlend = caps.hasExtendedBlendOps = true;
    caps.hasBlendMinMax = !es2 || extensions.Any({"GL_EXT_blend_minmax"});
    caps.hasAdvancedBlend = pack && extensions.Any({"GL_KHR_blend_equation_advanced", "GL_NV_blend_equation_advanced"});
    caps.hasAdvancedBlendCoherent = extensions.AnyUnlessClamped(
        {"GL_KHR_blend_equation_advanced_coherent", "GL_NV_blend_equation_advanced_coherent"});

    // Render targets and other features.
    caps.hasMipmappedRenderTextures = caps.hasRenderToTexture = caps.hasDepthRenderTextures = true;
    // Every OpenGL ES device renders into textures it can sample, so image effects can run.
    caps.renderTextureLevel = 1;
    caps.hasStencil = caps.hasTwoSidedStencil = true;
    caps.clearHonoursViewport = false;
    caps.supportsLinearRendering = false;
    caps.hasStereo = desktop && QueryInteger(layer, GL_STEREO) == 1;
    caps.hasTimerQuery = InLevels(level, kGfxLevelCore33, kGfxLevelCore45) ||
                         extensions.AnyUnlessClamped({"GL_ARB_timer_query", "GL_NV_timer_query",
                                                      "GL_EXT_disjoint_timer_query", "GL_INTEL_timer_query"});
    // Below ES 3.1 and desktop 4.3 all three extensions must be present together, because compute
    // alone would have no images or storage buffers to write to. FillTextureFormats and the
    // storage buffer limits depend on this flag.
    caps.hasComputeShaders =
        es31 || InLevels(level, kGfxLevelCore43, kGfxLevelCore45) ||
        (!clamped && extensions.Any({"GL_ARB_compute_shader"}) && extensions.Any({"GL_ARB_shader_image_load_store"}) &&
         extensions.Any({"GL_ARB_shader_storage_buffer_object"}));
    caps.hasInstancing =
        desktop || es3 ||
        extensions.AnyUnlessClamped({"GL_NV_draw_instanced", "GL_EXT_draw_instanced", "GL_ARB_draw_instanced"});
    caps.has3DRandomWrite = caps.has3DTextures && caps.hasComputeShaders;
    caps.hasHalfVertexFormat = desktop || es3 || extensions.AnyUnlessClamped({"GL_OES_vertex_half_float"});
    // The order matters here: FillRenderTextureKinds copies results of FillMultisampling and
    // FillDepth, so it goes last.
    FillMultisampling(layer, caps, level, extensions);
    FillDepth(caps, level, extensions);
    FillTextureFormats(layer, caps, level, extensions);
    FillRenderTextureKinds(caps, level);

    // Limits.
    if (caps.hasComputeShaders)
    {
        // Driver limits are cut to the layer's own binding counts, so that callers never use a
        // slot the layer has no room for. Without compute both fields keep their previous values.
        gles.maxShaderStorageBufferBindings =
            std::min(QueryInteger(layer, GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS), GLCallLayer::kShaderStorageBindings);
        gles.maxAtomicCounterBufferBindings =
            std::min(QueryInteger(layer, GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS), GLCallLayer::kAtomicCounterBindings);
    }
    gles.maxVertexAttribs = std::min(QueryInteger(layer, GL_MAX_VERTEX_ATTRIBS), GLCallLayer::kVertexAttribCount);
    gles.hasVertexTextures = QueryInteger(layer, GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS) > 0 ? 1 : 0;
    if (gles.hasUniformBuffers)
    {
        gles.maxUniformBufferBindings =
            std::min(QueryInteger(layer, GL_MAX_UNIFORM_BUFFER_BINDINGS), GLCallLayer::kUniformBufferBindings);
        gles.uniformBufferOffsetAlignment = QueryInteger(layer, GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT);
    }
    // Three outcomes: none at ES 2 or an unassigned level, the capped driver limit where desktop
    // 4.0 or the extension allows several buffers, and one buffer in the remaining cases.
    // hasTransformFeedback follows from the number.
    if (es2 || level == kGfxLevelUnassigned)
        gles.maxTransformFeedbackBuffers = 0;
    else if (InLevels(level, kGfxLevelCore40, kGfxLevelCore45) ||
             (desktop && extensions.AnyUnlessClamped({"GL_ARB_transform_feedback3"})))
        gles.maxTransformFeedbackBuffers =
            std::min(QueryInteger(layer, GL_MAX_TRANSFORM_FEEDBACK_BUFFERS), GLCallLayer::kTransformFeedbackBindings);
    else
        gles.maxTransformFeedbackBuffers = 1;
    caps.hasTransformFeedback = gles.maxTransformFeedbackBuffers > 0;
    // ES 2 counts uniforms in four-component vectors only, so the value is multiplied by 4 to
    // match the other levels: 128 vectors give 512 components.
    gles.maxVertexUniformComponents = es2 ? QueryInteger(layer, GL_MAX_VERTEX_UNIFORM_VECTORS) * 4
                                          : QueryInteger(layer, GL_MAX_VERTEX_UNIFORM_COMPONENTS);
    // One value, capped by the layer's unit count, serves all three texture limits, so they cannot
    // disagree.
    const int32_t units = std::min(QueryInteger(layer, GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS),
                                   static_cast<int32_t>(GLCallLayer::kTextureUnitCount));
    caps.maxCombinedTextureUnits = caps.maxTextureImageUnits = caps.maxTextureBindings = units;
    caps.maxTextureSize = QueryInteger(layer, GL_MAX_TEXTURE_SIZE);
    caps.maxCubeMapSize = QueryInteger(layer, GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.maxRenderbufferSize = QueryInteger(layer, GL_MAX_RENDERBUFFER_SIZE);
    // Render textures are renderbuffer-sized at most.
    caps.maxRenderTextureSize = caps.maxRenderbufferSize;
    // The lower bound of 1 also covers a query that returned 0; a driver offering more than 8
    // attachments is cut to 8.
    caps.maxColorAttachments =
        gles.hasDrawBuffers ? std::clamp(QueryInteger(layer, GL_MAX_COLOR_ATTACHMENTS), 1, 8) : 1;
    gles.defaultFramebufferFormat = 0;
    // The bit counts describe the framebuffer bound at this moment, so the default one must be
    // bound during the fill. Only an exact 5, 6, 5 on ES selects format 4; 8, 8, 8 keeps 0.
    if (es && QueryInteger(layer, GL_RED_BITS) == 5 && QueryInteger(layer, GL_GREEN_BITS) == 6 &&
        QueryInteger(layer, GL_BLUE_BITS) == 5)
        gles.defaultFramebufferFormat = 4;

    PrintDriverLines(layer, caps);
}

// Answers by experiment: it attaches a small temporary texture to a temporary framebuffer and asks
// the driver whether that is complete. The previous binding is restored and both objects are
// deleted before it returns, so repeated probes leave nothing behind.
bool CanAttachRenderTextureFormat(GLCallLayer& layer, int renderTextureFormat)
{
    // A row of 0 or less means there is no usable translation for the format. Returning here,
    // before anything is created, means there is nothing to clean up.
    const int row = layer.GetTranslationTables().GetRenderTextureFormatRow(renderTextureFormat, false);
    if (row <= 0 || layer.gl.glFramebufferTexture2D == nullptr || layer.gl.glCheckFramebufferStatus == nullptr)
        return false;
    const uint32_t previous = layer.GetBoundFramebuffer(0);
    uint32_t texture = layer.CreateTexture(2, row, 1, 16, 16, 1);
    uint32_t framebuffer = layer.GenFramebuffer();
    // The attach and status calls act on whatever framebuffer is bound, so the new one must be
    // bound before them.
    layer.BindFramebuffer(0, framebuffer);
    const GLenum target = layer.GetTranslationTables().GetFramebufferTarget(0);
    layer.gl.glFramebufferTexture2D(target, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = layer.gl.glCheckFramebufferStatus(target) == GL_FRAMEBUFFER_COMPLETE;
    // Restored before the deletions, because deleting a framebuffer that is still bound makes GL
    // fall back to framebuffer 0.
    layer.BindFramebuffer(0, previous);
    layer.DeleteTexture(texture);
    layer.DeleteFramebuffer(framebuffer, previous);
    return complete;
}

// Run after FillGLESCapabilities, as it reads the level, the clamped flag and the depth flags from
// caps. Rules on level and extensions first rule formats out, and most of those left must then
// pass a real attachment test.
void ProbeRenderTextureFormats(GLCallLayer& layer, GraphicsCapabilities& caps)
{
    const uint32_t level = caps.gles.level;
    const bool desktop = IsGfxLevelDesktop(level);
    const bool es3 = IsGfxLevelES3(level);
    const bool clamped = caps.gles.forceClamped;
    // Clamping is off in this tester because the branches below handle it: a clamped run never
    // reaches the float extension tests.
    const ExtensionTests extensions(layer, false);
    bool renderableFloat;
    bool renderableHalf;
    if (desktop)
        renderableFloat = renderableHalf = true;
    else if (es3 || clamped)
        renderableFloat = renderableHalf = es3;
    else
    {
        renderableFloat =
            extensions.Any({"GL_EXT_color_buffer_float", "GL_ARB_texture_float", "WEBGL_color_buffer_float"});
        renderableHalf = extensions.Any({"GL_EXT_color_buffer_half_float", "GL_ARB_texture_float"});
    }
    const bool packed1010102 = !IsGfxLevelES2(level) || extensions.Any({"GL_EXT_texture_type_2_10_10_10_REV"});
    const bool rg = HasTextureRGSupport(layer, level, clamped);

    bool* support = caps.supportsRenderTextureFormat;
    // The condition short-circuits, so a format already ruled out costs no texture or framebuffer.
    // An ES 2 driver with only the half-float and RG extensions probes 15, 13 and 2, while 14, 12
    // and 11 become false untested.
    auto probe = [&](int id, bool when) { support[id] = when && CanAttachRenderTextureFormat(layer, id); };
    // Ids 0, 1, 3, 10 and 16 are set without a probe, from constants or known capabilities.
    support[0] = true;
    support[1] = caps.hasDepthTextures;
    support[3] = caps.hasDepthCompareSampling;
    for (int id : {4, 5, 6})
        probe(id, true);
    probe(14, rg && renderableFloat);
    probe(12, rg && renderableFloat);
    probe(11, renderableFloat);
    probe(15, rg && renderableHalf);
    probe(13, rg && renderableHalf);
    probe(2, renderableHalf);
    probe(8, packed1010102);
    for (int id : {17, 18, 19})
        probe(id, !IsGfxLevelES2(level));
    support[16] = rg;
    support[10] = false;
}
