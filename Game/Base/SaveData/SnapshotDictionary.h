#pragma once

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Generics/StringUtil.h"
#include "Game/Base/Generics/TextForm.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/PersistedFields.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

#include <tuple>
#include <type_traits>

class SnapshotDictionaryDefinition : public corvane::Object
{
    CORVANE_CLASS(SnapshotDictionaryDefinition, corvane::Object)
};
class SnapshotEntryDefinition : public corvane::Object
{
    CORVANE_CLASS(SnapshotEntryDefinition, corvane::Object)
    static constexpr char kRecordName[] = "Entry";
};
class SnapshotTextValueEntryDefinition : public corvane::Object
{
    CORVANE_CLASS(SnapshotTextValueEntryDefinition, corvane::Object)
    static constexpr char kRecordName[] = "TextValueEntry";
};
class SnapshotTextEntryDefinition : public corvane::Object
{
    CORVANE_CLASS(SnapshotTextEntryDefinition, corvane::Object)
    static constexpr char kRecordName[] = "TextEntry";
};

// The warnings of every snapshot dictionary and the non-generic part of its delete.
namespace SnapshotDictionaryTexts
{
inline constexpr char kLoadCountMismatch[] = "A saved dictionary held repeated or missing entries: ";
inline constexpr char kKeysCountMismatch[] = "A saved key list held repeated or missing keys: ";
inline constexpr char kTextCountMismatch[] = "A saved dictionary of texts held repeated or unreadable entries: ";
inline constexpr char kMissingKeyStart[] = "A key is missing from the saved key list '";
inline constexpr char kRepeatedKeyStart[] = "The key '";
inline constexpr char kRepeatedKeyMiddle[] = "' is repeated in the saved key list '";
inline constexpr char kKeyListEnd[] = "'";
inline constexpr char kPresentKeyStart[] = "The dictionary already holds the key '";
inline constexpr char kPresentKeyEnd[] = "'; its value stays";

void WarnCountMismatch(const char* text, corvane::String* storeKey);
void WarnMissingKey(corvane::String* storeKey);
void WarnRepeatedKey(corvane::String* keyText, corvane::String* storeKey);
void WarnPresentKey(corvane::String* keyText);
// The stored element count under the key, or -1 when none (or a damaged one) is stored.
int32_t StoredCount(KeyValueStore* store, corvane::String* key);
}

// A dictionary written to a key-value store as one list of records under one key and read back
// whole. It holds no store: the owner hands one in at every load and save, and nothing is stored
// on change. Four stored forms: key-value records, keys only, keys with values as text, and keys
// and values both as text; the one delete serves them all.
template<class TKey, class TValue>
class SnapshotDictionary : public System::Collections::Generic::Dictionary<TKey, TValue>
{
public:
    using CorvaneSelf = SnapshotDictionary;
    using Super = System::Collections::Generic::Dictionary<TKey, TValue>;
    using Base = Super;
    static const corvane::Class& CorvaneStaticClass();

    // The stored records; their field names are part of the stored keys.
    template<class K, class V, class Definition>
    class Record : public corvane::Object
    {
    public:
        using CorvaneSelf = Record;
        using Super = corvane::Object;
        using PersistAllPublicOf = Record;
        static const corvane::Class& CorvaneStaticClass()
        {
            CORVANE_QUIET_OFFSETOF_BEGIN
            static const corvane::Class& klass = corvane::detail::BuildReferenceClass<Record>(
                &GameAssembly().GetImage(), "", Definition::kRecordName, corvane::kClassPublic,
                CORVANE_DESCRIBE(Record, CORVANE_FIELD(Key, corvane::kFieldPublic),
                                 CORVANE_FIELD(Value, corvane::kFieldPublic)),
                corvane::detail::GenericInstanceOf{&corvane::ClassOf<Definition>(),
                                                   {corvane::TypeOf<TKey>(), corvane::TypeOf<TValue>()}});
            CORVANE_QUIET_OFFSETOF_END
            return klass;
        }
        static auto PersistedFields()
        {
            return std::tuple{PublicField("Key", &Record::Key), PublicField("Value", &Record::Value)};
        }
        static Record* New(K key, V value)
        {
            auto* made = static_cast<Record*>(corvane::NewObject(CorvaneStaticClass()));
            made->Key = key;
            made->Value = value;
            return made;
        }
        K Key{};
        V Value{};
    };
    using Entry = Record<TKey, TValue, SnapshotEntryDefinition>;
    using TextValueEntry = Record<TKey, corvane::String*, SnapshotTextValueEntryDefinition>;
    using TextEntry = Record<corvane::String*, corvane::String*, SnapshotTextEntryDefinition>;

    static SnapshotDictionary* New()
    {
        return static_cast<SnapshotDictionary*>(corvane::NewObject(CorvaneStaticClass()));
    }

