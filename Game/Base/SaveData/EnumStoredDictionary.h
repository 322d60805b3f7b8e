/*
 * Provides two stored dictionaries whose possible keys are fixed by an enumeration, one keyed by
 * the enumeration values and one by the member names as text. Both tell the StoredDictionary base
 * that no key list is kept and hand it the full key set through get_FixedKeys instead. The key
 * arrays, and the name set used to check key texts, are built on first use and then kept in the
 * instance. Each closed instantiation builds its own runtime class, tied to one of the two
 * definition classes declared first.
 */
#pragma once

#include "Game/Base/SaveData/StoredDictionary.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/GenericHashSet.h"

#include <type_traits>

// Has no data or behaviour of its own: CorvaneStaticClass of each closed EnumStoredDictionary
// passes this class as the generic definition it instantiates.
class EnumStoredDictionaryDefinition : public corvane::Object
{
    CORVANE_CLASS(EnumStoredDictionaryDefinition, corvane::Object)
};
class EnumNameStoredDictionaryDefinition : public corvane::Object
{
    CORVANE_CLASS(EnumNameStoredDictionaryDefinition, corvane::Object)
};

// A stored dictionary keyed by the members of a game enumeration: its key set is every member,
// so it keeps no key list, and key texts are member names.
template<class TKey, class TValue>
class EnumStoredDictionary : public StoredDictionary<TKey, TValue>
{
    static_assert(std::is_enum_v<TKey>);

public:
    using CorvaneSelf = EnumStoredDictionary;
    using Super = StoredDictionary<TKey, TValue>;
    using typename Super::KeyArray;
    static const corvane::Class& CorvaneStaticClass();

    static EnumStoredDictionary* New(KeyValueStore* store, corvane::String* keyPrefix,
                                     System::Collections::Generic::EqualityComparer<TKey>* comparer = nullptr)
    {
        // NewObject is given the class of this very instantiation, and Construct then supplies the
        // store and prefix, so an instance should come from New rather than from NewObject alone.
        auto* made = static_cast<EnumStoredDictionary*>(corvane::NewObject(CorvaneStaticClass()));
        made->Construct(store, keyPrefix, comparer);
        return made;
    }

    // Every member, ascending by value; the same array on every call.
    KeyArray* AllKeys()
    {
        // Null means not yet fetched. The kept array itself is handed out, so a caller that writes
        // into it changes the key set this dictionary reports.
        if (allKeys == nullptr)
            allKeys = GetEnumValues();
        return allKeys;
    }
    static KeyArray* GetEnumValues()
    {
        // The cast relies on the array for TKey's class having TKey elements, which is why the
        // class is taken from TKey itself.
        return static_cast<KeyArray*>(System::EnumServices::GetValues(corvane::ClassOf<TKey>()));
    }
    bool get_HasKeyList() override { return false; }
    KeyArray* get_FixedKeys() override { return AllKeys(); }

    KeyArray* allKeys = nullptr;
};

// A stored dictionary under text keys of which only the member names of the enumeration TEnum are
// valid: its key set is every name, so it keeps no key list.
template<class TEnum, class TValue>
class EnumNameStoredDictionary : public StoredDictionary<corvane::String*, TValue>
{
    static_assert(std::is_enum_v<TEnum>);

public:
    using CorvaneSelf = EnumNameStoredDictionary;
    using Super = StoredDictionary<corvane::String*, TValue>;
    using typename Super::KeyArray;
    using NameSetType = System::Collections::Generic::HashSet<corvane::String*>;
    static const corvane::Class& CorvaneStaticClass();

    static EnumNameStoredDictionary* New(KeyValueStore* store, corvane::String* keyPrefix)
    {
        auto* made = static_cast<EnumNameStoredDictionary*>(corvane::NewObject(CorvaneStaticClass()));
        // Keys here are texts, not enumeration values, and no comparer can be chosen: null is
        // passed on to Construct.
        made->Construct(store, keyPrefix, nullptr);
        return made;
    }

    KeyArray* Names()
    {
        if (names == nullptr)
            names = GetEnumNames();
        return names;
    }
    NameSetType* NameSet()
    {
        // Kept apart from the names array because TryParseKey needs a membership test for each
        // text, which a hash set answers without walking all names.
        if (nameSet == nullptr)
            nameSet = CreateNameSet();
        return nameSet;
    }
    static KeyArray* GetEnumNames() { return System::EnumServices::GetNames(corvane::ClassOf<TEnum>()); }
    static NameSetType* CreateNameSet()
    {
        auto* set = NameSetType::New();
        // Reads the names afresh instead of using the cached array, since this static method has
        // no instance to take it from.
        for (corvane::String* name : *GetEnumNames())
            set->Add(name);
        return set;
    }
    // The text itself (the empty text for none); valid when it is exactly a member's name.
    bool TryParseKey(corvane::String* text, corvane::String*& key) override
    {
        // The key is assigned before the test, so the caller receives the text even when the
        // result is false and must go by the result.
        key = text != nullptr ? text : corvane::String::Empty();
        return NameSet()->Contains(key);
    }
    bool get_HasKeyList() override { return false; }
    KeyArray* get_FixedKeys() override { return Names(); }

    KeyArray* names = nullptr;
    NameSetType* nameSet = nullptr;
};

// The function-local static is built once per pair of type arguments, on the first call; later
// calls return the same class object.
template<class TKey, class TValue>
const corvane::Class& EnumStoredDictionary<TKey, TValue>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<EnumStoredDictionary>(
        &GameAssembly().GetImage(), "", "EnumStoredDictionary`2", corvane::kClassPublic,
        CORVANE_DESCRIBE(EnumStoredDictionary, CORVANE_FIELD(allKeys, corvane::kFieldPrivate)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<EnumStoredDictionaryDefinition>(),
                                           {corvane::TypeOf<TKey>(), corvane::TypeOf<TValue>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}

// Works as for the value-keyed dictionary, but the first type argument recorded is the enumeration
// TEnum, although the base class is keyed by String.
template<class TEnum, class TValue>
const corvane::Class& EnumNameStoredDictionary<TEnum, TValue>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<EnumNameStoredDictionary>(
        &GameAssembly().GetImage(), "", "EnumNameStoredDictionary`2", corvane::kClassPublic,
        CORVANE_DESCRIBE(EnumNameStoredDictionary, CORVANE_FIELD(names, corvane::kFieldPrivate),
                         CORVANE_FIELD(nameSet, corvane::kFieldPrivate)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<EnumNameStoredDictionaryDefinition>(),
                                           {corvane::TypeOf<TEnum>(), corvane::TypeOf<TValue>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
