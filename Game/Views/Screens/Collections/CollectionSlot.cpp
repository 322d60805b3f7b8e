/*
 * Plays the fill of one slot and supplies the animator hashes shared with the panel. SetFilled
 * puts the slot in its starting state and clears the old cue; FillRoutine then triggers the
 * animation and waits for OnFillCue or the time-out. Its last step sets filled, the flag the panel
 * polls.
 */
#include "Game/Views/Screens/Collections/CollectionSlot.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Services/Time.h"

namespace collection_slot
{
int32_t Hash(const char* name)
{
    return KestrumEngine::Animator::StringToHash(corvane::String::New(name));
}
}

int32_t CollectionAnimatorParameters::Play()
{
    // Hashed on the first call and not during static initialisation, then reused.
    static const int32_t hash = collection_slot::Hash(kPlay);
    return hash;
}

int32_t CollectionAnimatorParameters::Completed()
{
    static const int32_t hash = collection_slot::Hash(kCompleted);
    return hash;
}

int32_t CollectionAnimatorParameters::Pending()
{
    static const int32_t hash = collection_slot::Hash(kPending);
    return hash;
}

// The flags are set before the animator is checked, so a slot without an animator still keeps
// correct state.
void CollectionSlot::SetFilled(bool value)
{
    filled = value;
    fillCue = false;
    if (!KestrumEngine::Object::op_Implicit(animator))
        return;
    if (value)
        animator->SetTrigger(CollectionAnimatorParameters::Completed());
    else
        animator->SetBool(CollectionAnimatorParameters::Pending(), true);
}

void CollectionSlot::SetPending(bool value)
{
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetBool(CollectionAnimatorParameters::Pending(), value);
}

// Does nothing on a filled slot. Without an animator the wait still runs, until OnFillCue is
// called or time is up.
corvane::Enumerator CollectionSlot::FillRoutine()
{
    if (filled)
        co_return;
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetTrigger(CollectionAnimatorParameters::Play());
    float elapsed = 0.0f;
    // The test includes the limit: with one-second frames, elapsed 5.0 still passes and the wait
    // ends at 6.0.
    while (!fillCue && elapsed <= CollectionAnimatorParameters::kCueTimeoutSeconds)
    {
        elapsed += KestrumEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    // Set after a time-out too, which releases the panel's wait.
    filled = true;
}

CORVANE_DEFINE_CLASS(CollectionSlot, GameAssembly, "", "CollectionSlot", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(filled, corvane::kFieldPublic),
                     CORVANE_FIELD(fillCue, corvane::kFieldPublic), CORVANE_METHOD(SetFilled),
                     CORVANE_METHOD(SetPending), CORVANE_METHOD(OnFillCue))
