#include "Game/Base/Json/JsonPath.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

JsonPath* JsonPath::New(corvane::String* text)
{
    auto* made = static_cast<JsonPath*>(corvane::NewObject(corvane::ClassOf<JsonPath>()));
    made->m_Text = text;
    return made;
}

corvane::Array<corvane::String*>* JsonPath::Split(corvane::String* text)
{
    auto* separators = corvane::Array<char16_t>::New(1);
    (*separators)[0] = u'.';
    return corvane::Required(text).Split(separators);
}

corvane::Array<corvane::String*>* JsonPath::ParentSegments(corvane::String* path)
{
    const int32_t lastDot = corvane::Required(path).LastIndexOf(u'.');
    if (lastDot < 0)
        return corvane::Array<corvane::String*>::New(0);
    return Split(path->Substring(0, lastDot));
}

corvane::String* JsonPath::LastSegment(corvane::String* path)
{
    const int32_t lastDot = corvane::Required(path).LastIndexOf(u'.');
    return lastDot < 0 ? path : path->Substring(lastDot + 1);
}

corvane::String* JsonPath::Parent(corvane::String* path)
{
    // Without a dot the length is -1, which the substring refuses.
    return corvane::Required(path).Substring(0, path->LastIndexOf(u'.'));
}

CORVANE_DEFINE_CLASS(JsonPath, GameAssembly, "", "JsonPath", corvane::kClassPublic,
                     CORVANE_FIELD(m_Text, corvane::kFieldPublic))
