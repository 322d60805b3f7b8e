/*
 * Turns engine codes for formats, targets and labels into GL values. Build fills the tables from
 * the fixed arrays, the context's capabilities and the API level, and has to run before the
 * getters give useful answers. A format goes from engine code to row number to GLFormatRow, and
 * the sRGB form is chosen on the row number in between. A few values are decided by the first
 * Build in the process and shared by later ones. The free predicates at the end read row flags
 * from the current layer's tables, so their answers depend on which layer is current.
 */
#include "Runtime/GraphicsDevice/GLES/GLESTranslationTables.h"

#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GLES/GLHeaders.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <cstring>
#include <iterator>

namespace
{
constexpr uint32_t kNo = kGLNoValue;

// Engine texture format code to format row; a code of row 0 has no GL form.
const uint32_t kTextureFormatRows[kGLTextureFormatCount] = {
    0,  13, 18, 1,  3,  9,  25, 15, 5,  14, 33, 35, 37, 17, 7,  19, 20, 21, 22, 23, 25,
    0,  0,  24, 0,  0,  0,  0,  0,  0,  39, 43, 41, 45, 49, 47, 48, 0,  0,  0,  0,  57,
    58, 59, 60, 51, 53, 55, 61, 63, 65, 67, 69, 71, 61, 63, 65, 67, 69, 71, 0,  0};
// Render texture format code to format row; 21 has none.
const int32_t kRenderTextureFormatRows[kGLRenderTextureFormatCount] = {3,  0,  21, 0,  15, 17, 16, 0,  11, 0, 0,
                                                                       25, 23, 20, 22, 19, 12, 28, 27, 26, 7, -1};
// Code 0 leads to the empty row, 1 to 16-bit depth, and 2 to the row that holds depth with stencil
// where the context has it.
const uint32_t kDepthFormatRows[3] = {0, 29, 30};
// The list spans desktop GL and OpenGL ES, so a target found here may still be unknown to the
// context: GL_PARAMETER_BUFFER_ARB is a desktop extension.
const uint32_t kBufferTargets[14] = {
    GL_ELEMENT_ARRAY_BUFFER,  GL_ARRAY_BUFFER,         GL_COPY_WRITE_BUFFER,        GL_COPY_READ_BUFFER,
    GL_PIXEL_PACK_BUFFER,     GL_PIXEL_UNPACK_BUFFER,  GL_DISPATCH_INDIRECT_BUFFER, GL_DRAW_INDIRECT_BUFFER,
    GL_PARAMETER_BUFFER_ARB,  GL_QUERY_BUFFER,         GL_UNIFORM_BUFFER,           GL_TRANSFORM_FEEDBACK_BUFFER,
    GL_SHADER_STORAGE_BUFFER, GL_ATOMIC_COUNTER_BUFFER};

// What the first table built in the process decided, copied by every later build.
struct ProcessWideValues
{
    // Guards the arrays below, which hold nothing useful until it is true.
    bool decided = false;
    uint32_t vertexComponentTypes[5];
    uint32_t objectLabelTypes[11];
    uint32_t framebufferTargets[2];
};
ProcessWideValues s_ProcessWide;

void DecideProcessWideValues(const GraphicsCapsGLES& gles, uint32_t level)
{
    // The OES extension for ES 2 gave half floats a different number from the one in later core
    // versions, so the two constants cannot stand in for each other.
    const uint32_t half = IsGfxLevelES2(level) ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT;
    const uint32_t components[5] = {GL_FLOAT, half, GL_UNSIGNED_BYTE, GL_BYTE, GL_UNSIGNED_INT};
    memcpy(s_ProcessWide.vertexComponentTypes, components, sizeof(components));
    const uint32_t khrLabels[6] = {GL_BUFFER, GL_SHADER, GL_PROGRAM, GL_VERTEX_ARRAY, GL_QUERY, GL_PROGRAM_PIPELINE};
    const uint32_t extLabels[6] = {GL_BUFFER_OBJECT_EXT,       GL_SHADER_OBJECT_EXT, GL_PROGRAM_OBJECT_EXT,
                                   GL_VERTEX_ARRAY_OBJECT_EXT, GL_QUERY_OBJECT_EXT,  GL_PROGRAM_PIPELINE_OBJECT_EXT};
    // KHR_debug labels these objects by their plain enums, while EXT_debug_label has its own
    // _OBJECT_EXT names. Both arrays have six entries, so one sizeof serves either choice.
    memcpy(s_ProcessWide.objectLabelTypes, gles.hasKhrDebug ? khrLabels : extLabels, sizeof(khrLabels));
    const uint32_t objectLabels[5] = {GL_TRANSFORM_FEEDBACK, GL_SAMPLER, GL_TEXTURE, GL_RENDERBUFFER, GL_FRAMEBUFFER};
    // These five have the same names in both extensions. They follow the first six, filling
    // positions 6 to 10 of the eleven; GL_TEXTURE ends up at 8.
    memcpy(s_ProcessWide.objectLabelTypes + 6, objectLabels, sizeof(objectLabels));
    // Without separate targets both entries become GL_FRAMEBUFFER, and binding for reading then
    // also changes what is drawn to.
    s_ProcessWide.framebufferTargets[0] = gles.hasSeparateReadDrawFramebuffers ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;
    s_ProcessWide.framebufferTargets[1] = gles.hasSeparateReadDrawFramebuffers ? GL_READ_FRAMEBUFFER : GL_FRAMEBUFFER;
    s_ProcessWide.decided = true;
}

constexpr GLFormatRow MakeRow(uint32_t internalFormat, uint32_t externalFormat, uint32_t type, uint32_t flags,
                              uint32_t swizzle, uint32_t size)
{
    return GLFormatRow{internalFormat, externalFormat, type, flags, swizzle, size};
}

// Unlike the lookup of the constant tables, the caller chooses the answer for a bad index: 0 for
// the empty format row, -1 for no row, or kNo for a GL value.
template<class T, size_t N>
T Lookup(const T (&table)[N], int index, T outside)
{
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : outside;
}
}

