/*
 * Runs the common life of a persistent model: binding a store, initialising once, saving, and
 * releasing on finalization. Derived models supply Write, Load and Delete, and the methods here
 * put those in order with the store's own save. The initialised flag links both ends of that life,
 * since Release runs only for a model whose initialisation was begun. The owner is held through a
 * weak reference and is looked up anew on each request.
 */
#include "Game/Model/Creatures/Progress/FeatureModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/WeakReference.h"
#include "ScriptAPI/Logging/Debug.h"

#include <exception>

void FeatureModel::Construct(KeyValueStore* value, bool isPassive)
{
    // The store and the passive flag are set before initialisation, because InitialiseOnce tests
    // the flag and a model's Initialise may need the store.
    SetStore(value);
    passive = isPassive;
    initialised = false;
    // This virtual call reaches the concrete model's answer, because Create has already made the
    // whole object before calling Construct.
    if (InitialisesOnCreate())
        InitialiseOnce();
}

void FeatureModel::SetStore(KeyValueStore* value)
{
    if (value == nullptr)
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kMissingStoreMessage));
        value = StoreRegistry::Find(StoreRegistry::GameStoreName());
    }
    store = value;
}

void FeatureModel::Attach(PlayerProgress* progress)
{
    if (progress == nullptr)
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kMissingOwnerMessage));
        return;
    }
    owner = System::WeakReference::New(progress);
}

PlayerProgress* FeatureModel::get_Progress()
{
    if (owner == nullptr)
        return nullptr;
    // The target is read once into a local, so the null test, the class test and the cast all
    // concern the same object.
    corvane::Object* target = owner->get_Target();
    if (target == nullptr || !target->GetClass().IsSubclassOf(corvane::ClassOf<PlayerProgress>(), false))
        return nullptr;
    return static_cast<PlayerProgress*>(target);
}

void FeatureModel::InitialiseOnce()
{
    // A passive model leaves without setting the flag, so clearing passive later still allows a
    // first initialisation.
    if (initialised || passive)
        return;
    // Set before the call, so a nested InitialiseOnce returns at once. If Initialise raises, the
    // flag stays set: there is no second try, and Finalize still calls Release.
    initialised = true;
    Initialise();
}

KeyValueStore* FeatureModel::RequireStore()
{
    if (store != nullptr)
        return store;
    if (!missingStoreReported)
    {
        missingStoreReported = true;
        KestrumEngine::Debug::LogError(corvane::String::Concat(corvane::String::New(kNoStoreBefore),
                                                               corvane::String::New(GetClass().GetName()),
                                                               corvane::String::New(kNoStoreAfter)));
    }
    // Raising here means callers can use the result without a null test.
    corvane::Raise(nullptr);
}

void FeatureModel::SaveStore()
{
    RequireStore()->Save();
}

void FeatureModel::SaveStoreWithin(float delaySeconds)
{
    RequireStore()->SaveWithin(delaySeconds);
}

void FeatureModel::Save()
{
    // The fields must be in the store before it saves, or the save would hold the earlier values.
    Write();
    SaveStore();
}

void FeatureModel::MarkDirty(float delaySeconds)
{
    Write();
    SaveStoreWithin(delaySeconds);
}

void FeatureModel::DeleteSaved()
{
    // The removal comes first, so that the save that follows already lacks the model's fields.
    Delete();
    SaveStore();
}

void FeatureModel::Finalize()
{
    std::exception_ptr raised;
    if (initialised)
    {
        try
        {
            Release();
        }
        catch (...)
        {
            // The exception is held back so that the base finalization below still runs, and is
            // rethrown afterwards.
            raised = std::current_exception();
        }
    }
    corvane::Object::Finalize();
    if (raised)
        std::rethrow_exception(raised);
}

CORVANE_DEFINE_CLASS(FeatureModel, GameAssembly, "", "FeatureModel", corvane::kClassPublic | corvane::kClassAbstract,
                     corvane::WithFinalizer(), CORVANE_FIELD(owner, corvane::kFieldPrivate),
                     CORVANE_FIELD(store, corvane::kFieldPrivate), CORVANE_FIELD(passive, corvane::kFieldPrivate),
                     CORVANE_FIELD(initialised, corvane::kFieldPrivate),
                     CORVANE_FIELD(missingStoreReported, corvane::kFieldPrivate), CORVANE_METHOD(Write),
                     CORVANE_METHOD(Load), CORVANE_METHOD(Delete), CORVANE_METHOD(InitialisesOnCreate),
                     CORVANE_METHOD(Initialise), CORVANE_METHOD(Release), CORVANE_METHOD(Shutdown),
                     CORVANE_METHOD(Reset), CORVANE_METHOD(get_Store), CORVANE_METHOD(set_Store),
                     CORVANE_METHOD(get_Passive), CORVANE_METHOD(set_Passive), CORVANE_METHOD(get_Initialised),
                     CORVANE_METHOD(set_Initialised), CORVANE_METHOD(get_HasStore), CORVANE_METHOD(IsBoundTo),
                     CORVANE_METHOD(SetStore), CORVANE_METHOD(Attach), CORVANE_METHOD(get_Progress),
                     CORVANE_METHOD(InitialiseOnce), CORVANE_METHOD(SaveStore), CORVANE_METHOD(SaveStoreWithin),
                     CORVANE_METHOD(Save), CORVANE_METHOD(MarkDirty), CORVANE_METHOD(DeleteSaved))
