#pragma once

#include "Game/Base/Json/JsonDocument.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <type_traits>

// The array at the path of the data as a T array (T a class): strings take each element's text,
// elements of other classes stay null. No node at the path gives null; a node that is not an
// array, or an absent element, raises the null-reference exception.
template<class T>
corvane::Array<T*>* ReadJsonArray(JsonDocument* data, corvane::String* key)
{
    if (data == nullptr)
        corvane::Raise(nullptr);
    JsonTreeNode* node = data->Get(key);
    if (node == nullptr)
        return nullptr;
    JsonTreeArray* view = node->AsArrayNode();
    if (view == nullptr)
        corvane::Raise(nullptr);
    const int32_t count = view->Count();
    auto* elements = corvane::Array<T*>::New(count);
    if constexpr (std::is_same_v<T, corvane::String>)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            JsonTreeNode* element = view->GetAt(i);
            if (element == nullptr)
                corvane::Raise(nullptr);
            (*elements)[static_cast<size_t>(i)] = KestrumEngine::StrictCast<corvane::String>(element->GetText());
        }
    }
    return elements;
}
