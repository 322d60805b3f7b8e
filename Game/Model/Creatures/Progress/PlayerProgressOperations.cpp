// The group operations of the progress aggregate: every one walks the models in their fixed order.

#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Game/Model/Creatures/Progress/ModelCapabilities.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

namespace
{
template<class T>
T* NonNull(T* value)
{
    if (value == nullptr)
        corvane::Raise(nullptr);
    return value;
}

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}
}

void PlayerProgress::LoadAll()
{
    for (FeatureModel* model : *NonNull(models))
        NonNull(model)->Load();
    // Raised once every model has loaded, so a listener can read across models.
    if (Loaded != nullptr)
        Loaded->Invoke(this);
}

void PlayerProgress::LoadByStore(KeyValueStore* store)
{
    for (FeatureModel* model : *NonNull(models))
    {
        // NonNull has checked the model here, so the call below uses it directly. Unlike LoadAll,
        // a load by store raises no event.
        if (NonNull(model)->IsBoundTo(store))
            model->Load();
    }
}

void PlayerProgress::ActivateModels()
{
    for (FeatureModel* model : *NonNull(models))
        NonNull(model)->Activate();
    // Comes after the whole loop, so listeners never find some models active and others not yet.
    if (ModelsActivated != nullptr)
        ModelsActivated->Invoke(this);
}

void PlayerProgress::ActivateModelsOfStore(KeyValueStore* store)
{
    for (FeatureModel* model : *NonNull(models))
    {
        if (NonNull(model)->IsBoundTo(store))
            model->Activate();
    }
}

void PlayerProgress::WriteAll()
{
    // Stamps the store's content before the models write theirs; nothing is saved until SaveStores
    // or a store's own Save.
    NonNull(progressStore)->Set<corvane::String*>(Text(DataVersionKey), Text(kCurrentVersion));
    for (FeatureModel* model : *NonNull(models))
        NonNull(model)->Write();
}

void PlayerProgress::WriteModelsOfStore(KeyValueStore* store)
{
    for (FeatureModel* model : *NonNull(models))
    {
        if (NonNull(model)->IsBoundTo(store))
            model->Write();
    }
}

void PlayerProgress::DeleteAll()
{
    // The stamp goes with the data, so no version is left standing for progress that was deleted.
    NonNull(progressStore)->DeleteKey<corvane::String*>(Text(DataVersionKey));
    for (FeatureModel* model : *NonNull(models))
        NonNull(model)->Delete();
}

void PlayerProgress::Reset()
{
    NonNull(gameplayLocks)->Reset();
    for (FeatureModel* model : *NonNull(models))
        NonNull(model)->Reset();
    // Puts back the version stamp and stores the reset state before saving. ResetDone follows even
    // if a save failed.
    WriteAll();
    SaveStores();
    if (ResetDone != nullptr)
        ResetDone->Invoke();
}

void PlayerProgress::Tick(float seconds)
{
    // Walks only the models AttachModels sorted into this list, so a model missing from it gets no
    // frames.
    for (FeatureModel* model : *NonNull(tickModels))
        ModelCapabilities::CallTick(model, seconds);
}

void PlayerProgress::NotifyFocus(bool focus, double seconds)
{
    // The models react before the event goes out, so listeners see state that already accounts for
    // the focus change.
    for (FeatureModel* model : *NonNull(pauseModels))
        ModelCapabilities::CallOnPauseChanged(model, focus, seconds);
    if (FocusChanged != nullptr)
        FocusChanged->Invoke(focus, seconds);
}

void PlayerProgress::ApplyTimeAway(double seconds)
{
    // Walks the same list as NotifyFocus but makes the resume call alone, without raising
    // FocusChanged.
    for (FeatureModel* model : *NonNull(pauseModels))
        ModelCapabilities::CallOnResume(model, seconds);
}
