/*
 * Creates a fixed set of pointer records at start and hands them out by index.
 */
#include "Game/Views/Stats/PointerTracker.h"

#include "Game/Base/GameAssembly.h"

PointerTrackRecord* PointerTrackRecord::New(int32_t index)
{
    auto* record = static_cast<PointerTrackRecord*>(corvane::NewObject(corvane::ClassOf<PointerTrackRecord>()));
    record->index = index;
    return record;
}

void PointerTracker::Start()
{
    // Each call replaces the whole array, so records fetched before a second Start are no longer
    // the ones GetRecord returns.
    records = corvane::Array<PointerTrackRecord*>::New(kPointerCount);
    for (int32_t index = 0; index < kPointerCount; ++index)
        (*records)[static_cast<size_t>(index)] = PointerTrackRecord::New(index);
}

PointerTrackRecord* PointerTracker::GetRecord(int32_t index)
{
    // The upper bound is the array's own length: with ten records, index 9 gives the last one,
    // while 10 and -1 give null.
    if (records == nullptr || index < 0 || index >= records->get_Length())
        return nullptr;
    return (*records)[static_cast<size_t>(index)];
}

CORVANE_DEFINE_CLASS(PointerTrackRecord, GameAssembly, "", "PointerTrackRecord", corvane::kClassPublic,
                     CORVANE_FIELD(index, corvane::kFieldPublic), CORVANE_FIELD(time, corvane::kFieldPublic),
                     CORVANE_FIELD(active, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(PointerTracker, GameAssembly, "", "PointerTracker", corvane::kClassPublic,
                     CORVANE_FIELD(records, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(GetRecord))