// Works out the context-dependent values first and then writes the whole table at once. The
// capabilities must be filled beforehand, and rows must have room for kGLFormatRowCount entries.
void BuildGLESFormatTable(const GraphicsCapabilities& caps, uint32_t level, GLFormatRow* rows)
{
    const GraphicsCapsGLES& gles = caps.gles;
    const bool es2 = IsGfxLevelES2(level);
    // Flags are combined with + below, which equals a bitwise OR only while each flag is added
    // once to a row.
    const uint32_t S = gles.hasTextureStorage ? uint32_t(kGLFormatImmutableStorage) : 0u;
    // Texture storage accepts sized internal formats only, whereas plain ES 2 expects the unsized
    // names. With texture storage, ES 2 therefore takes the sized ones too.
    const bool sized = !es2 || gles.hasTextureStorage;
    const uint32_t half = es2 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT;
    const uint32_t ub = GL_UNSIGNED_BYTE;

    // Notes (a) to (k): the values that depend on the context.
    const uint32_t srgbRGB = gles.hasSRGB ? (sized ? GL_SRGB8 : GL_SRGB_EXT) : (sized ? GL_RGB8 : GL_RGB);
    // EXT_sRGB on ES 2 wants the external format to equal the internal one, so the unsized case
    // repeats GL_SRGB_EXT here. Without sRGB support the row falls back to linear RGB.
    const uint32_t srgbRGBExternal = gles.hasSRGB ? (sized ? GL_RGB : GL_SRGB_EXT) : GL_RGB;
    const uint32_t srgbRGBA =
        gles.hasSRGB ? (sized ? GL_SRGB8_ALPHA8 : GL_SRGB_ALPHA_EXT) : (sized ? GL_RGBA8 : GL_RGBA);
    const uint32_t srgbRGBAExternal = gles.hasSRGB ? (sized ? GL_RGBA : GL_SRGB_ALPHA_EXT) : GL_RGBA;
    uint32_t bgra;
    // In mode 1 the data is handed over as BGRA. OpenGL ES then needs a BGRA internal format as
    // well, while desktop GL stores RGBA8 and reorders during the upload.
    if (gles.textureSwizzleMode == 1)
        bgra = IsGfxLevelES(level) ? (gles.hasTextureStorage ? GL_BGRA8_EXT : GL_BGRA_EXT) : GL_RGBA8;
    else
        bgra = sized ? GL_RGBA8 : GL_RGBA;
    const uint32_t bgraExternal = gles.textureSwizzleMode == 1 ? GL_BGRA_EXT : GL_RGBA;
    // In mode 2 alpha data is kept in the red channel of a GL_R8 texture. The row's swizzle number
    // 7 matches this, as that swizzle reads alpha from red.
    const uint32_t alpha = gles.textureSwizzleMode == 2 ? GL_R8 : GL_ALPHA;
    const uint32_t alphaExternal = gles.textureSwizzleMode == 2 ? GL_RED : GL_ALPHA;
    // On ES 2 and in swizzle mode 0 the alpha row goes without the immutable storage flag, even
    // when the other rows have it.
    const uint32_t alphaFlags = !es2 && gles.hasTextureStorage && gles.textureSwizzleMode != 0 ? S : 0;
    const uint32_t depth16 = gles.hasDepthNonlinear ? GL_DEPTH_COMPONENT16_NONLINEAR_NV : GL_DEPTH_COMPONENT16;
    // Starts from 16-bit depth, which stays when neither test below succeeds. Packed depth and
    // stencil is preferred, so hasDepth24 counts only when the packed format is missing.
    uint32_t depthStencil[3] = {depth16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT};
    if (gles.hasPackedDepthStencil)
        depthStencil[0] = GL_DEPTH24_STENCIL8, depthStencil[1] = GL_DEPTH_STENCIL,
        depthStencil[2] = GL_UNSIGNED_INT_24_8;
    else if (gles.hasDepth24)
        depthStencil[0] = GL_DEPTH_COMPONENT24, depthStencil[1] = GL_DEPTH_COMPONENT,
        depthStencil[2] = GL_UNSIGNED_BYTE;
    // Follows hasStencil alone, so row 30 passes IsDepthStencilFormatRow only where the context
    // reports stencil.
    const uint32_t stencilFlag = caps.hasStencil ? uint32_t(kGLFormatStencil) : 0u;
    // With the Vivante workaround the S3TC rows lose the immutable storage flag; the other
    // compressed rows keep theirs.
    const uint32_t dxtFlags = gles.workaroundVivante ? uint32_t(kGLFormatCompressed) : S + kGLFormatCompressed;
    // Shared by the PVRTC, ATC and ASTC rows, not by PVRTC alone.
    const uint32_t pvr = S + kGLFormatCompressed;
    const uint32_t etc = S + kGLFormatCompressed + kGLFormatETCBlock;
    // Where the sRGB variant is missing, the sRGB row repeats the linear format, so its row number
    // stays usable: row 34 then equals row 33.
    const bool dxtSRGB = gles.hasSRGBCompressedDXT;
    const bool pvrSRGB = gles.hasSRGBPVRTC;

    // The position in this list is the row number used by the code arrays above, by SRGBFormatRow
    // and by the reverse list in GetFormatRowFromGLInternalFormat, so a row inserted in the middle
    // would shift them all. Row 0 is the empty row. Compressed rows have no external format or
    // type. For plain colour rows the last number is the bytes per pixel: 4 for GL_RGBA8, 16 for
    // GL_RGBA32F.
    const GLFormatRow table[kGLFormatRowCount] = {
        MakeRow(0, 0, 0, 0, 0, 0),
        MakeRow(GL_RGB8, GL_RGB, ub, S, 3, 3),
        MakeRow(srgbRGB, srgbRGBExternal, ub, S, 3, 3),
        MakeRow(GL_RGBA8, GL_RGBA, ub, S, 4, 4),
        MakeRow(srgbRGBA, srgbRGBAExternal, ub, S, 4, 4),
        MakeRow(GL_RGB8, GL_RGB, ub, S, 5, 3),
        MakeRow(srgbRGB, srgbRGBExternal, ub, S, 5, 3),
        MakeRow(bgra, bgraExternal, ub, S, 6, 4),
        MakeRow(srgbRGBA, bgraExternal, ub, S, 6, 4),
        MakeRow(GL_RGBA8, GL_RGBA, ub, S, 8, 4),
        MakeRow(sized ? GL_SRGB8_ALPHA8 : GL_SRGB_ALPHA_EXT, GL_RGBA, ub, S, 8, 4),
        MakeRow(GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, S, 4, 4),
        MakeRow(GL_R8, GL_RED, ub, S, 1, 1),
        MakeRow(alpha, alphaExternal, ub, alphaFlags, 7, 1),
        MakeRow(GL_R16, GL_RED, GL_UNSIGNED_SHORT, S, 7, 2),
        MakeRow(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, S, 3, 2),
        MakeRow(GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, S, 4, 2),
        MakeRow(GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, S, 4, 2),
        MakeRow(GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, S, 6, 2),
        MakeRow(GL_R16F, GL_RED, half, S + kGLFormatHalfFloat, 1, 2),
        MakeRow(GL_RG16F, GL_RG, half, S + kGLFormatHalfFloat, 2, 4),
        MakeRow(GL_RGBA16F, GL_RGBA, half, S + kGLFormatHalfFloat, 4, 8),
        MakeRow(GL_R32F, GL_RED, GL_FLOAT, S + kGLFormatFloat32, 1, 4),
        MakeRow(GL_RG32F, GL_RG, GL_FLOAT, S + kGLFormatFloat32, 2, 8),
        MakeRow(GL_RGB32F, GL_RGB, GL_FLOAT, S + kGLFormatFloat32, 3, 12),
        MakeRow(GL_RGBA32F, GL_RGBA, GL_FLOAT, S + kGLFormatFloat32, 4, 16),
        MakeRow(GL_R32I, GL_RED_INTEGER, GL_INT, S + kGLFormatInteger, 1, 4),
        MakeRow(GL_RG32I, GL_RG_INTEGER, GL_INT, S + kGLFormatInteger, 2, 8),
        MakeRow(GL_RGBA32I, GL_RGBA_INTEGER, GL_INT, S + kGLFormatInteger, 4, 16),
        MakeRow(depth16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, S + kGLFormatDepth, 4, 2),
        MakeRow(depthStencil[0], depthStencil[1], depthStencil[2], S + kGLFormatDepth + stencilFlag, 4, 3),
        MakeRow(GL_STENCIL_INDEX8, 0, 0, S + stencilFlag, 4, 1),
        MakeRow(GL_COVERAGE_COMPONENT4_NV, 0, 0, S, 4, 0),
        MakeRow(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 0, dxtFlags, 3, 8),
        MakeRow(dxtSRGB ? GL_COMPRESSED_SRGB_S3TC_DXT1_EXT : GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 0, dxtFlags, 3, 8),
        MakeRow(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, dxtFlags, 4, 16),
        MakeRow(dxtSRGB ? GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT : GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, dxtFlags, 4,
                16),
        MakeRow(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, dxtFlags, 4, 16),
        MakeRow(dxtSRGB ? GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, dxtFlags, 4,
                16),
        MakeRow(GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, pvr, 3, 32),
        MakeRow(pvrSRGB ? GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT : GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, pvr, 3, 32),
        MakeRow(GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, pvr, 3, 32),
        MakeRow(pvrSRGB ? GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT : GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, pvr, 3, 32),
        MakeRow(GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, pvr, 4, 32),
        MakeRow(pvrSRGB ? GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT : GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, pvr, 4,
                32),
        MakeRow(GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, pvr, 4, 32),
        MakeRow(pvrSRGB ? GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT : GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, pvr, 4,
                32),
        MakeRow(GL_ATC_RGB_AMD, 0, 0, pvr, 3, 8),
        MakeRow(GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0, 0, pvr, 4, 16),
        MakeRow(es2 ? GL_ETC1_RGB8_OES : GL_COMPRESSED_RGB8_ETC2, 0, 0, etc, 3, 16),
        MakeRow(es2 ? GL_ETC1_RGB8_OES : GL_COMPRESSED_SRGB8_ETC2, 0, 0, etc, 3, 16),
        MakeRow(GL_COMPRESSED_RGB8_ETC2, 0, 0, etc, 3, 8),
        MakeRow(GL_COMPRESSED_SRGB8_ETC2, 0, 0, etc, 3, 8),
        MakeRow(GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 0, 0, etc, 4, 8),
        MakeRow(GL_COMPRESSED_SRGB8_PUNCHTHROUGH_ALPHA1_ETC2, 0, 0, etc, 4, 8),
        MakeRow(GL_COMPRESSED_RGBA8_ETC2_EAC, 0, 0, etc, 4, 16),
        MakeRow(GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC, 0, 0, etc, 4, 16),
        MakeRow(GL_COMPRESSED_R11_EAC, 0, 0, etc, 1, 8),
        MakeRow(GL_COMPRESSED_SIGNED_R11_EAC, 0, 0, etc, 1, 8),
        MakeRow(GL_COMPRESSED_RG11_EAC, 0, 0, etc, 2, 16),
        MakeRow(GL_COMPRESSED_SIGNED_RG11_EAC, 0, 0, etc, 2, 16),
        MakeRow(GL_COMPRESSED_RGBA_ASTC_4x4_KHR, 0, 0, pvr, 4, 16),
        MakeRow(GL_COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR, 0, 0, pvr, 4, 16),
        MakeRow(GL_COMPRESSED_RGBA_ASTC_5x5_KHR, 0, 0, pvr, 4, 16),
        MakeRow(GL_COMPRESSED_SRGB8_ALPHA8_ASTC_5x5_KHR, 0, 0, pvr, 4, 16),
        MakeRow(GL_COMPRESSED_RGBA_ASTC_6x6_KHR, 0, 0, pvr, 4, 16),
        MakeRow(GL_COMPRESSED_SRGB8_ALPHA8_ASTC_6x6_KHR, 0, 0, pvr, 4, 16),
        MakeRow(GL_COMPRESSED_RGBA_ASTC_8x8_KHR, 0, 0, pvr, 4, 16),
        MakeRow(GL_COMPRESSED_SRGB8_ALPHA8_ASTC_8x8_KHR, 0, 0, pvr, 4, 16),
        MakeRow(GL_COMPRESSED_RGBA_ASTC_10x10_KHR, 0, 0, pvr, 4, 16),
        MakeRow(GL_COMPRESSED_SRGB8_ALPHA8_ASTC_10x10_KHR, 0, 0, pvr, 4, 16),
        MakeRow(GL_COMPRESSED_RGBA_ASTC_12x12_KHR, 0, 0, pvr, 4, 16),
        MakeRow(GL_COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR, 0, 0, pvr, 4, 16),
    };
    memcpy(rows, table, sizeof(table));
}

