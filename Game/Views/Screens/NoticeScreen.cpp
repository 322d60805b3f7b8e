/*
 * Runs a notice from opening to closing and gives back on closing what it took. Open suspends the
 * companion before the scene is loaded, OnShown asks for the input focus, and OnClosed resumes the
 * companion and releases the focus, so an Open that never reaches OnClosed leaves the companion
 * suspended. The seen mark is separate: showing or closing the notice does not set it, MarkSeen
 * does.
 */
#include "Game/Views/Screens/NoticeScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/NoticeArgs.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <string>

using KestrumEngine::GameObject;
using KestrumEngine::Object;

void NoticeScreen::Open(ScreenArgs* args)
{
    NoticeRule::EnsureRegistered();
    ActiveContent::get_Instance()->SuspendCompanion();
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* NoticeScreen::get_StaticSceneName()
{
    // Made on the first call and shared from then on, so later calls return the same string
    // object.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void NoticeScreen::OnShown()
{
    // Refused with the focus's own warning when someone else holds it: the notice shows without it.
    InputFocus::TryAcquire(get_gameObject());
}

void NoticeScreen::OnClosed()
{
    Unregister();
    ActiveContent::get_Instance()->ResumeCompanion();
    // Releasing clears whoever holds the focus; an owner other than this screen loses it, so say so.
    GameObject* owner = InputFocus::Owner;
    // The op_Implicit test comes first because get_name is called on the owner; with no owner
    // there is nothing to report and no warning.
    if (Object::op_Implicit(owner) && owner != get_gameObject())
        KestrumEngine::Debug::LogWarning(
            corvane::String::New((kForeignReleaseWarning + owner->get_name()->ToUtf8()).c_str()));
    InputFocus::Release();
}

void NoticeScreen::PlayHighlight()
{
    if (Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(kHighlightTrigger));
}

void NoticeScreen::Unlock()
{
    // Lifts only the lock; the release of the focus itself is left to OnClosed.
    InputFocus::set_Locked(false);
}

void NoticeScreen::MarkSeen()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    corvane::Required(progress.get_IdFlags()).Add(kSeenFlag);
}

bool NoticeScreen::IsSeen(PlayerProgress* progress)
{
    // A missing progress or flag set counts as not seen, so this can be asked before any progress
    // exists.
    return progress != nullptr && progress->get_IdFlags() != nullptr && progress->get_IdFlags()->Contains(kSeenFlag);
}

NoticeArgs* NoticeScreen::BuildArgs(ScreenRequest* request)
{
    return NoticeArgs::From(request);
}

CORVANE_DEFINE_CLASS(NoticeScreen, GameAssembly, "", "NoticeScreen", corvane::kClassPublic,
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(OnShown), CORVANE_METHOD(OnClosed),
                     CORVANE_METHOD(CloseWithResult0), CORVANE_METHOD(CloseWithResult1), CORVANE_METHOD(PlayHighlight),
                     CORVANE_METHOD(Unlock), CORVANE_METHOD(MarkSeen), CORVANE_METHOD(IsSeen),
                     CORVANE_METHOD(BuildArgs))
