/*
 * Shows a player's session on the stage path, as a marker with a picture that can travel between
 * parents and as a badge with a picture and a stage number. The marker redraws itself when its
 * session changes or, for the local player, when upgrade items change. A move is a coroutine:
 * departure animation, change of parent, arrival animation, with two flags that hold the routine
 * until each animation is over. The pair component spawns one of each from prefabs and decides
 * when the badge is shown. The pictures of both go through one helper that writes to the
 * renderer's first material.
 */
#include "Game/Views/Scenes/WorldMap/SessionMarker.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Session/SessionBase.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Views/Scenes/WorldMap/StagePath.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "ScriptAPI/Text/TextMesh.h"
#include "ScriptAPI/Textures/Texture.h"

#include <string>

using KestrumEngine::Object;
using KestrumEngine::Vector3;

namespace
{
// Copies the prefab's whole game object, not just the component, and returns the matching
// component of the copy. An unset prefab gives null, so callers have to expect a missing result.
template<class T>
T* SpawnUnder(T* prefab, KestrumEngine::Transform* parent)
{
    if (!Object::op_Implicit(prefab))
        return nullptr;
    auto* copy = dynamic_cast<KestrumEngine::GameObject*>(Object::Instantiate(prefab->get_gameObject()));
    if (copy == nullptr)
        return nullptr;
    copy->get_transform()->SetParent(parent, true);
    return copy->template GetComponent<T>();
}

// The first material of the renderer shows the picture.
void ShowPicture(KestrumEngine::Renderer* renderer, Object* picture)
{
    if (!Object::op_Implicit(renderer))
        return;
    // A renderer without materials, or with an empty first slot, is left unchanged.
    corvane::Array<KestrumEngine::Material*>* materials = renderer->get_materials();
    if (materials == nullptr || materials->get_Length() == 0 || !Object::op_Implicit(materials->UncheckedAt(0)))
        return;
    // The cast gives null for a picture that is not a texture or is null itself, and that null is
    // then what the material receives.
    materials->UncheckedAt(0)->set_mainTexture(dynamic_cast<KestrumEngine::Texture*>(picture));
}
}

SessionMarker* SessionMarker::Spawn(SessionMarker* prefab, KestrumEngine::Transform* parent)
{
    return SpawnUnder(prefab, parent);
}

// The hashes are static and come from constant names, so each marker that wakes writes the same
// values. They must be set before PlayDepart or PlayArrive uses them.
void SessionMarker::Awake()
{
    if (!Object::op_Implicit(animator))
        animator = GetComponent<KestrumEngine::Animator>();
    departTriggerHash = KestrumEngine::Animator::StringToHash(corvane::String::New(kDepartTrigger));
    arriveTriggerHash = KestrumEngine::Animator::StringToHash(corvane::String::New(kArriveTrigger));
}

void SessionMarker::OnEnable()
{
    if (Object::op_Implicit(animator))
        animator->Play(0);
    // OnDisable may have stopped a routine in the middle of its wait; clearing both flags keeps
    // that old wait from carrying over.
    arriving = departing = false;
    // Both handlers are kept for OnDisable, which must disconnect the same delegates.
    sessionHandler =
        EventSubscription::HandlerOf(corvane::ClassOf<SessionChangedHandler>(), this, "OnSessionChanged", 1);
    EventSubscription::Connect(SessionBase::Changed, sessionHandler);
    itemsHandler = EventSubscription::HandlerOf(corvane::ClassOf<UpgradeItemEvent>(), this, "OnItemsChanged", 1);
    EventSubscription::Connect(ItemCollection::ItemChanged, itemsHandler);
}

void SessionMarker::OnDisable()
{
    // Also ends a running move. Stopped during the departure, it leaves the marker under its old
    // parent, since the change of parent comes later.
    StopAllCoroutines();
    EventSubscription::Disconnect(SessionBase::Changed, sessionHandler);
    EventSubscription::Disconnect(ItemCollection::ItemChanged, itemsHandler);
}

// Null is allowed: the marker then shows the default avatar and its badge is off.
void SessionMarker::SetSession(SessionBase* value)
{
    session = value;
    Refresh();
}

void SessionMarker::Refresh()
{
    // The picture falls back in steps: the session's own, then the configured default, then null
    // when there is no configuration.
    avatar = session != nullptr ? session->GetPicture() : nullptr;
    if (!Object::op_Implicit(avatar))
    {
        GameConfig* config = GameConfig::get_Instance();
        avatar = config != nullptr ? config->defaultAvatar : nullptr;
    }
    ShowPicture(avatarRenderer, avatar);
    if (Object::op_Implicit(badge))
        badge->SetActive(session != nullptr && session->IsTimedPurchaseActive());
}

