#include "Runtime/Scripting/Bridge/ScriptingArguments.h"

#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Logging/Assert.h"

#include <cstring>

ScriptingArguments::ScriptingArguments() : count(0)
{
    // A value slot and its tag are written when the argument is added; the references are nulled,
    // so that a method reading more arguments than were added reads null ones. Every call of a
    // script method makes one of these, the per-frame messages included.
    memset(static_cast<void*>(arguments), 0, sizeof(arguments));
}

void ScriptingArguments::AddValue(Tag tag)
{
    KS_ASSERT(count < kMaxArguments);
    arguments[count] = &values[count];
    argumentTypes[count] = tag;
    ++count;
}

void ScriptingArguments::AddReference(void* reference, Tag tag)
{
    KS_ASSERT(count < kMaxArguments);
    arguments[count] = reference;
    argumentTypes[count] = tag;
    ++count;
}

void ScriptingArguments::AddBoolean(bool value)
{
    values[count].boolean = value ? 1 : 0;
    AddValue(kTagBoolean);
}

void ScriptingArguments::AddInt(int32_t value)
{
    values[count].int32 = value;
    AddValue(kTagInt);
}

void ScriptingArguments::AddFloat(float value)
{
    values[count].float32 = value;
    AddValue(kTagFloat);
}

void ScriptingArguments::AddString(const char* utf8)
{
    // The block lives on the caller's stack, which the collector scans: the string stays alive.
    AddReference(corvane::String::New(utf8), kTagString);
}

void ScriptingArguments::AddObject(ScriptingObjectPtr object)
{
    AddReference(object, kTagObject);
}

void ScriptingArguments::AddStruct(void* structure)
{
    AddReference(structure, kTagStruct);
}

void ScriptingArguments::AddArray(ScriptingArrayPtr array)
{
    AddReference(array, kTagArray);
}

void ScriptingArguments::AddEnum(int32_t value)
{
    AddInt(value);
    argumentTypes[count - 1] = kTagEnum;
}

void ScriptingArguments::AddInt64(int64_t value)
{
    values[count].int64 = value;
    AddValue(kTagInt64);
}

void ScriptingArguments::AddIntPtr(void* value)
{
    values[count].pointer = value;
    AddValue(kTagIntPtr);
}
