/*
 * Holds two models: integer counters under text keys, and a lookup of the current timed event's
 * content. Increment, Decrement and ResetCount all go through SetCount, which changes the
 * dictionary and asks for a delayed save; Write then hands the counters to the store.
 */
#include "Game/Model/Scenes/Progress/NamedCounterModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/TimedEventModel.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"

NamedCounterModel* NamedCounterModel::New(KeyValueStore* store, bool passive)
{
    NamedCounterModel* model = FeatureModel::Create<NamedCounterModel>(store, passive);
    // Needs the store that Create has just given the model.
    model->counters = Counters::New(model->get_Store(), corvane::String::New(storeKey));
    return model;
}

int32_t NamedCounterModel::GetCount(corvane::String* key)
{
    int32_t value = 0;
    return counters->TryGetValue(key, &value) ? value : 0;
}

int32_t NamedCounterModel::SetCount(corvane::String* key, int32_t value)
{
    counters->Set(key, value);
    MarkDirty(kSaveDelaySeconds);
    return value;
}

void NamedCounterModel::Increment(corvane::String* key)
{
    // Wraps instead of overflowing: one above the largest int32 is the smallest. An unknown key
    // starts from 0, so it becomes 1 here and -1 in Decrement.
    SetCount(key, corvane::WrappingAdd(GetCount(key), 1));
}

void NamedCounterModel::Decrement(corvane::String* key)
{
    SetCount(key, corvane::WrappingAdd(GetCount(key), -1));
}

// The entry stays, with the value 0.
void NamedCounterModel::ResetCount(corvane::String* key)
{
    SetCount(key, 0);
}

// The enumerator's name is the key, so renaming one would leave its saved count behind under the
// old name.
corvane::String* NamedCounterModel::KeyOf(NamedCounter counter)
{
    return System::EnumServices::ToString<NamedCounter>(counter);
}

void NamedCounterModel::Write()
{
    counters->Save();
}

void NamedCounterModel::Load()
{
    counters->Load();
}

void NamedCounterModel::Delete()
{
    counters->Delete();
}

// Sets the counter directly, because SetCount would also mark the model dirty and ask for a save
// of its own.
void NamedCounterModel::Reset()
{
    // The aggregate writes and saves after a reset (and saves nothing after a reset of all).
    counters->Set(KeyOf(NamedCounter::RunAttempts), 0);
}

ContentLookupModel* ContentLookupModel::New(KeyValueStore* store, bool passive)
{
    return FeatureModel::Create<ContentLookupModel>(store, passive);
}

corvane::Object* ContentLookupModel::GetContentOfKind(int32_t kind)
{
    PlayerProgress* progress = get_Progress();
    if (progress == nullptr || progress->get_TimedEvents() == nullptr)
        return nullptr;
    // The cast gives null both for no content and for content of another type, so one test covers
    // both.
    auto* content = dynamic_cast<TimedEventContent*>(progress->get_TimedEvents()->GetCurrentContent());
    return content != nullptr && content->kind == kind ? content : nullptr;
}

CORVANE_DEFINE_ENUM(NamedCounter, GameAssembly, "", "NamedCounter", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(MissedDrops), CORVANE_ENUM_VALUE(MissedRares), CORVANE_ENUM_VALUE(RunAttempts))
CORVANE_DEFINE_CLASS(NamedCounterModel, GameAssembly, "", "NamedCounterModel", corvane::kClassPublic,
                     CORVANE_FIELD(counters, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(ContentLookupModel, GameAssembly, "", "ContentLookupModel", corvane::kClassPublic)
