#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/String.h"

#include <string>
#include <vector>

// Feature models of the tests: each notes its calls as "<name> <call>" in one shared record, and
// writes one counter under its name.
namespace ProgressTestModels
{
std::vector<std::string>& Calls();

class NotingModel : public FeatureModel
{
    CORVANE_CLASS(NotingModel, FeatureModel)

    // The name is set before the base construction, as a declared initial value would be.
    template<class T = NotingModel>
    static T* Make(const char* name, KeyValueStore* store, bool passive)
    {
        auto* model = static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
        model->name = corvane::String::New(name);
        model->Construct(store, passive);
        return model;
    }

    void Write() override;
    void Load() override;
    void Delete() override;
    void Initialise() override;
    void Release() override;
    void Shutdown() override;
    void Activate() override;
    void Reset() override;
    void Restart() override;
    void Note(const char* call);

    corvane::String* name = nullptr;
    int32_t counter = 0;
    // Shutdown asks for a delayed save of this many seconds when it is 0 or more.
    float saveOnShutdown = -1.0f;
    // Release raises the invalid-operation exception.
    bool releaseRaises = false;
};

// Not initialised on creation: it initialises itself on its first Load.
class LateModel : public NotingModel
{
    CORVANE_CLASS(LateModel, NotingModel)
    bool InitialisesOnCreate() override { return false; }
    void Load() override;
};

// Ticks and reacts to pauses.
class CapableModel : public NotingModel
{
    CORVANE_CLASS(CapableModel, NotingModel)
    void Tick(float seconds);
    void OnPauseChanged(bool paused, double seconds);
    void OnResume(double seconds);
};

// Ticks only.
class TickingModel : public NotingModel
{
    CORVANE_CLASS(TickingModel, NotingModel)
    void Tick(float seconds);
};
}
