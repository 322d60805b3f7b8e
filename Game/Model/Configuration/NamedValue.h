#pragma once

#include "Game/Model/Configuration/GameValueConversion.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

namespace corvane
{
class String;
}

// One named value of a configuration: a name and any object.
class NamedValue : public corvane::Object
{
    CORVANE_CLASS(NamedValue, corvane::Object)

    static NamedValue* New(corvane::String* name, corvane::Object* value);

    // The value when it is a T; otherwise the game's value conversion to T (null for a value of
    // another class); a null value gives null.
    template<class T>
    T* GetValue()
    {
        if (m_Value == nullptr)
            return nullptr;
        if (KestrumEngine::detail::IsInstanceOf(m_Value, corvane::ClassOf<T>()))
            return static_cast<T*>(m_Value);
        return KestrumEngine::StrictCast<T>(ConvertGameValue(m_Value, corvane::ClassOf<T>()));
    }

    corvane::String* m_Name = nullptr;
    corvane::Object* m_Value = nullptr;
};

// Named values in order; names may repeat, and lookups read the first.
class NamedValueSet : public corvane::Object
{
    CORVANE_CLASS(NamedValueSet, corvane::Object)

    using Entries = System::Collections::Generic::List<NamedValue*>;

    static NamedValueSet* New();

    // The first entry of that name (ordinal equality), or null; a set without a list raises the
    // null-reference exception.
    NamedValue* FindEntry(corvane::String* name);

    template<class T>
    T* GetValue(corvane::String* name)
    {
        NamedValue* entry = FindEntry(name);
        return entry != nullptr ? entry->GetValue<T>() : nullptr;
    }
    template<class T>
    T* GetValue(corvane::String* name, T* fallback)
    {
        NamedValue* entry = FindEntry(name);
        return entry != nullptr ? entry->GetValue<T>() : fallback;
    }

    Entries* m_Entries = nullptr;
};
