#pragma once

#include "Game/SaveData/IKeyValueBackend.h"
#include "Game/SaveData/StoredValueKind.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <tuple>

class ObjectRegistry;
namespace corvane
{
class Enumerator;
}

// The game's save-data store: typed values under text keys, kept in one or more back ends. Every
// write, delete and save goes to every back end in list order; every read is answered by the
// active back end alone. Doubles and date-times are stored as texts, lists as a count key and one
// key per element, records as a marker key and one key per persisted field, engine objects as the
// id under which a registry names them.
class KeyValueStore : public corvane::Object
{
    CORVANE_CLASS(KeyValueStore, corvane::Object)

public:
    using BackendList = System::Collections::Generic::List<IKeyValueBackend*>;
    using ObjectsById = System::Collections::Generic::Dictionary<corvane::String*, KestrumEngine::Object*>;
    using IdsByObject = System::Collections::Generic::Dictionary<KestrumEngine::Object*, corvane::String*>;
    using RegistryArray = corvane::Array<ObjectRegistry*>;

    // The back end (null included) is the only and active one.
    static KeyValueStore* New(IKeyValueBackend* backend, RegistryArray* registries = nullptr);
    // Every element in order; the given one is made active (it must be among them).
    static KeyValueStore* New(corvane::Array<IKeyValueBackend*>* backends, IKeyValueBackend* active,
                              RegistryArray* registries = nullptr);

    void AddBackend(IKeyValueBackend* backend);
    void AddBackend(IKeyValueBackend* backend, bool makeActive);
    void AddBackends(corvane::Array<IKeyValueBackend*>* backends);
    // A back end that is not in the list raises ArgumentException and changes nothing.
    void SetActiveBackend(IKeyValueBackend* backend);
    // Removing the active back end raises ArgumentException; otherwise whether one was removed.
    bool RemoveBackend(IKeyValueBackend* backend);
    IKeyValueBackend* get_ActiveBackend() { return m_ActiveBackend; }
    BackendList* get_Backends() { return m_Backends; }

    // Typed values: the kind is decided from T alone.
    template<class T>
    T Get(corvane::String* key, T defaultValue);
    template<class T>
    T Get(corvane::String* key)
    {
        return Get<T>(key, T{});
    }
    template<class T>
    void Set(corvane::String* key, T value);
    template<class T>
    void DeleteKey(corvane::String* key);

    // bool, int32, float, double, text and int32 enumerations. A double is kept as its text with
    // 15 significant digits and read with every number style of the invariant culture.
    bool GetPrimitive(corvane::String* key, bool defaultValue);
    int32_t GetPrimitive(corvane::String* key, int32_t defaultValue);
    float GetPrimitive(corvane::String* key, float defaultValue);
    double GetPrimitive(corvane::String* key, double defaultValue);
    corvane::String* GetPrimitive(corvane::String* key, corvane::String* defaultValue);
    void SetPrimitive(corvane::String* key, bool value);
    void SetPrimitive(corvane::String* key, int32_t value);
    void SetPrimitive(corvane::String* key, float value);
    void SetPrimitive(corvane::String* key, double value);
    void SetPrimitive(corvane::String* key, corvane::String* value);

    // Whole Unix seconds as decimal text; a text that is not an int64 reads as the default.
    void SetDateTime(corvane::String* key, System::DateTime value);
    System::DateTime GetDateTime(corvane::String* key, System::DateTime defaultValue);

    // A count key and one key per element. Writing a shorter list removes the element keys the
    // longer one left behind; a null list raises NullReferenceException before anything is
    // written.
    template<class E>
    void SetArray(corvane::String* key, System::Collections::Generic::List<E>* list);
    // The default when no count is stored; a corrupted count is logged and gives the default too.
    template<class E>
    System::Collections::Generic::List<E>* GetArray(corvane::String* key,
                                                    System::Collections::Generic::List<E>* defaultList = nullptr);
    // The count key and every element key.
    void DeleteArray(corvane::String* key);

    // Records: a marker key holding true while the record is stored, and one key per persisted
    // field written through the typed operations again.
    template<class T>
    void SetRecord(corvane::String* key, T value);
    template<class T>
    T GetRecord(corvane::String* key, T defaultValue);
    template<class T>
    void DeleteRecord(corvane::String* key);

