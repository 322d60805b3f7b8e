#pragma once

#include "Game/Base/SaveData/IKeyValueBackend.h"
#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Base/SaveData/StoredValueKind.h"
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
    // Every element in order; the given one is made active (it must be among them, or null when
    // there are none).
    static KeyValueStore* New(corvane::Array<IKeyValueBackend*>* backends, IKeyValueBackend* active,
                              RegistryArray* registries = nullptr);

    void AddBackend(IKeyValueBackend* backend);
    void AddBackend(IKeyValueBackend* backend, bool makeActive);
    void AddBackends(corvane::Array<IKeyValueBackend*>* backends);
    // A back end that is not in the list raises ArgumentException and changes nothing.
    void SetActiveBackend(IKeyValueBackend* backend);
    // Removing the active back end raises ArgumentException; otherwise whether one was removed.
    bool RemoveBackend(IKeyValueBackend* backend);
    // The first back end in list order that is a T (or of a class derived from it), or null.
    template<class T>
    T* GetBackend()
    {
        for (IKeyValueBackend* backend : *m_Backends)
        {
            if (T* found = dynamic_cast<T*>(backend))
                return found;
        }
        return nullptr;
    }
    // Takes the first back end that is a T out of the list: false (nothing changed) when there is
    // none; the active back end raises ArgumentException as above.
    template<class T>
    bool RemoveBackend()
    {
        T* backend = GetBackend<T>();
        return backend != nullptr && RemoveBackend(backend);
    }
    IKeyValueBackend* get_ActiveBackend() { return m_ActiveBackend; }
    BackendList* get_Backends() { return m_Backends; }

    // Typed values. The kind of T, tested in this order, decides the stored form: a date-time, a
    // plain value (flag, int32 and its enumerations, float, double, text; other scalars are
    // rejected), a list, an engine object, a record. Lists read with nothing stored give a new
    // empty list, whatever the default.
    template<class T>
    T Get(corvane::String* key, T defaultValue);
    template<class T>
    T Get(corvane::String* key)
    {
        return Get<T>(key, T{});
    }
    template<class T>
    void Set(corvane::String* key, T value);
    // A list of records or lists also deletes every element's own keys; the non-generic list
    // interface deletes a stored list as DeleteArray does.
    template<class T>
    void DeleteKey(corvane::String* key);
    // The key itself, on every back end in list order.
    void DeleteKey(corvane::String* key);
    // The earlier name of DeleteKey(key), kept for its callers.
    void DeleteKeyEverywhere(corvane::String* key) { DeleteKey(key); }
    void DeleteDateTime(corvane::String* key) { DeleteKey(key); }
    void DeleteObjectReference(corvane::String* key) { DeleteKey(key); }

    // Plain values in the back ends' own slots. A double is kept as its text with 15 significant
    // digits and read with every number style of the invariant culture; a text that is no number
    // reads as the default. Other types raise the invalid-cast error: a write at the first back
    // end, before anything is written (so a store without back ends raises nothing), a read
    // before any back end is asked.
    template<class T>
    void SetValue(corvane::String* key, T value);
    template<class T>
    T GetValue(corvane::String* key, T defaultValue);
    template<class T>
    T GetValue(corvane::String* key)
    {
        return GetValue<T>(key, T{});
    }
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

    // Whole Unix seconds as decimal text; a text that is not an int64 reads as the default, and so
    // does one outside the date-time range (logged as damaged).
    void SetDateTime(corvane::String* key, System::DateTime value);
    System::DateTime GetDateTime(corvane::String* key, System::DateTime defaultValue);

    // A count key and one key per element. Writing a shorter list deletes what the longer one
    // left behind; a null list raises NullReferenceException before anything is written.
    template<class E>
    void SetArray(corvane::String* key, System::Collections::Generic::List<E>* list);
    // A new list, or the default itself when no count is stored; a damaged count (below -1 or
    // above kMaxStoredCount) is logged and gives the default too. A long count whose last element
    // is not stored is logged too, and only the elements stored from the first on are read, so
    // that a damaged count costs what is stored, not what it announces.
    template<class E>
    System::Collections::Generic::List<E>* GetList(corvane::String* key,
                                                   System::Collections::Generic::List<E>* defaultList);
    template<class E>
    System::Collections::Generic::List<E>* GetList(corvane::String* key)
    {
        return GetList<E>(key, nullptr);
    }
    // The earlier name of GetList, kept for its callers.
    template<class E>
    System::Collections::Generic::List<E>* GetArray(corvane::String* key,
                                                    System::Collections::Generic::List<E>* defaultList = nullptr)
    {
        return GetList<E>(key, defaultList);
    }
    // The count key and the element keys below the count; keys below an element are not visited
    // (the typed DeleteKey of the list does that).
    void DeleteArray(corvane::String* key);

    // Records: a marker key holding true while the record is stored, and one key per persisted
    // field written through the typed operations again. A marker that holds false gives the
    // default; one that is missing while fields are stored (a damaged save lost its line) is
    // reported and the stored fields are read, the missing ones as their zero value; with neither
    // a read gives the default. A delete removes the marker and every field's keys.
    template<class T>
    void SetFields(corvane::String* key, T value);
    template<class T>
    T GetFields(corvane::String* key, T defaultValue);
    template<class T>
    T GetFields(corvane::String* key)
    {
        return GetFields<T>(key, T{});
    }
    template<class T>
    void DeleteFields(corvane::String* key);
    // The earlier names of the three record operations, kept for their callers.
    template<class T>
    void SetRecord(corvane::String* key, T value)
    {
        SetFields<T>(key, value);
    }
    template<class T>
    T GetRecord(corvane::String* key, T defaultValue)
    {
        return GetFields<T>(key, defaultValue);
    }
    template<class T>
    void DeleteRecord(corvane::String* key)
    {
        DeleteFields<T>(key);
    }

    // Engine objects, by the id their registry gives them. An unregistered object is a warning
    // and writes nothing; a destroyed one is written as the empty text.
    void SetObjectReference(corvane::String* key, KestrumEngine::Object* object);
    template<class T>
    T GetObjectReference(corvane::String* key, T defaultValue);
    template<class T>
    T GetObjectReference(corvane::String* key)
    {
        return GetObjectReference<T>(key, nullptr);
    }
    // Rebuilds both reference tables from the registries (null: both empty).
    void SetRegistries(RegistryArray* registries);
    ObjectsById* get_ObjectsById() { return m_IdToObject; }
    ObjectsById* get_IdToObject() { return m_IdToObject; }
    void set_IdToObject(ObjectsById* table) { m_IdToObject = table; }
    IdsByObject* get_ObjectToId() { return m_ObjectToId; }
    void set_ObjectToId(IdsByObject* table) { m_ObjectToId = table; }

    // Saves every back end now; a pending delayed save stays pending. False when any back end
    // could not save (each has logged why and keeps what it could not save for the next try).
    bool Save();
    // Open and close a span of writes that make one update, on every back end: a back end that
    // writes out by itself never writes out half of it. Lists and records open one themselves;
    // UpdateSpan keeps one open for its own life (none for a null store).
    void BeginUpdate();
    void EndUpdate();
    class UpdateSpan
    {
    public:
        explicit UpdateSpan(KeyValueStore* store) : m_Store(store)
        {
            if (m_Store != nullptr)
                m_Store->BeginUpdate();
        }
        ~UpdateSpan()
        {
            if (m_Store != nullptr)
                m_Store->EndUpdate();
        }
        UpdateSpan(const UpdateSpan&) = delete;
        UpdateSpan& operator=(const UpdateSpan&) = delete;

    private:
        KeyValueStore* m_Store;
    };
    // One save within the given seconds of game time, at the end of a frame: any number of
    // requests while one is pending give one save, at the earliest requested time. Without a
    // coroutine runner the store saves at once.
    void SaveWithin(float seconds);
    bool get_SavePending() { return m_SavePending; }
    float get_SaveDelay() { return m_SaveDelay; }

    // The keys of lists and records (StoreKeyFormat.h); a null key counts as the empty text.
    static corvane::String* ArrayCountKey(corvane::String* key);
    static corvane::String* ArrayElementKey(corvane::String* key, int32_t index);
    static corvane::String* RecordMarkerKey(corvane::String* key);
    static corvane::String* RecordFieldKey(corvane::String* key, corvane::String* fieldName);
    // The earlier names of the two list keys, kept for their callers.
    static corvane::String* CountKey(corvane::String* key) { return ArrayCountKey(key); }
    static corvane::String* ElementKey(corvane::String* key, int32_t index) { return ArrayElementKey(key, index); }

    // A stored count above this is damaged data: no list of the game comes near it, and reading
    // it would loop and allocate without bound.
    static constexpr int32_t kMaxStoredCount = 1 << 20;
    // A count up to this is read as announced, missing elements as their zero value: it costs
    // little whatever is stored. A longer one must have its last element stored.
    static constexpr int32_t kCountTrustedWithoutCheck = 64;

    // System.InvalidCastException naming the key and the type's full name; nothing is written.
    [[noreturn]] static void RaiseUnsupportedKind(corvane::String* key, const corvane::Class& type);
    // System.MissingMethodException: a record class without a parameterless constructor.
    [[noreturn]] static void RaiseMissingConstructor(const corvane::Class& type);

