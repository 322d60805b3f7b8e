/*
 * Creates named values and sets of them, and finds an entry by walking the list from the front.
 * The typed getters in the header build on FindEntry: their fallback is used only when it returns
 * null, so an entry whose value does not convert still gives null.
 */
#include "Game/Model/Configuration/NamedValue.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

NamedValue* NamedValue::New(corvane::String* name, corvane::Object* value)
{
    auto* made = static_cast<NamedValue*>(corvane::NewObject(corvane::ClassOf<NamedValue>()));
    made->m_Name = name;
    made->m_Value = value;
    return made;
}

NamedValueSet* NamedValueSet::New()
{
    auto* made = static_cast<NamedValueSet*>(corvane::NewObject(corvane::ClassOf<NamedValueSet>()));
    // FindEntry raises on a set without a list, so a new set gets an empty one.
    made->m_Entries = Entries::New();
    return made;
}

NamedValue* NamedValueSet::FindEntry(corvane::String* name)
{
    if (m_Entries == nullptr)
        corvane::Raise(nullptr);
    for (int32_t i = 0; i < m_Entries->get_Count(); ++i)
    {
        NamedValue* entry = m_Entries->get_Item(i);
        // With entries "a", "b", "a", looking up "a" returns index 0. Null entries are passed
        // over.
        if (entry != nullptr && corvane::String::op_Equality(entry->m_Name, name))
            return entry;
    }
    return nullptr;
}

CORVANE_DEFINE_CLASS(NamedValue, GameAssembly, "", "NamedValue", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(m_Name, corvane::kFieldPublic), CORVANE_FIELD(m_Value, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(NamedValueSet, GameAssembly, "", "NamedValueSet", corvane::kClassPublic,
                     CORVANE_FIELD(m_Entries, corvane::kFieldPublic))
