#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

class CorvaneScriptCache;

// One serialization command list of a script class; what a command is belongs to the
// script-object serializer that builds it.
class ScriptCommandList
{
public:
    virtual ~ScriptCommandList() = default;
};

// The command lists of one class: up to 9 entries, each under a 16-bit key compared byte by byte.
// The record and its lists are allocated under the script runtime's label (MemoryLabel::Corvane).
struct ScriptCommandLists
{
    static constexpr int kMaxEntries = 9;
    struct Entry
    {
        uint8_t key[2];
        ScriptCommandList* list;
    };

    // Adds a list under the key (ignored when all entries are used); the record owns the list.
    void Add(uint16_t key, ScriptCommandList* list);
    // The first entry whose key bytes equal the key's, null when none.
    ScriptCommandList* Find(uint16_t key) const;

    Entry entries[kMaxEntries] = {};
    int count = 0;
};

// Keys of the lists built with every cache.
enum ScriptCommandListKey : uint16_t
{
    kCommandListStreamedRead = 1,
    kCommandListStreamedWrite = 3,
    kCommandListTypeTreeConvertingRead = 5,
    kCommandListTypeTree = 6,
    kCommandListRemapReferences = 263,
};

// Builds one list of a class for a key (allocated with MemoryLabel::Corvane); may raise bits in the
// caller's flag byte, which passes from each build of a record to the next. Installed by the
// script-object serializer; without one no list is built.
typedef ScriptCommandList* (*ScriptCommandListBuilder)(ScriptingClassPtr klass, uint16_t key, uint8_t& flags);
// Adds lists of its own to a class's record (the JSON serializer does).
typedef void (*ScriptCommandListExtension)(ScriptingClassPtr klass, ScriptCommandLists& lists, uint8_t& flags);

namespace ScriptCommandListCache
{
void SetBuilder(ScriptCommandListBuilder builder);
// An ordered set: adding one already present does nothing.
void AddExtension(ScriptCommandListExtension extension);
void RemoveExtension(ScriptCommandListExtension extension);
// The cache's list under the key, building and publishing the record on first use (any thread:
// the first record published wins, a losing builder destroys its own). Null for a null cache or
// an absent key.
ScriptCommandList* Find(CorvaneScriptCache* cache, uint16_t key, uint8_t& flags);
}

// Frees a record and its lists; null is ignored.
void DestroyScriptCommandLists(ScriptCommandLists* lists);