private:
    void Initialize(RegistryArray* registries);
    // The registered object the stored id names (null for a null target); false when the
    // default applies: no id, or an id no registry gives (logged).
    bool LookUpReference(corvane::String* key, KestrumEngine::Object*& target);
    // The stored element count, read from the active back end: -1 when absent; a damaged count
    // is logged and read as -1.
    int32_t ReadCount(corvane::String* key);
    // How many of the count elements to visit: all of a short list, or when the last is stored
    // (as in every list the store wrote), else the run of stored ones from the first (logged).
    // isStored(elementKey).
    template<class IsStored>
    int32_t StoredLength(corvane::String* key, int32_t count, IsStored isStored);
    // Whether an element of type E is stored under the element key: its own key, or the key a
    // list or record is marked by.
    template<class E>
    bool HoldsElement(corvane::String* elementKey);
    // Whether the active back end holds the key.
    bool HoldsKey(corvane::String* key);
    void ReportUnbackedCount(corvane::String* key);
    // Whether any persisted field of the record T is stored under the record's key.
    template<class T>
    bool HoldsAnyField(corvane::String* key);
    void ReportLostRecordMarker(corvane::String* key);
    // The typed delete of elements from..to-1: every key an element of type E was stored under.
    template<class E>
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
    using StoredValueKind::Kind;
    constexpr Kind kind = StoredValueKind::KindOf<T>();
    if constexpr (kind == Kind::kDateTime)
        return GetDateTime(key, defaultValue);
    else if constexpr (kind == Kind::kPlain)
        return GetValue<T>(key, defaultValue);
    else if constexpr (kind == Kind::kList)
    {
        using Element = typename StoredValueKind::ListTraits<T>::Element;
        T list = GetList<Element>(key);
        return list != nullptr ? list : System::Collections::Generic::List<Element>::New();
    }
    else if constexpr (kind == Kind::kEngineObject)
        return GetObjectReference<T>(key, defaultValue);
    else
        return GetFields<T>(key, defaultValue);
}

