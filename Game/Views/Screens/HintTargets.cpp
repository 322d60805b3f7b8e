/*
 * Runs the life of the hints a guided step points at, and tells listeners when the player has
 * followed one. Showing a marker clears its done flag and freezes its animation, CanShow sets the
 * animation going, and Complete sets the flag and raises the shared Completed event. Tap targets
 * are armed by Setup instead and complete on their first tap. Completed is one static event for
 * all kinds of hint, so a handler tells them apart by its argument. Guided taps and target taps
 * are also counted in the player's progress, and the guided count decides whether the extra tap
 * hint appears.
 */
#include "Game/Views/Screens/HintTargets.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Views/SceneFlow/EncounterAnnouncer.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

namespace
{
using KestrumEngine::Object;

KeyedCountsModel& KeyedCounts()
{
    return corvane::Required(corvane::Required(Game::get_Progress()).get_KeyedCounts());
}

// The first state of the animation, held still.
void RestartFrozen(KestrumEngine::Animator* animator)
{
    if (!Object::op_Implicit(animator))
        return;
    animator->Play(0);
    animator->set_speed(0.0f);
}

void SetSpeed(KestrumEngine::Animator* animator, float speed)
{
    // A hint without an animator skips its animation but still completes and reports.
    if (Object::op_Implicit(animator))
        animator->set_speed(speed);
}

bool ContentHurries()
{
    return ActiveContent::get_Instance()->GetCurrentValue(false);
}
}

void HintTargetEvent::Invoke(HintTarget* target)
{
    void* arguments[] = {target};
    MulticastDelegate::Invoke(arguments);
}

void TapHintTappedEvent::Invoke(TapHintTarget* target, float x, float y)
{
    // An object goes into the array as its own pointer, a plain value as the address of its
    // storage. The addresses of x and y are those of this call's parameters, so they hold only
    // until Invoke returns.
    void* arguments[] = {target, &x, &y};
    MulticastDelegate::Invoke(arguments);
}

void HintTarget::SetVisible(bool visible)
{
    get_gameObject()->SetActive(visible);
}

void HintTarget::RaiseCompleted(HintTarget* target)
{
    if (Completed != nullptr)
        Completed->Invoke(target);
}

namespace
{
// The game's rules below the views hear of completed hints through these answers. Installed
// before main: the game is linked whole, so every program with a rule has this answer too.
struct HintCompletedRegistrar
{
    HintCompletedRegistrar()
    {
        // Joining builds a delegate from the owner and method, connects it and hands it back. The
        // caller keeps it, because leaving takes that delegate and not the owner and method.
        ViewRequests::answers.joinHintCompleted = [](corvane::Object* owner, const corvane::Method& method) {
            System::MulticastDelegate* handler =
                System::MulticastDelegate::New(corvane::ClassOf<HintTargetEvent>(), owner, method);
            EventSubscription::Connect(HintTarget::Completed, handler);
            return handler;
        };
        ViewRequests::answers.leaveHintCompleted = [](System::MulticastDelegate* handler) {
            EventSubscription::Leave(HintTarget::Completed, handler);
        };
    }
} s_HintCompletedRegistrar;
}

void PulseHint::OnEnable()
{
    done = false;
    Restart();
}

void PulseHint::Restart()
{
    RestartFrozen(animator);
}

void PulseHint::Freeze()
{
    SetSpeed(animator, 0.0f);
}

void PulseHint::Complete()
{
    SetSpeed(animator, 0.0f);
    if (done)
        return;
    // Set before the event goes out, so a handler that calls Complete again raises nothing
    // further.
    done = true;
    RaiseCompleted(this);
}

bool PulseHint::CanShow()
{
    if (done)
        return false;
    // The question has an effect: a yes also sets the frozen animation going, so ask only when the
    // hint is really to be shown.
    SetSpeed(animator, 1.0f);
    return true;
}

void PulseHint::SetVisible(bool visible)
{
    get_gameObject()->SetActive(visible);
    if (!visible)
        return;
    // The reset is made here as well as in OnEnable, so a hint that was already active also starts
    // afresh and can complete again.
    done = false;
    Restart();
}

