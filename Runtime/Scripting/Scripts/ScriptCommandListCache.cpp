#include "Runtime/Scripting/Scripts/ScriptCommandListCache.h"

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace
{
typedef std::vector<ScriptCommandListExtension, stl_allocator<ScriptCommandListExtension, MemoryLabel::ScriptManager>>
    ExtensionList;

std::atomic<ScriptCommandListBuilder> s_Builder{nullptr};
Mutex s_ExtensionMutex;
ExtensionList s_Extensions;

constexpr uint16_t kBuiltKeys[] = {kCommandListStreamedRead, kCommandListStreamedWrite, kCommandListTypeTree,
                                   kCommandListRemapReferences, kCommandListTypeTreeConvertingRead};

ScriptCommandLists* BuildLists(ScriptingClassPtr klass, uint8_t& flags)
{
    ScriptCommandLists* lists = KS_NEW(ScriptCommandLists, MemoryLabel::Corvane)();
    if (ScriptCommandListBuilder builder = s_Builder.load(std::memory_order_acquire))
    {
        for (uint16_t key : kBuiltKeys)
            lists->Add(key, builder(klass, key, flags));
    }
    ExtensionList extensions;
    {
        ScopedMutexLock lock(s_ExtensionMutex);
        extensions = s_Extensions;
    }
    for (ScriptCommandListExtension extension : extensions)
        extension(klass, *lists, flags);
    return lists;
}
}

void ScriptCommandLists::Add(uint16_t key, ScriptCommandList* list)
{
    if (count == kMaxEntries)
    {
        KS_DELETE(list, MemoryLabel::Corvane);
        return;
    }
    entries[count].key[0] = static_cast<uint8_t>(key & 0xFF);
    entries[count].key[1] = static_cast<uint8_t>(key >> 8);
    entries[count].list = list;
    ++count;
}

ScriptCommandList* ScriptCommandLists::Find(uint16_t key) const
{
    for (int i = 0; i < count; ++i)
    {
        if (entries[i].key[0] == static_cast<uint8_t>(key & 0xFF) &&
            entries[i].key[1] == static_cast<uint8_t>(key >> 8))
            return entries[i].list;
    }
    return nullptr;
}

void DestroyScriptCommandLists(ScriptCommandLists* lists)
{
    if (lists == nullptr)
        return;
    for (int i = 0; i < lists->count; ++i)
        KS_DELETE(lists->entries[i].list, MemoryLabel::Corvane);
    KS_DELETE(lists, MemoryLabel::Corvane);
}

namespace ScriptCommandListCache
{
void SetBuilder(ScriptCommandListBuilder builder)
{
    s_Builder.store(builder, std::memory_order_release);
}

void AddExtension(ScriptCommandListExtension extension)
{
    ScopedMutexLock lock(s_ExtensionMutex);
    if (std::find(s_Extensions.begin(), s_Extensions.end(), extension) == s_Extensions.end())
        s_Extensions.push_back(extension);
}

void RemoveExtension(ScriptCommandListExtension extension)
{
    ScopedMutexLock lock(s_ExtensionMutex);
    s_Extensions.erase(std::remove(s_Extensions.begin(), s_Extensions.end(), extension), s_Extensions.end());
}

ScriptCommandList* Find(CorvaneScriptCache* cache, uint16_t key, uint8_t& flags)
{
    if (cache == nullptr)
        return nullptr;
    std::atomic<ScriptCommandLists*>& slot = cache->CommandListsSlot();
    ScriptCommandLists* lists = slot.load(std::memory_order_acquire);
    if (lists == nullptr)
    {
        ScriptCommandLists* built = BuildLists(cache->GetClass(), flags);
        ScriptCommandLists* expected = nullptr;
        if (slot.compare_exchange_strong(expected, built, std::memory_order_acq_rel, std::memory_order_acquire))
            lists = built;
        else
        {
            DestroyScriptCommandLists(built);
            lists = expected;
        }
    }
    return lists->Find(key);
}
}
