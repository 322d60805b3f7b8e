/*
 * Holds the state shared by shader building in file-level variables and registers its own start-up
 * and clean-up. The shader name and the set-once flag of the level-of-detail limit are reset
 * together, while the parse stack lasts until it is cleared.
 */
#include "Runtime/Shaders/ShaderModule.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"

#include <vector>

namespace
{
std::string s_CurrentShaderName;
int32_t s_GlobalMaximumLOD = 0;
bool s_GlobalMaximumLODSet = false;
std::vector<void*> s_ParseStack;

void InitializeEntry(void*)
{
    Vellumor::InitializeModule();
}

void CleanupEntry(void*)
{
    Vellumor::CleanupModule();
}

const int s_ModuleRegistration =
    RegisterRuntimeInitializeAndCleanupAt<int>(0, &InitializeEntry, &CleanupEntry, 0, nullptr);
}

namespace Vellumor
{
void InitializeModule()
{
    // The keywords have a start-up entry of their own too; whichever runs first creates the
    // registry and the other call finds it there.
    InitShaderKeywords();
    ShaderTagRegistry::Initialize();
    ShaderParseStack::Clear();
}

void CleanupModule()
{
    ShaderParseStack::Clear();
    CleanupShaderKeywords();
    ShaderTagRegistry::Cleanup();
}

const std::string& GetCurrentShaderName()
{
    return s_CurrentShaderName;
}

void SetCurrentShaderName(const std::string& name)
{
    s_CurrentShaderName = name;
}

// The limit itself keeps its value until the next InitGlobalMaximumLOD; only the flag is dropped.
void ResetCurrentShaderName()
{
    s_CurrentShaderName.clear();
    s_GlobalMaximumLODSet = false;
}
}

void InitGlobalMaximumLOD()
{
    if (s_GlobalMaximumLODSet)
        return;
    s_GlobalMaximumLODSet = true;
    s_GlobalMaximumLOD = 2147483647;
}

int32_t GetGlobalMaximumLOD()
{
    return s_GlobalMaximumLOD;
}

namespace ShaderParseStack
{
void Push(void* pointer)
{
    s_ParseStack.push_back(pointer);
}

void* Pop()
{
    KS_ASSERT(!s_ParseStack.empty());
    void* top = s_ParseStack.back();
    s_ParseStack.pop_back();
    return top;
}

void* Top()
{
    KS_ASSERT(!s_ParseStack.empty());
    return s_ParseStack.back();
}

int32_t Size()
{
    return static_cast<int32_t>(s_ParseStack.size());
}

void Clear()
{
    // clear() would keep the capacity; swapping with an empty temporary hands the storage over to
    // be freed.
    std::vector<void*>().swap(s_ParseStack);
}
}
