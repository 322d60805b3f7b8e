#pragma once

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Generics/StringListCodec.h"
#include "Game/Base/Generics/StringUtil.h"
#include "Game/Base/Generics/TextForm.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/NumberParsing.h"

#include <type_traits>

class StoredDictionaryDefinition : public corvane::Object
{
    CORVANE_CLASS(StoredDictionaryDefinition, corvane::Object)
};

// The non-generic texts and messages of every stored dictionary. The separator and the suffix
// are part of the saved data's keys and never change. An entry key is prefix, separator, key
// text; the key list's key is prefix and suffix, which no entry key can equal since the character
// after the prefix differs.
namespace StoredDictionaryTexts
{
inline constexpr char kEntrySeparator[] = "/";
inline constexpr char kKeyListSuffix[] = "#keys";
inline constexpr char kNoKeySetMessage[] = "A stored dictionary has no key set: nothing was loaded";
inline constexpr char kUnreadableKeyStart[] = "A stored dictionary could not read the key '";
inline constexpr char kUnreadableKeyEnd[] = "' of its key list; the default key takes its place";

corvane::String* EntryKey(corvane::String* prefix, corvane::String* keyText);
corvane::String* KeyListKey(corvane::String* prefix);
void ReportNoKeySet();
void ReportUnreadableKey(corvane::String* keyText);
}

// A dictionary bound to a key-value store and a key prefix: every entry is kept in the store under
// a key of its own, so one entry is read, written or deleted alone. The dictionary's own entries
// are the cache of what is stored; every arrival in it and every change is announced through
// Changed. The key set of the bulk loads and deletes is a stored key list, or the fixed set a
// subclass names.
template<class TKey, class TValue>
class StoredDictionary : public System::Collections::Generic::Dictionary<TKey, TValue>
{
public:
    using CorvaneSelf = StoredDictionary;
    using Super = System::Collections::Generic::Dictionary<TKey, TValue>;
    using Base = Super;
    using KeyArray = corvane::Array<TKey>;
    using ChangedAction = System::Action2<TKey, TValue>;
    static const corvane::Class& CorvaneStaticClass();

    static constexpr bool kReferenceKey = std::is_pointer_v<TKey>;
    static constexpr bool kReferenceValue = std::is_pointer_v<TValue>;

    static StoredDictionary* New(KeyValueStore* store, corvane::String* keyPrefix,
                                 System::Collections::Generic::EqualityComparer<TKey>* comparer = nullptr)
    {
        auto* made = static_cast<StoredDictionary*>(corvane::NewObject(CorvaneStaticClass()));
        made->Construct(store, keyPrefix, comparer);
        return made;
    }
    // The base dictionary with the comparer (null: the default one), then Bind.
    void Construct(KeyValueStore* value, corvane::String* prefix,
                   System::Collections::Generic::EqualityComparer<TKey>* comparer)
    {
        this->UseComparer(comparer);
        Bind(value, prefix);
    }
    void Bind(KeyValueStore* value, corvane::String* prefix)
    {
        store = value;
        keyPrefix = prefix;
    }

