#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/CoreServices/Threads/SpinLock.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// The methods of one script class that messages by name reach (SendMessage, coroutines started by
// name): each name is resolved once through the class hierarchy and remembered, a name the class
// lacks as well, so that a message sent every frame costs one hash lookup per receiver.
class MessageMethodCache
{
public:
    explicit MessageMethodCache(ScriptingClassPtr klass) : m_Class(klass) {}
    MessageMethodCache(const MessageMethodCache&) = delete;
    MessageMethodCache& operator=(const MessageMethodCache&) = delete;

    // The class's first instance method of that name, any parameter count, searching its bases
    // (FindScriptMethodByName with kFindMethodNoStatic); null when it has none.
    ScriptingMethodPtr Find(const char* name);

    // Names past this many are resolved every time rather than remembered.
    static constexpr size_t kMaxNames = 256;

private:
    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    typedef std::basic_string<char, std::char_traits<char>, stl_allocator<char, MemoryLabel::ScriptManager>> Name;
    typedef std::unordered_map<Name, ScriptingMethodPtr, NameHash, std::equal_to<>,
                               stl_allocator<std::pair<const Name, ScriptingMethodPtr>, MemoryLabel::ScriptManager>>
        MethodsByName;

    ScriptingClassPtr m_Class;
    // Messages are sent from the main thread; the lock keeps a cache shared with other threads'
    // behaviours sound all the same.
    SpinLock m_Lock;
    MethodsByName m_Methods;
};
