/*
 * Draws a texture into the current framebuffer with one oversized triangle, for copies that need
 * shader work. Create builds shader text for the API level, links the program and makes the
 * buffers and fixed states, and has to succeed before a blit. Blit and BlitRect both end in
 * BlitWithOffsetScale, which sets the device state and draws; they differ in the part of the
 * texture they select and in whether the viewport changes. Release drops what Create made, after
 * which Create can build again, even with another alpha mode or conversion.
 */
#include "Runtime/GraphicsDevice/GLES/BlitProgramGLES.h"

#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GraphicsCapsGLES.h"

#include <cstdio>

namespace
{
constexpr int kVertexStage = 0;
constexpr int kFragmentStage = 4;
constexpr int kFloatComponents = 0;
constexpr int kTriangles = 0;
constexpr int kCompareAlways = 8;

// One triangle covering the viewport: x, y, u, v.
constexpr float kBlitVertices[12] = {-1.0f, 3.0f, 0.0f, 2.0f, -1.0f, -1.0f, 0.0f, 0.0f, 3.0f, -1.0f, 2.0f, 0.0f};
// The corners reach past the viewport, and clipping leaves the square from -1 to 1, where u and v
// run from 0 to 1: x = 1 lies halfway between -1 and 3, so u is halfway between 0 and 2. A single
// triangle has no diagonal seam as two would.
constexpr uint16_t kBlitIndices[3] = {0, 1, 2};

// GLSL wants the version directive ahead of all other code, so both shader texts begin with this
// line. For ES 2 it is empty, which GLSL ES reads as version 1.00.
const char* VersionLine(uint32_t level)
{
    if (IsGfxLevelDesktop(level))
        return "#version 150";
    return IsGfxLevelES2(level) ? "" : "#version 300 es";
}

// Lets one shader body serve both GLSL dialects. The ES 2 block leaves DECLARE_FRAG_COLOR
// undefined, and the fragment text tests for that: gl_FragColor is built in there, while the newer
// dialects must declare their own output.
const char* DefineBlock(uint32_t level)
{
    if (IsGfxLevelES2(level))
        return "#define ATTRIBUTE_IN attribute\n#define VARYING_IN varying\n#define VARYING_OUT varying\n"
               "#define FRAG_COLOR gl_FragColor\n#define SAMPLE_TEXTURE_2D texture2D\n";
    return "#define ATTRIBUTE_IN in\n#define VARYING_IN in\n#define VARYING_OUT out\n"
           "#define DECLARE_FRAG_COLOR out vec4 fragColor\n#define FRAG_COLOR fragColor\n"
           "#define SAMPLE_TEXTURE_2D texture\n";
}

// Formats in two passes, the first only measuring. A format with fewer than four %s is fine, since
// printf ignores surplus arguments; VertexText relies on this and leaves c and d at their
// defaults.
std::string Format(const char* format, const char* a, const char* b, const char* c = "", const char* d = "")
{
    const int length = std::snprintf(nullptr, 0, format, a, b, c, d);
    std::string text(static_cast<size_t>(length), '\0');
    // The size counts the terminator, which lands on the string's own closing null.
    std::snprintf(text.data(), text.size() + 1, format, a, b, c, d);
    return text;
}

// Restores the viewport and scissor of the device when a rectangle blit ends.
class ViewportScissorScope
{
public:
    explicit ViewportScissorScope(GfxDeviceGLES& device)
        : m_Device(device),
          m_Viewport(device.GetViewport()),
          m_Scissor(device.GetScissorRect()),
          m_ScissorOn(device.IsScissorEnabled())
    {
    }
    // Runs when BlitRect returns, after its draw. A scissor that was off needs nothing here,
    // because BlitRect has switched it off itself.
    ~ViewportScissorScope()
    {
        m_Device.SetViewport(m_Viewport);
        if (m_ScissorOn)
            m_Device.SetScissorRect(m_Scissor);
    }
    ViewportScissorScope(const ViewportScissorScope&) = delete;
    ViewportScissorScope& operator=(const ViewportScissorScope&) = delete;

private:
    GfxDeviceGLES& m_Device;
    RectInt m_Viewport;
    RectInt m_Scissor;
    bool m_ScissorOn;
};
}

