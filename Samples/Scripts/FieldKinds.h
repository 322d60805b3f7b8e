#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
class Transform;
}

namespace Showcase
{
class SpriteMover;

enum class Mood : int32_t
{
    Calm = 0,
    Cheerful = 2,
    Grumpy = 5,
};
CORVANE_DECLARE_ENUM(Mood)

// A stop on a path: a nested serializable record.
class Waypoint : public corvane::Object
{
    CORVANE_CLASS(Waypoint, corvane::Object)
    corvane::String* label = nullptr;
    float wait = 0.0f;
};

// One field of every kind a scene description can set on a script behaviour, for the README's
// examples and the sample's kinds scene. Awake and Start log what they see, so a run shows the
// fields arrived before either message.
class FieldKinds : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FieldKinds, KestrumEngine::CorvaneBehaviour)

    void Awake();
    void Start();
    // "FieldKinds NAME: count=.. title=.. mood=.. steps=.. target=.." for the log.
    corvane::String* Describe(const char* stage);

    bool flag = false;
    int32_t count = 7;
    int64_t big = 0;
    float speed = 1.5f;
    double precise = 0.0;
    corvane::String* title = nullptr;
    Mood mood = Mood::Calm;
    KestrumEngine::Vector3 offset{};
    KestrumEngine::Color tint{};
    KestrumEngine::Rect area{};
    corvane::Array<int32_t>* steps = nullptr;
    System::Collections::Generic::List<corvane::String*>* names = nullptr;
    Waypoint* first = nullptr;
    System::Collections::Generic::List<Waypoint*>* path = nullptr;
    KestrumEngine::GameObject* target = nullptr;
    KestrumEngine::Transform* anchor = nullptr;
    SpriteMover* mover = nullptr;
    // Set by the messages, so a loaded scene shows which ran.
    int32_t awakeCalls = 0;
    int32_t startCalls = 0;
};
}