    // Set: a cached key is replaced, nothing is raised.
    void Add(TKey key, TValue value) { Set(key, value); }
    // From the cache (cached or not) and from the store; nothing is announced.
    void Remove(TKey key)
    {
        Base::Remove(key);
        DeleteEntry(key);
    }
    // A key that is not cached is loaded first; the answer is the cache's.
    bool TryGetValue(TKey key, TValue* value)
    {
        if (!Base::ContainsKey(key))
            Get(key, TValue{});
        return Base::TryGetValue(key, value);
    }
    TValue Get(TKey key, TValue defaultValue)
    {
        if (IsNullKey(key))
            return defaultValue;
        TValue cached{};
        if (Base::TryGetValue(key, &cached))
            return cached;
        return LoadEntry(key, defaultValue);
    }
    // The stored value (the default when none is stored) into the cache, announced; a null
    // reference value is neither cached nor announced.
    TValue LoadEntry(TKey key, TValue defaultValue)
    {
        if (IsNullKey(key))
            return defaultValue;
        TValue value = ReadEntry(key, defaultValue);
        if constexpr (kReferenceValue)
        {
            if (value == nullptr)
                return value;
        }
        Base::set_Item(key, value);
        Announce(key, value);
        return value;
    }
    // Cached and written; a null reference value removes the entry instead. Announced either way.
    void Set(TKey key, TValue value)
    {
        if (IsNullKey(key))
            return;
        if (IsNullValue(value))
            Remove(key);
        else
        {
            Base::set_Item(key, value);
            WriteEntry(key, Base::get_Item(key));
        }
        Announce(key, value);
    }
    // Set, the whole dictionary written when it keeps a key list, and the store saved at the end
    // of the frame. A null key or value does nothing at all.
    void SetAndSave(TKey key, TValue value)
    {
        if (IsNullKey(key) || IsNullValue(value))
            return;
        Set(key, value);
        if (get_HasKeyList())
            Save();
        FlushWithin(0.0f);
    }

    void WriteEntry(TKey key, TValue value)
    {
        if (IsNullKey(key) || IsNullValue(value))
            return;
        RequireStore()->template Set<TValue>(GetEntryKey(key), value);
    }
    TValue ReadEntry(TKey key, TValue defaultValue)
    {
        if (IsNullKey(key))
            return defaultValue;
        return RequireStore()->template Get<TValue>(GetEntryKey(key), defaultValue);
    }
    void DeleteEntry(TKey key)
    {
        if (IsNullKey(key))
            return;
        RequireStore()->template DeleteKey<TValue>(GetEntryKey(key));
    }
    corvane::String* GetEntryKey(TKey key) { return StoredDictionaryTexts::EntryKey(keyPrefix, TextForm::Of(key)); }
    corvane::String* GetKeyListKey() { return StoredDictionaryTexts::KeyListKey(keyPrefix); }

    void LoadMissing(KeyArray* keys, TValue defaultValue)
    {
        if (keys == nullptr)
            return;
        for (int32_t i = 0; i < keys->get_Length(); ++i)
            Get(keys->UncheckedAt(static_cast<size_t>(i)), defaultValue);
    }
    void ReloadEntries(KeyArray* keys, TValue defaultValue)
    {
        if (keys == nullptr)
            return;
        for (int32_t i = 0; i < keys->get_Length(); ++i)
            LoadEntry(keys->UncheckedAt(static_cast<size_t>(i)), defaultValue);
    }
    void DeleteEntries(KeyArray* keys)
    {
        if (keys == nullptr)
            return;
        for (int32_t i = 0; i < keys->get_Length(); ++i)
            DeleteEntry(keys->UncheckedAt(static_cast<size_t>(i)));
    }
    void DeleteCachedEntries()
    {
        for (TKey key : Base::get_Keys())
            DeleteEntry(key);
    }

    // Every cached entry, and with a key list the list of the cached keys, so that the next load
    // finds every entry that was written.
    virtual void Save()
    {
        // The entries and the key list reach storage together: one update of the store.
        KeyValueStore::UpdateSpan span(store);
        for (auto pair : *this)
            WriteEntry(pair.get_Key(), pair.get_Value());
        if (get_HasKeyList())
            WriteKeyList();
    }
    void SaveAll()
    {
        Save();
        Flush();
    }
    // Loads what the key list names and is not cached, then writes everything back.
    void Resave()
    {
        if (get_HasKeyList())
            LoadAll(false, TValue{});
        SaveAll();
    }
    virtual void Load() { LoadAll(true, TValue{}); }
    void Load(TValue defaultValue) { LoadAll(true, defaultValue); }
    // true reads every key again, false only the keys not cached.
    void LoadAll(bool reload, TValue defaultValue)
    {
        KeyArray* keys = GetKeys();
        if (keys == nullptr)
        {
            StoredDictionaryTexts::ReportNoKeySet();
            return;
        }
        if (reload)
            ReloadEntries(keys, defaultValue);
        else
            LoadMissing(keys, defaultValue);
    }
    KeyArray* GetKeys() { return get_HasKeyList() ? ReadKeyList() : get_FixedKeys(); }
    // The stored entries of the key set and, with a key list, of every cached key (written by Set
    // before any key list named them) and the list itself; then the cache is emptied.
    virtual void Delete()
    {
        DeleteEntries(GetKeys());
        if (get_HasKeyList())
        {
            DeleteCachedEntries();
            DeleteKeyList();
        }
        Base::Clear();
    }
    void Flush() { RequireStore()->Save(); }
    void FlushWithin(float seconds) { RequireStore()->SaveWithin(seconds); }

