#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

// The arguments of one engine-to-script call: up to 10, each a value in its own 8-byte slot or a
// reference, with a tag saying which kind was added.
struct ScriptingArguments
{
    static constexpr int kMaxArguments = 10;

    enum Tag : int32_t
    {
        kTagBoolean = 0,
        kTagInt = 1,
        kTagFloat = 2,
        kTagString = 3,
        kTagObject = 4,
        kTagStruct = 5,
        kTagArray = 6,
        kTagEnum = 7,
        kTagInt64 = 8,
        kTagIntPtr = 9,
    };

    ScriptingArguments();

    void AddBoolean(bool value);
    void AddInt(int32_t value);
    void AddFloat(float value);
    // A new script string made from the UTF-8 text.
    void AddString(const char* utf8);
    void AddObject(ScriptingObjectPtr object);
    // The caller owns the structure and keeps it alive during the call.
    void AddStruct(void* structure);
    void AddArray(ScriptingArrayPtr array);
    void AddEnum(int32_t value);
    void AddInt64(int64_t value);
    void AddIntPtr(void* value);

    void** GetArgumentArray() { return arguments; }
    int GetCount() const { return count; }

    union Slot
    {
        uint8_t boolean;
        int32_t int32;
        float float32;
        int64_t int64;
        void* pointer;
    };
    Slot values[kMaxArguments];
    void* arguments[kMaxArguments];
    int32_t argumentTypes[kMaxArguments];
    int32_t count;

private:
    void AddValue(Tag tag);
    void AddReference(void* reference, Tag tag);
};
