/*
 * Holds the non-template helpers of JsonArray and Deferred and registers the generic definitions
 * of the small generic classes.
 */
#include "Game/Base/Generics/SmallGenerics.h"

#include <string>

namespace SmallGenericParts
{
corvane::String* WrapItems(corvane::String* arrayText)
{
    // The member name must equal JsonArray's Items field, which the JSON utility matches by name:
    // [1,2] becomes {"Items":[1,2]}.
    std::u16string text = u"{\"Items\":";
    if (arrayText != nullptr)
        text.append(arrayText->GetChars(), static_cast<size_t>(arrayText->GetLength()));
    text += u'}';
    return corvane::String::NewUtf16(text.data(), text.size());
}

const corvane::Method& OneArgumentMethod(const corvane::Class& klass, const char* name)
{
    // The result is dereferenced at once, so the class must register the name with one parameter,
    // as Continuation does with Receive, the method Deferred's Then looks up.
    return *klass.FindMethod(name, 1);
}
}

CORVANE_DEFINE_CLASS(JsonArrayDefinition, GameAssembly, "", "JsonArray`1", corvane::kClassPublic,
                     corvane::GenericDefinition(1))
CORVANE_DEFINE_CLASS(DeferredDefinition, GameAssembly, "", "Deferred`1", corvane::kClassPublic,
                     corvane::GenericDefinition(1))
CORVANE_DEFINE_CLASS(DeferredContinuationDefinition, GameAssembly, "", "Deferred`1/Continuation",
                     corvane::kClassNotPublic, corvane::GenericDefinition(1))
CORVANE_DEFINE_CLASS(DeferredSourceDefinition, GameAssembly, "", "DeferredSource`1",
                     corvane::kClassPublic | corvane::kClassAbstract, corvane::GenericDefinition(1))
CORVANE_DEFINE_CLASS(OnceCallbackDefinition, GameAssembly, "", "OnceCallback`1", corvane::kClassPublic,
                     corvane::GenericDefinition(1))