    void Save(KeyValueStore* store, corvane::String* key)
    {
        auto* list = System::Collections::Generic::List<Entry*>::New();
        for (auto pair : *this)
            list->Add(Entry::New(pair.get_Key(), pair.get_Value()));
        Checked(store)->SetArray(key, list);
    }
    void SaveAndFlush(KeyValueStore* store, corvane::String* key)
    {
        Save(store, key);
        store->Save();
    }
    void SaveKeys(KeyValueStore* store, corvane::String* key)
    {
        auto* list = System::Collections::Generic::List<TKey>::New();
        for (TKey each : Base::get_Keys())
            list->Add(each);
        Checked(store)->SetArray(key, list);
    }
    // A null reference value raises the null-reference exception before anything is written.
    void SaveWithTextValues(KeyValueStore* store, corvane::String* key)
    {
        auto* list = System::Collections::Generic::List<TextValueEntry*>::New();
        for (auto pair : *this)
            list->Add(TextValueEntry::New(pair.get_Key(), TextForm::Of(pair.get_Value())));
        Checked(store)->SetArray(key, list);
    }
    void SaveAsText(KeyValueStore* store, corvane::String* key)
    {
        auto* list = System::Collections::Generic::List<TextEntry*>::New();
        for (auto pair : *this)
            list->Add(TextEntry::New(TextForm::Of(pair.get_Key()), TextForm::Of(pair.get_Value())));
        Checked(store)->SetArray(key, list);
    }

    // Every load empties the dictionary first, then reads the stored list (nothing stored leaves
    // it empty, silently); missing records and repeated keys are skipped and warned about once.
    void Load(KeyValueStore* store, corvane::String* key)
    {
        LoadRecords<Entry>(store, key, SnapshotDictionaryTexts::kLoadCountMismatch,
                           [&](Entry* record) { Base::set_Item(record->Key, record->Value); });
    }
    // Every stored key gets the one value; a missing or repeated key is warned about at once.
    void LoadKeys(KeyValueStore* store, corvane::String* key, TValue value)
    {
        Base::Clear();
        auto* list = Checked(store)->template GetList<TKey>(key);
        if (list == nullptr || list->get_Count() <= 0)
            return;
        for (int32_t i = 0; i < list->get_Count(); ++i)
        {
            TKey element = list->get_Item(i);
            if (IsMissing(element))
                SnapshotDictionaryTexts::WarnMissingKey(key);
            else if (Base::ContainsKey(element))
                SnapshotDictionaryTexts::WarnRepeatedKey(TextForm::Of(element), key);
            else
                Base::Add(element, value);
        }
        WarnOnMismatch(list->get_Count(), SnapshotDictionaryTexts::kKeysCountMismatch, key);
    }
    void LoadWithTextValues(KeyValueStore* store, corvane::String* key)
    {
        LoadRecords<TextValueEntry>(store, key, SnapshotDictionaryTexts::kTextCountMismatch,
                                    [&](TextValueEntry* record) {
                                        TValue value{};
                                        if (StringUtil::TryParse(record->Value, value))
                                            Base::set_Item(record->Key, value);
                                    });
    }
    // The value text is read only when the key text was.
    void LoadFromText(KeyValueStore* store, corvane::String* key)
    {
        LoadRecords<TextEntry>(store, key, SnapshotDictionaryTexts::kTextCountMismatch, [&](TextEntry* record) {
            TKey parsedKey{};
            if (!StringUtil::TryParse(record->Key, parsedKey))
                return;
            TValue value{};
            if (StringUtil::TryParse(record->Value, value))
                Base::set_Item(parsedKey, value);
        });
    }

    // Adds an absent key; a present one keeps its value, with a warning naming the key.
    bool TryAdd(TKey key, TValue value)
    {
        if (!Base::ContainsKey(key))
        {
            Base::Add(key, value);
            return true;
        }
        SnapshotDictionaryTexts::WarnPresentKey(TextForm::Of(key));
        return false;
    }

    // Every key any of the four forms stored under the key: the count, every element and the
    // fields of every element record.
    static void Delete(KeyValueStore* store, corvane::String* key)
    {
        const int32_t count = SnapshotDictionaryTexts::StoredCount(Checked(store), key);
        for (int32_t i = 0; i < count; ++i)
        {
            corvane::String* element = KeyValueStore::ArrayElementKey(key, i);
            store->DeleteKey<Entry*>(element);
            store->DeleteKey<TextEntry*>(element);
        }
        store->DeleteArray(key);
    }

private:
    static KeyValueStore* Checked(KeyValueStore* store)
    {
        if (store == nullptr)
            corvane::Raise(nullptr);
        return store;
    }
    template<class T>
    static bool IsMissing(T element)
    {
        if constexpr (std::is_pointer_v<T>)
            return element == nullptr;
        else
            return false;
    }
    template<class R, class Put>
    void LoadRecords(KeyValueStore* store, corvane::String* key, const char* mismatch, Put put)
    {
        Base::Clear();
        auto* list = Checked(store)->template GetList<R*>(key);
        if (list == nullptr || list->get_Count() <= 0)
            return;
        for (int32_t i = 0; i < list->get_Count(); ++i)
        {
            // A record whose key was lost in storage is damaged data: skipped like a missing one.
            R* record = list->get_Item(i);
            if (record != nullptr && !IsMissing(record->Key))
                put(record);
        }
        WarnOnMismatch(list->get_Count(), mismatch, key);
    }
    void WarnOnMismatch(int32_t stored, const char* text, corvane::String* key)
    {
        if (stored != Base::get_Count())
            SnapshotDictionaryTexts::WarnCountMismatch(text, key);
    }
};

template<class TKey, class TValue>
const corvane::Class& SnapshotDictionary<TKey, TValue>::CorvaneStaticClass()
{
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<SnapshotDictionary>(
        &GameAssembly().GetImage(), "", "SnapshotDictionary`2", corvane::kClassPublic,
        [](corvane::detail::ClassBuilder&) {},
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<SnapshotDictionaryDefinition>(),
                                           {corvane::TypeOf<TKey>(), corvane::TypeOf<TValue>()}});
    return klass;
}
