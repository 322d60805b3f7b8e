#pragma once

#include "Game/Base/Generics/TextForm.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/StringBuilder.h"

#include <type_traits>

// Lists of texts held in one text: every item is escaped (a backslash doubled, then a semicolon
// preceded by a backslash) and closed by a semicolon, so "a;b" and "c" give "a\;b;c;".
class StringListCodec : public corvane::Object
{
    CORVANE_CLASS(StringListCodec, corvane::Object)

    // A null text raises the null-reference exception.
    static corvane::String* Escape(corvane::String* text);
    static corvane::String* Unescape(corvane::String* text);
    // The escaped text and its semicolon; nothing for a null text.
    static void AppendItem(System::Text::StringBuilder* builder, corvane::String* text);
    // Every element in index order; the empty text for a null or empty array.
    static corvane::String* Join(corvane::Array<corvane::String*>* texts);
    // The unescaped items; an empty list for a null or empty text. An item ends at a semicolon
    // preceded by an even number of backslashes; a closing semicolon adds no empty item.
    static System::Collections::Generic::List<corvane::String*>* Split(corvane::String* text);

    // The text forms of the elements in sequence order; null elements and elements whose text is
    // null add nothing. A null sequence gives the empty text.
    template<class Sequence>
    static corvane::String* Join(Sequence* sequence)
    {
        auto* builder = System::Text::StringBuilder::New();
        if (sequence == nullptr)
            return builder->ToString();
        for (auto element : *sequence)
            AppendElement(builder, element);
        return builder->ToString();
    }
    // The same over a live view of a collection (a dictionary's keys).
    template<class View>
    static corvane::String* JoinView(const View& view)
    {
        auto* builder = System::Text::StringBuilder::New();
        for (auto element : view)
            AppendElement(builder, element);
        return builder->ToString();
    }
    // By index, reading the count again before every element.
    template<class T>
    static corvane::String* JoinList(System::Collections::Generic::List<T>* list)
    {
        auto* builder = System::Text::StringBuilder::New();
        if (list == nullptr)
            return builder->ToString();
        for (int32_t i = 0; i < list->get_Count(); ++i)
            AppendElement(builder, list->get_Item(i));
        return builder->ToString();
    }

private:
    template<class T>
    static void AppendElement(System::Text::StringBuilder* builder, T element)
    {
        if constexpr (std::is_pointer_v<T>)
        {
            if (element == nullptr)
                return;
        }
        AppendItem(builder, TextForm::Of(element));
    }
};

// The codec's other name, used by the game's text lists.
using TextListCodec = StringListCodec;
