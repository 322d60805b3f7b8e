#include "Benchmarks/GLESFloorFrame.h"

#include "Benchmarks/ProcessWakeups.h"

#include "Platform/Shell/DrawableStorage.h"
#include "Platform/Shell/GLESContext.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include <unistd.h>

namespace gles_floor_frame
{
// The player's headless back buffer.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Colour
{
    uint8_t r, g, b, a;
};

enum class DrawKind
{
    // Vertex colours, written without blending.
    kOpaqueColoured,
    // A texture alone, sampled nearest and written without blending, as the battle draws its band of
    // hills.
    kOpaqueTextured,
    kBlendedColoured,
    kBlendedTextured,
};

constexpr Colour kWhite{255, 255, 255, 255};

// A texture of its own for each one the battle frame's draws switch between: the draws change the
// bound texture as the engine's do.
enum TextureIndex
{
    kHillsTexture,
    kSkySpritesTexture,
    kPropSpritesTexture,
    kCoinSpritesTexture,
    kEnemyBodyTexture,
    kInterfaceAtlasTexture,
    kGlyphsTexture,
    kIconsTexture,
    kBadgeTexture,
    kMarkerTexture,
    kGuideTexture,
    kBurstTexture,
    kTextureCount,
};

// A rectangle in pixels from the top left.
struct Rect
{
    int x, y, width, height;
};

// One draw: its rectangles, their colour from the top edge to the bottom one, and its texture.
struct Draw
{
    DrawKind kind;
    std::vector<Rect> rects;
    TextureIndex texture = kHillsTexture;
    Colour top = kWhite;
    Colour bottom = kWhite;
};

constexpr Colour kClear{26, 26, 31, 255};
constexpr Colour kSkyTop{91, 143, 214, 255};
constexpr Colour kSkyBottom{134, 178, 227, 255};
constexpr Colour kSoil{90, 61, 38, 255};
constexpr Colour kHealthBar{220, 40, 40, 191};
constexpr Colour kSpriteBody{230, 90, 60, 255};
constexpr Colour kHintDim{0, 0, 0, 153};

// A sprite or label drawn where the battle frame draws it, covering the pixels it changes there: its
// bounding box's width and as many rows as those pixels fill.
Rect Covering(int x, int y, int width, int pixels)
{
    return {x, y, width, (pixels + width - 1) / width};
}

// The tapped battle frame's draws in its order, as a trace of the player shows them (frame 330 of
// the benchmark's run): the sky and soil bands (270 336 pixels), the props and sprites of the sky
// and the ground, the opaque band of hills (221 184), the coins, the enemy's body and its hit effect
// in nine draws, then the interface: its main batch, the health bar, labels, icons and the guide's
// tip. The sprites cover the pixels each draw changed, counted from the trace's framebuffer after
// every draw; the main batch covers the fragments the interface's textured draws shade (214 842, its
// quads' transparent texels included), so that each kind of program shades what it shades in the
// battle.
std::vector<Draw> BattleDraws()
{
    std::vector<Draw> draws = {
        {DrawKind::kOpaqueColoured, {{0, 0, kWidth, 154}, {0, 370, kWidth, 110}}, kHillsTexture, kSkyTop, kSkyBottom},
        {DrawKind::kBlendedTextured, {Covering(763, 0, 98, 1828)}, kSkySpritesTexture},
        {DrawKind::kBlendedTextured, {Covering(172, 0, 156, 1142)}, kSkySpritesTexture},
    };
    for (const auto& [x, y, width, pixels] : {std::tuple{114, 429, 56, 1606},
                                              {894, 423, 56, 1606},
                                              {277, 418, 72, 1552},
                                              {662, 417, 70, 1454},
                                              {783, 416, 48, 1356},
                                              {25, 428, 54, 859}})
        draws.push_back({DrawKind::kBlendedTextured, {Covering(x, y, width, pixels)}, kPropSpritesTexture});
    draws.push_back({DrawKind::kOpaqueTextured, {{0, 154, kWidth, 216}}, kHillsTexture});
    for (const auto& [x, y, width, pixels] :
         {std::tuple{87, 360, 58, 2658}, {86, 354, 58, 1971}, {738, 368, 58, 2657}, {125, 362, 58, 2563}})
        draws.push_back({DrawKind::kBlendedTextured, {Covering(x, y, width, pixels)}, kCoinSpritesTexture});
    for (const auto& [x, y, width, pixels] : {std::tuple{453, 361, 118, 10537},
                                              {454, 363, 116, 8052},
                                              {453, 361, 118, 8009},
                                              {455, 362, 116, 5905},
                                              {400, 308, 223, 8924},
                                              {423, 324, 178, 10407},
                                              {446, 347, 133, 8936},
                                              {468, 370, 90, 5860},
                                              {486, 392, 51, 1545}})
        draws.push_back({DrawKind::kBlendedTextured, {Covering(x, y, width, pixels)}, kEnemyBodyTexture});
    // Every tap bursts at the same point of the enemy, so the live bursts' sparks and flashes stack
    // there: on average as many fragments as nine soft dots of 126 x 127 pixels drawn one on another.
    draws.push_back({DrawKind::kBlendedTextured, std::vector<Rect>(9, Rect{449, 357, 126, 127}), kBurstTexture});
    const Draw interface[] = {
        {DrawKind::kBlendedTextured, {Covering(24, 500, 976, 214842)}, kInterfaceAtlasTexture},
        {DrawKind::kBlendedColoured, {{302, 48, 420, 32}}, kHillsTexture, kHealthBar, kHealthBar},
        {DrawKind::kBlendedTextured, {Covering(52, 104, 910, 4526)}, kGlyphsTexture},
        {DrawKind::kBlendedTextured, {Covering(39, 36, 955, 6209)}, kIconsTexture},
        {DrawKind::kBlendedTextured, {Covering(806, 582, 43, 1279)}, kBadgeTexture},
        {DrawKind::kBlendedColoured, {{810, 40, 120, 16}}, kHillsTexture, kHealthBar, kHealthBar},
        {DrawKind::kBlendedTextured, {Covering(810, 40, 13, 208)}, kMarkerTexture},
        {DrawKind::kBlendedTextured, {Covering(500, 314, 24, 2423)}, kGuideTexture},
        {DrawKind::kBlendedTextured, {Covering(293, 573, 438, 25356)}, kInterfaceAtlasTexture},
        {DrawKind::kBlendedTextured, {Covering(387, 591, 250, 1831)}, kGlyphsTexture},
    };
    draws.insert(draws.end(), std::begin(interface), std::end(interface));
    return draws;
}

// Once taps earn coins the guide's tip dims the screen around its holes, in about one measured frame
// of five: drawn after the interface in every fifth frame. With it and the bursts the floor shades,
// on average, the fragments that the tapped battle's measured frames shade (counted by
// Benchmarks/BattlePixelsBenchmarks.cpp: 1.11 million a frame; the floor's 1.13 million).
constexpr int kFramesADim = 5;
const Draw kHintDimDraw{DrawKind::kBlendedColoured, {{0, 0, kWidth, 635}}, kHillsTexture, kHintDim, kHintDim};

int64_t PixelsOf(const Draw& draw)
{
    int64_t pixels = 0;
    for (const Rect& rect : draw.rects)
        pixels += static_cast<int64_t>(rect.width) * rect.height;
    return pixels;
}

bool IsTextured(DrawKind kind)
{
    return kind == DrawKind::kOpaqueTextured || kind == DrawKind::kBlendedTextured;
}

bool IsBlended(DrawKind kind)
{
    return kind == DrawKind::kBlendedColoured || kind == DrawKind::kBlendedTextured;
}

struct Vertex
{
    float x, y, u, v;
    Colour colour;
};

void AppendQuad(std::vector<Vertex>& vertices, const Rect& rect, Colour topColour, Colour bottomColour)
{
    const float left = 2.0f * static_cast<float>(rect.x) / kWidth - 1.0f;
    const float right = 2.0f * static_cast<float>(rect.x + rect.width) / kWidth - 1.0f;
    const float top = 1.0f - 2.0f * static_cast<float>(rect.y) / kHeight;
    const float bottom = 1.0f - 2.0f * static_cast<float>(rect.y + rect.height) / kHeight;
    const Vertex topLeft{left, top, 0.0f, 0.0f, topColour};
    const Vertex topRight{right, top, 1.0f, 0.0f, topColour};
    const Vertex bottomLeft{left, bottom, 0.0f, 1.0f, bottomColour};
    const Vertex bottomRight{right, bottom, 1.0f, 1.0f, bottomColour};
    vertices.insert(vertices.end(), {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
}

// The textures' texels, RGBA: the hills' rolling green over the sky's colour (opaque, as the
// battle's band of hills is drawn), a round body for the world's sprites, and an atlas of
// glyph-like strokes for the interface's.
std::vector<Colour> TextureTexels(TextureIndex index, int size)
{
    std::vector<Colour> texels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            Colour& texel = texels[static_cast<size_t>(y) * size + x];
            if (index == kHillsTexture)
            {
                const double edge = size * (0.3 + 0.15 * std::sin(x * 6.2831853 / (size / 2.0)));
                texel = y < edge ? kSkyBottom : Colour{60, static_cast<uint8_t>(130 + (x + y) % 40), 70, 255};
            }
            else if (index < kInterfaceAtlasTexture || index == kBurstTexture)
            {
                const double dx = x + 0.5 - size / 2.0;
                const double dy = y + 0.5 - size / 2.0;
                texel = dx * dx + dy * dy < size * size * 0.22 ? kSpriteBody : Colour{0, 0, 0, 0};
            }
            else
            {
                texel = (x / 3 + y / 5) % 4 != 0 ? kWhite : Colour{255, 255, 255, 0};
            }
        }
    }
    return texels;
}

constexpr char kVertexShader[] = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
out vec2 vUv;
out vec4 vColour;
void main()
{
    vUv = uv;
    vColour = colour;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";
constexpr char kColouredFragmentShader[] = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
out vec4 fragment;
void main()
{
    fragment = vColour;
}
)";
constexpr char kTextureOnlyFragmentShader[] = R"(#version 300 es
precision mediump float;
uniform sampler2D image;
in vec2 vUv;
out vec4 fragment;
void main()
{
    fragment = texture(image, vUv);
}
)";
constexpr char kTexturedFragmentShader[] = R"(#version 300 es
precision mediump float;
uniform sampler2D image;
in vec2 vUv;
in vec4 vColour;
out vec4 fragment;
void main()
{
    fragment = texture(image, vUv) * vColour;
}
)";