template<class T>
void KeyValueStore::Set(corvane::String* key, T value)
{
    using StoredValueKind::Kind;
    constexpr Kind kind = StoredValueKind::KindOf<T>();
    if constexpr (kind == Kind::kDateTime)
        SetDateTime(key, value);
    else if constexpr (kind == Kind::kPlain)
        SetValue<T>(key, value);
    else if constexpr (kind == Kind::kList)
        SetArray(key, value);
    else if constexpr (kind == Kind::kEngineObject)
        SetObjectReference(key, value);
    else
        SetFields<T>(key, value);
}

template<class T>
void KeyValueStore::DeleteKey(corvane::String* key)
{
    using StoredValueKind::Kind;
    constexpr Kind kind = StoredValueKind::KindOf<T>();
    if constexpr (kind == Kind::kList)
    {
        UpdateSpan span(this);
        using Element = typename StoredValueKind::ListTraits<T>::Element;
        // Elements kept under keys of their own go first, while the count still says how many.
        if constexpr (StoredValueKind::Compound<Element>)
            DeleteElements<Element>(key, 0, StoredLength(key, ReadCount(key), [this](corvane::String* element) {
                                        return HoldsElement<Element>(element);
                                    }));
        DeleteArray(key);
    }
    else if constexpr (StoredValueKind::UntypedList<T>)
        DeleteArray(key);
    else if constexpr (kind == Kind::kRecord)
        DeleteFields<T>(key);
    else if constexpr (kind == Kind::kEngineObject)
        DeleteObjectReference(key);
    else if constexpr (kind == Kind::kDateTime)
        DeleteDateTime(key);
    else
        DeleteKey(key);
}

