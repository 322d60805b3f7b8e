/*
 * Keeps the best time and highest mark of each zone, and a record for full runs, in the model's
 * store. A submitted time passes through the record, which decides whether it improves and keeps
 * it at or above the shortest time; zone records live in a stored dictionary and the full run
 * under a key of its own. Submitting changes only the record object, so a zone's record has to be
 * handed to Set to be stored and saved.
 */
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Generics/TextForm.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoredDictionary.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"

#include <algorithm>

ZoneTimeRecord* ZoneTimeRecord::New()
{
    return static_cast<ZoneTimeRecord*>(corvane::NewObject(corvane::ClassOf<ZoneTimeRecord>()));
}

// With no time yet, 0.4 is kept as 1 and counts as improved. With a best of 42.5, a submitted 40
// improves and replaces it, while 42.5 or 50 does not and leaves it.
void ZoneTimeRecord::Submit(float seconds, bool& improved)
{
    improved = true;
    float kept = seconds;
    if (bestTime < kNoTime)
        bestTime = 0.0f;
    else
    {
        // Raises a stored time between the two limits, such as 0.5, to one second before the
        // comparison, so the new time is measured against a valid best.
        bestTime = std::max(bestTime, kShortestTime);
        improved = bestTime > seconds;
        kept = std::min(bestTime, seconds);
    }
    bestTime = std::max(kShortestTime, kept);
}

// Calls the virtual overload, so on a full-run record this also updates lastTime.
bool ZoneTimeRecord::Submit(float seconds)
{
    bool improved = false;
    Submit(seconds, improved);
    return improved;
}

// The test is written as a negated comparison because NaN compares false with everything, and a
// plain less-than would let it through. So -3 and NaN become 0, 0.5 becomes 1, and 42.5 stays.
void ZoneTimeRecord::RepairBestTime()
{
    // Also repairs what a stored NaN or negative time would otherwise leave.
    if (!(bestTime >= kNoTime))
        bestTime = 0.0f;
    else if (bestTime < kShortestTime)
        bestTime = kShortestTime;
}

float ZoneTimeRecord::get_BestTime()
{
    RepairBestTime();
    return bestTime;
}

bool ZoneTimeRecord::get_HasBestTime()
{
    RepairBestTime();
    // After the repair the time is either 0 or at least 1, so this separates no time from a real
    // one.
    return bestTime >= kNoTime;
}

void ZoneTimeRecord::RaiseHighest(int32_t value)
{
    highest = std::max(highest, value);
}

FullRunTimeRecord* FullRunTimeRecord::New()
{
    return static_cast<FullRunTimeRecord*>(corvane::NewObject(corvane::ClassOf<FullRunTimeRecord>()));
}

void FullRunTimeRecord::Submit(float seconds, bool& improved)
{
    // Set whether or not the run improves the best: with a best of 300, a run of 320 leaves the
    // best and makes lastTime 320.
    lastTime = std::max(kShortestTime, seconds);
    ZoneTimeRecord::Submit(seconds, improved);
}

ZoneBestTimes* ZoneBestTimes::New(KeyValueStore* store, bool passive)
{
    ZoneBestTimes* model = FeatureModel::Create<ZoneBestTimes>(store, passive);
    // The dictionary works on the model's own store, under the key from which GetStoredKeys builds
    // its names.
    model->records = Records::New(model->get_Store(), corvane::String::New(kRecordsKey));
    model->fullRun = FullRunTimeRecord::New();
    return model;
}

void ZoneBestTimes::Write()
{
    records->Save();
    get_Store()->Set<FullRunTimeRecord*>(corvane::String::New(kFullRunKey), fullRun);
}

void ZoneBestTimes::Load()
{
    records->Load();
    FullRunTimeRecord* stored = get_Store()->Get<FullRunTimeRecord*>(corvane::String::New(kFullRunKey), nullptr);
    // A load always replaces the full-run object, so a pointer taken from get_FullRun earlier no
    // longer belongs to the model.
    fullRun = stored != nullptr ? stored : FullRunTimeRecord::New();
}

void ZoneBestTimes::Delete()
{
    records->Delete();
    get_Store()->DeleteKey<FullRunTimeRecord*>(corvane::String::New(kFullRunKey));
}

ZoneTimeRecord* ZoneBestTimes::Get(ZoneId zone)
{
    ZoneTimeRecord* record = nullptr;
    return records->TryGetValue(zone, &record) ? record : nullptr;
}

// Changes made to a fresh record are lost unless the caller passes it to Set.
ZoneTimeRecord* ZoneBestTimes::GetOrNew(ZoneId zone)
{
    ZoneTimeRecord* record = Get(zone);
    return record != nullptr ? record : ZoneTimeRecord::New();
}

int32_t ZoneBestTimes::GetHighest(ZoneId zone)
{
    ZoneTimeRecord* record = Get(zone);
    return record != nullptr ? record->highest : 0;
}

void ZoneBestTimes::LoadZone(ZoneId zone)
{
    records->LoadEntry(zone, nullptr);
}

void ZoneBestTimes::Set(ZoneId zone, ZoneTimeRecord* record)
{
    records->Set(zone, record);
    MarkDirty(0.0f);
}

// Stores an empty record instead of removing the entry, which a null would do, so the highest mark
// returns to 0 as well.
void ZoneBestTimes::Clear(ZoneId zone)
{
    Set(zone, ZoneTimeRecord::New());
}

void ZoneBestTimes::Touch(ZoneId zone)
{
    // A zone without a record is left alone, so touching it creates no entry.
    if (ZoneTimeRecord* record = Get(zone))
        records->Set(zone, record);
}

System::Collections::Generic::List<corvane::String*>* ZoneBestTimes::GetStoredKeys(ZoneId zone)
{
    // Has to match the entry key of the records dictionary. A field added to the persisted fields
    // of ZoneTimeRecord needs its key added to this list too.
    corvane::String* entry = StoredDictionaryTexts::EntryKey(corvane::String::New(kRecordsKey), TextForm::Of(zone));
    auto* keys = System::Collections::Generic::List<corvane::String*>::New();
    keys->Add(KeyValueStore::RecordMarkerKey(entry));
    keys->Add(KeyValueStore::RecordFieldKey(entry, corvane::String::New(ZoneTimeRecord::kBestTimeField)));
    keys->Add(KeyValueStore::RecordFieldKey(entry, corvane::String::New(ZoneTimeRecord::kHighestField)));
    return keys;
}

CORVANE_DEFINE_CLASS(ZoneTimeRecord, GameAssembly, "", "ZoneTimeRecord",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(bestTime, corvane::kFieldPublic), CORVANE_FIELD(highest, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(FullRunTimeRecord, GameAssembly, "", "FullRunTimeRecord",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(lastTime, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ZoneBestTimes, GameAssembly, "", "ZoneBestTimes", corvane::kClassPublic,
                     CORVANE_FIELD(records, corvane::kFieldPrivate), CORVANE_FIELD(fullRun, corvane::kFieldPrivate),
                     CORVANE_METHOD(GetStoredKeys))