    void WriteKeyList()
    {
        corvane::String* text = StringListCodec::JoinView(Base::get_Keys());
        RequireStore()->template Set<corvane::String*>(GetKeyListKey(), text);
    }
    // One key per listed text; a text that does not parse is reported and leaves the default key
    // in its place.
    KeyArray* ReadKeyList()
    {
        corvane::String* text = RequireStore()->template Get<corvane::String*>(GetKeyListKey(), nullptr);
        auto* texts = StringListCodec::Split(text);
        auto* keys = KeyArray::New(texts->get_Count());
        for (int32_t i = 0; i < texts->get_Count(); ++i)
        {
            TKey key{};
            if (!TryParseKey(texts->get_Item(i), key))
                StoredDictionaryTexts::ReportUnreadableKey(texts->get_Item(i));
            keys->UncheckedAt(static_cast<size_t>(i)) = key;
        }
        return keys;
    }
    void DeleteKeyList() { RequireStore()->template DeleteKey<corvane::String*>(GetKeyListKey()); }

    // Text keys take any text (null too); enumeration keys a member name or a decimal value (so
    // a value without a name comes back as written); int32 keys their decimal text; other key
    // types need a subclass that knows them.
    virtual bool TryParseKey(corvane::String* text, TKey& key)
    {
        if constexpr (std::is_same_v<TKey, corvane::String*>)
        {
            key = text;
            return true;
        }
        else
        {
            key = TKey{};
            if constexpr (std::is_enum_v<TKey>)
                return StringUtil::TryParse(text, key);
            else if constexpr (std::is_same_v<TKey, int32_t>)
                return System::NumberMembers<int32_t>::TryParse(text, key);
            else
                return false;
        }
    }
    virtual bool get_HasKeyList() { return true; }
    virtual KeyArray* get_FixedKeys() { return nullptr; }

    KeyValueStore* get_Store() { return store; }
    corvane::String* get_KeyPrefix() { return keyPrefix; }

    KeyValueStore* store = nullptr;
    corvane::String* keyPrefix = nullptr;
    ChangedAction* Changed = nullptr;

protected:
    static bool IsNullKey(TKey key)
    {
        if constexpr (kReferenceKey)
            return key == nullptr;
        else
            return false;
    }
    static bool IsNullValue(TValue value)
    {
        if constexpr (kReferenceValue)
            return value == nullptr;
        else
            return false;
    }
    void Announce(TKey key, TValue value)
    {
        if (Changed != nullptr)
            Changed->Invoke(key, value);
    }
    KeyValueStore* RequireStore()
    {
        if (store == nullptr)
            corvane::Raise(nullptr);
        return store;
    }
};

template<class TKey, class TValue>
const corvane::Class& StoredDictionary<TKey, TValue>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<StoredDictionary>(
        &GameAssembly().GetImage(), "", "StoredDictionary`2", corvane::kClassPublic,
        CORVANE_DESCRIBE(StoredDictionary, CORVANE_FIELD(store, corvane::kFieldPrivate),
                         CORVANE_FIELD(keyPrefix, corvane::kFieldPrivate),
                         CORVANE_FIELD(Changed, corvane::kFieldPublic)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<StoredDictionaryDefinition>(),
                                           {corvane::TypeOf<TKey>(), corvane::TypeOf<TValue>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