template<class T>
void KeyValueStore::SetValue(corvane::String* key, T value)
{
    if constexpr (StoredValueKind::Int32Enum<T>)
        SetPrimitive(key, static_cast<int32_t>(value));
    else if constexpr (StoredValueKind::Primitive<T>)
        SetPrimitive(key, value);
    else if (m_Backends->get_Count() > 0)
        RaiseUnsupportedKind(key, corvane::ClassOf<T>());
}

template<class T>
T KeyValueStore::GetValue(corvane::String* key, T defaultValue)
{
    if constexpr (StoredValueKind::Int32Enum<T>)
        return static_cast<T>(GetPrimitive(key, static_cast<int32_t>(defaultValue)));
    else if constexpr (StoredValueKind::Primitive<T>)
        return GetPrimitive(key, defaultValue);
    else
        RaiseUnsupportedKind(key, corvane::ClassOf<T>());
}

template<class E>
void KeyValueStore::SetArray(corvane::String* key, System::Collections::Generic::List<E>* list)
{
    if (list == nullptr)
        corvane::Raise(nullptr);
    // A list reaches storage whole: its keys are one update.
    UpdateSpan span(this);
    // The old count tells which element keys a shorter list leaves behind; a store without back
    // ends has none to read or clean.
    const int32_t previous =
        m_ActiveBackend != nullptr
            ? StoredLength(key, ReadCount(key), [this](corvane::String* element) { return HoldsElement<E>(element); })
            : -1;
    SetValue<int32_t>(ArrayCountKey(key), list->get_Count());
    for (int32_t i = 0; i < list->get_Count(); ++i)
        Set<E>(ArrayElementKey(key, i), list->get_Item(i));
    // A shorter list must not leave the longer one's tail in storage (and in any upload of it).
    DeleteElements<E>(key, list->get_Count(), previous);
}

template<class E>
System::Collections::Generic::List<E>* KeyValueStore::GetList(corvane::String* key,
                                                              System::Collections::Generic::List<E>* defaultList)
{
    const int32_t announced = ReadCount(key);
    if (announced == -1)
        return defaultList;
    const int32_t count =
        StoredLength(key, announced, [this](corvane::String* element) { return HoldsElement<E>(element); });
    auto* list = System::Collections::Generic::List<E>::New();
    for (int32_t i = 0; i < count; ++i)
        list->Add(Get<E>(ArrayElementKey(key, i)));
    return list;
}

template<class IsStored>
int32_t KeyValueStore::StoredLength(corvane::String* key, int32_t count, IsStored isStored)
{
    if (count <= kCountTrustedWithoutCheck || isStored(ArrayElementKey(key, count - 1)))
        return count;
    ReportUnbackedCount(key);
    int32_t stored = 0;
    while (stored < count && isStored(ArrayElementKey(key, stored)))
        ++stored;
    return stored;
}

template<class E>
bool KeyValueStore::HoldsElement(corvane::String* elementKey)
{
    using StoredValueKind::Kind;
    constexpr Kind kind = StoredValueKind::KindOf<E>();
    if constexpr (kind == Kind::kList)
        return HoldsKey(ArrayCountKey(elementKey));
    else if constexpr (kind == Kind::kRecord)
        return HoldsKey(RecordMarkerKey(elementKey));
    else
        return HoldsKey(elementKey);
}

template<class E>
void KeyValueStore::DeleteElements(corvane::String* key, int32_t from, int32_t to)
{
    for (int32_t i = from; i < to; ++i)
        DeleteKey<E>(ArrayElementKey(key, i));
}

