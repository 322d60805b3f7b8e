#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

// The members that scene data may name for reading, per script class: only these are ever read
// (or, for a method, called) by name. A class's entries count for its subclasses too.
class ReadableMembers : public corvane::Object
{
    CORVANE_CLASS(ReadableMembers, corvane::Object)

public:
    static void Allow(const corvane::Class& owner, const char* memberName);
    static bool IsReadable(const corvane::Class& owner, corvane::String* memberName);
    static void Forget(const corvane::Class& owner, const char* memberName);
};

// Replays the object's default legacy clip after random waits, for ever.
class AnimationRandomReplay : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnimationRandomReplay, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable() { OnActivate(); }
    void OnActivate();

    bool playOnFirstActivation = false;
    float minimumWait = 0.0f;
    float maximumWait = 0.0f;
    bool firstActivation = true;

private:
    void PlayDefault();
    corvane::Enumerator ReplayLoop();
};

// Poses every state of the object's legacy animation, every frame, at the time read from a named
// member of a component on another object; the states themselves stand still.
class AnimationTimeFromMember : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnimationTimeFromMember, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kUnreadableError[] = "Animation time member is not declared readable: ";

    void Start() { FreezeStates(); }
    void Update() { Tick(); }
    void FreezeStates();
    void Tick();

    KestrumEngine::GameObject* sourceObject = nullptr;
    corvane::String* componentTypeName = nullptr;
    corvane::String* memberName = nullptr;
    // Field 0, property 1, parameterless method 2.
    int32_t memberKind = 1;

private:
    bool reportedUnreadable = false;
};
