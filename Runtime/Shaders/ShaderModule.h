#pragma once

#include <cstdint>
#include <string>

// The shader runtime's process-wide state: its start-up and clean-up, the name of the shader being
// built (used by every message about it), the global level-of-detail limit and the parser's
// pointer stack. Only one shader is built at a time.
namespace Vellumor
{
// Registers the shader keywords and the built-in tags and creates the parse stack; runs from the
// runtime initialisations.
void InitializeModule();
// Frees the parse stack, the keywords and the tag registry.
void CleanupModule();

const std::string& GetCurrentShaderName();
void SetCurrentShaderName(const std::string& name);
// Clears the current shader name and lets the next InitGlobalMaximumLOD set the limit again.
void ResetCurrentShaderName();
}

// Sets the global maximum level of detail to 2147483647 the first time it is called after start-up
// or ResetCurrentShaderName.
void InitGlobalMaximumLOD();
int32_t GetGlobalMaximumLOD();

// The shader text parser's stack of pointers.
namespace ShaderParseStack
{
void Push(void* pointer);
// The top pointer, removed; the stack must not be empty.
void* Pop();
// The top pointer, kept; the stack must not be empty.
void* Top();
int32_t Size();
// Empties the stack and frees its storage.
void Clear();
}
