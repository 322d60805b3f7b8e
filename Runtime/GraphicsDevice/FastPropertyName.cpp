#include "Runtime/GraphicsDevice/FastPropertyName.h"

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"

#include <cstring>
#include <map>
#include <mutex>

namespace
{
const char kNotInitializedName[] = "<noninit>";

// Names declared by static initialisers before the registry exists, in declaration order. The
// list grows as needed; it is kept for the life of the process so that a registry started again
// resolves them again.
struct PendingName
{
    int32_t* slot;
    const char* name;
};
PendingName* s_PendingNames = nullptr;
size_t s_PendingNameCount = 0;
size_t s_PendingNameCapacity = 0;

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

// Shaders and materials are built on loading threads as well as the main thread: the map, the
// table and the pending list change only under this lock. std::mutex is constant-initialised, so
// static initialisers of any order may take it.
std::mutex s_Lock;

void Remember(int32_t* slot, const char* name)
{
    if (s_PendingNameCount == s_PendingNameCapacity)
    {
        const size_t capacity = s_PendingNameCapacity == 0 ? 64 : s_PendingNameCapacity * 2;
        s_PendingNames =
            static_cast<PendingName*>(KS_REALLOC(s_PendingNames, capacity * sizeof(PendingName), MemoryLabel::Shader));
        s_PendingNameCapacity = capacity;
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

// The index of the name, registered when new. The lock is held and the registry runs.
int32_t RegisterLocked(const char* name)
{
    const NameMap::const_iterator found = s_NameMap->find(name);
    if (found != s_NameMap->end())
        return found->second;

    char* copy = DuplicateString(name, MemoryLabel::Shader);
    int32_t assigned = BuiltinIndexOf(copy);
    if (assigned == FastPropertyName::kNotInitialized)
    {
        assigned = static_cast<int32_t>(s_RegisteredNames->size());
        s_RegisteredNames->push_back(copy);
    }
    s_NameMap->emplace(copy, assigned);
    return assigned;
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
    std::lock_guard<std::mutex> lock(s_Lock);
    if (s_NameMap == nullptr)
    {
        // Only declarations made before start-up are replayed; a name asked for after the
        // clean-up (by shutdown code) stays unresolved.
        if (s_State == RegistryState::kNotStarted)
            Remember(&index, name);
        return;
    }
    index = RegisterLocked(name);
}

int32_t FastPropertyName::LookupOrRegister(const char* name)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_NameMap != nullptr ? RegisterLocked(name) : kNotInitialized;
}

int32_t FastPropertyName::FindIndexByHash(uint32_t hash)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    int32_t index = kNotInitialized;
    if (s_NameMap == nullptr)
        return index;
    for (const auto& entry : *s_NameMap)
    {
        if (PropertyNameHash(entry.first) == hash)
            index = entry.second;
    }
    return index;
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
    {
        // The table may move while another thread registers; the name texts themselves never do.
        std::lock_guard<std::mutex> lock(s_Lock);
        if (s_RegisteredNames == nullptr || static_cast<size_t>(position) >= s_RegisteredNames->size())
            return kNotInitializedName;
        return (*s_RegisteredNames)[static_cast<size_t>(position)];
    }
    }
}

uint32_t PropertyNameHash(const char* name)
{
    return Crc32Finish(Crc32Update(Crc32Init(), name, strlen(name))) & 0x0FFFFFFFu;
}

void InitializeShaderPropertyNames()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    if (s_NameMap != nullptr)
        return;
    InitBuiltinParamNames();
    s_NameMap = KS_NEW_ALIGNED(NameMap, MemoryLabel::Shader, 16)();
    s_RegisteredNames = KS_NEW_ALIGNED(dynamic_array<const char*>, MemoryLabel::Shader, 16)(MemoryLabel::DynamicArray);
    s_State = RegistryState::kRunning;
    // In declaration order, so the first declared of two equal texts is the one that registers it.
    for (size_t i = 0; i < s_PendingNameCount; ++i)
        *s_PendingNames[i].slot = RegisterLocked(s_PendingNames[i].name);
}

void CleanupShaderPropertyNames()
{
    std::lock_guard<std::mutex> lock(s_Lock);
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
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_State == RegistryState::kRunning;
}
