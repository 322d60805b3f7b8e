#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <string>
#include <vector>

namespace corvane
{
class String;
}
namespace System::Collections::Generic
{
template<class T>
class List;
}

class TextUtil : public corvane::Object
{
    CORVANE_CLASS(TextUtil, corvane::Object)

    // The texts in order with the separator between neighbours; an empty list gives the empty
    // text, a null element adds nothing, a null list raises the null-reference exception.
    static corvane::String* Join(System::Collections::Generic::List<corvane::String*>* texts, char16_t separator);
    // The pieces between the separators, empty ones included: "a;;b" gives "a", "", "b", and the
    // empty text gives one empty piece.
    static std::vector<std::string> Split(const std::string& text, char separator);
};