namespace KeyValueStoreRecords
{
template<class T>
using RecordType = std::remove_pointer_t<T>;

template<class T>
auto& FieldsOf()
{
    if constexpr (StoredValueKind::UntypedList<T>)
    {
        static const std::tuple<> none;
        return none;
    }
    else
    {
        static const auto fields = RecordType<T>::PersistedFields();
        return fields;
    }
}

// Calls visit(field, name) for every persisted field of T, in table order.
template<class T, class Visit>
void ForEachPersisted(Visit visit)
{
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    if (IsPersisted<RecordType<T>>(field))
                        visit(field, corvane::String::New(field.name));
                }(),
                ...);
        },
        FieldsOf<T>());
}

template<class Field>
using FieldType = typename std::remove_cvref_t<Field>::Type;

template<class T>
T NewRecord()
{
    if constexpr (StoredValueKind::UntypedList<T>)
        KeyValueStore::RaiseMissingConstructor(corvane::ClassOf<RecordType<T>>());
    else if constexpr (std::is_pointer_v<T>)
    {
        const corvane::Class& type = corvane::ClassOf<RecordType<T>>();
        corvane::Object* made = corvane::NewObject(type);
        if (made == nullptr)
            KeyValueStore::RaiseMissingConstructor(type);
        return static_cast<T>(made);
    }
    else
        return T{};
}
// The field of the record; the field type's zero value for a null record.
template<class T, class Field>
FieldType<Field> FieldValue(T& record, const Field& field)
{
    if constexpr (std::is_pointer_v<T>)
        return record != nullptr ? record->*field.member : FieldType<Field>{};
    else
        return record.*field.member;
}
template<class T, class Field>
void AssignField(T& record, const Field& field, FieldType<Field> value)
{
    if constexpr (std::is_pointer_v<T>)
        record->*field.member = value;
    else
        record.*field.member = value;
}
}

template<class T>
void KeyValueStore::SetFields(corvane::String* key, T value)
{
    UpdateSpan span(this);
    SetValue<bool>(RecordMarkerKey(key), true);
    KeyValueStoreRecords::ForEachPersisted<T>([&](const auto& field, corvane::String* name) {
        Set<KeyValueStoreRecords::FieldType<decltype(field)>>(RecordFieldKey(key, name),
                                                              KeyValueStoreRecords::FieldValue(value, field));
    });
}

template<class T>
bool KeyValueStore::HoldsAnyField(corvane::String* key)
{
    bool held = false;
    KeyValueStoreRecords::ForEachPersisted<T>([&](const auto& field, corvane::String* name) {
        held = held || HoldsElement<KeyValueStoreRecords::FieldType<decltype(field)>>(RecordFieldKey(key, name));
    });
    return held;
}

template<class T>
T KeyValueStore::GetFields(corvane::String* key, T defaultValue)
{
    corvane::String* marker = RecordMarkerKey(key);
    if (!GetValue<bool>(marker, false))
    {
        // A marker lost to a damaged save costs only itself: the fields stored are the record's.
        if (m_ActiveBackend == nullptr || HoldsKey(marker) || !HoldsAnyField<T>(key))
            return defaultValue;
        ReportLostRecordMarker(key);
    }
    T record = KeyValueStoreRecords::NewRecord<T>();
    KeyValueStoreRecords::ForEachPersisted<T>([&](const auto& field, corvane::String* name) {
        KeyValueStoreRecords::AssignField(
            record, field, Get<KeyValueStoreRecords::FieldType<decltype(field)>>(RecordFieldKey(key, name)));
    });
    return record;
}

template<class T>
void KeyValueStore::DeleteFields(corvane::String* key)
{
    UpdateSpan span(this);
    // The field keys go whether or not the marker is there: a record whose marker was lost must
    // not leave its fields in storage for good.
    DeleteKey(RecordMarkerKey(key));
    KeyValueStoreRecords::ForEachPersisted<T>([&](const auto& field, corvane::String* name) {
        DeleteKey<KeyValueStoreRecords::FieldType<decltype(field)>>(RecordFieldKey(key, name));
    });
}

template<class T>
T KeyValueStore::GetObjectReference(corvane::String* key, T defaultValue)
{
    KestrumEngine::Object* target = nullptr;
    if (!LookUpReference(key, target))
        return defaultValue;
    return KestrumEngine::StrictCast<std::remove_pointer_t<T>>(target);
}
