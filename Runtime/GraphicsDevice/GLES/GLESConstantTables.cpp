// The fixed engine-to-GL tables.

#include "Runtime/GraphicsDevice/GLES/GLESTranslationTables.h"
#include "Runtime/GraphicsDevice/GLES/GLHeaders.h"

#include <iterator>

namespace
{
// Lookup gives this for an index outside a table, and the tables hold it at positions that have no
// GL counterpart, so callers have one value to test for both cases.
constexpr uint32_t kNo = kGLNoValue;

// Indices 0 and 8 both mean GL_ALWAYS, so a GL value from here cannot be turned back into a single
// engine index.
const uint32_t kCompareFunctions[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                      GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// The increments that stop at the limits sit at 3 and 4, the wrapping ones at 6 and 7, with
// GL_INVERT between them at 5.
const uint32_t kStencilOperations[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                       GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
// The position is the engine's code, so the order has to stay: 5 is GL_SRC_ALPHA and 10 is
// GL_ONE_MINUS_SRC_ALPHA, the usual pair for transparency.
const uint32_t kBlendFactors[] = {GL_ZERO,
                                  GL_ONE,
                                  GL_DST_COLOR,
                                  GL_SRC_COLOR,
                                  GL_ONE_MINUS_DST_COLOR,
                                  GL_SRC_ALPHA,
                                  GL_ONE_MINUS_SRC_COLOR,
                                  GL_DST_ALPHA,
                                  GL_ONE_MINUS_DST_ALPHA,
                                  GL_SRC_ALPHA_SATURATE,
                                  GL_ONE_MINUS_SRC_ALPHA};
// 5 to 20 are the logical operations, which have no blend equation.
const uint32_t kBlendOperations[] = {GL_FUNC_ADD,
                                     GL_FUNC_SUBTRACT,
                                     GL_FUNC_REVERSE_SUBTRACT,
                                     GL_MIN,
                                     GL_MAX,
                                     kNo,
                                     kNo,
                                     kNo,
                                     kNo,
                                     kNo,
                                     kNo,
                                     kNo,
                                     kNo,
                                     kNo,
                                     kNo,
                                     kNo,
                                     kNo,
                                     kNo,
                                     kNo,
                                     kNo,
                                     kNo,
                                     GL_MULTIPLY_KHR,
                                     GL_SCREEN_KHR,
                                     GL_OVERLAY_KHR,
                                     GL_DARKEN_KHR,
                                     GL_LIGHTEN_KHR,
                                     GL_COLORDODGE_KHR,
                                     GL_COLORBURN_KHR,
                                     GL_HARDLIGHT_KHR,
                                     GL_SOFTLIGHT_KHR,
                                     GL_DIFFERENCE_KHR,
                                     GL_EXCLUSION_KHR,
                                     GL_HSL_HUE_KHR,
                                     GL_HSL_SATURATION_KHR,
                                     GL_HSL_COLOR_KHR,
                                     GL_HSL_LUMINOSITY_KHR};
// Read in both directions: ShaderStage goes from index to GL type, and GetShaderStageFromGLType
// searches the same array for the way back.
const uint32_t kShaderStages[] = {GL_VERTEX_SHADER,   GL_TESS_CONTROL_SHADER, GL_TESS_EVALUATION_SHADER,
                                  GL_GEOMETRY_SHADER, GL_FRAGMENT_SHADER,     GL_COMPUTE_SHADER};
// Runs parallel to kShaderStages, so a stage added to one needs its entry at the same position in
// the other. Index 4 is the fragment stage in both.
const char* const kShaderStageNames[] = {"vertex shader",
                                         "tessellation control shader",
                                         "tessellation evaluation shader",
                                         "geometry evaluation shader",
                                         "fragment evaluation shader",
                                         "compute evaluation shader"};
// 2: four-sided primitives, which GL does not draw.
const uint32_t kTopologies[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, kNo, GL_LINES, GL_LINE_STRIP, GL_POINTS};
// Colour attachment n stands at index n + 3, so attachment 0 is 3 and attachment 7 is 10. GL_NONE
// at 0 is a real answer (write nowhere), unlike the kNo at 1.
const uint32_t kDrawBuffers[] = {GL_NONE,
                                 kNo,
                                 GL_BACK,
                                 GL_COLOR_ATTACHMENT0,
                                 GL_COLOR_ATTACHMENT1,
                                 GL_COLOR_ATTACHMENT2,
                                 GL_COLOR_ATTACHMENT3,
                                 GL_COLOR_ATTACHMENT4,
                                 GL_COLOR_ATTACHMENT5,
                                 GL_COLOR_ATTACHMENT6,
                                 GL_COLOR_ATTACHMENT7};
// Index 2 blends between mip levels, which has no meaning for a texture without them, hence kNo.
const uint32_t kMinFilters[] = {GL_NEAREST, GL_LINEAR, kNo};
// Indices 0 and 1 read the nearest mip level only; index 2 also blends two levels. A texture
// without a full mip chain is incomplete under these filters, which is why the plain table exists
// beside this one.
const uint32_t kMinFiltersWithMips[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
// Magnification reads just the base level, so index 2 has nothing more to blend and gives
// GL_LINEAR like index 1.
const uint32_t kMagFilters[] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};
const uint32_t kWrapModes[] = {GL_REPEAT, GL_CLAMP_TO_EDGE};
// These are bit masks, so index 3 can ask for colour and depth in one blit.
const uint32_t kBlitMasks[] = {GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT,
                               GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT};
// Being listed does not mean that the context accepts the value: GL_LINE_SMOOTH, for one, exists
// on desktop GL but not in OpenGL ES.
const uint32_t kCapabilities[] = {GL_BLEND,
                                  GL_COLOR_LOGIC_OP,
                                  GL_CULL_FACE,
                                  GL_DEBUG_OUTPUT,
                                  GL_DEBUG_OUTPUT_SYNCHRONOUS,
                                  GL_DEPTH_CLAMP,
                                  GL_DEPTH_TEST,
                                  GL_DITHER,
                                  GL_FRAMEBUFFER_SRGB,
                                  GL_LINE_SMOOTH,
                                  GL_MULTISAMPLE,
                                  GL_POLYGON_OFFSET_FILL,
                                  GL_POLYGON_OFFSET_LINE,
                                  GL_POLYGON_OFFSET_POINT,
                                  GL_POLYGON_SMOOTH,
                                  GL_PRIMITIVE_RESTART,
                                  GL_PRIMITIVE_RESTART_FIXED_INDEX,
                                  GL_RASTERIZER_DISCARD,
                                  GL_SAMPLE_ALPHA_TO_COVERAGE,
                                  GL_SAMPLE_ALPHA_TO_ONE,
                                  GL_SAMPLE_COVERAGE,
                                  GL_SAMPLE_SHADING,
                                  GL_SAMPLE_MASK,
                                  GL_SCISSOR_TEST,
                                  GL_STENCIL_TEST,
                                  GL_TEXTURE_CUBE_MAP_SEAMLESS,
                                  GL_PROGRAM_POINT_SIZE};
// The kinds use bits 0 and 1, the sizes for one to four components bits 2 and 3, and the formats
// bits 4 to 6. One of each therefore adds up without overlap: kind 1, three components and format
// 2 give 1 + 8 + 48 = 57.
const uint32_t kAttributeKindBits[] = {0, 1, 2};
const uint32_t kAttributeSizeBits[] = {3, 0, 4, 8, 12};
// The values do not rise with the index: format 2 gives 48 and format 3 gives 32.
const uint32_t kAttributeFormatBits[] = {0, 16, 48, 32, 64};
const uint32_t kMemoryBarrierBits[] = {
    GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT, GL_ELEMENT_ARRAY_BARRIER_BIT,       GL_UNIFORM_BARRIER_BIT,
    GL_TEXTURE_FETCH_BARRIER_BIT,       GL_SHADER_IMAGE_ACCESS_BARRIER_BIT, GL_COMMAND_BARRIER_BIT,
    GL_PIXEL_BUFFER_BARRIER_BIT,        GL_TEXTURE_UPDATE_BARRIER_BIT,      GL_BUFFER_UPDATE_BARRIER_BIT,
    GL_FRAMEBUFFER_BARRIER_BIT,         GL_TRANSFORM_FEEDBACK_BARRIER_BIT,  GL_ATOMIC_COUNTER_BARRIER_BIT,
    GL_SHADER_STORAGE_BARRIER_BIT};
// Each row names the sources of red, green, blue and alpha in that order. Row 5 exchanges red and
// blue and forces alpha to one; row 7 takes alpha from the red channel, for alpha data kept in a
// one-channel texture.
const uint32_t kSwizzles[9][4] = {
    {GL_ZERO, GL_ZERO, GL_ZERO, GL_ONE},   {GL_RED, GL_ZERO, GL_ZERO, GL_ONE},    {GL_RED, GL_GREEN, GL_ZERO, GL_ONE},
    {GL_RED, GL_GREEN, GL_BLUE, GL_ONE},   {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, {GL_BLUE, GL_GREEN, GL_RED, GL_ONE},
    {GL_BLUE, GL_GREEN, GL_RED, GL_ALPHA}, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED},   {GL_ALPHA, GL_RED, GL_GREEN, GL_BLUE},
};

// N is deduced from the array, so the bound follows a table when entries are added to it.
template<size_t N>
uint32_t Lookup(const uint32_t (&table)[N], int index)
{
    // The sign is tested before the cast to size_t. With the nine compare functions, index 8 is
    // the last valid one, and both 9 and -1 give kNo.
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : kNo;
}
}

namespace GLESConstantTables
{
uint32_t CompareFunction(int index)
{
    return Lookup(kCompareFunctions, index);
}

uint32_t StencilOperation(int index)
{
    return Lookup(kStencilOperations, index);
}

uint32_t BlendFactor(int index)
{
    return Lookup(kBlendFactors, index);
}

// Indices from 21 on are the advanced equations of KHR_blend_equation_advanced, which a context
// must support before they can be used. 21 gives GL_MULTIPLY_KHR, while 20 still gives kNo.
uint32_t BlendOperation(int index)
{
    return Lookup(kBlendOperations, index);
}

uint32_t ShaderStage(int index)
{
    return Lookup(kShaderStages, index);
}

// Gives an empty text rather than null outside the range, so the result can go straight into a
// message.
const char* ShaderStageName(int index)
{
    return index >= 0 && index < static_cast<int>(std::size(kShaderStageNames)) ? kShaderStageNames[index] : "";
}

uint32_t Topology(int index)
{
    return Lookup(kTopologies, index);
}

uint32_t DrawBuffer(int index)
{
    return Lookup(kDrawBuffers, index);
}

// The same index means different things in the two tables: 2 gives GL_LINEAR_MIPMAP_LINEAR with
// mips and kNo without.
uint32_t MinificationFilter(int index, bool withMips)
{
    return withMips ? Lookup(kMinFiltersWithMips, index) : Lookup(kMinFilters, index);
}

uint32_t MagnificationFilter(int index)
{
    return Lookup(kMagFilters, index);
}

uint32_t WrapMode(int index)
{
    return Lookup(kWrapModes, index);
}

uint32_t BlitMask(int index)
{
    return Lookup(kBlitMasks, index);
}

uint32_t Capability(int index)
{
    return Lookup(kCapabilities, index);
}

uint32_t MemoryBarrierBit(int index)
{
    return Lookup(kMemoryBarrierBits, index);
}

uint32_t AttributeKindBits(int kind)
{
    return Lookup(kAttributeKindBits, kind);
}

uint32_t AttributeSizeBits(int components)
{
    return Lookup(kAttributeSizeBits, components);
}

uint32_t AttributeFormatBits(int format)
{
    return Lookup(kAttributeFormatBits, format);
}

int SRGBFormatRow(int row)
{
    // Linear rows followed by their sRGB row: 1-10, 33-46, 49-56 and ASTC's 61-72 pair up, the
    // linear row odd.
    const bool paired =
        (row >= 1 && row <= 10) || (row >= 33 && row <= 46) || (row >= 49 && row <= 56) || (row >= 61 && row <= 72);
    // Row 7 becomes 8, and 8 stays 8, so applying this twice does no harm. Rows outside the pairs,
    // such as 0, 13 or 47, come back unchanged.
    return paired && row % 2 == 1 ? row + 1 : row;
}

// The pointer leads to four values in a constant table and stays valid for the whole run. Outside
// 0 to 8 it is null, not kNo as in the other lookups.
const uint32_t* Swizzle(int index)
{
    return index >= 0 && index < static_cast<int>(std::size(kSwizzles)) ? kSwizzles[index] : nullptr;
}
}

// Searches the stage table for the type and returns its position, so GL_FRAGMENT_SHADER gives 4. A
// type that is not listed gives kNo, which has to be tested before the result is used as an index.
uint32_t GetShaderStageFromGLType(uint32_t glType)
{
    for (size_t stage = 0; stage < std::size(kShaderStages); ++stage)
    {
        if (kShaderStages[stage] == glType)
            return static_cast<uint32_t>(stage);
    }
    return kNo;
}

// Takes the engine's stage index; a GL type has to go through GetShaderStageFromGLType first.
const char* GetShaderStageName(int stage)
{
    return GLESConstantTables::ShaderStageName(stage);
}