GLuint CompileProgram(const char* fragmentSource, std::string& error)
{
    const GLuint program = glCreateProgram();
    for (const auto& [type, source] :
         {std::pair{GL_VERTEX_SHADER, kVertexShader}, {GL_FRAGMENT_SHADER, fragmentSource}})
    {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled != GL_TRUE)
        {
            char log[1024] = {};
            glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
            error = std::string("a shader did not compile: ") + log;
        }
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE && error.empty())
        error = "a program did not link";
    return program;
}

// The process's main OpenGL ES 3 context (surfaceless, as the player's headless runs make it),
// current on this thread without a surface.
struct Context
{
    ~Context()
    {
        if (shell::GetMainGLESContext() == nullptr)
            return;
        eglMakeCurrent(static_cast<EGLDisplay>(shell::GetMainGLESDisplay()), EGL_NO_SURFACE, EGL_NO_SURFACE,
                       EGL_NO_CONTEXT);
        shell::DestroyMainGLESContext();
    }

    bool Open(std::string& error)
    {
        if (!shell::CreateMainGLESContext(3) ||
            eglMakeCurrent(static_cast<EGLDisplay>(shell::GetMainGLESDisplay()), EGL_NO_SURFACE, EGL_NO_SURFACE,
                           static_cast<EGLContext>(shell::GetMainGLESContext())) != EGL_TRUE)
        {
            error = "no current OpenGL ES 3 context";
            return false;
        }
        return true;
    }
};

