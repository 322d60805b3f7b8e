/*
 * Turns a loosely typed configuration value into one that fits a wanted class, with enumerations
 * as the only real conversion. NamedValue::GetValue comes here once its own class test has failed.
 */
#include "Game/Model/Configuration/GameValueConversion.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

namespace
{
// The enumeration's value whose name is the text, boxed; null when none is.
corvane::Object* EnumValueNamed(const corvane::Class& type, corvane::String* text)
{
    // Names and values are parallel arrays: the name at index 2 belongs to the value at index 2.
    corvane::Array<corvane::String*>* names = System::EnumServices::GetNames(type);
    corvane::ArrayBase* values = System::EnumServices::GetValues(type);
    for (size_t i = 0; i < names->GetLength(); ++i)
    {
        if (corvane::String::op_Equality((*names)[i], text))
            return corvane::Box(type, values->GetElementAddress(i));
    }
    return nullptr;
}
}

corvane::Object* ConvertGameValue(corvane::Object* value, const corvane::Class& type)
{
    if (value == nullptr)
        corvane::Raise(nullptr);
    // This comes before the enumeration test, so a boxed value of the enumeration itself passes
    // through unchanged.
    if (KestrumEngine::detail::IsInstanceOf(value, type))
        return value;
    if (!type.IsEnum())
        return nullptr;
    // The number is not compared with the enumeration's members, so one that matches none is
    // returned too.
    if (&value->GetClass() == &corvane::ClassOf<int32_t>())
        return value;
    if (&value->GetClass() == &corvane::ClassOf<corvane::String>())
        return EnumValueNamed(type, static_cast<corvane::String*>(value));
    return nullptr;
}