void GuidedTapHint::OnEnable()
{
    done = false;
    // An instance left from before belongs to the object still, but is no longer this hint's.
    tapHint = nullptr;
    Restart();
}

void GuidedTapHint::Update()
{
    // Unless the content hurries, each update stops the animation again, so a speed set by CanShow
    // lasts only until the next update and has to be renewed by asking again.
    if (!ContentHurries())
        SetSpeed(animator, 0.0f);
}

void GuidedTapHint::Restart()
{
    RestartFrozen(animator);
    // With five guided taps counted the tap hint still shows; with six it is removed. The count is
    // looked at only here, so a tap that reaches the limit takes effect at the next restart.
    ShowTapHint(KeyedCounts().GetOrDefault(kGuidedTapsKey) < kTapHintLimit);
}

void GuidedTapHint::ShowTapHint(bool show)
{
    // Repeated calls change nothing: a copy is made only when there is none, and removed only when
    // there is one. OnEnable and SetVisible may therefore both restart the hint in one showing.
    if (show && !Object::op_Implicit(tapHint))
    {
        KestrumEngine::GameObject* prefab = corvane::Required(GameConfig::get_Instance()).tapHintPrefab;
        if (!Object::op_Implicit(prefab))
            return;
        tapHint = static_cast<KestrumEngine::GameObject*>(Object::Instantiate(prefab));
        KestrumEngine::Transform* placed = tapHint->get_transform();
        KestrumEngine::Transform* original = prefab->get_transform();
        // The parent comes first, since the local values set next are relative to it. They are
        // copied from the prefab so that the tap hint keeps its designed offset, turn and scale
        // beside this marker.
        placed->SetParent(get_transform(), false);
        placed->set_localPosition(original->get_localPosition());
        placed->set_localRotation(original->get_localRotation());
        placed->set_localScale(original->get_localScale());
    }
    else if (!show && Object::op_Implicit(tapHint))
    {
        Object::Destroy(tapHint);
        tapHint = nullptr;
    }
}

void GuidedTapHint::Complete()
{
    SetSpeed(animator, 0.0f);
    // Counted ahead of the done check, so every call adds one while the event is raised once per
    // showing. Handlers of the event already see the new count.
    KeyedCounts().Increment(kGuidedTapsKey);
    if (done)
        return;
    done = true;
    RaiseCompleted(this);
}

bool GuidedTapHint::CanShow()
{
    // Unlike PulseHint, this hint also refuses while it or a parent is inactive.
    if (done || !get_gameObject()->get_activeInHierarchy())
        return false;
    SetSpeed(animator, ContentHurries() ? 2.0f : 1.0f);
    return true;
}

void GuidedTapHint::SetVisible(bool visible)
{
    get_gameObject()->SetActive(visible);
    if (!visible)
        return;
    done = false;
    Restart();
}

void GuidedTapHint::NotifyPressed()
{
    if (Pressed != nullptr)
        Pressed->Invoke(this);
}

void TapHintTarget::Setup(Encounter* target, bool announce)
{
    encounter = target;
    announceAll = announce;
    EncounterAnnouncer::Announce(target, announce);
    // Clearing the flag arms the target for one more tap, so the same object can be set up again
    // for another encounter.
    tapped = false;
}

bool TapHintTarget::OnTap(float x, float y)
{
    if (tapped)
        return false;
    // Set before the count and the events, so a second tap, even one made from a handler, neither
    // counts nor reports. Tapped goes out first, with the tap's point, and Completed follows.
    tapped = true;
    KeyedCounts().Increment(kTargetTapsKey);
    if (Object::op_Implicit(animator))
    {
        static corvane::String* const trigger = corvane::String::New(kTappedTrigger);
        animator->SetTrigger(trigger);
    }
    if (Tapped != nullptr)
        Tapped->Invoke(this, x, y);
    RaiseCompleted(this);
    return true;
}

void AnimatedTapTarget::Setup(Encounter* target)
{
    TapHintTarget::Setup(target, defaultAnnounceAll);
    if (Object::op_Implicit(animator))
        animator->Rebind();
}