// Everything starts at zero, so until Build runs each format row is empty and the targets read as
// 0 rather than kNo.
GLESTranslationTables::GLESTranslationTables()
    : m_Targets{},
      m_FormatRows{},
      m_TextureFormatRows{},
      m_RenderTextureFormatRows{},
      m_DepthFormatRows{},
      m_VertexComponentTypes{},
      m_BufferTargets{},
      m_ObjectLabelTypes{}
{
}

// Can be called again, for instance with another level: it overwrites each table, but the
// process-wide values stay as first decided unless ForgetProcessWideTranslationValues ran in
// between.
void GLESTranslationTables::Build(const GraphicsCapabilities& caps, uint32_t level)
{
    memcpy(m_TextureFormatRows, kTextureFormatRows, sizeof(m_TextureFormatRows));
    memcpy(m_RenderTextureFormatRows, kRenderTextureFormatRows, sizeof(m_RenderTextureFormatRows));
    memcpy(m_DepthFormatRows, kDepthFormatRows, sizeof(m_DepthFormatRows));
    BuildGLESFormatTable(caps, level, m_FormatRows);
    // One array serves two uses: positions 0 and 1 hold the framebuffer targets, and 2 to 4 the
    // texture targets under their dimension code.
    m_Targets[2] = GL_TEXTURE_2D;
    // Without 3D textures the slot holds kNo, so GetTextureTarget(3) answers as it does for an
    // unknown dimension.
    m_Targets[3] = caps.has3DTextures ? GL_TEXTURE_3D : kNo;
    m_Targets[4] = GL_TEXTURE_CUBE_MAP;
    // A later table with different capabilities still receives the first one's choices for
    // component types, label types and framebuffer targets.
    if (!s_ProcessWide.decided)
        DecideProcessWideValues(caps.gles, level);
    memcpy(m_VertexComponentTypes, s_ProcessWide.vertexComponentTypes, sizeof(m_VertexComponentTypes));
    memcpy(m_BufferTargets, kBufferTargets, sizeof(m_BufferTargets));
    memcpy(m_ObjectLabelTypes, s_ProcessWide.objectLabelTypes, sizeof(m_ObjectLabelTypes));
    m_Targets[0] = s_ProcessWide.framebufferTargets[0];
    m_Targets[1] = s_ProcessWide.framebufferTargets[1];
}

