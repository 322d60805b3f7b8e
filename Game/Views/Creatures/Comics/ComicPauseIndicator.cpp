/*
 * Copies the paused state of one comic player onto an animator's bool while the component is
 * enabled. The player's events are static and shared by all comic players, so Mirror lets through
 * only those raised by the watched one. Enabling writes the current state and subscribes;
 * disabling takes the same two handlers off again.
 */
#include "Game/Views/Creatures/Comics/ComicPauseIndicator.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Creatures/Comics/ComicPlayer.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"

using KestrumEngine::Object;

namespace
{
System::MulticastDelegate* IndicatorHandler(corvane::Object* target, const char* method)
{
    return System::MulticastDelegate::New(corvane::ClassOf<ComicPlayerEvent>(), target,
                                          *corvane::ClassOf<ComicPauseIndicator>().FindMethod(method, 1));
}
}

void ComicPauseIndicator::Awake()
{
    // OnEnable already writes through this hash, so it has to be computed by then. A parameter
    // name changed later has no effect until Awake runs again.
    parameterHash = KestrumEngine::Animator::StringToHash(parameterName);
}

void ComicPauseIndicator::OnEnable()
{
    // Pauses and resumes raised while this was disabled were not heard, so the bool is first
    // brought in line with the player.
    if (Object::op_Implicit(player) && Object::op_Implicit(indicatorAnimator))
        indicatorAnimator->SetBool(parameterHash, player->get_Paused());
    // Both handlers are made together and kept for later enablings, so testing one covers both.
    if (pausedHandler == nullptr)
    {
        pausedHandler = IndicatorHandler(this, "OnPaused");
        resumedHandler = IndicatorHandler(this, "OnResumed");
    }
    ComicPlayer::Paused =
        static_cast<ComicPlayerEvent*>(System::MulticastDelegate::Combine(ComicPlayer::Paused, pausedHandler));
    ComicPlayer::Resumed =
        static_cast<ComicPlayerEvent*>(System::MulticastDelegate::Combine(ComicPlayer::Resumed, resumedHandler));
}

void ComicPauseIndicator::OnDisable()
{
    // Remove returns the remaining delegate and does not change the one given, hence the
    // assignment. It returns null once the last handler is gone, which ComicPlayer::Raise allows
    // for.
    ComicPlayer::Paused =
        static_cast<ComicPlayerEvent*>(System::MulticastDelegate::Remove(ComicPlayer::Paused, pausedHandler));
    ComicPlayer::Resumed =
        static_cast<ComicPlayerEvent*>(System::MulticastDelegate::Remove(ComicPlayer::Resumed, resumedHandler));
}

void ComicPauseIndicator::Mirror(ComicPlayer* source, bool value)
{
    if (source == player && Object::op_Implicit(indicatorAnimator))
        indicatorAnimator->SetBool(parameterHash, value);
}

CORVANE_DEFINE_CLASS(ComicPauseIndicator, GameAssembly, "", "ComicPauseIndicator", corvane::kClassPublic,
                     CORVANE_FIELD(indicatorAnimator, corvane::kFieldPublic),
                     CORVANE_FIELD(player, corvane::kFieldPublic), CORVANE_FIELD(parameterName, corvane::kFieldPublic),
                     CORVANE_FIELD(parameterHash, corvane::kFieldPrivate),
                     CORVANE_FIELD(pausedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(resumedHandler, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnPaused),
                     CORVANE_METHOD(OnResumed))
CORVANE_DEFINE_CLASS(ComicTag, GameAssembly, "", "ComicTag", corvane::kClassPublic)