void SessionMarker::OnSessionChanged(SessionBase* changed)
{
    // Only the marker's own session counts. The null test keeps an event without a session from
    // matching a marker that has none either.
    if (changed != nullptr && changed == session)
        Refresh();
}

// The event carries an item and no session, so just the marker of the local player redraws.
void SessionMarker::OnItemsChanged(UpgradeItem*)
{
    if (session != nullptr && session->get_IsLocalPlayer())
        Refresh();
}

// The local position is zeroed after the change of parent, which puts the marker exactly on the
// new parent's origin.
void SessionMarker::AttachTo(KestrumEngine::Transform* parent)
{
    get_transform()->SetParent(parent, false);
    get_transform()->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
}

// Switches the visual root instead of the marker's own object, so with a separate child as root
// the marker's routines and event handlers go on while it is hidden.
void SessionMarker::SetVisible(bool visible)
{
    if (Object::op_Implicit(visualRoot))
        visualRoot->SetActive(visible);
}

void SessionMarker::SetPosition(float x, float y, float z)
{
    get_transform()->set_position(Vector3(x, y, z));
}

void SessionMarker::SetLocalPosition(float x, float y, float z)
{
    get_transform()->set_localPosition(Vector3(x, y, z));
}

// Takes over position and rotation but not scale, which is set to 1, so a scaled source does not
// resize the marker. A missing source changes nothing.
void SessionMarker::CopyTransform(KestrumEngine::Transform* t)
{
    if (!Object::op_Implicit(t))
        return;
    get_transform()->set_position(t->get_position());
    get_transform()->set_rotation(t->get_rotation());
    get_transform()->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
}

// Called before each trigger, so that an animator not yet initialized is made ready to receive it.
// One that is initialized is left alone, as rebinding would disturb its running state.
void SessionMarker::Rebind()
{
    if (Object::op_Implicit(animator) && !animator->get_isInitialized())
        animator->Rebind();
}

// Yields until something outside the routine clears the flag; the wait looks at the flag and not
// at the animator's state.
corvane::Enumerator SessionMarker::PlayDepart()
{
    Rebind();
    if (Object::op_Implicit(animator))
        animator->SetTrigger(departTriggerHash);
    departing = true;
    while (departing)
        co_yield nullptr;
}

// Works like PlayDepart with its own trigger and flag, so that the end of a departure cannot end
// the wait for an arrival.
corvane::Enumerator SessionMarker::PlayArrive()
{
    Rebind();
    if (Object::op_Implicit(animator))
        animator->SetTrigger(arriveTriggerHash);
    arriving = true;
    while (arriving)
        co_yield nullptr;
}

void SessionMarker::MoveTo(KestrumEngine::Transform* parent)
{
    StartCoroutine(MoveRoutine(parent));
}

// Each yield waits for the inner routine to end. The parent therefore changes only after the
// departure is over, and the arrival plays at the new place.
corvane::Enumerator SessionMarker::MoveRoutine(KestrumEngine::Transform* parent)
{
    co_yield StartCoroutine(PlayDepart());
    AttachTo(parent);
    co_yield StartCoroutine(PlayArrive());
}

SessionBadge* SessionBadge::Spawn(SessionBadge* prefab, KestrumEngine::Transform* parent)
{
    return SpawnUnder(prefab, parent);
}

// The parameter is set in both cases so that it agrees with what is displayed. Without animation
// the state is also entered directly: shown true and animate false sets the parameter to true and
// jumps to the shown state, while animate true leaves the change to the animator's transitions.
void SessionBadge::SetState(bool shown, bool animate)
{
    if (!Object::op_Implicit(animator))
        return;
    animator->SetBool(corvane::String::New(StageMarker::kShownParameter), shown);
    if (!animate)
        animator->Play(corvane::String::New(shown ? kShownState : kHiddenState));
}

// For null just the text is replaced and the last picture stays on the renderer. Otherwise the
// number is the session's highest stage, not its current one.
void SessionBadge::SetSession(SessionBase* value)
{
    if (value == nullptr)
    {
        SetText(corvane::String::New(""));
        return;
    }
    SetTexture(value->GetPicture());
    SetNumber(value->GetHighestStage());
}