double ProcessCpuSeconds()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

// The colour the framebuffer holds at the pixel (from the top left).
Colour ReadPixel(int x, int y)
{
    Colour pixel{};
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

Colour Mix(Colour from, Colour to, float amount)
{
    auto mix = [amount](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * amount));
    };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

// Where the picture shows each kind of work, the colour it must show there (within rounding).
std::string CheckPicture()
{
    struct Probe
    {
        const char* what;
        int x, y;
        Colour expected;
    };
    const Probe probes[] = {
        {"the clear", 10, 760, kClear},
        {"a vertex-coloured band", 20, 120, Mix(kSkyTop, kSkyBottom, 120.5f / 154.0f)},
        {"the opaque band of hills", 20, 360, Colour{60, 139, 70, 255}},
        {"a blended panel", 310, 60, Mix(Mix(kSkyTop, kSkyBottom, 60.5f / 154.0f), kHealthBar, kHealthBar.a / 255.0f)},
        {"a textured sprite", 767, 391, kSpriteBody},
    };
    for (const Probe& probe : probes)
    {
        const Colour got = ReadPixel(probe.x, probe.y);
        const Colour want = probe.expected;
        if (std::abs(got.r - want.r) > 3 || std::abs(got.g - want.g) > 3 || std::abs(got.b - want.b) > 3)
            return std::string(probe.what) + " is not in the picture at " + std::to_string(probe.x) + ", " +
                   std::to_string(probe.y) + ": " + std::to_string(got.r) + " " + std::to_string(got.g) + " " +
                   std::to_string(got.b) + " where " + std::to_string(want.r) + " " + std::to_string(want.g) + " " +
                   std::to_string(want.b) + " belongs";
    }
    return std::string();
}
}