// A row outside the table gives the empty row 0, so the reference is always valid. This also
// covers the -1 that GetRenderTextureFormatRow can return.
const GLFormatRow& GLESTranslationTables::GetFormatRow(int row) const
{
    return m_FormatRows[row >= 0 && row < kGLFormatRowCount ? row : 0];
}

// Code 4 gives row 3, or row 4 with sRGB. Code 1 gives row 13 either way, as that row has no sRGB
// partner. Unknown codes give 0, and 0 stays 0 with sRGB.
int GLESTranslationTables::GetTextureFormatRow(int textureFormat, bool sRGB) const
{
    const int row = static_cast<int>(Lookup(m_TextureFormatRows, textureFormat, 0u));
    return sRGB ? GLESConstantTables::SRGBFormatRow(row) : row;
}

const GLFormatRow& GLESTranslationTables::GetTextureFormat(int textureFormat, bool sRGB) const
{
    return GetFormatRow(GetTextureFormatRow(textureFormat, sRGB));
}

// Returns -1 for code 21 and for codes outside the table. Codes such as 1 or 3 give 0, the empty
// row, so a caller looking for a usable format has to rule out both.
int GLESTranslationTables::GetRenderTextureFormatRow(int renderTextureFormat, bool sRGB) const
{
    const int row = Lookup(m_RenderTextureFormatRows, renderTextureFormat, -1);
    return sRGB && row >= 0 ? GLESConstantTables::SRGBFormatRow(row) : row;
}