void SessionBadge::SetTexture(Object* value)
{
    // Compared by pointer: the same picture object again costs no access to the materials.
    if (value == texture)
        return;
    texture = value;
    ShowPicture(renderer, texture);
}

void SessionBadge::SetText(corvane::String* text)
{
    if (!Object::op_Implicit(label))
        return;
    label->set_text(text);
    // A null or zero-length text hides the label's object, and the next real text shows it again.
    label->get_gameObject()->SetActive(text != nullptr && text->get_Length() > 0);
}

// The digits are never empty, so a number makes the label visible, 0 included.
void SessionBadge::SetNumber(int32_t number)
{
    SetText(corvane::String::New(std::to_string(number).c_str()));
}

void SessionBadge::SetPosition(float x, float y, float z)
{
    get_transform()->set_position(Vector3(x, y, z));
}

// Either result is null when its prefab is unset, which is why Refresh tests the badge.
void SessionAvatarPair::Awake()
{
    marker = SessionMarker::Spawn(markerPrefab, get_transform());
    badge = SessionBadge::Spawn(badgePrefab, get_transform());
}

// The badge appears when the player has reset at least once and is still below the best stage.
// With a best of 40 and one reset, stage 12 shows it and stage 40 hides it; without a reset it
// stays hidden at any stage. Running progress is required here.
void SessionAvatarPair::Refresh(bool animate)
{
    PlayerProgress* progress = Game::get_Progress();
    StageProgressModel* stages = progress->get_StageProgress();
    const bool shown = stages->GetCurrent()->get_Number() < stages->get_HighestStage() &&
                       progress->get_ProgressReset()->get_ResetCount() > 0;
    if (Object::op_Implicit(badge))
        badge->SetState(shown, animate);
}

// The event handlers found by name are listed here. The coroutines PlayDepart, PlayArrive and
// MoveRoutine are not, as they are started by direct calls.
CORVANE_DEFINE_CLASS(SessionMarker, GameAssembly, "", "SessionMarker", corvane::kClassPublic,
                     CORVANE_FIELD(avatarRenderer, corvane::kFieldPublic),
                     CORVANE_FIELD(visualRoot, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPublic),
                     CORVANE_FIELD(avatar, corvane::kFieldPrivate), CORVANE_FIELD(bobHeight, corvane::kFieldPublic),
                     CORVANE_FIELD(badge, corvane::kFieldPublic), CORVANE_FIELD(arriving, corvane::kFieldPrivate),
                     CORVANE_FIELD(departing, corvane::kFieldPrivate), CORVANE_FIELD(session, corvane::kFieldPrivate),
                     CORVANE_FIELD(sessionHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(itemsHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(departTriggerHash, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(arriveTriggerHash, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(SetSession),
                     CORVANE_METHOD(Refresh), CORVANE_METHOD(OnSessionChanged), CORVANE_METHOD(OnItemsChanged),
                     CORVANE_METHOD(AttachTo), CORVANE_METHOD(SetVisible), CORVANE_METHOD(SetPosition),
                     CORVANE_METHOD(SetLocalPosition), CORVANE_METHOD(CopyTransform), CORVANE_METHOD(MoveTo),
                     CORVANE_METHOD(OnArriveFinished), CORVANE_METHOD(OnDepartFinished), CORVANE_METHOD(IsHighlighted),
                     CORVANE_METHOD(IsSelected))
CORVANE_DEFINE_CLASS(SessionBadge, GameAssembly, "", "SessionBadge", corvane::kClassPublic,
                     CORVANE_FIELD(renderer, corvane::kFieldPublic), CORVANE_FIELD(texture, corvane::kFieldPrivate),
                     CORVANE_FIELD(frame, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPublic),
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_METHOD(SetState), CORVANE_METHOD(SetSession),
                     CORVANE_METHOD(SetTexture), CORVANE_METHOD(SetText), CORVANE_METHOD(SetNumber),
                     CORVANE_METHOD(SetPosition))
CORVANE_DEFINE_CLASS(SessionAvatarPair, GameAssembly, "", "SessionAvatarPair", corvane::kClassPublic,
                     CORVANE_FIELD(markerPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(badgePrefab, corvane::kFieldPublic), CORVANE_FIELD(marker, corvane::kFieldPrivate),
                     CORVANE_FIELD(badge, corvane::kFieldPrivate), CORVANE_METHOD(Awake), CORVANE_METHOD(Refresh),
                     CORVANE_METHOD(get_Marker), CORVANE_METHOD(get_Badge))
