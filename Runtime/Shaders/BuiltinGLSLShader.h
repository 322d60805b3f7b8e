#pragma once

#include <cstdint>

class Shader;

// A hidden, never saved shader of the engine's own, made from its text and one GLSL ES 1.00
// program holding both stages (the program blob entry 0, which the text's passes name), the way a
// loaded shader gets its blob. Null when no shader can be made; a shader whose program could not
// be installed still loads and draws with the error shader.
Shader* CreateBuiltinGLSLShader(const char* shaderText, const char* programText);
// The shader whose instance ID the slot holds while it lives, else a new one (its ID then stored).
Shader* GetOrCreateBuiltinGLSLShader(int32_t& slot, const char* shaderText, const char* programText);