    // Engine objects, by the id their registry gives them. An unregistered object is a warning
    // and writes nothing; a destroyed one is written as the empty text.
    void SetObjectReference(corvane::String* key, KestrumEngine::Object* object);
    template<class T>
    T GetObjectReference(corvane::String* key, T defaultValue);
    // Rebuilds both reference tables from the registries (null: both empty).
    void SetRegistries(RegistryArray* registries);
    ObjectsById* get_IdToObject() { return m_IdToObject; }
    void set_IdToObject(ObjectsById* table) { m_IdToObject = table; }
    IdsByObject* get_ObjectToId() { return m_ObjectToId; }
    void set_ObjectToId(IdsByObject* table) { m_ObjectToId = table; }

    void DeleteKeyEverywhere(corvane::String* key);
    // Saves every back end now; a pending delayed save stays pending.
    void Save();
    // One save within the given seconds of game time, at the end of a frame: any number of
    // requests while one is pending give one save, at the earliest requested time. Without a
    // coroutine runner the store saves at once.
    void SaveWithin(float seconds);
    bool get_SavePending() { return m_SavePending; }
    float get_SaveDelay() { return m_SaveDelay; }

    static corvane::String* CountKey(corvane::String* key);
    static corvane::String* ElementKey(corvane::String* key, int32_t index);
    static corvane::String* RecordMarkerKey(corvane::String* key);
    static corvane::String* RecordFieldKey(corvane::String* key, corvane::String* fieldName);

    // The fixed texts of the key schemes: lists start with kListPrefix, records with
    // kRecordPrefix, so neither meets the other or a plain key.
    static constexpr char kListPrefix[] = "[]";
    static constexpr char kCountSuffix[] = "#count";
    static constexpr char kElementSeparator[] = "#";
    static constexpr char kRecordPrefix[] = "{}";
    static constexpr char kFieldSeparator[] = ".";

    // System.InvalidCastException naming the key and the type; nothing has been written.
    [[noreturn]] static void RaiseUnsupportedKind(corvane::String* key, const corvane::Class& type);

private:
    void Initialize(RegistryArray* registries);
    // The registered object the stored id names (null for a null target); false when the
    // default applies: no id, or an id no registry gives (logged).
    bool LookUpReference(corvane::String* key, KestrumEngine::Object*& target);
    // The stored element count: -1 when absent; a count below -1 is logged and read as -1.
    int32_t ReadCount(corvane::String* key);
    void DeleteElements(corvane::String* key, int32_t from, int32_t to);
    corvane::Enumerator DelayedSave();

    BackendList* m_Backends = nullptr;
    bool m_SavePending = false;
    float m_SaveDelay = 0.0f;
    IKeyValueBackend* m_ActiveBackend = nullptr;
    ObjectsById* m_IdToObject = nullptr;
    IdsByObject* m_ObjectToId = nullptr;
};

template<class T>
T KeyValueStore::Get(corvane::String* key, T defaultValue)
{
    if constexpr (StoredValueKind::DateTime<T>)
        return GetDateTime(key, defaultValue);
    else if constexpr (StoredValueKind::List<T>)
    {
        using Element = typename StoredValueKind::ListTraits<T>::Element;
        T list = GetArray<Element>(key, defaultValue);
        return list != nullptr ? list : System::Collections::Generic::List<Element>::New();
    }
    else if constexpr (StoredValueKind::EngineObject<T>)
        return GetObjectReference<T>(key, defaultValue);
    else if constexpr (StoredValueKind::Int32Enum<T>)
        return static_cast<T>(GetPrimitive(key, static_cast<int32_t>(defaultValue)));
    else if constexpr (StoredValueKind::Primitive<T>)
        return GetPrimitive(key, defaultValue);
    else if constexpr (StoredValueKind::Unsupported<T>)
        RaiseUnsupportedKind(key, corvane::ClassOf<T>());
    else
    {
        static_assert(StoredValueKind::Record<T>, "a record type declares its PersistedFields()");
        return GetRecord<T>(key, defaultValue);
    }
}

template<class T>
void KeyValueStore::Set(corvane::String* key, T value)
{
    if constexpr (StoredValueKind::DateTime<T>)
        SetDateTime(key, value);
    else if constexpr (StoredValueKind::List<T>)
        SetArray(key, value);
    else if constexpr (StoredValueKind::EngineObject<T>)
        SetObjectReference(key, value);
    else if constexpr (StoredValueKind::Int32Enum<T>)
        SetPrimitive(key, static_cast<int32_t>(value));
    else if constexpr (StoredValueKind::Primitive<T>)
        SetPrimitive(key, value);
    else if constexpr (StoredValueKind::Unsupported<T>)
        RaiseUnsupportedKind(key, corvane::ClassOf<T>());
    else
    {
        static_assert(StoredValueKind::Record<T>, "a record type declares its PersistedFields()");
        SetRecord<T>(key, value);
    }
}

