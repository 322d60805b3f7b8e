/*
 * Joins a list of strings into one by appending to a StringBuilder, with the separator between
 * neighbours only.
 */
#include "Game/Services/TextUtil.h"

#include "Game/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/StringBuilder.h"

corvane::String* TextUtil::Join(System::Collections::Generic::List<corvane::String*>* texts, char16_t separator)
{
    // A null list is raised as an error; an empty one skips the loop and gives an empty string.
    if (texts == nullptr)
        corvane::Raise(nullptr);
    System::Text::StringBuilder* joined = System::Text::StringBuilder::New();
    for (int32_t i = 0; i < texts->get_Count(); ++i)
    {
        // Written before every element but the first, so a, b, c with a comma gives "a,b,c" and a
        // single element gets no separator.
        if (i > 0)
            joined->Append(separator);
        joined->Append(texts->get_Item(i));
    }
    return joined->ToString();
}

CORVANE_DEFINE_CLASS(TextUtil, GameAssembly, "", "TextUtil", corvane::kClassPublic | corvane::kClassSealed)