TapHintTarget* TapTargetSpawner::Create(KestrumEngine::GameObject* prefab, KestrumEngine::Transform* parent,
                                        Encounter* encounter, bool announceAll)
{
    const bool placed = KestrumEngine::Object::op_Implicit(parent);
    const KestrumEngine::Vector3 position = placed ? parent->get_position() : KestrumEngine::Vector3{};
    auto* made = static_cast<KestrumEngine::GameObject*>(
        KestrumEngine::Object::Instantiate(prefab, position, KestrumEngine::Quaternion::get_identity()));
    // With false the copy keeps its local values instead of its world place; the local position is
    // then zeroed, which puts it exactly on the parent, or on the origin without one.
    made->get_transform()->SetParent(parent, false);
    made->get_transform()->set_localPosition(KestrumEngine::Vector3{});
    TapHintTarget* target = made->GetComponent<TapHintTarget>();
    if (!KestrumEngine::Object::op_Implicit(target))
        return nullptr;
    // Setup is not virtual, so this is TapHintTarget's own even for an AnimatedTapTarget: the
    // caller's announceAll applies, not the target's defaultAnnounceAll.
    target->Setup(encounter, announceAll);
    return target;
}

// The Invoke signatures given here have to agree with the argument arrays built above, in number,
// order and type.
CORVANE_DEFINE_CLASS(HintTargetEvent, GameAssembly, "", "HintTargetEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(HintTarget*)>("Invoke"))
CORVANE_DEFINE_CLASS(TapHintTappedEvent, GameAssembly, "", "TapHintTappedEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(TapHintTarget*, float, float)>("Invoke"))
CORVANE_DEFINE_CLASS(HintTarget, GameAssembly, "", "HintTarget", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(Completed, corvane::kFieldPublic), CORVANE_METHOD(IsDone),
                     CORVANE_METHOD(SetVisible), CORVANE_METHOD(Priority), CORVANE_METHOD(CanShow),
                     CORVANE_METHOD(RaiseCompleted))
CORVANE_DEFINE_CLASS(PulseHint, GameAssembly, "", "PulseHint", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(done, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(Restart), CORVANE_METHOD(Freeze),
                     CORVANE_METHOD(Complete), CORVANE_METHOD(CanShow), CORVANE_METHOD(SetVisible),
                     CORVANE_METHOD(IsDone))
CORVANE_DEFINE_CLASS(GuidedTapHint, GameAssembly, "", "GuidedTapHint", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(Pressed, corvane::kFieldPublic),
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(defaultFlag, corvane::kFieldPublic),
                     CORVANE_FIELD(defaultWeight, corvane::kFieldPublic),
                     CORVANE_FIELD(priority, corvane::kFieldPublic), CORVANE_FIELD(tapHint, corvane::kFieldPrivate),
                     CORVANE_FIELD(done, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable), CORVANE_METHOD(Update),
                     CORVANE_METHOD(Restart), CORVANE_METHOD(ShowTapHint), CORVANE_METHOD(Complete),
                     CORVANE_METHOD(CanShow), CORVANE_METHOD(SetVisible), CORVANE_METHOD(Priority),
                     CORVANE_METHOD(IsDone), CORVANE_METHOD(SetDone), CORVANE_METHOD(NotifyPressed))
CORVANE_DEFINE_CLASS(TapHintTarget, GameAssembly, "", "TapHintTarget", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(Tapped, corvane::kFieldPublic),
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(tapped, corvane::kFieldPrivate),
                     CORVANE_FIELD(announceAll, corvane::kFieldPrivate),
                     CORVANE_FIELD(encounter, corvane::kFieldPrivate), CORVANE_METHOD(Setup), CORVANE_METHOD(OnTap),
                     CORVANE_METHOD(get_Encounter), CORVANE_METHOD(set_Encounter), CORVANE_METHOD(IsDone))
CORVANE_DEFINE_CLASS(AnimatedTapTarget, GameAssembly, "", "AnimatedTapTarget", corvane::kClassPublic,
                     CORVANE_FIELD(priority, corvane::kFieldPublic),
                     CORVANE_FIELD(defaultAnnounceAll, corvane::kFieldPublic), CORVANE_METHOD(Setup),
                     CORVANE_METHOD(Priority))
CORVANE_DEFINE_CLASS(TapTargetSpawner, GameAssembly, "", "TapTargetSpawner", corvane::kClassPublic,
                     CORVANE_METHOD(Create))