template<class T>
void KeyValueStore::DeleteKey(corvane::String* key)
{
    if constexpr (StoredValueKind::List<T>)
        DeleteArray(key);
    else if constexpr (StoredValueKind::Record<T>)
        DeleteRecord<T>(key);
    else
        DeleteKeyEverywhere(key);
}

template<class E>
void KeyValueStore::SetArray(corvane::String* key, System::Collections::Generic::List<E>* list)
{
    if (list == nullptr)
        corvane::Raise(nullptr);
    const int32_t previous = ReadCount(key);
    SetPrimitive(CountKey(key), list->get_Count());
    for (int32_t i = 0; i < list->get_Count(); ++i)
        Set<E>(ElementKey(key, i), list->get_Item(i));
    // A shorter list must not leave the longer one's tail behind for a later, longer count.
    DeleteElements(key, list->get_Count(), previous);
}

template<class E>
System::Collections::Generic::List<E>* KeyValueStore::GetArray(corvane::String* key,
                                                               System::Collections::Generic::List<E>* defaultList)
{
    const int32_t count = ReadCount(key);
    if (count == -1)
        return defaultList;
    auto* list = System::Collections::Generic::List<E>::New();
    for (int32_t i = 0; i < count; ++i)
        list->Add(Get<E>(ElementKey(key, i), E{}));
    return list;
}

namespace KeyValueStoreRecords
{
template<class T>
auto& FieldsOf()
{
    if constexpr (std::is_pointer_v<T>)
    {
        static const auto fields = std::remove_pointer_t<T>::PersistedFields();
        return fields;
    }
    else
    {
        static const auto fields = T::PersistedFields();
        return fields;
    }
}
template<class T>
T NewRecord()
{
    if constexpr (std::is_pointer_v<T>)
        return static_cast<T>(corvane::NewObject(corvane::ClassOf<std::remove_pointer_t<T>>()));
    else
        return T{};
}
// The field of the record; the field type's zero value for a null record.
template<class T, class Field>
typename Field::Type FieldValue(T& record, const Field& field)
{
    if constexpr (std::is_pointer_v<T>)
        return record != nullptr ? record->*field.member : typename Field::Type{};
    else
        return record.*field.member;
}
template<class T, class Field>
void AssignField(T& record, const Field& field, typename Field::Type value)
{
    if constexpr (std::is_pointer_v<T>)
        record->*field.member = value;
    else
        record.*field.member = value;
}
}

template<class T>
void KeyValueStore::SetRecord(corvane::String* key, T value)
{
    SetPrimitive(RecordMarkerKey(key), true);
    std::apply(
        [&](const auto&... field) {
            ((Set<typename std::remove_cvref_t<decltype(field)>::Type>(
                 RecordFieldKey(key, corvane::String::New(field.name)),
                 KeyValueStoreRecords::FieldValue(value, field))),
             ...);
        },
        KeyValueStoreRecords::FieldsOf<T>());
}

template<class T>
T KeyValueStore::GetRecord(corvane::String* key, T defaultValue)
{
    if (!GetPrimitive(RecordMarkerKey(key), false))
        return defaultValue;
    T record = KeyValueStoreRecords::NewRecord<T>();
    std::apply(
        [&](const auto&... field) {
            ((KeyValueStoreRecords::AssignField(record, field,
                                                Get<typename std::remove_cvref_t<decltype(field)>::Type>(
                                                    RecordFieldKey(key, corvane::String::New(field.name)),
                                                    typename std::remove_cvref_t<decltype(field)>::Type{}))),
             ...);
        },
        KeyValueStoreRecords::FieldsOf<T>());
    return record;
}

template<class T>
void KeyValueStore::DeleteRecord(corvane::String* key)
{
    const bool stored = GetPrimitive(RecordMarkerKey(key), false);
    DeleteKeyEverywhere(RecordMarkerKey(key));
    if (!stored)
        return;
    std::apply(
        [&](const auto&... field) {
            ((DeleteKey<typename std::remove_cvref_t<decltype(field)>::Type>(
                 RecordFieldKey(key, corvane::String::New(field.name)))),
             ...);
        },
        KeyValueStoreRecords::FieldsOf<T>());
}

template<class T>
T KeyValueStore::GetObjectReference(corvane::String* key, T defaultValue)
{
    KestrumEngine::Object* target = nullptr;
    if (!LookUpReference(key, target))
        return defaultValue;
    return KestrumEngine::StrictCast<std::remove_pointer_t<T>>(target);
}
