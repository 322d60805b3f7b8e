/*
 * Erases the player preferences one time, carrying a few settings over and leaving a record of
 * selected old values behind. Run reads the settings and the record into memory, stops early when
 * a record is already stored or the first value is not positive, and otherwise erases, writes back
 * and saves. The reads must come before the erase, because afterwards memory holds the only copy.
 * The stored record doubles as the marker that makes later runs stop.
 */
#include "Game/Model/Creatures/Progress/ProgressWipe.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/PlayerPrefsBackend.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Backend/NamedBackendObject.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/PlatformServices/TimeService.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Scenes/Session/RemoteProgress.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Services/PlayerPrefs.h"

using KestrumEngine::PlayerPrefs;

namespace
{
corvane::String* WipeText(const char* text)
{
    return corvane::String::New(text);
}

// Null and empty text count alike as not set.
bool HasText(corvane::String* text)
{
    return text != nullptr && text->get_Length() > 0;
}

// The settings that outlast the wipe.
struct KeptSettings
{
    corvane::String* versionKey;
    corvane::String* version;
    corvane::String* timeKey;
    corvane::String* time;
    corvane::String* textKey;
    corvane::String* text;
    corvane::String* flagKey;
    bool flag;
};

KeptSettings ReadKeptSettings(KeyValueStore* store)
{
    // The initializers follow the field order of KeptSettings, each key followed by an empty
    // value; reordering the fields means reordering these.
    KeptSettings kept{WipeText(GameSession::kSaveDataVersionKey),
                      nullptr,
                      TimeService::get_Key(),
                      nullptr,
                      WipeText(ProgressWipe::kKeptTextKey),
                      nullptr,
                      WipeText(GameNotifications::kPermissionAskedKey),
                      false};
    kept.version = store->Get<corvane::String*>(kept.versionKey);
    kept.time = store->Get<corvane::String*>(kept.timeKey);
    kept.text = store->Get<corvane::String*>(kept.textKey);
    kept.flag = store->Get<bool>(kept.flagKey, false);
    return kept;
}

void WriteKeptSettings(KeyValueStore* store, const KeptSettings& kept)
{
    // Only text that was there is written back, so a setting missing before the wipe is still
    // missing after it.
    if (HasText(kept.version))
        store->Set<corvane::String*>(kept.versionKey, kept.version);
    if (HasText(kept.time))
        store->Set<corvane::String*>(kept.timeKey, kept.time);
    if (HasText(kept.text))
        store->Set<corvane::String*>(kept.textKey, kept.text);
    // A missing flag was read as false, so only true needs writing.
    if (kept.flag)
        store->Set<bool>(kept.flagKey, true);
}

// Keeps the preferences' timer from writing them out while the span is open, whatever ends it.
class PreferencesUpdateSpan
{
public:
    PreferencesUpdateSpan() { PlayerPrefs::BeginUpdate(); }
    ~PreferencesUpdateSpan() { PlayerPrefs::EndUpdate(); }
    // A copy would call EndUpdate a second time for a single BeginUpdate.
    PreferencesUpdateSpan(const PreferencesUpdateSpan&) = delete;
    PreferencesUpdateSpan& operator=(const PreferencesUpdateSpan&) = delete;
};
}

WipeRecord* WipeRecord::New()
{
    return static_cast<WipeRecord*>(corvane::NewObject(corvane::ClassOf<WipeRecord>()));
}

NamedCountEntry* NamedCountEntry::New(corvane::String* name, int32_t value)
{
    auto* entry = static_cast<NamedCountEntry*>(corvane::NewObject(corvane::ClassOf<NamedCountEntry>()));
    entry->name = name;
    entry->value = value;
    return entry;
}

ProgressWipe* ProgressWipe::New()
{
    auto* wipe = static_cast<ProgressWipe*>(corvane::NewObject(corvane::ClassOf<ProgressWipe>()));
    wipe->Construct();
    return wipe;
}

// Registered as the class initializer in the table at the end; Run requires the `source` it sets.
void ProgressWipe::InitializeClass()
{
    source = NamedBackendObject::New(WipeText(kSourceName));
}

