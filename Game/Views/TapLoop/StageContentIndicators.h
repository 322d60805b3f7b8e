#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class StagePlay;
namespace KestrumEngine
{
class GameObject;
}
namespace System
{
class MulticastDelegate;
}

// One decoration of the stage scene: shown exactly while the current stage's group is one of
// `groups` and the active content's value is one of `contentValues` (an empty list holds nothing).
class StageContentEntry : public corvane::Object
{
    CORVANE_CLASS(StageContentEntry, corvane::Object)

public:
    corvane::Array<int32_t>* groups = nullptr;
    corvane::Array<int32_t>* contentValues = nullptr;
    KestrumEngine::GameObject* target = nullptr;
};

// Switches the stage scene's decorations by the current stage group and the active content: on
// start and whenever a stage play takes its location.
class StageContentToggle : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StageContentToggle, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void Start() { Refresh(); }
    void OnLocationAttached(StagePlay*) { Refresh(); }
    void Refresh();
    // The active content's value the entries are matched with: 0 without content.
    static int32_t CurrentContentValue();

    corvane::Array<StageContentEntry*>* entries = nullptr;

private:
    System::MulticastDelegate* attachedHandler = nullptr;
};

// Two objects that follow the active content every frame: `primary` while it reports its flag, and
// `secondary` while it does and the stage runs' class-wide flag is up.
class ContentModeIndicator : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ContentModeIndicator, KestrumEngine::CorvaneBehaviour)

public:
    void Update() { Refresh(); }
    void Refresh();

    KestrumEngine::GameObject* primary = nullptr;
    KestrumEngine::GameObject* secondary = nullptr;
};
