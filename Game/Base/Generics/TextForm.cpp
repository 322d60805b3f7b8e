#include "Game/Base/Generics/TextForm.h"

#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/System/ObjectText.h"

#include <string>

namespace TextForm
{
namespace
{
corvane::String* FromUtf16(const std::u16string& text)
{
    return corvane::String::NewUtf16(text.data(), text.size());
}
}

corvane::String* OfObject(corvane::Object* value)
{
    if (value == nullptr)
        corvane::Raise(nullptr);
    const corvane::Class& klass = value->GetClass();
    if (&klass == &corvane::ClassOf<corvane::String>())
        return static_cast<corvane::String*>(value);
    // A class's own text conversion may answer null, which callers must see as such.
    if (!klass.IsValueType())
    {
        if (const corvane::Method* toString = klass.FindMethodInHierarchy("ToString", 0))
        {
            corvane::Object* text = corvane::InvokeMethodBoxed(*toString, value, nullptr);
            if (text == nullptr || &text->GetClass() == &corvane::ClassOf<corvane::String>())
                return static_cast<corvane::String*>(text);
        }
    }
    std::u16string text;
    corvane::AppendObjectText(text, value, u"");
    return FromUtf16(text);
}

corvane::String* OfBool(bool value)
{
    return corvane::String::New(value ? "True" : "False");
}

corvane::String* OfInt(int32_t value)
{
    return corvane::String::New(std::to_string(value).c_str());
}
}
