/*
 * Implements the untyped half of the store: the list of back ends, primitive reads and writes,
 * date-times, object references, key building and saving. The header's templates break lists and
 * records down into these primitives, using the key builders here for every part. Writes walk the
 * whole back-end list while reads ask only the active one, so the active back end has to be chosen
 * before anything is read. Damaged data found while reading is logged and replaced by a default,
 * whereas wrong use, such as a null back end or an unsupported type, raises. Delayed saves share
 * one pending flag and one remaining delay between SaveWithin and the coroutine it starts.
 */
#include "Game/Base/SaveData/KeyValueStore.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Generics/StoreKeyFormat.h"
#include "Game/Base/SaveData/ObjectIdentityComparer.h"
#include "Game/Base/SaveData/ObjectRegistry.h"
#include "Game/Base/SaveData/StoredDoubleText.h"
#include "Game/Base/SaveData/UnixTime.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Services/Time.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace
{
constexpr char kForeignActiveBackend[] = "The active back end must be one of the store's back ends.";
constexpr char kRemoveActiveBackend[] = "The active back end cannot be removed.";
constexpr char kUnsupportedKindBefore[] = "A key-value store cannot hold the value of key '";
constexpr char kUnsupportedKindAfter[] = "' of type ";
// Opens two different warnings: ReadCount ends it with the text for a count out of range,
// ReportUnbackedCount with the one for elements that are not stored.
constexpr char kDamagedCountBefore[] = "Stored list '";
constexpr char kDamagedCountAfter[] = "' has a damaged count and is taken as absent.";
constexpr char kUnbackedCountAfter[] =
    "' announces more elements than are stored; only those stored from the first on are read.";
constexpr char kUnregisteredObjectBefore[] = "Object '";
constexpr char kUnregisteredObjectAfter[] = "' is in no registry of the store; its reference is not saved.";
constexpr char kUnknownIdBefore[] = "No registered object has the id '";
constexpr char kUnknownIdAfter[] = "'; the default is used.";
constexpr char kDateOutOfRangeBefore[] = "Stored date-time '";
constexpr char kDateOutOfRangeAfter[] = "' lies outside the date-time range; the default is used.";
constexpr char kLostMarkerBefore[] = "Stored record '";
constexpr char kLostMarkerAfter[] =
    "' has lost its marker to a damaged save; the fields stored are read and the missing ones taken as new.";
constexpr char kMissingConstructor[] = "No parameterless constructor defined for type ";

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

corvane::String* Join(const char* first, corvane::String* middle, const char* last)
{
    return corvane::String::Concat(Text(first), middle, Text(last));
}

// Back ends are not checked when they are added, so a null one surfaces here, at the first
// operation that has to use it.
IKeyValueBackend* Checked(IKeyValueBackend* backend)
{
    if (backend == nullptr)
        corvane::Raise(nullptr);
    return backend;
}

[[noreturn]] void RaiseArgument(const char* message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", message);
}

// A stored number beyond the double range (earlier builds wrote the largest doubles with 15
// digits, which round up past it) reads as infinity of its sign rather than as the default, so
// that callers see it overflowed instead of losing it.
bool IsOverflowingNumber(corvane::String* text, double& value)
{
    if (text == nullptr)
        return false;
    // The text is kept in a local because end points into its buffer until the last test.
    const std::string utf8 = text->ToUtf8();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise be mistaken for this call's.
    errno = 0;
    const double parsed = std::strtod(utf8.c_str(), &end);
    // ERANGE is not enough, since a number too small for a double can report it too, with a finite
    // result. So "1e999" is accepted as infinity, while "1e-999" and "1e999x" are refused.
    if (errno != ERANGE || end == utf8.c_str() || *end != '\0' || std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}
}

KeyValueStore* KeyValueStore::New(IKeyValueBackend* backend, RegistryArray* registries)
{
    auto* store = static_cast<KeyValueStore*>(corvane::NewObject(corvane::ClassOf<KeyValueStore>()));
    store->Initialize(registries);
    // Added and made active directly, without the search in SetActiveBackend. A null back end is
    // accepted here and raises only once a read or write reaches it.
    store->m_Backends->Add(backend);
    store->m_ActiveBackend = backend;
    return store;
}

KeyValueStore* KeyValueStore::New(corvane::Array<IKeyValueBackend*>* backends, IKeyValueBackend* active,
                                  RegistryArray* registries)
{
    auto* store = static_cast<KeyValueStore*>(corvane::NewObject(corvane::ClassOf<KeyValueStore>()));
    // Has to come first: it creates the list that AddBackends fills and the active back end is
    // looked up in.
    store->Initialize(registries);
    store->AddBackends(backends);
    // With no back end at all there is no active one: writes reach nobody, reads raise the null
    // reference.
    if (active != nullptr || store->m_Backends->get_Count() > 0)
        store->SetActiveBackend(active);
    return store;
}

void KeyValueStore::Initialize(RegistryArray* registries)
{
    m_Backends = BackendList::New();
    SetRegistries(registries);
}

void KeyValueStore::AddBackend(IKeyValueBackend* backend)
{
    // Adding does not activate. A store created with no back ends still has a null active one
    // after this, so it can be written but not read until SetActiveBackend is called.
    m_Backends->Add(backend);
}

void KeyValueStore::AddBackend(IKeyValueBackend* backend, bool makeActive)
{
    AddBackend(backend);
    if (makeActive)
        SetActiveBackend(backend);
}

void KeyValueStore::AddBackends(corvane::Array<IKeyValueBackend*>* backends)
{
    // Only the array itself must not be null; null elements are added like any other.
    if (backends == nullptr)
        corvane::Raise(nullptr);
    for (size_t i = 0; i < backends->GetLength(); ++i)
        AddBackend(backends->UncheckedAt(i));
}

void KeyValueStore::SetActiveBackend(IKeyValueBackend* backend)
{
    for (IKeyValueBackend* candidate : *m_Backends)
    {
        // Compared by identity, and the member is assigned only on a match, so a refused back end
        // leaves the previous one active.
        if (candidate == backend)
        {
            m_ActiveBackend = backend;
            return;
        }
    }
    RaiseArgument(kForeignActiveBackend);
}

bool KeyValueStore::RemoveBackend(IKeyValueBackend* backend)
{
    // Tested before the list is touched, which keeps the active back end in the list that writes
    // go to. To drop it, make another one active first. In a store without an active back end, a
    // null argument matches here and raises as well.
    if (backend == m_ActiveBackend)
        RaiseArgument(kRemoveActiveBackend);
    for (int32_t i = 0; i < m_Backends->get_Count(); ++i)
    {
        if (m_Backends->get_Item(i) == backend)
        {
            // Returning at once means the shifted indexes after the removal do not matter; a back
            // end added twice loses only its first entry.
            m_Backends->RemoveAt(i);
            return true;
        }
    }
    return false;
}

void KeyValueStore::RaiseUnsupportedKind(corvane::String* key, const corvane::Class& type)
{
    const std::string message = std::string(kUnsupportedKindBefore) + (key != nullptr ? key->ToUtf8() : "") +
                                kUnsupportedKindAfter + type.GetFullName();
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException", message.c_str());
}

void KeyValueStore::RaiseMissingConstructor(const corvane::Class& type)
{
    const std::string message = std::string(kMissingConstructor) + type.GetFullName() + ".";
    corvane::Raise(corvane::NewMissingMethodException(message.c_str()));
}

bool KeyValueStore::GetPrimitive(corvane::String* key, bool defaultValue)
{
    return Checked(m_ActiveBackend)->GetBool(key, defaultValue);
}

int32_t KeyValueStore::GetPrimitive(corvane::String* key, int32_t defaultValue)
{
    return Checked(m_ActiveBackend)->GetInt(key, defaultValue);
}

float KeyValueStore::GetPrimitive(corvane::String* key, float defaultValue)
{
    return Checked(m_ActiveBackend)->GetFloat(key, defaultValue);
}

double KeyValueStore::GetPrimitive(corvane::String* key, double defaultValue)
{
    // The default travels as text too, so a missing key takes the same parsing path as a stored
    // number; defaultValue itself is returned only for a text that neither test accepts.
    corvane::String* text = Checked(m_ActiveBackend)->GetString(key, StoredDoubleText(defaultValue));
    double value = 0.0;
    // The overflow test runs only after the normal parse has refused the text.
    if (System::Double::TryParse(text, System::Globalization::Any, value) || IsOverflowingNumber(text, value))
        return value;
    return defaultValue;
}

corvane::String* KeyValueStore::GetPrimitive(corvane::String* key, corvane::String* defaultValue)
{
    return Checked(m_ActiveBackend)->GetString(key, defaultValue);
}

void KeyValueStore::SetPrimitive(corvane::String* key, bool value)
{
    // A null entry raises when the walk reaches it, after the back ends before it have already
    // been written.
    for (IKeyValueBackend* backend : *m_Backends)
        Checked(backend)->SetBool(key, value);
}

void KeyValueStore::SetPrimitive(corvane::String* key, int32_t value)
{
    for (IKeyValueBackend* backend : *m_Backends)
        Checked(backend)->SetInt(key, value);
}

void KeyValueStore::SetPrimitive(corvane::String* key, float value)
{
    for (IKeyValueBackend* backend : *m_Backends)
        Checked(backend)->SetFloat(key, value);
}

void KeyValueStore::SetPrimitive(corvane::String* key, double value)
{
    // Back ends have no slot for doubles, so the number is turned into text once and every back
    // end receives the same text.
    SetPrimitive(key, StoredDoubleText(value));
}

void KeyValueStore::SetPrimitive(corvane::String* key, corvane::String* value)
{
    for (IKeyValueBackend* backend : *m_Backends)
        Checked(backend)->SetString(key, value);
}

void KeyValueStore::SetDateTime(corvane::String* key, System::DateTime value)
{
    // Stored as text because the back ends' integer slot holds only 32 bits and the seconds are an
    // int64.
    SetPrimitive(key, System::Int64::ToString(UnixTime::ToUnixSeconds(value)));
}

System::DateTime KeyValueStore::GetDateTime(corvane::String* key, System::DateTime defaultValue)
{
    // With the empty text as default, a missing key and an empty stored text are alike: both give
    // the default without a warning, as does a text that is no integer.
    corvane::String* text = GetPrimitive(key, corvane::String::Empty());
    int64_t seconds = 0;
    if (corvane::String::IsNullOrEmpty(text) || !System::Int64::TryParse(text, seconds))
        return defaultValue;
    // Checked before the conversion, so FromUnixSeconds receives only seconds that a date-time can
    // represent.
    if (!UnixTime::IsRepresentable(seconds))
    {
        // A damaged value must not stop the reader.
        GameLog::Warning(Join(kDateOutOfRangeBefore, key, kDateOutOfRangeAfter));
        return defaultValue;
    }
    return UnixTime::FromUnixSeconds(seconds);
}

int32_t KeyValueStore::ReadCount(corvane::String* key)
{
    // The default of -1 stands for "no list", which differs from 0, an empty list. A stored
    // 1048576 is still accepted; 1048577 or -2 is logged and becomes -1.
    const int32_t count = GetValue<int32_t>(ArrayCountKey(key), -1);
    if (count >= -1 && count <= kMaxStoredCount)
        return count;
    GameLog::Warning(Join(kDamagedCountBefore, key, kDamagedCountAfter));
    return -1;
}

void KeyValueStore::DeleteArray(corvane::String* key)
{
    UpdateSpan span(this);
    // The count must be read before its key is deleted, since it alone tells how many element keys
    // follow. For a missing list it is -1 and the loop below does not run.
    const int32_t count =
        StoredLength(key, ReadCount(key), [this](corvane::String* element) { return HoldsKey(element); });
    DeleteKey(ArrayCountKey(key));
    for (int32_t i = 0; i < count; ++i)
        DeleteKey(ArrayElementKey(key, i));
}

bool KeyValueStore::HoldsKey(corvane::String* key)
{
    // Asks the active back end only, so what the others hold has no influence on how many elements
    // are visited.
    return Checked(m_ActiveBackend)->HasKey(key);
}

void KeyValueStore::ReportUnbackedCount(corvane::String* key)
{
    GameLog::Warning(Join(kDamagedCountBefore, key, kUnbackedCountAfter));
}

void KeyValueStore::ReportLostRecordMarker(corvane::String* key)
{
    GameLog::Warning(Join(kLostMarkerBefore, key, kLostMarkerAfter));
}

void KeyValueStore::SetRegistries(RegistryArray* registries)
{
    // Both tables are filled as locals and stored in the members only at the end, so an error on
    // the way, such as a null entry or an id given twice, leaves the previous tables in use.
    ObjectsById* byId = ObjectsById::New();
    IdsByObject* byObject = IdsByObject::New(ObjectIdentityComparer::New());
    if (registries != nullptr)
    {
        for (size_t i = 0; i < registries->GetLength(); ++i)
        {
            ObjectRegistry* registry = registries->UncheckedAt(i);
            if (registry == nullptr || registry->m_Entries == nullptr)
                corvane::Raise(nullptr);
            for (size_t j = 0; j < registry->m_Entries->GetLength(); ++j)
            {
                ObjectRegistryEntry* entry = registry->m_Entries->UncheckedAt(j);
                if (entry == nullptr)
                    corvane::Raise(nullptr);
                // Each entry goes into both tables, so ids have to be unique across all registries
                // together, not just within one, and so do the objects.
                byId->Add(entry->m_Id, entry->m_Target);
                byObject->Add(entry->m_Target, entry->m_Id);
            }
        }
    }
    m_IdToObject = byId;
    m_ObjectToId = byObject;
}

void KeyValueStore::SetObjectReference(corvane::String* key, KestrumEngine::Object* object)
{
    corvane::String* id = nullptr;
    // Looked up before the object is tested for being alive, so a destroyed object that is
    // registered is still found and goes on to be written as the empty text.
    if (!m_ObjectToId->TryGetValue(object, &id))
    {
        GameLog::Warning(Join(kUnregisteredObjectBefore, object->get_name(), kUnregisteredObjectAfter));
        // Nothing is written or deleted, so a reference stored earlier under this key stays as it
        // was.
        return;
    }
    SetPrimitive(key, KestrumEngine::Object::op_Implicit(object) ? id : corvane::String::Empty());
}

bool KeyValueStore::LookUpReference(corvane::String* key, KestrumEngine::Object*& target)
{
    corvane::String* id = GetPrimitive(key, static_cast<corvane::String*>(nullptr));
    // A missing key and the empty text written for a destroyed object both end here, without a
    // warning; only an id that is present but unknown is logged.
    if (corvane::String::IsNullOrEmpty(id))
        return false;
    if (m_IdToObject->TryGetValue(id, &target))
        return true;
    GameLog::Warning(Join(kUnknownIdBefore, id, kUnknownIdAfter));
    return false;
}

void KeyValueStore::DeleteKey(corvane::String* key)
{
    for (IKeyValueBackend* backend : *m_Backends)
        Checked(backend)->DeleteKey(key);
}

bool KeyValueStore::Save()
{
    // Every back end is asked even after one failed: each keeps what it could not save.
    bool saved = true;
    // Save stands left of && on purpose: with the operands swapped, the first failure would
    // short-circuit and the remaining back ends would not be asked. A store without back ends
    // reports true.
    for (IKeyValueBackend* backend : *m_Backends)
        saved = Checked(backend)->Save() && saved;
    return saved;
}

// A null back end is left to the operation inside the span to raise: the span's ends must never
// raise themselves, the closing one runs while an error unwinds.
void KeyValueStore::BeginUpdate()
{
    for (IKeyValueBackend* backend : *m_Backends)
    {
        if (backend != nullptr)
            backend->BeginUpdate();
    }
}

void KeyValueStore::EndUpdate()
{
    // Begin and end match only while the list stays the same in between: a back end added inside a
    // span would get an end without a beginning, and one removed would miss its end.
    for (IKeyValueBackend* backend : *m_Backends)
    {
        if (backend != nullptr)
            backend->EndUpdate();
    }
}

void KeyValueStore::SaveWithin(float seconds)
{
    // A coroutine is already waiting, so a further request only adjusts the delay it counts down.
    if (m_SavePending)
    {
        // With 5 seconds left, a request for 2 lowers the delay to 2, and one for 8 then changes
        // nothing. NaN is handled apart because std::min would keep or drop it depending on the
        // argument order; once in, it stays, and DelayedSave stops counting since its comparison
        // is false.
        m_SaveDelay = std::isnan(m_SaveDelay) || std::isnan(seconds) ? std::numeric_limits<float>::quiet_NaN()
                                                                     : std::min(m_SaveDelay, seconds);
        return;
    }
    // Flag and delay are set before the coroutine starts, so that it finds them ready however
    // early its first step runs.
    m_SavePending = true;
    m_SaveDelay = seconds;
    if (Coroutines::Start(DelayedSave()) != nullptr)
        return;
    // Without a runner no delayed save would ever run: the request is met at once.
    m_SavePending = false;
    m_SaveDelay = 0.0f;
    // The flag and delay have been reset by now, so the store no longer counts as waiting if a
    // back end raises here.
    Save();
}

corvane::Enumerator KeyValueStore::DelayedSave()
{
    // The delay is read anew each frame, so a shorter request made meanwhile takes effect. It
    // stops when the next frame would come too late: at 0.02 seconds a frame, 0.05 goes to 0.03,
    // then 0.01, which is not above 0.02, and the save falls at the end of that frame.
    while (m_SaveDelay > KestrumEngine::Time::get_deltaTime())
    {
        m_SaveDelay -= KestrumEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    co_yield KestrumEngine::WaitForEndOfFrame::New();
    // Read only after the end of the frame is reached, so requests made during that last wait are
    // covered by this save.
    const bool pending = m_SavePending;
    // Cleared before saving, so that a back end that fails leaves later requests free to save.
    m_SavePending = false;
    m_SaveDelay = 0.0f;
    if (pending)
        Save();
}

corvane::String* KeyValueStore::ArrayCountKey(corvane::String* key)
{
    return Join(StoreKeyFormat::kArrayPrefix, key, StoreKeyFormat::kCountSuffix);
}

// The result can serve as the key of a nested list or record, whose own count, marker or field
// keys are then built around it. This is how lists of lists and lists of records are stored.
corvane::String* KeyValueStore::ArrayElementKey(corvane::String* key, int32_t index)
{
    return corvane::String::Concat(Join(StoreKeyFormat::kArrayPrefix, key, StoreKeyFormat::kIndexSeparator),
                                   System::Int32::ToString(index));
}

// The marker is the record prefix and the key alone; field keys start with the same text and go on
// with the separator and the field name.
corvane::String* KeyValueStore::RecordMarkerKey(corvane::String* key)
{
    return corvane::String::Concat(Text(StoreKeyFormat::kRecordPrefix), key);
}

// The field name becomes part of the stored key, so renaming a persisted field makes values saved
// under its old name unreachable.
corvane::String* KeyValueStore::RecordFieldKey(corvane::String* key, corvane::String* fieldName)
{
    return corvane::String::Concat(Join(StoreKeyFormat::kRecordPrefix, key, StoreKeyFormat::kFieldSeparator),
                                   fieldName);
}

// Lists the six data members in the order the header declares them; a member added or moved there
// has to be matched here.
CORVANE_DEFINE_CLASS(KeyValueStore, GameAssembly, "", "KeyValueStore", corvane::kClassPublic,
                     CORVANE_FIELD(m_Backends, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_SavePending, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_SaveDelay, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_ActiveBackend, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_IdToObject, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_ObjectToId, corvane::kFieldPrivate))
