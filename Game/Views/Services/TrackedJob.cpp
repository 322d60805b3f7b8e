/*
 * Ties a tracked job to its holder and registers both classes. The two link fields are private and
 * are written together in one befriended function, so neither side is linked without the other.
 */
#include "Game/Views/Services/TrackedJob.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"

void LinkHolderAndJob(TrackedJobHolder* holder, TrackedJob* job)
{
    // Both are checked before the first write, so a raise leaves no half-made link.
    if (holder == nullptr || job == nullptr)
        corvane::Raise(nullptr);
    holder->m_Job = job;
    // Through AttachTrackedJob this is also the object the job acts on, because the holder is
    // added to the target.
    job->m_HolderGameObject = holder->get_gameObject();
}

CORVANE_DEFINE_CLASS(TrackedJob, GameAssembly, "", "TrackedJob", corvane::kClassPublic,
                     CORVANE_FIELD(m_Mode, corvane::kFieldPublic), CORVANE_FIELD(m_Data, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Subject, corvane::kFieldPublic),
                     CORVANE_FIELD(m_FirstValue, corvane::kFieldPublic),
                     CORVANE_FIELD(m_SecondValue, corvane::kFieldPublic),
                     CORVANE_FIELD(m_GameObject, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_HolderGameObject, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(TrackedJobHolder, GameAssembly, "", "TrackedJobHolder", corvane::kClassPublic,
                     CORVANE_FIELD(m_Number, corvane::kFieldPublic),
                     CORVANE_FIELD(m_CreationFile, corvane::kFieldPublic),
                     CORVANE_FIELD(m_CreationLine, corvane::kFieldPublic), CORVANE_FIELD(m_Job, corvane::kFieldPrivate))
