#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <cstdint>

// A job that runs on behalf of a game object, and the component that keeps it there.

// The base of the tracked jobs: the game object it acts on, its data and how it was started.
class TrackedJob : public corvane::Object
{
    CORVANE_CLASS(TrackedJob, corvane::Object)

    KestrumEngine::GameObject* get_gameObject() { return m_GameObject; }
    void set_gameObject(KestrumEngine::GameObject* gameObject) { m_GameObject = gameObject; }
    KestrumEngine::GameObject* get_holderGameObject() { return m_HolderGameObject; }

    // How the job was started: 0 with two values, 1 with a subject, 2 without one.
    int32_t m_Mode = 0;
    corvane::Object* m_Data = nullptr;
    corvane::Object* m_Subject = nullptr;
    float m_FirstValue = 0.0f;
    float m_SecondValue = 0.0f;

private:
    friend void LinkHolderAndJob(class TrackedJobHolder* holder, TrackedJob* job);

    KestrumEngine::GameObject* m_GameObject = nullptr;
    KestrumEngine::GameObject* m_HolderGameObject = nullptr;
};

// The component that keeps a tracked job on its game object, with the place that created it.
class TrackedJobHolder : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TrackedJobHolder, KestrumEngine::CorvaneBehaviour)

    TrackedJob* get_job() { return m_Job; }

    int32_t m_Number = 0;
    corvane::String* m_CreationFile = nullptr;
    int32_t m_CreationLine = 0;

private:
    friend void LinkHolderAndJob(TrackedJobHolder* holder, TrackedJob* job);

    TrackedJob* m_Job = nullptr;
};

// The holder keeps the job and the job keeps the holder's game object. A null holder or job raises
// the null-reference exception.
void LinkHolderAndJob(TrackedJobHolder* holder, TrackedJob* job);
