/*
 * Does the untemplated half of attaching a job. The header's templates first add the holder, then
 * create the job, then call StartTrackedJob, which links the two, fills in the job and stamps the
 * holder with the place in script code that asked for it. The holder has to exist first, because
 * linking reads its game object.
 */
#include "Game/Views/Services/AttachTrackedJob.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"

#include <algorithm>
#include <cstring>

namespace
{
bool SameFile(const char* a, const char* b)
{
    // Two missing names count as the same file, and strcmp never receives a null.
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

// The file from the start index on. The index comes from the data path, not from the file, so it
// may fall before the file's start or past its end: it is clamped to the file's length.
corvane::String* FileFromDataPath(const char* file, corvane::String* dataPath)
{
    corvane::String* text = corvane::String::New(file);
    const int32_t pathLength = dataPath != nullptr ? dataPath->get_Length() : 0;
    // With the data path "/home/p/Assets" the start is 14 - 6 = 8, so "/home/p/Assets/A.cs"
    // becomes "Assets/A.cs".
    const int32_t start = pathLength - static_cast<int32_t>(std::strlen(kCreationSiteFolder));
    return text->Substring(std::clamp(start, 0, text->get_Length()));
}
}

CreationSite DescribeCreationSite(const std::vector<corvane::StackFrameInfo>& frames, corvane::String* dataPath)
{
    // Frame 0 is only the reference; with no frames or one, the loop body never reads it.
    for (size_t i = 1; i < frames.size(); ++i)
    {
        if (SameFile(frames[i].file, frames[0].file))
            continue;
        CreationSite site;
        site.line = frames[i].line;
        if (frames[i].file != nullptr)
            site.file = FileFromDataPath(frames[i].file, dataPath);
        return site;
    }
    return {};
}

namespace detail
{
TrackedJobHolder* AddTrackedJobHolder(KestrumEngine::GameObject* target, int32_t number)
{
    KestrumEngine::detail::RequireReceiver(target);
    auto* holder = target->AddComponent<TrackedJobHolder>();
    KestrumEngine::detail::RequireReceiver(holder);
    holder->m_Number = number;
    return holder;
}

void StartTrackedJob(TrackedJobHolder* holder, TrackedJob* job, KestrumEngine::GameObject* target,
                     corvane::Object* data)
{
    LinkHolderAndJob(holder, job);
    job->set_gameObject(target);
    job->m_Data = data;
    const CreationSite site =
        DescribeCreationSite(corvane::CaptureStackFrames(), KestrumEngine::Application::get_dataPath());
    holder->m_CreationFile = site.file;
    holder->m_CreationLine = site.line;
}
}
