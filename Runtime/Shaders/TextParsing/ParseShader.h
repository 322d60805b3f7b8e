#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class ShaderErrors;

namespace Vellumor
{
struct ParserShader;

// Parses one shader text for a device of the renderer. Null when the text is not a shader (the
// reason is among the messages); a record can come back with error messages too, so callers test
// the messages. Sets the current shader name from the header. One parse at a time.
std::unique_ptr<ParserShader> ParseShader(const char* text, size_t length, int32_t rendererId, ShaderErrors& errors);
}
