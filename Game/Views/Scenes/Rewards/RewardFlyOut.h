#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class RewardItem;
namespace KestrumEngine
{
class Transform;
}
namespace System
{
class Action;
}

// Presents rewards flying out of a point of the interface: the flight takes its time, then the
// caller hears of its end and finishes the presentation, passing on what the end should show.
// While it flies, the scene's flyer (a reward icon), when it has one, is shown travelling from the
// origin to the destination; it is hidden again once the flight lands.
class RewardFlyOut : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RewardFlyOut, KestrumEngine::CorvaneBehaviour)

public:
    // Starts the flight of the items from the origin; the completion runs when it lands. A flight
    // still under way is replaced, and its completion runs first, so no caller waits for ever.
    void Present(corvane::Array<RewardItem*>* items, KestrumEngine::Transform* origin, System::Action* completion);
    // Ends the presentation with the setting its end shows.
    void Finish(corvane::Object* setting);
    bool get_IsPresenting() { return presenting; }
    void OnDisable();

    float flightSeconds = 1.0f;
    KestrumEngine::Transform* flyer = nullptr;
    KestrumEngine::Transform* destination = nullptr;
    corvane::Array<RewardItem*>* items = nullptr;
    KestrumEngine::Transform* origin = nullptr;
    System::Action* completion = nullptr;
    corvane::Object* finishedWith = nullptr;
    bool presenting = false;

private:
    corvane::Enumerator Flight();
    void Land();
};
