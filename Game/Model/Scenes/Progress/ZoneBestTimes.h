#pragma once

#include "Game/Base/SaveData/EnumStoredDictionary.h"
#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"

// The best time in which a zone was completed, in seconds, and a mark that only grows. A stored
// time below kNoTime means none yet; a real time is never below kShortestTime.
class ZoneTimeRecord : public corvane::Object
{
    CORVANE_CLASS(ZoneTimeRecord, corvane::Object)

    static ZoneTimeRecord* New();
    // A first time always improves; later ones only when strictly faster. Times under a second
    // are kept as one second.
    virtual void Submit(float seconds, bool& improved);
    bool Submit(float seconds);
    // Both repair the stored time first: below kNoTime to 0, below kShortestTime to kShortestTime.
    float get_BestTime();
    bool get_HasBestTime();
    void ClearBest() { bestTime = 0.0f; }
    void RaiseHighest(int32_t value);
    bool get_HasHighest() { return highest > 0; }

    static constexpr float kNoTime = 0.1f;
    static constexpr float kShortestTime = 1.0f;
    static constexpr char kBestTimeField[] = "bestTime";
    static constexpr char kHighestField[] = "highest";
    static auto PersistedFields()
    {
        return std::tuple{Persist(kBestTimeField, &ZoneTimeRecord::bestTime),
                          Persist(kHighestField, &ZoneTimeRecord::highest)};
    }

    float bestTime = 0.0f;
    int32_t highest = 0;

protected:
    void RepairBestTime();
};

// The record of a whole run, which also keeps the last time submitted.
class FullRunTimeRecord : public ZoneTimeRecord
{
    CORVANE_CLASS(FullRunTimeRecord, ZoneTimeRecord)

    static FullRunTimeRecord* New();
    void Submit(float seconds, bool& improved) override;
    using ZoneTimeRecord::Submit;

    static auto PersistedFields()
    {
        return std::tuple_cat(ZoneTimeRecord::PersistedFields(),
                              std::tuple{Persist("lastTime", &FullRunTimeRecord::lastTime)});
    }

    float lastTime = 0.0f;
};

// The best time of every zone and the full-run record, kept in the model's store.
class ZoneBestTimes : public FeatureModel
{
    CORVANE_CLASS(ZoneBestTimes, FeatureModel)

    using Records = EnumStoredDictionary<ZoneId, ZoneTimeRecord*>;

    static ZoneBestTimes* New(KeyValueStore* store, bool passive);

    void Write() override;
    void Load() override;
    void Delete() override;

    FullRunTimeRecord* get_FullRun() { return fullRun; }
    void set_FullRun(FullRunTimeRecord* value) { fullRun = value; }
    // The stored record, or null.
    ZoneTimeRecord* Get(ZoneId zone);
    // The stored record, or a new empty one that is not stored.
    ZoneTimeRecord* GetOrNew(ZoneId zone);
    // Stores the record (null removes it) and saves without delay at the end of the frame.
    void Set(ZoneId zone, ZoneTimeRecord* record);
    void Clear(ZoneId zone);
    // Stores a held record again, announcing it.
    void Touch(ZoneId zone);
    // The keys under which the store holds one zone's record: its marker, its best time and its
    // highest mark.
    static System::Collections::Generic::List<corvane::String*>* GetStoredKeys(ZoneId zone);

    // The zone's stored record read again (none stored: the zone keeps what it holds).
    void LoadZone(ZoneId zone);
    // What a session shows of a zone: whether it has a best time, the time (both repairing the
    // record first) and the highest mark (0 without a record).
    bool HasBestTime(ZoneId zone) { return GetOrNew(zone)->get_HasBestTime(); }
    float GetBestTime(ZoneId zone) { return GetOrNew(zone)->get_BestTime(); }
    int32_t GetHighest(ZoneId zone);

    static constexpr char kRecordsKey[] = "zoneBestTimes";
    static constexpr char kFullRunKey[] = "zoneBestTimesFullRun";

    Records* records = nullptr;
    FullRunTimeRecord* fullRun = nullptr;
};