WipeRecord* ProgressWipe::ReadRecord(KeyValueStore* store)
{
    WipeRecord* record = WipeRecord::New();
    record->extraValue = 0;
    // The key is picked by its position in the saved keys of RemoteProgress, so reordering that
    // list changes which value is read here.
    corvane::String* firstKey = RemoteProgress::GetSavedKeys()->get_Item(kFirstValueKeyIndex);
    record->firstValue = store->Get<int32_t>(firstKey, 0);
    record->secondValue = store->Get<int32_t>(WipeText(kSecondValueKey), 0);
    auto* entries = store->GetList<NamedCountEntry*>(WipeText(kEntriesKey));
    // Without a list the record goes back with just its first and second values read from the
    // store.
    if (entries == nullptr)
        return record;
    corvane::String* firstName = WipeText(kFirstEntryName);
    corvane::String* secondName = WipeText(kSecondEntryName);
    for (NamedCountEntry* entry : *entries)
    {
        // A null entry raises, while an entry without a name is passed over.
        NamedCountEntry& named = corvane::Required(entry);
        if (named.name == nullptr)
            continue;
        // There is no early exit, so the last entry of a name wins: values 2 and then 5 under the
        // first name leave 5.
        if (named.name->Equals(firstName))
            record->firstEntryValue = named.value;
        else if (named.name->Equals(secondName))
            record->secondEntryValue = named.value;
    }
    return record;
}

void ProgressWipe::Run()
{
    NamedBackendObject& named = corvane::Required(source);
    GameLog::Info(corvane::String::Concat(WipeText(kStartLog), named.ToString()));
    KeyValueStore* store = KeyValueStore::New(PlayerPrefsBackend::New());
    // Any stored record means the wipe has been done. This is checked before anything is changed,
    // and Wiped is left as it was.
    if (store->GetFields<WipeRecord*>(WipeText(kRecordKey)) != nullptr)
    {
        GameLog::Error(WipeText(kAlreadyWipedError));
        return;
    }
    // Both reads have to be finished before DeleteAll below, which removes what they read.
    const KeptSettings kept = ReadKeptSettings(store);
    WipeRecord* record = ReadRecord(store);
    // Zero, which is also what a missing value reads as, or less ends the run with nothing erased.
    // No record is written either, so a later run checks again.
    if (record->firstValue <= 0)
    {
        GameLog::Warning(WipeText(kNothingToWipeWarning));
        return;
    }
    KeyValueStore* fresh = KeyValueStore::New(PlayerPrefsBackend::New());
    {
        // Erased, the settings put back and the record written as one update, saved once below:
        // nothing writes the erased preferences out on their own.
        PreferencesUpdateSpan span;
        // Must come first in the span: erasing after the writes would take the kept settings and
        // the record with it.
        PlayerPrefs::DeleteAll();
        WriteKeptSettings(fresh, kept);
        // Written together with the erase, so the marker checked at the start of Run goes out in
        // the same save as the wiped data.
        fresh->SetFields<WipeRecord*>(WipeText(kRecordKey), record);
    }
    // Called after the closing brace has ended the span, so the held-back changes go out here in
    // one save.
    fresh->Save();
    // Reached only by a run that erased; both early returns skip it and the analytics event.
    Wiped = true;
    // Sends four of the record's values in this order; extraValue is left out.
    AnalyticsEvents::LogSavedProgressSummary(
        {record->firstValue, record->secondValue, record->firstEntryValue, record->secondEntryValue});
}

// Fields and methods are listed by hand, so a new field of WipeRecord needs its own entry here to
// be known to the class.
CORVANE_DEFINE_CLASS(WipeRecord, GameAssembly, "", "WipeRecord", corvane::kClassPublic,
                     CORVANE_FIELD(firstValue, corvane::kFieldPublic),
                     CORVANE_FIELD(secondValue, corvane::kFieldPublic),
                     CORVANE_FIELD(firstEntryValue, corvane::kFieldPublic),
                     CORVANE_FIELD(secondEntryValue, corvane::kFieldPublic),
                     CORVANE_FIELD(extraValue, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(NamedCountEntry, GameAssembly, "", "NamedCountEntry", corvane::kClassPublic,
                     CORVANE_FIELD(name, corvane::kFieldPublic), CORVANE_FIELD(value, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ProgressWipe, GameAssembly, "", "ProgressWipe", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(source, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Wiped, corvane::kFieldPrivate),
                     corvane::WithInitializer(&ProgressWipe::InitializeClass),
                     CORVANE_METHOD_NAMED(".ctor", &ProgressWipe::Construct), CORVANE_METHOD(Run),
                     CORVANE_METHOD(get_Wiped), CORVANE_METHOD(set_Wiped), CORVANE_METHOD(get_Source))
