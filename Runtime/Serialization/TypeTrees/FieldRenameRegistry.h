#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"

#include <cstring>
#include <map>
#include <set>
#include <utility>

// Old names of serialized fields: under (class name, current field name), the set of names the
// field had before. The converting reader and the JSON reader consult it when a field is missing.
// The registry keeps the text pointers it is given (literals).
class FieldRenameRegistry
{
public:
    struct TextLess
    {
        bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
    };
    struct KeyLess
    {
        bool operator()(const std::pair<const char*, const char*>& a,
                        const std::pair<const char*, const char*>& b) const
        {
            const int byClass = strcmp(a.first, b.first);
            if (byClass != 0)
                return byClass < 0;
            return strcmp(a.second, b.second) < 0;
        }
    };
    typedef std::set<const char*, TextLess, stl_allocator<const char*, MemoryLabel::Serialization>> OldNameSet;

    // Adds oldName to the set of (className, newName).
    void Add(const char* className, const char* oldName, const char* newName);
    // The set of old names of (className, newName), null when there is none.
    const OldNameSet* Find(const char* className, const char* newName) const;
    size_t GetEntryCount() const { return m_Entries.size(); }

private:
    typedef std::pair<const std::pair<const char*, const char*>, OldNameSet> Entry;
    std::map<std::pair<const char*, const char*>, OldNameSet, KeyLess, stl_allocator<Entry, MemoryLabel::Serialization>>
        m_Entries;
};

// The global registry, created at start-up with the engine's renamed fields registered.
FieldRenameRegistry& GetFieldRenameRegistry();
void RegisterRenamedField(const char* className, const char* oldName, const char* newName);