int GLESTranslationTables::GetDepthFormatRow(int depthFormat) const
{
    return static_cast<int>(Lookup(m_DepthFormatRows, depthFormat, 0u));
}

uint32_t GLESTranslationTables::GetTextureTarget(int dimension) const
{
    // Dimensions 0 and 1 are refused because those positions hold the framebuffer targets.
    return dimension >= 2 && dimension <= 4 ? m_Targets[dimension] : kNo;
}

uint32_t GLESTranslationTables::GetFramebufferTarget(int which) const
{
    // 0 asks for the draw target and 1 for the read target; both may be the same GL value.
    return which == 0 || which == 1 ? m_Targets[which] : kNo;
}

uint32_t GLESTranslationTables::GetBufferTarget(int kind) const
{
    return Lookup(m_BufferTargets, kind, kNo);
}

uint32_t GLESTranslationTables::GetVertexComponentType(int format) const
{
    return Lookup(m_VertexComponentTypes, format, kNo);
}

uint32_t GLESTranslationTables::GetObjectLabelType(int kind) const
{
    return Lookup(m_ObjectLabelTypes, kind, kNo);
}

// Goes from a GL internal format back to a row by searching a fixed list. Several formats may
// share a row, as GL_ALPHA and GL_ALPHA8 do with 13, so the way back does not always restore the
// format that was passed in.
int GetFormatRowFromGLInternalFormat(uint32_t internalFormat)
{
    struct Pair
    {
        uint32_t format;
        int row;
    };
    // The row numbers are written out by hand and have to follow any change to the order in
    // BuildGLESFormatTable.
    static const Pair kPairs[] = {
        {GL_ALPHA, 13},
        {GL_ALPHA8, 13},
        {GL_ALPHA16, 14},
        {GL_RGB8, 1},
        {GL_RGBA4, 17},
        {GL_RGB5_A1, 16},
        {GL_RGB10_A2, 11},
        {GL_DEPTH_COMPONENT16, 29},
        {GL_DEPTH_COMPONENT24, 30},
        {GL_R16, 19},
        {GL_R16F, 19},
        {GL_R32F, 22},
        {GL_RG16F, 20},
        {GL_RG32F, 23},
        {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 33},
        {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 35},
        {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 37},
        {GL_COMPRESSED_SRGB_S3TC_DXT1_EXT, 34},
        {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 36},
        {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 38},
        {GL_RGBA32F, 25},
        {GL_RGB32F, 24},
        {GL_RGBA16F, 21},
        {GL_DEPTH24_STENCIL8, 30},
        {GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 48},
        {GL_ATC_RGB_AMD, 47},
        {GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT, 40},
        {GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT, 42},
        {GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT, 44},
        {GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT, 46},
        {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 41},
        {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 39},
        {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 45},
        {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 43},
        {GL_SRGB8, 2},
        {GL_SRGB_ALPHA_EXT, 4},
        {GL_SRGB8_ALPHA8, 4},
        {GL_RGB565, 15},
        {GL_ETC1_RGB8_OES, 49},
        {GL_DEPTH_COMPONENT16_NONLINEAR_NV, 29},
        {GL_COMPRESSED_R11_EAC, 57},
        {GL_COMPRESSED_SIGNED_R11_EAC, 58},
        {GL_COMPRESSED_RG11_EAC, 59},
        {GL_COMPRESSED_SIGNED_RG11_EAC, 60},
        {GL_COMPRESSED_RGB8_ETC2, 51},
        {GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 53},
        {GL_COMPRESSED_RGBA8_ETC2_EAC, 55},
        {GL_BGRA8_EXT, 7},
        {GL_COMPRESSED_RGBA_ASTC_4x4_KHR, 61},
        {GL_COMPRESSED_RGBA_ASTC_5x5_KHR, 63},
        {GL_COMPRESSED_RGBA_ASTC_6x6_KHR, 65},
        {GL_COMPRESSED_RGBA_ASTC_8x8_KHR, 67},
        {GL_COMPRESSED_RGBA_ASTC_10x10_KHR, 69},
        {GL_COMPRESSED_RGBA_ASTC_12x12_KHR, 71},
        {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR, 62},
        {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_5x5_KHR, 64},
        {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_6x6_KHR, 66},
        {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_8x8_KHR, 68},
        {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_10x10_KHR, 70},
        {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR, 72},
    };
    for (const Pair& pair : kPairs)
    {
        if (pair.format == internalFormat)
            return pair.row;
    }
    // Row 3 is GL_RGBA8, which is not in the list itself. An unknown format gives the same answer,
    // so the caller cannot tell the two apart.
    return 3;
}

