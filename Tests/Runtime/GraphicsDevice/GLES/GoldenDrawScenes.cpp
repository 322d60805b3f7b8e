/*
 * Builds small fixed scenes through the abstract GfxDevice interface, so that the same calls can
 * run on whichever device the caller passes. Each scene function fills buffers through
 * MakeSceneBuffers, describes the vertex layout, issues its draws and hands the created objects
 * back. The caller compiles the matching program first, passes its inputs in, and later gives the
 * objects to DeleteGoldenScene on the same device. Frame begin and end are left to the caller, as
 * no scene function calls them.
 */
#include "Tests/Runtime/GraphicsDevice/GLES/GoldenDrawScenes.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"

namespace kestrum::test
{
// One source holds both stages, and whoever compiles it has to define VERTEX or FRAGMENT to pick
// one. GLSL requires #version ahead of any other directive, so such a define must go in after that
// line.
extern const char kFlatColourProgram[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "in vec4 in_POSITION0;\n"
    "in vec4 in_COLOR0;\n"
    "out vec4 colour;\n"
    "void main() { colour = in_COLOR0; gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "in lowp vec4 colour;\n"
    "out lowp vec4 result;\n"
    "void main() { result = colour; }\n"
    "#endif\n";

// A cell is 0.1 wide and 0.2 high in clip units, so 20 columns and 10 rows fill the range of 2 on
// both axes. Instance 199 gives cell (19, 9) and moves the quad by (1.9, 1.8).
extern const char kInstancedGridProgram[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "in vec4 in_POSITION0;\n"
    "in vec4 in_COLOR0;\n"
    "out vec4 colour;\n"
    "void main() {\n"
    "  vec2 cell = vec2(float(gl_InstanceID % 20), float(gl_InstanceID / 20));\n"
    "  colour = in_COLOR0;\n"
    "  gl_Position = glstate_matrix_mvp * (in_POSITION0 + vec4(cell.x * 0.1, cell.y * 0.2, 0.0, 0.0));\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "in lowp vec4 colour;\n"
    "out lowp vec4 result;\n"
    "void main() { result = colour; }\n"
    "#endif\n";

// The precision on uv and result is needed: GLSL ES fragment shaders have no default precision for
// floats.
extern const char kTexturedProgram[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "in vec4 in_POSITION0;\n"
    "in vec2 in_TEXCOORD0;\n"
    "out vec2 uv;\n"
    "void main() { uv = in_TEXCOORD0; gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform lowp sampler2D _MainTex;\n"
    "in highp vec2 uv;\n"
    "out lowp vec4 result;\n"
    "void main() { result = texture(_MainTex, uv); }\n"
    "#endif\n";

namespace
{
struct TexturedVertex
{
    float x, y, z;
    float u, v;
};
// The stride and the texture coordinate offset of 12 in DrawTexturedQuadScene rely on this struct
// having no padding.
static_assert(sizeof(TexturedVertex) == 20);

// Vertex and index buffers filled with the given data.
template<class Vertex, size_t vertexCount, size_t indexCount>
GoldenSceneObjects MakeSceneBuffers(GfxDevice& device, const Vertex (&vertices)[vertexCount],
                                    const uint16_t (&indices)[indexCount])
{
    // Taking the arrays by reference keeps their length, so sizeof gives the bytes of the whole
    // array and not of a pointer. The texture stays at its default here; only the textured scene
    // sets it.
    GoldenSceneObjects objects;
    objects.vertexBuffer = device.CreateVertexBuffer();
    device.UpdateBuffer(objects.vertexBuffer, 0, 0, sizeof(vertices), vertices, 0);
    objects.indexBuffer = device.CreateIndexBuffer();
    device.UpdateBuffer(objects.indexBuffer, 0, 0, sizeof(indices), indices, 0);
    return objects;
}
}

VertexChannelsLayout FlatLayout()
{
    // The colour starts at byte 12, right after three floats of 4 bytes. Both offsets must follow
    // FlatVertex if its members change.
    VertexChannelsLayout layout{};
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    layout.channels[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatColor, 1};
    return layout;
}

GoldenSceneObjects DrawTriangleAndBaseVertexQuadScene(GfxDevice& device, const ShaderChannelAssignments& inputs)
{
    // Vertices 0 to 2 are the triangle and 3 to 6 the quad's corners, which is why the quad draws
    // with base vertex 3.
    const FlatVertex vertices[] = {
        {-0.9f, -0.9f, 0.0f, {255, 128, 0, 255}}, {-0.4f, 0.1f, 0.0f, {255, 128, 0, 255}},
        {0.1f, -0.9f, 0.0f, {255, 128, 0, 255}},  {0.2f, 0.2f, 0.0f, {0, 200, 80, 255}},
        {0.9f, 0.2f, 0.0f, {0, 200, 80, 255}},    {0.9f, 0.9f, 0.0f, {0, 200, 80, 255}},
        {0.2f, 0.9f, 0.0f, {0, 200, 80, 255}},
    };
    // With the base vertex added these reach vertices 3, 5, 4 and 3, 6, 5. If the base were
    // ignored, the quad would pick up the triangle's corners.
    const uint16_t indices[] = {0, 2, 1, 0, 3, 2};
    const GoldenSceneObjects objects = MakeSceneBuffers(device, vertices, indices);
    const VertexStreamSource stream{objects.vertexBuffer, sizeof(FlatVertex)};
    VertexDeclaration* declaration = device.GetVertexDeclaration(FlatLayout());

    DrawBuffersRange triangle;
    triangle.topology = 0;
    triangle.vertexCount = 3;
    device.DrawBuffers(nullptr, &stream, 1, &triangle, 1, declaration, inputs);
    DrawBuffersRange quad;
    quad.topology = 0;
    quad.indexCount = 6;
    quad.baseVertex = 3;
    quad.vertexCount = 4;
    DrawBuffersRange outside = quad;
    // Six 16-bit indices starting at byte 8 would end at byte 20, while the buffer holds 12 bytes.
    outside.firstIndexByte = 8;
    const DrawBuffersRange records[] = {quad, outside};
    device.DrawBuffers(objects.indexBuffer, &stream, 1, records, 2, declaration, inputs);
    return objects;
}

GoldenSceneObjects DrawInstancedGridScene(GfxDevice& device, const ShaderChannelAssignments& inputs)
{
    // One quad in the bottom-left cell, leaving a gap to the next cell.
    const FlatVertex vertices[] = {
        {-0.98f, -0.98f, 0.0f, {240, 220, 40, 255}},
        {-0.98f, -0.84f, 0.0f, {240, 220, 40, 255}},
        {-0.92f, -0.84f, 0.0f, {240, 220, 40, 255}},
        {-0.92f, -0.98f, 0.0f, {240, 220, 40, 255}},
    };
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    const GoldenSceneObjects objects = MakeSceneBuffers(device, vertices, indices);
    const VertexStreamSource stream{objects.vertexBuffer, sizeof(FlatVertex)};
    DrawBuffersRange quads;
    quads.topology = 0;
    quads.indexCount = 6;
    quads.vertexCount = 4;
    // The instances share one record, so the grid costs a single draw call, which the frame test
    // counts.
    quads.instanceCount = 200;
    device.DrawBuffers(objects.indexBuffer, &stream, 1, &quads, 1, device.GetVertexDeclaration(FlatLayout()), inputs);
    return objects;
}

std::vector<uint8_t> MakeTexelGrid()
{
    // Red grows with x, green with y, and blue alternates like a checker. Texel (3, 1) is 200, 80,
    // 230, because 3 + 1 is even. The largest ramp value, 60 * 3 + 20 = 200, still fits a byte.
    std::vector<uint8_t> texels;
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
            texels.insert(texels.end(), {static_cast<uint8_t>(60 * x + 20), static_cast<uint8_t>(60 * y + 20),
                                         static_cast<uint8_t>((x + y) % 2 == 0 ? 230 : 40), 255});
    }
    return texels;
}

GoldenSceneObjects DrawTexturedQuadScene(GfxDevice& device, const ShaderChannelAssignments& inputs)
{
    const std::vector<uint8_t> texels = MakeTexelGrid();
    // The id is fixed and not requested from the device, so two of these scenes alive on one
    // device would share the texture.
    const TextureID texture{41};
    GfxTextureUpload upload;
    upload.data = texels.data();
    upload.size = texels.size();
    upload.width = 4;
    upload.height = 4;
    upload.mipCount = 1;
    upload.format = 4;
    device.UploadTexture2D(texture, upload);
    device.SetTextureParams(texture, 2, 0, 1, 0, false, 0, 0.0f, 2);
    GfxTextureBinding binding;
    binding.texture = texture;
    device.SetTextures(kShaderStageFragment, 1, &binding);

    // Corners at 0.75 cover 192 of 256 pixels, which is 48 pixels for each texel. Texture
    // coordinate (0, 0) sits at the bottom left, matching the bottom-up rows of the grid.
    const TexturedVertex vertices[] = {
        {-0.75f, -0.75f, 0.0f, 0.0f, 0.0f},
        {-0.75f, 0.75f, 0.0f, 0.0f, 1.0f},
        {0.75f, 0.75f, 0.0f, 1.0f, 1.0f},
        {0.75f, -0.75f, 0.0f, 1.0f, 0.0f},
    };
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    GoldenSceneObjects objects = MakeSceneBuffers(device, vertices, indices);
    // Stored so that DeleteGoldenScene also deletes the texture.
    objects.texture = texture;
    VertexChannelsLayout layout{};
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    layout.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 12, kChannelFormatFloat, 2};
    const VertexStreamSource stream{objects.vertexBuffer, sizeof(TexturedVertex)};
    DrawBuffersRange quad;
    quad.topology = 0;
    quad.indexCount = 6;
    quad.vertexCount = 4;
    device.DrawBuffers(objects.indexBuffer, &stream, 1, &quad, 1, device.GetVertexDeclaration(layout), inputs);
    return objects;
}

void DeleteGoldenScene(GfxDevice& device, const GoldenSceneObjects& objects)
{
    device.DeleteBuffer(objects.vertexBuffer);
    device.DeleteBuffer(objects.indexBuffer);
    // The flat-colour scenes leave the texture at its default, so this test decides whether there
    // is one to delete.
    if (objects.texture.IsValid())
        device.DeleteTexture(objects.texture);
}
}
