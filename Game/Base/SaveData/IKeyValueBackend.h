#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

namespace corvane
{
class String;
}

// Where a key-value store keeps its values: four primitive kinds under text keys. A getter answers
// the default when the key is absent; how the values are kept is the back end's own business.
class IKeyValueBackend : public corvane::Object
{
    CORVANE_CLASS(IKeyValueBackend, corvane::Object)

    virtual int32_t GetInt(corvane::String* key, int32_t defaultValue) = 0;
    virtual float GetFloat(corvane::String* key, float defaultValue) = 0;
    virtual corvane::String* GetString(corvane::String* key, corvane::String* defaultValue) = 0;
    virtual bool GetBool(corvane::String* key, bool defaultValue) = 0;
    virtual void SetInt(corvane::String* key, int32_t value) = 0;
    virtual void SetFloat(corvane::String* key, float value) = 0;
    virtual void SetString(corvane::String* key, corvane::String* value) = 0;
    virtual void SetBool(corvane::String* key, bool value) = 0;
    virtual void DeleteKey(corvane::String* key) = 0;
    // Whether the key holds a value of any kind: what tells a list's stored elements from the
    // count a damaged file announces.
    virtual bool HasKey(corvane::String* key) = 0;
    // Makes what was written durable; false when it could not (the back end has logged why, and a
    // later save tries again).
    virtual bool Save() = 0;
    // Open and close a span of writes that make one update (a list, a record, a dictionary): a back
    // end that writes out by itself never writes out half of it. Spans nest.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
};

// The name other parts of the game use for the same interface.
using IStorageBackend = IKeyValueBackend;
