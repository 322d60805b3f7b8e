#pragma once

#include "Runtime/Shaders/TextParsing/ShaderTokens.h"

#include <cstddef>
#include <cstdint>

// One keyword of the shader text in one lexer state: its token, the value it carries and the state
// the lexer moves to after it.
struct ShaderKeyword
{
    ShaderToken token;
    int32_t value;
    // kCount: the state does not change.
    ShaderLexerState nextState;
};

// The keyword the word names in the state (ASCII case ignored), or null when the word is an
// identifier there.
const ShaderKeyword* FindShaderKeyword(ShaderLexerState state, const char* word, size_t length);