namespace
{
// Without a current layer the flags are 0, so the three predicates below all answer false.
uint32_t CurrentRowFlags(int row)
{
    const GLCallLayer* layer = GetCurrentGLCallLayer();
    return layer != nullptr ? layer->GetTranslationTables().GetFormatRow(row).flags : 0;
}
}

bool IsDepthStencilFormatRow(int row)
{
    const uint32_t both = kGLFormatDepth | kGLFormatStencil;
    // Both bits are required: row 29 has depth only and row 31 at most stencil, so neither passes.
    return (CurrentRowFlags(row) & both) == both;
}

bool IsFloatFormatRow(int row)
{
    // Either width is enough: row 21 (GL_RGBA16F) and row 25 (GL_RGBA32F) both pass.
    return (CurrentRowFlags(row) & (kGLFormatFloat32 | kGLFormatHalfFloat)) != 0;
}

bool IsIntegerFormatRow(int row)
{
    // True for rows 26 to 28, the 32-bit signed integer formats.
    return (CurrentRowFlags(row) & kGLFormatInteger) != 0;
}

// Clears only the flag, so the next Build decides the values again from its own capabilities and
// level. Tables that are already built keep their copies.
void ForgetProcessWideTranslationValues()
{
    s_ProcessWide.decided = false;
}
