#pragma once

#include "Game/Views/Services/TrackedJob.h"
#include "Platform/Corvane/Invoke.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"

#include <vector>

// Starting a tracked job of class T (a TrackedJob with a static Create) on a game object. Every
// form adds a holder to the target and records where in the script code the job was created.

// The text that the application's data path ends with; a recorded file keeps its path from there.
inline constexpr char kCreationSiteFolder[] = "Assets";

struct CreationSite
{
    corvane::String* file = nullptr;
    int32_t line = 0;
};

// The first frame after the innermost whose file differs from the innermost frame's; its file
// from the data path's length minus kCreationSiteFolder's on (clamped to the file name), and its
// line. No such frame gives no file and line 0.
CreationSite DescribeCreationSite(const std::vector<corvane::StackFrameInfo>& frames, corvane::String* dataPath);

namespace detail
{
TrackedJobHolder* AddTrackedJobHolder(KestrumEngine::GameObject* target, int32_t number);
void StartTrackedJob(TrackedJobHolder* holder, TrackedJob* job, KestrumEngine::GameObject* target,
                     corvane::Object* data);
}

template<class T>
T* AttachTrackedJob(TrackedJobHolder*& holder, int32_t number, KestrumEngine::GameObject* target, corvane::Object* data)
{
    TrackedJobHolder* added = detail::AddTrackedJobHolder(target, number);
    T* job = T::Create();
    detail::StartTrackedJob(added, job, target, data);
    holder = added;
    return job;
}

// Started with a subject (mode 1), or without one when it is null (mode 2).
template<class T>
T* AttachTrackedJob(TrackedJobHolder*& holder, int32_t number, KestrumEngine::GameObject* target, corvane::Object* data,
                    corvane::Object* subject)
{
    T* job = AttachTrackedJob<T>(holder, number, target, data);
    job->m_Mode = subject != nullptr ? 1 : 2;
    if (subject != nullptr)
        job->m_Subject = subject;
    return job;
}

// Started with two values (mode 0).
template<class T>
T* AttachTrackedJob(TrackedJobHolder*& holder, int32_t number, KestrumEngine::GameObject* target, corvane::Object* data,
                    float firstValue, float secondValue)
{
    T* job = AttachTrackedJob<T>(holder, number, target, data);
    job->m_Mode = 0;
    job->m_FirstValue = firstValue;
    job->m_SecondValue = secondValue;
    return job;
}

// The same forms when the caller does not keep the holder.
template<class T>
T* AttachTrackedJob(int32_t number, KestrumEngine::GameObject* target, corvane::Object* data)
{
    TrackedJobHolder* holder = nullptr;
    return AttachTrackedJob<T>(holder, number, target, data);
}
template<class T>
T* AttachTrackedJob(int32_t number, KestrumEngine::GameObject* target, corvane::Object* data, corvane::Object* subject)
{
    TrackedJobHolder* holder = nullptr;
    return AttachTrackedJob<T>(holder, number, target, data, subject);
}
template<class T>
T* AttachTrackedJob(int32_t number, KestrumEngine::GameObject* target, corvane::Object* data, float firstValue,
                    float secondValue)
{
    TrackedJobHolder* holder = nullptr;
    return AttachTrackedJob<T>(holder, number, target, data, firstValue, secondValue);
}
