#pragma once

#include "Game/Base/Json/DictListJson.h"

namespace corvane
{
class ArrayBase;
}
namespace System::Text
{
class StringBuilder;
}

// One write of one value tree into a text builder.
class DictListJson::Serializer : public corvane::Object
{
    CORVANE_CLASS(DictListJson::Serializer, corvane::Object)

    static Serializer* New();

    // In this order: null, text, boolean, list or array, dictionary, character, then WriteScalar.
    void WriteValue(corvane::Object* value);
    corvane::String* ToString();

    System::Text::StringBuilder* m_Builder = nullptr;
    // Containers open at the current position.
    int32_t m_Depth = 0;

private:
    void WriteText(corvane::String* text);
    void WriteWord(int32_t literal);
    // False when the value is no list or array.
    bool TryWriteArray(corvane::Object* value);
    // False when the value is no dictionary.
    bool TryWriteObject(corvane::Object* value);
    void WriteElements(corvane::ArrayBase* items, int32_t count);
    void WriteMember(bool first, corvane::Object* key, corvane::Object* value);
    void WriteScalar(corvane::Object* value);
    // Counts a container in; raises ArgumentException beyond the bound.
    void EnterContainer();
};