// The vertex attribute carries the position in xy and the texture coordinate in zw, matching the
// x, y, u, v layout of kBlitVertices. The offset and scale act on the coordinate alone, so they
// choose what is read and never where it is drawn.
std::string BlitProgramGLES::VertexText(uint32_t level)
{
    return Format("%s\n%s\nprecision highp float;\nATTRIBUTE_IN vec4 vertex;\nuniform vec4 uvOffsetAndScale;\n"
                  "VARYING_OUT vec2 texCoord;\nvoid main()\n{\n    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n"
                  "    texCoord = vertex.zw * uvOffsetAndScale.zw + uvOffsetAndScale.xy;\n}\n",
                  VersionLine(level), DefineBlock(level));
}

std::string BlitProgramGLES::FragmentText(uint32_t level, int32_t alphaMode, int32_t conversion)
{
    // The step picks the sRGB branch per component: below 0.00313 the linear one, so 0.001 becomes
    // 0.01292, and from there on the power curve, where 1.0 gives 1.055 - 0.055 = 1.0. Alpha is
    // left out of the conversion.
    const bool toSRGB = conversion == kConvertLinearToSRGB;
    const char* convert = toSRGB ? "vec3 LinearToSRGB(vec3 c)\n{\n    return mix(c * 12.92, pow(c, vec3(0.41666)) * "
                                   "1.055 - vec3(0.055), step(vec3(0.003130), c));\n}\n"
                                 : "";
    // Modes other than kAlphaPassThrough write alpha as 1.0, whatever the texture holds.
    const char* result = alphaMode == kAlphaPassThrough
                             ? (toSRGB ? "vec4(LinearToSRGB(c.rgb), c.a)" : "c")
                             : (toSRGB ? "vec4(LinearToSRGB(c.rgb), 1.0)" : "vec4(c.rgb, 1.0)");
    return Format("%s\n%s\nprecision mediump float;\nVARYING_IN vec2 texCoord;\n#ifdef DECLARE_FRAG_COLOR\n"
                  "    DECLARE_FRAG_COLOR;\n#endif\nuniform sampler2D tex;\n%svoid main()\n{\n"
                  "    vec4 c = SAMPLE_TEXTURE_2D(tex, texCoord);\n    FRAG_COLOR = %s;\n}\n",
                  VersionLine(level), DefineBlock(level), convert, result);
}

bool BlitProgramGLES::Create(GfxDeviceGLES& device, int32_t alphaMode, int32_t conversion)
{
    // An existing program is kept as it is: the alpha mode and conversion of a later call have no
    // effect until Release.
    if (m_Program != 0)
        return true;
    GLCallLayer& layer = device.GetCallLayer();
    const uint32_t level = layer.GetLevel();
    uint32_t vertex = layer.CompileShader(kVertexStage, VertexText(level).c_str());
    uint32_t fragment = layer.CompileShader(kFragmentStage, FragmentText(level, alphaMode, conversion).c_str());
    // The vertex and fragment shaders fill the first and last of the five shader arguments; 0
    // stands for the stages not used.
    m_Program = layer.CreateProgram(vertex, 0, 0, 0, fragment);
    // An attribute binding takes effect at the next link, so it has to come before LinkProgram.
    // BlitWithOffsetScale feeds attribute 0 on the strength of it.
    layer.gl.glBindAttribLocation(m_Program, 0, "vertex");
    layer.LinkProgram(m_Program);
    layer.DeleteShader(vertex);
    layer.DeleteShader(fragment);
    // Uniform locations are known only once the program is linked.
    m_TextureLocation = layer.gl.glGetUniformLocation(m_Program, "tex");
    m_OffsetScaleLocation = layer.gl.glGetUniformLocation(m_Program, "uvOffsetAndScale");
    if (m_Program != 0)
    {
        m_VertexBuffer = layer.CreateBuffer(kGLBufferArray, sizeof(kBlitVertices), kBlitVertices, GL_STATIC_DRAW);
        m_IndexBuffer = layer.CreateBuffer(kGLBufferElementArray, sizeof(kBlitIndices), kBlitIndices, GL_STATIC_DRAW);
    }
    // The depth and stencil comparisons always pass, so what earlier draws left in those buffers
    // cannot reject a blit's pixels.
    m_Depth = device.CreateDepthState(GfxDepthState{0, kCompareAlways});
    GfxStencilState stencil = {};
    stencil.readMask = 255;
    stencil.writeMask = 255;
    stencil.front = GfxStencilFace{kCompareAlways, 0, 0, 0};
    stencil.back = stencil.front;
    m_Stencil = device.CreateStencilState(stencil);
    m_Blend = device.CreateBlendState(GfxBlendState{0xF, 1, 0, 1, 0, 0, 0, 0});
    m_Raster = device.CreateRasterState(GfxRasterState{0, 0, 0.0f});
    return m_Program != 0;
}