GLESFloorFrameRun RunGLESFloorFrames(int warmUpFrames, int measuredFrames)
{
    using namespace gles_floor_frame;
    GLESFloorFrameRun run;
    Context context;
    if (!context.Open(run.error))
        return run;

    // The storage the player's display gets (B, G, R, A where the context offers it, on which the
    // rasterizer takes its fast path for simple draws), and colour only, as the game's surface is:
    // its player settings build it without depth and stencil.
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    run.pixelOrder = shell::AllocateDrawableStorage(kWidth, kHeight, shell::DrawableStorageChoice::kPreferBGRA);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        run.error = "the framebuffer is incomplete";
        return run;
    }
    glViewport(0, 0, kWidth, kHeight);

    const GLuint coloured = CompileProgram(kColouredFragmentShader, run.error);
    const GLuint textured = CompileProgram(kTexturedFragmentShader, run.error);
    const GLuint textureOnly = CompileProgram(kTextureOnlyFragmentShader, run.error);
    if (!run.error.empty())
        return run;

    GLuint textures[kTextureCount];
    glGenTextures(kTextureCount, textures);
    for (int index = 0; index < kTextureCount; ++index)
    {
        const int size = index == kHillsTexture || index >= kInterfaceAtlasTexture ? 256 : 128;
        const std::vector<Colour> texels = TextureTexels(static_cast<TextureIndex>(index), size);
        glBindTexture(GL_TEXTURE_2D, textures[index]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        const GLint filter = index == kHillsTexture ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    std::vector<Draw> draws = BattleDraws();
    run.draws = static_cast<int>(draws.size());
    for (const Draw& draw : draws)
        run.pixelsAFrame += PixelsOf(draw);
    run.pixelsAFrame += PixelsOf(kHintDimDraw) / kFramesADim;
    draws.push_back(kHintDimDraw);
    std::vector<Vertex> vertices;
    for (const Draw& draw : draws)
        for (const Rect& rect : draw.rects)
            AppendQuad(vertices, rect, draw.top, draw.bottom);
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(kClear.r / 255.0f, kClear.g / 255.0f, kClear.b / 255.0f, 1.0f);

    const auto programOf = [&](DrawKind kind) {
        return kind == DrawKind::kOpaqueTextured ? textureOnly : IsTextured(kind) ? textured : coloured;
    };
    // The dim is the last draw, drawn only when asked for.
    auto drawFrame = [&](bool dimmed) {
        glClear(GL_COLOR_BUFFER_BIT);
        GLint first = 0;
        for (size_t index = 0; index < draws.size() - (dimmed ? 0 : 1); ++index)
        {
            const Draw& draw = draws[index];
            if (IsBlended(draw.kind))
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            glUseProgram(programOf(draw.kind));
            if (IsTextured(draw.kind))
                glBindTexture(GL_TEXTURE_2D, textures[draw.texture]);
            const GLsizei count = static_cast<GLsizei>(draw.rects.size() * 6);
            glDrawArrays(GL_TRIANGLES, first, count);
            first += count;
        }
        glFlush();
    };
    const auto dimmedFrame = [](int frame) { return frame % kFramesADim == kFramesADim - 1; };
    for (int frame = 0; frame < warmUpFrames; ++frame)
        drawFrame(dimmedFrame(frame));
    glFinish();
    const ProcessWakeups threadsAtStart = ReadProcessWakeups(getpid());
    const double start = ProcessCpuSeconds();
    for (int frame = 0; frame < measuredFrames; ++frame)
        drawFrame(dimmedFrame(frame));
    glFinish();
    const double end = ProcessCpuSeconds();
    std::map<ThreadRole, ThreadRoleShare> shares =
        ThreadRoleSharesBetween(threadsAtStart, ReadProcessWakeups(getpid()));
    if (measuredFrames > 0)
    {
        run.cpuSecondsAFrame = (end - start) / measuredFrames;
        run.mainSecondsAFrame = static_cast<double>(shares[ThreadRole::kMain].runNanoseconds) / 1e9 / measuredFrames;
        run.rendererSecondsAFrame =
            static_cast<double>(shares[ThreadRole::kRenderer].runNanoseconds) / 1e9 / measuredFrames;
        run.rendererWakeupsAFrame = static_cast<double>(shares[ThreadRole::kRenderer].wakeups) / measuredFrames;
    }
    // The picture is checked on a frame without the dim, which would darken every probe.
    drawFrame(false);
    glFinish();

    run.error = CheckPicture();
    if (run.error.empty() && glGetError() != GL_NO_ERROR)
        run.error = "the driver reported an error";
    run.ok = run.error.empty();
    return run;
}
