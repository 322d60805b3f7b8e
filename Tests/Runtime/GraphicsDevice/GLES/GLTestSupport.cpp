/*
 * Describes a set of GL drivers as data and starts a call layer on any one of them. A profile
 * function fills in the identity strings, extensions, entry points and integer limits that the
 * scripted driver answers with, starting from shared limits and overriding what differs.
 * ScriptedLayer takes such a profile, resets the process-wide capability record and translation
 * values, and only then initializes the layer through the driver's resolver. Since that state is
 * shared by the process, two ScriptedLayer objects alive at once would disturb each other.
 */
#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"

#include "Tests/Support/RuntimeTestSupport.h"

namespace kestrum::test
{
namespace
{
// The limits every profile reports unless it says otherwise.
void AddCommonLimits(ScriptedGLProfile& profile)
{
    // These are plain assignments, so a profile has to call this before it sets its own limits.
    // Called afterwards, it would turn a 5-bit red channel back into 8 bits.
    profile.integers[GL_MAX_VERTEX_ATTRIBS] = 16;
    profile.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 48;
    profile.integers[GL_MAX_TEXTURE_SIZE] = 4096;
    profile.integers[GL_MAX_CUBE_MAP_TEXTURE_SIZE] = 4096;
    profile.integers[GL_MAX_RENDERBUFFER_SIZE] = 4096;
    profile.integers[GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS] = 16;
    profile.integers[GL_RED_BITS] = 8;
    profile.integers[GL_GREEN_BITS] = 8;
    profile.integers[GL_BLUE_BITS] = 8;
}

// Core names an OpenGL ES 2.0 driver does not have.
std::set<std::string> ES3OnlyNames()
{
    // Only unsuffixed names are listed. Extension forms are separate strings, so a profile can
    // lack glBindVertexArray and still export glBindVertexArrayOES.
    return {"glBindVertexArray",      "glDeleteVertexArrays",
            "glGenVertexArrays",      "glIsVertexArray",
            "glTexImage3D",           "glTexSubImage3D",
            "glTexStorage2D",         "glTexStorage3D",
            "glDrawBuffers",          "glReadBuffer",
            "glBlitFramebuffer",      "glInvalidateFramebuffer",
            "glMapBufferRange",       "glUnmapBuffer",
            "glGenQueries",           "glBindBufferBase",
            "glGenSamplers",          "glBindSampler",
            "glGetStringi",           "glDrawElementsBaseVertex",
            "glDrawArraysInstanced",  "glDrawElementsInstanced",
            "glVertexAttribIPointer", "glFlushMappedBufferRange",
            "glCopyBufferSubData",    "glRenderbufferStorageMultisample"};
}
}

ScriptedGLProfile AdrenoES2Profile()
{
    ScriptedGLProfile profile;
    profile.vendor = "Qualcomm";
    profile.renderer = "Adreno (TM) 320";
    profile.version = "OpenGL ES 2.0 V@14.0 AU@04.04.02.048.042";
    profile.extensions = {"GL_OES_depth_texture",
                          "GL_OES_packed_depth_stencil",
                          "GL_OES_texture_3D",
                          "GL_EXT_texture_sRGB_decode",
                          "GL_OES_compressed_ETC1_RGB8_texture",
                          "GL_EXT_disjoint_timer_query",
                          "GL_OES_vertex_half_float",
                          "GL_OES_texture_npot",
                          "GL_EXT_texture_filter_anisotropic"};
    profile.missing = ES3OnlyNames();
    // Extensions and entry points are separate lists that have to be kept in step by hand:
    // GL_OES_texture_3D goes with the two glTex...3DOES names, GL_EXT_disjoint_timer_query with
    // the two query names. The version stands only in the string, as ES 2.0 has no
    // GL_MAJOR_VERSION query.
    profile.exported = {"glTexImage3DOES", "glTexSubImage3DOES", "glGenQueriesEXT", "glQueryCounterEXT"};
    AddCommonLimits(profile);
    profile.integers[GL_MAX_VERTEX_UNIFORM_VECTORS] = 256;
    profile.integers[GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT] = 16;
    return profile;
}

ScriptedGLProfile PowerVRES2Profile()
{
    ScriptedGLProfile profile;
    profile.vendor = "Imagination Technologies";
    profile.renderer = "PowerVR SGX 543";
    profile.version = "OpenGL ES 2.0 IMGSGX543-124.1";
    profile.extensions = {"GL_OES_vertex_array_object",
                          "GL_EXT_texture_storage",
                          "GL_APPLE_texture_max_level",
                          "GL_IMG_texture_compression_pvrtc",
                          "GL_EXT_sRGB",
                          "GL_IMG_multisampled_render_to_texture",
                          "GL_EXT_shadow_samplers",
                          "GL_OES_texture_half_float",
                          "GL_EXT_color_buffer_half_float",
                          "GL_APPLE_texture_format_BGRA8888",
                          "GL_EXT_discard_framebuffer",
                          "GL_EXT_map_buffer_range",
                          "GL_OES_packed_depth_stencil",
                          "GL_OES_depth_texture",
                          "GL_EXT_texture_rg"};
    profile.missing = ES3OnlyNames();
    profile.exported = {"glBindVertexArrayOES",
                        "glDeleteVertexArraysOES",
                        "glGenVertexArraysOES",
                        "glTexStorage2DEXT",
                        "glTexStorage3DEXT",
                        "glDiscardFramebufferEXT",
                        "glMapBufferRangeEXT",
                        "glFlushMappedBufferRangeEXT",
                        "glUnmapBufferOES",
                        "glRenderbufferStorageMultisampleIMG",
                        "glFramebufferTexture2DMultisampleIMG"};
    AddCommonLimits(profile);
    // A 16-bit 5-6-5 framebuffer in place of the common 8 bits per channel.
    profile.integers[GL_RED_BITS] = 5;
    profile.integers[GL_GREEN_BITS] = 6;
    profile.integers[GL_BLUE_BITS] = 5;
    // ES 2.0 has no GL_MAX_SAMPLES; the multisampling extension listed above brings its own query.
    profile.integers[GL_MAX_SAMPLES_IMG] = 4;
    profile.integers[GL_MAX_VERTEX_UNIFORM_VECTORS] = 128;
    return profile;
}

ScriptedGLProfile MaliES3Profile()
{
    ScriptedGLProfile profile;
    profile.vendor = "ARM";
    profile.renderer = "Mali-T760";
    profile.version = "OpenGL ES 3.0 v1.r7p0-03rel0";
    profile.extensions = {"GL_KHR_texture_compression_astc_ldr", "GL_EXT_texture_filter_anisotropic",
                          "GL_EXT_geometry_shader", "GL_KHR_blend_equation_advanced", "GL_EXT_debug_label"};
    // The blend extension is listed without its coherent variant, so overlapping advanced blends
    // need glBlendBarrierKHR. The ES 3.1 profile lists the coherent one and exports no barrier.
    profile.exported = {"glLabelObjectEXT", "glGetObjectLabelEXT", "glBlendBarrierKHR"};
    AddCommonLimits(profile);
    // From ES 3.0 on the version can be read as integers as well, so these two have to agree with
    // the version string.
    profile.integers[GL_MAJOR_VERSION] = 3;
    profile.integers[GL_MINOR_VERSION] = 0;
    profile.integers[GL_MAX_SAMPLES] = 4;
    profile.integers[GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT] = 16;
    profile.integers[GL_MAX_UNIFORM_BUFFER_BINDINGS] = 36;
    // Counted in components, not vectors: 1024 components are 256 vectors of four.
    profile.integers[GL_MAX_VERTEX_UNIFORM_COMPONENTS] = 1024;
    profile.integers[GL_MAX_COLOR_ATTACHMENTS] = 4;
    return profile;
}

ScriptedGLProfile TegraES31Profile()
{
    ScriptedGLProfile profile;
    profile.vendor = "NVIDIA Corporation";
    profile.renderer = "NVIDIA Tegra";
    profile.version = "OpenGL ES 3.1 NVIDIA 343.00";
    profile.extensions = {"GL_KHR_texture_compression_astc_ldr",
                          "GL_EXT_geometry_shader",
                          "GL_EXT_tessellation_shader",
                          "GL_KHR_blend_equation_advanced",
                          "GL_KHR_blend_equation_advanced_coherent",
                          "GL_EXT_texture_filter_anisotropic"};
    AddCommonLimits(profile);
    profile.integers[GL_MAJOR_VERSION] = 3;
    profile.integers[GL_MINOR_VERSION] = 1;
    profile.integers[GL_MAX_SAMPLES] = 8;
    profile.integers[GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT] = 16;
    profile.integers[GL_MAX_UNIFORM_BUFFER_BINDINGS] = 84;
    profile.integers[GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS] = 16;
    profile.integers[GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS] = 16;
    profile.integers[GL_MAX_COLOR_ATTACHMENTS] = 16;
    return profile;
}

ScriptedGLProfile NvidiaGL43Profile()
{
    ScriptedGLProfile profile;
    profile.vendor = "NVIDIA Corporation";
    profile.renderer = "GeForce GTX 970/PCIe/SSE2";
    // Desktop GL puts the number first, where the ES profiles begin with "OpenGL ES".
    profile.version = "4.3.0 NVIDIA 352.21";
    profile.extensions = {"GL_ARB_ES2_compatibility", "GL_EXT_texture_filter_anisotropic",
                          "GL_EXT_texture_compression_s3tc", "GL_ARB_texture_swizzle"};
    AddCommonLimits(profile);
    profile.integers[GL_MAJOR_VERSION] = 4;
    profile.integers[GL_MINOR_VERSION] = 3;
    profile.integers[GL_MAX_SAMPLES] = 32;
    profile.integers[GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT] = 16;
    profile.integers[GL_MAX_TRANSFORM_FEEDBACK_BUFFERS] = 4;
    profile.integers[GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS] = 96;
    profile.integers[GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS] = 8;
    profile.integers[GL_MAX_UNIFORM_BUFFER_BINDINGS] = 84;
    profile.integers[GL_MAX_COLOR_ATTACHMENTS] = 8;
    return profile;
}

ScriptedGLProfile IntelGL32Profile()
{
    ScriptedGLProfile profile;
    profile.vendor = "Intel";
    profile.renderer = "Intel(R) HD Graphics 4000";
    profile.version = "3.2.0 - Build 10.18.10.4358";
    profile.extensions = {"GL_ARB_ES2_compatibility", "GL_EXT_texture_filter_anisotropic"};
    AddCommonLimits(profile);
    profile.integers[GL_MAJOR_VERSION] = 3;
    profile.integers[GL_MINOR_VERSION] = 2;
    profile.integers[GL_MAX_SAMPLES] = 8;
    profile.integers[GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT] = 16;
    // No limits for shader storage buffers or atomic counters are set, since both came to desktop
    // GL after 3.2.
    profile.integers[GL_MAX_COLOR_ATTACHMENTS] = 8;
    return profile;
}

ScriptedGLProfile VivanteES2Profile()
{
    ScriptedGLProfile profile;
    profile.vendor = "Vivante Corporation";
    profile.renderer = "Vivante GC2000";
    profile.version = "OpenGL ES 2.0";
    // Plays a driver that gives no extension string at all. With the ES 3.0 names missing and
    // nothing exported either, the layer has to manage with plain ES 2.0.
    profile.extensionStringMissing = true;
    profile.missing = ES3OnlyNames();
    AddCommonLimits(profile);
    profile.integers[GL_MAX_VERTEX_ATTRIBS] = 8;
    profile.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 8;
    return profile;
}

void ResetGraphicsCaps()
{
    // Assigns through the reference, so the one global record stays in place and only its contents
    // return to the defaults.
    GetGraphicsCaps() = GraphicsCapabilities();
}

ScriptedLayer::ScriptedLayer(ScriptedGLProfile profile, uint32_t level) : m_Driver(std::move(profile))
{
    EnsureMemoryManagerStarted();
    ResetGraphicsCaps();
    ForgetProcessWideTranslationValues();
    m_Layer = std::make_unique<GLCallLayer>();
    // The resolver is handed over without a driver object, so the driver has to exist by now;
    // m_Driver is declared before m_Layer and is built first. Resetting the record earlier keeps
    // one profile's capabilities out of the next test.
    m_Layer->Init(level, &ScriptedGL::Resolve);
}

ScriptedLayer::~ScriptedLayer()
{
    // The layer goes first, while its capabilities are still in the record and its driver is still
    // alive; m_Driver is destroyed only after this body.
    m_Layer.reset();
    ResetGraphicsCaps();
}
}