void BlitProgramGLES::Release(GfxDeviceGLES& device)
{
    GLCallLayer& layer = device.GetCallLayer();
    layer.DeleteProgram(m_Program);
    layer.DeleteBuffer(m_VertexBuffer);
    layer.DeleteBuffer(m_IndexBuffer);
    // A zero program is what makes the next Create build again instead of returning early.
    m_Program = m_VertexBuffer = m_IndexBuffer = 0;
    m_Depth = nullptr;
    m_Stencil = nullptr;
    m_Blend = nullptr;
    m_Raster = nullptr;
}

void BlitProgramGLES::Blit(GfxDeviceGLES& device, TextureID texture)
{
    // Offset 0 and scale 1 leave the triangle's coordinates as they are, which shows the whole
    // texture.
    const float identity[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    BlitWithOffsetScale(device, texture, identity);
}

void BlitProgramGLES::BlitWithOffsetScale(GfxDeviceGLES& device, TextureID texture, const float offsetAndScale[4])
{
    GLCallLayer& layer = device.GetCallLayer();
    // The glUniform calls below write to the program in use, so it has to be made current first.
    device.UseInternalProgram(m_Program);
    // Four floats per vertex from the start of the buffer, on the location bound in Create.
    layer.SetVertexAttrib(0, m_VertexBuffer, 0, 4, kFloatComponents, 0, 0);
    layer.BindIndexBuffer(m_IndexBuffer);
    // A texture without a record is drawn as texture name 0, so the blit still runs.
    const TextureRecordGLES* record = FindTextureRecordGLES(texture);
    device.BindTextureOnUnit(0, record != nullptr ? record->name : 0, 2);
    layer.gl.glUniform1i(m_TextureLocation, 0);
    layer.gl.glUniform4fv(m_OffsetScaleLocation, 1, offsetAndScale);
    device.SetBlendState(m_Blend);
    device.SetDepthState(m_Depth);
    device.SetStencilState(m_Stencil, 0);
    device.SetRasterState(m_Raster);
    device.GetCurrentFramebuffer().Prepare();
    layer.DrawElements(kTriangles, 0, 3, 0, 1);
    // Leaves no index buffer bound, so that later index-buffer work does not fall on the blit's
    // own.
    layer.BindIndexBuffer(0);
}

// Turns texels into fractions of the texture size, so neither size may be 0. For a 256 x 128
// texture and a 128 x 64 rectangle at (64, 32), offset and scale are 0.25, 0.25, 0.5, 0.5; the
// right edge then reads u = 1 * 0.5 + 0.25 = 0.75, which is texel 192 = 64 + 128.
void BlitProgramGLES::RectOffsetAndScale(int32_t sourceWidth, int32_t sourceHeight, int32_t sourceX, int32_t sourceY,
                                         int32_t sourceRectWidth, int32_t sourceRectHeight, float offsetAndScale[4])
{
    const float width = static_cast<float>(sourceWidth);
    const float height = static_cast<float>(sourceHeight);
    offsetAndScale[0] = static_cast<float>(sourceX) / width;
    offsetAndScale[1] = static_cast<float>(sourceY) / height;
    offsetAndScale[2] = static_cast<float>(sourceRectWidth) / width;
    offsetAndScale[3] = static_cast<float>(sourceRectHeight) / height;
}

void BlitProgramGLES::BlitRect(GfxDeviceGLES& device, int32_t sourceWidth, int32_t sourceHeight, TextureID texture,
                               int32_t sourceX, int32_t sourceY, int32_t sourceRectWidth, int32_t sourceRectHeight,
                               int32_t destinationX, int32_t destinationY, int32_t destinationWidth,
                               int32_t destinationHeight)
{
    // An empty source draws nothing, and the divisions in RectOffsetAndScale never see a zero.
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return;
    float offsetAndScale[4];
    RectOffsetAndScale(sourceWidth, sourceHeight, sourceX, sourceY, sourceRectWidth, sourceRectHeight, offsetAndScale);
    // Has to be made before the next two calls, since it saves the state they change.
    const ViewportScissorScope restore(device);
    // The viewport is what confines the oversized triangle to the destination rectangle; a scissor
    // left on could cut part of it away.
    device.SetViewport(RectInt{destinationX, destinationY, destinationWidth, destinationHeight});
    device.DisableScissor();
    BlitWithOffsetScale(device, texture, offsetAndScale);
}
