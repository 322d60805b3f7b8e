#include "Benchmarks/GLESFloorFrame.h"

#include "Platform/Shell/GLESContext.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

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
    kBlendedColoured,
    kBlendedTextured,
};

enum TextureIndex
{
    kHillsTexture,
    kSpriteTexture,
    kInterfaceTexture,
    kTextureCount,
};

// One draw: a rectangle in pixels from the top left, its colour from the top edge to the bottom one.
struct Quad
{
    DrawKind kind;
    int x, y, width, height;
    Colour top, bottom;
    TextureIndex texture = kSpriteTexture;
};

constexpr Colour kClear{20, 24, 40, 255};
constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kSecondBandTop{90, 140, 210, 255};
constexpr Colour kSecondBandBottom{150, 190, 230, 255};
constexpr Colour kPanel{40, 30, 20, 191};
constexpr Colour kSpriteBody{230, 90, 60, 255};

// The battle frame's draws in its order: the sky's bands, the hills over their lower part, the
// enemy and the small sprites, then the interface's panels (the buttons over the bottom panel) and
// its textured labels: 279 552, 228 352, 54 928, 307 840 and 45 000 pixels.
std::vector<Quad> BattleQuads()
{
    std::vector<Quad> quads = {
        {DrawKind::kOpaqueColoured, 0, 0, kWidth, 100, {40, 80, 170, 255}, kSecondBandTop},
        {DrawKind::kOpaqueColoured, 0, 100, kWidth, 100, kSecondBandTop, kSecondBandBottom},
        {DrawKind::kOpaqueColoured, 0, 200, kWidth, 73, kSecondBandBottom, {200, 215, 235, 255}},
        {DrawKind::kBlendedTextured, 0, 150, kWidth, 223, kWhite, kWhite, kHillsTexture},
        {DrawKind::kBlendedTextured, 412, 380, 200, 180, kWhite, kWhite, kSpriteTexture},
    };
    for (int sprite = 0; sprite < 7; ++sprite)
        quads.push_back({DrawKind::kBlendedTextured, 60 + sprite * 130, 310, 52, 52, kWhite, kWhite, kSpriteTexture});
    quads.push_back({DrawKind::kBlendedColoured, 0, 0, kWidth, 60, {10, 10, 30, 160}, {10, 10, 30, 200}});
    quads.push_back({DrawKind::kBlendedColoured, 0, 568, kWidth, 200, kPanel, kPanel});
    for (int button = 0; button < 4; ++button)
        quads.push_back(
            {DrawKind::kBlendedColoured, 40 + button * 120, 600, 100, 104, {90, 160, 60, 220}, {60, 120, 40, 220}});
    for (const auto& [x, y] : {std::pair{20, 0}, {854, 0}, {560, 590}, {720, 590}, {560, 680}})
        quads.push_back({DrawKind::kBlendedTextured, x, y, 150, 60, kWhite, kWhite, kInterfaceTexture});
    return quads;
}

struct Vertex
{
    float x, y, u, v;
    Colour colour;
};

void AppendQuad(std::vector<Vertex>& vertices, const Quad& quad)
{
    const float left = 2.0f * static_cast<float>(quad.x) / kWidth - 1.0f;
    const float right = 2.0f * static_cast<float>(quad.x + quad.width) / kWidth - 1.0f;
    const float top = 1.0f - 2.0f * static_cast<float>(quad.y) / kHeight;
    const float bottom = 1.0f - 2.0f * static_cast<float>(quad.y + quad.height) / kHeight;
    const Vertex topLeft{left, top, 0.0f, 0.0f, quad.top};
    const Vertex topRight{right, top, 1.0f, 0.0f, quad.top};
    const Vertex bottomLeft{left, bottom, 0.0f, 1.0f, quad.bottom};
    const Vertex bottomRight{right, bottom, 1.0f, 1.0f, quad.bottom};
    vertices.insert(vertices.end(), {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
}

// The textures' texels, RGBA: the hills' rolling edge over solid ground, a round body, and an
// atlas of glyph-like strokes.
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
                texel = y < edge ? Colour{0, 0, 0, 0} : Colour{60, static_cast<uint8_t>(130 + (x + y) % 40), 70, 255};
            }
            else if (index == kSpriteTexture)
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
        {"the clear", 100, 450, kClear},
        {"a vertex-coloured band", 20, 120, Mix(kSecondBandTop, kSecondBandBottom, 20.5f / 100.0f)},
        {"a blended panel", 1000, 700, Mix(kClear, kPanel, kPanel.a / 255.0f)},
        {"a textured sprite", 512, 470, kSpriteBody},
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

    GLuint renderbuffers[2];
    glGenRenderbuffers(2, renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        run.error = "the framebuffer is incomplete";
        return run;
    }
    glViewport(0, 0, kWidth, kHeight);

    const GLuint coloured = CompileProgram(kColouredFragmentShader, run.error);
    const GLuint textured = CompileProgram(kTexturedFragmentShader, run.error);
    if (!run.error.empty())
        return run;

    GLuint textures[kTextureCount];
    glGenTextures(kTextureCount, textures);
    for (int index = 0; index < kTextureCount; ++index)
    {
        const int size = index == kSpriteTexture ? 128 : 256;
        const std::vector<Colour> texels = TextureTexels(static_cast<TextureIndex>(index), size);
        glBindTexture(GL_TEXTURE_2D, textures[index]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    const std::vector<Quad> quads = BattleQuads();
    std::vector<Vertex> vertices;
    for (const Quad& quad : quads)
    {
        AppendQuad(vertices, quad);
        run.pixelsAFrame += static_cast<int64_t>(quad.width) * quad.height;
    }
    run.draws = static_cast<int>(quads.size());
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

    auto drawFrame = [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        for (size_t index = 0; index < quads.size(); ++index)
        {
            const Quad& quad = quads[index];
            if (quad.kind == DrawKind::kOpaqueColoured)
                glDisable(GL_BLEND);
            else
                glEnable(GL_BLEND);
            glUseProgram(quad.kind == DrawKind::kBlendedTextured ? textured : coloured);
            if (quad.kind == DrawKind::kBlendedTextured)
                glBindTexture(GL_TEXTURE_2D, textures[quad.texture]);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(index * 6), 6);
        }
        glFlush();
    };
    for (int frame = 0; frame < warmUpFrames; ++frame)
        drawFrame();
    glFinish();
    const double start = ProcessCpuSeconds();
    for (int frame = 0; frame < measuredFrames; ++frame)
        drawFrame();
    glFinish();
    run.cpuSecondsAFrame = measuredFrames > 0 ? (ProcessCpuSeconds() - start) / measuredFrames : 0.0;

    run.error = CheckPicture();
    if (run.error.empty() && glGetError() != GL_NO_ERROR)
        run.error = "the driver reported an error";
    run.ok = run.error.empty();
    return run;
}
