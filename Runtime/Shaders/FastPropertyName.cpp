#include "Runtime/Shaders/FastPropertyName.h"

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace
{
const char kNotInitializedName[] = "<noninit>";

// Names declared by static initialisers before the registry exists. Constant-initialised, so it is
// usable from any static initialiser whatever their order.
struct PendingName
{
    int32_t* slot;
    const char* name;
};
constexpr int kMaxPendingNames = 500;
PendingName s_PendingNames[kMaxPendingNames];
int s_PendingNameCount = 0;

enum class RegistryState
{
    kNotStarted,
    kRunning,
    kCleanedUp,
};
RegistryState s_State = RegistryState::kNotStarted;

// Name copies (label "Shader") to index, in byte-wise name order; built-in names included.
typedef std::map<const char*, int32_t, CStringLess> NameMap;
NameMap* s_NameMap = nullptr;
// The registered (non-built-in) names by index; the texts are the map's copies.
dynamic_array<const char*>* s_RegisteredNames = nullptr;

void Remember(int32_t* slot, const char* name)
{
    // Overflow would write past the table; the limit only grows with the engine's own code.
    if (s_PendingNameCount == kMaxPendingNames)
    {
        fprintf(stderr, "Too many shader property names declared before start-up (more than %d)\n", kMaxPendingNames);
        abort();
    }
    s_PendingNames[s_PendingNameCount++] = PendingName{slot, name};
}

int32_t BuiltinIndexOf(const char* name)
{
    int position;
    if (FindBuiltinVectorParam(name, &position))
        return static_cast<int32_t>(FastPropertyName::kBuiltinVectorBits | static_cast<uint32_t>(position));
    if (FindBuiltinMatrixParam(name, &position))
        return static_cast<int32_t>(FastPropertyName::kBuiltinMatrixBits | static_cast<uint32_t>(position));
    if (FindBuiltinTexEnvParam(name, &position))
        return static_cast<int32_t>(FastPropertyName::kBuiltinTexEnvBits | static_cast<uint32_t>(position));
    return FastPropertyName::kNotInitialized;
}

void InitializeEntry(void*)
{
    InitializeShaderPropertyNames();
}

void CleanupEntry(void*)
{
    CleanupShaderPropertyNames();
}

const int s_RuntimeEntryRegistered =
    RegisterRuntimeInitializeAndCleanupAt<int>(0, &InitializeEntry, &CleanupEntry, 0, nullptr);
}

void FastPropertyName::Init(const char* name)
{
    if (s_NameMap == nullptr)
    {
        // Only declarations made before start-up are replayed; a name asked for after the
        // clean-up (by shutdown code) stays unresolved.
        if (s_State == RegistryState::kNotStarted)
            Remember(&index, name);
        return;
    }
    const NameMap::const_iterator found = s_NameMap->find(name);
    if (found != s_NameMap->end())
    {
        index = found->second;
        return;
    }

    char* copy = DuplicateString(name, MemoryLabel::Shader);
    int32_t assigned = BuiltinIndexOf(copy);
    if (assigned == kNotInitialized)
    {
        assigned = static_cast<int32_t>(s_RegisteredNames->size());
        s_RegisteredNames->push_back(copy);
    }
    index = assigned;
    s_NameMap->emplace(copy, assigned);
}

const char* FastPropertyName::GetName() const
{
    if (index == kNotInitialized)
        return kNotInitializedName;
    const uint32_t bits = static_cast<uint32_t>(index);
    const int position = static_cast<int>(bits & kPositionMask);
    switch (bits & kKindMask)
    {
    case kBuiltinVectorBits:
        return position < kBuiltinVectorParamCount ? GetBuiltinVectorParamName(position) : kNotInitializedName;
    case kBuiltinMatrixBits:
        return position < kBuiltinMatrixParamCount ? GetBuiltinMatrixParamName(position) : kNotInitializedName;
    case kBuiltinTexEnvBits:
        return position < kBuiltinTexEnvParamCount ? GetBuiltinTexEnvParamName(position) : kNotInitializedName;
    default:
        if (s_RegisteredNames == nullptr || static_cast<size_t>(position) >= s_RegisteredNames->size())
            return kNotInitializedName;
        return (*s_RegisteredNames)[static_cast<size_t>(position)];
    }
}

void InitializeShaderPropertyNames()
{
    if (s_NameMap != nullptr)
        return;
    InitBuiltinParamNames();
    s_NameMap = KS_NEW_ALIGNED(NameMap, MemoryLabel::Shader, 16)();
    s_RegisteredNames = KS_NEW_ALIGNED(dynamic_array<const char*>, MemoryLabel::Shader, 16)(MemoryLabel::DynamicArray);
    s_State = RegistryState::kRunning;
    // In declaration order, so the first declared of two equal texts is the one that registers it.
    for (int i = 0; i < s_PendingNameCount; ++i)
    {
        FastPropertyName name;
        name.Init(s_PendingNames[i].name);
        *s_PendingNames[i].slot = name.index;
    }
}

void CleanupShaderPropertyNames()
{
    if (s_NameMap == nullptr)
        return;
    for (const auto& entry : *s_NameMap)
        KS_FREE(const_cast<char*>(entry.first), MemoryLabel::Shader);
    KS_DELETE(s_NameMap, MemoryLabel::Shader);
    s_NameMap = nullptr;
    KS_DELETE(s_RegisteredNames, MemoryLabel::Shader);
    s_RegisteredNames = nullptr;
    CleanupBuiltinParamNames();
    s_State = RegistryState::kCleanedUp;
}

bool AreShaderPropertyNamesRunning()
{
    return s_State == RegistryState::kRunning;
}
