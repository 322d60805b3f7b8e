/*
 * Owns the one process-wide shader state through a file-local pointer and registers its creation
 * and destruction with the runtime initialisation list. Create and destroy both test the pointer,
 * so a repeated call does nothing. Readers get either the raw pointer, which may be null, or a
 * reference that needs the state to exist.
 */
#include "Runtime/Shaders/GlobalShaderState.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

namespace
{
GlobalShaderState* s_GlobalShaderState = nullptr;

void CreateGlobalShaderStateAtStartup(void*)
{
    CreateGlobalShaderState();
}

void DestroyGlobalShaderStateAtShutdown(void*)
{
    DestroyGlobalShaderState();
}

// Initialising this constant is what performs the registration, before the state itself exists.
const int s_GlobalShaderStateRegistered = RegisterRuntimeInitializeAndCleanupAt<int>(
    0, &CreateGlobalShaderStateAtStartup, &DestroyGlobalShaderStateAtShutdown, 0, nullptr);
}

GlobalShaderState::GlobalShaderState() : properties(MemoryLabel::Shader) {}

GlobalShaderState::GlobalShaderState(const GlobalShaderState& other)
    : keywords(other.keywords),
      properties(other.properties, MemoryLabel::Shader),
      applyStencil(other.applyStencil)
{
}

GlobalShaderState& GlobalShaderState::operator=(const GlobalShaderState& other)
{
    keywords = other.keywords;
    properties.CopyFrom(other.properties);
    applyStencil = other.applyStencil;
    return *this;
}

GlobalShaderState* GetGlobalShaderStatePointer()
{
    return s_GlobalShaderState;
}

GlobalShaderState& GetGlobalShaderState()
{
    KS_ASSERT(s_GlobalShaderState != nullptr);
    return *s_GlobalShaderState;
}

void CreateGlobalShaderState()
{
    if (s_GlobalShaderState == nullptr)
        s_GlobalShaderState = KS_NEW_ALIGNED(GlobalShaderState, MemoryLabel::Shader, 16)();
}

void DestroyGlobalShaderState()
{
    if (s_GlobalShaderState == nullptr)
        return;
    KS_DELETE(s_GlobalShaderState, MemoryLabel::Shader);
    // Reset to null so that a later create builds a new state and a second destroy returns early.
    s_GlobalShaderState = nullptr;
}
