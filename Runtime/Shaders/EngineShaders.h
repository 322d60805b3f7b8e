#pragma once

class Shader;

// A shader the engine carries in its own code: its name, the GLSL text of its program (vertex and
// fragment stage in one text, split by VERTEX and FRAGMENT) and its shader text, whose passes name
// the program by entry 0 (vertex) and 1 (fragment) of the compiled-program blob. The program is
// GLSL ES 1.00 unless it says GLSL ES 3.00 (for devices of OpenGL ES 3 and later). With a variant
// keyword, entries 2 and 3 are the same program with that keyword defined, for the shader text's
// sub programs of that keyword; with a second one, the next two entries the same with only the
// second defined, and with a third the two after those with only the third. Further programs (for
// passes that shade differently) take the next pairs of entries, in order: a vertex entry holding
// both stages and an empty fragment entry each.
struct EngineShaderSource
{
    enum ProgramKind
    {
        kGLSLES100 = 0,
        kGLSLES300 = 1,
    };

    const char* name;
    const char* programText;
    const char* shaderText;
    ProgramKind programKind = kGLSLES100;
    // Text several shaders share: put before the program text and after the shader text.
    const char* programPrefix = nullptr;
    const char* shaderSuffix = nullptr;
    const char* variantKeyword = nullptr;
    // Program texts of their own, each GLSL ES 3.00 when it says so and else GLSL ES 1.00.
    const char* const* furtherPrograms = nullptr;
    int furtherProgramCount = 0;
    const char* secondVariantKeyword = nullptr;
    const char* thirdVariantKeyword = nullptr;
};

// Gives the shader the compiled-program blob of the source's program, as a loaded shader gets it
// (kept until the shader is parsed, so a shader not parsed yet stores it); false when it could not
// be made.
bool InstallEngineShaderPrograms(Shader& shader, const EngineShaderSource& source);

// The engine's own shader of the source, built on first request (hidden, never saved) and kept for
// the rest of the run; null while no shader can be made or while engine shaders are withheld.
Shader* GetEngineShader(const EngineShaderSource& source);
// The shader the project's shader table holds under the name, else the engine's own.
Shader* FindHiddenShader(const char* name, const EngineShaderSource& fallback);
// Withheld, only the project's own shaders are found: features that need an engine shader then
// stay off, as they do in a build whose shader table lacks them.
void SetEngineShadersWithheld(bool withheld);
// Forgets the shaders built so far (class clean-up; the objects themselves are not deleted).
void ForgetEngineShaders();
