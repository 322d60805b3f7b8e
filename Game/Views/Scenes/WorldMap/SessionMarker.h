#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class SessionBase;
class UpgradeItem;
namespace KestrumEngine
{
class Animator;
class GameObject;
class Object;
class Renderer;
class TextMesh;
class Transform;
}
namespace System
{
class MulticastDelegate;
}

// The avatar figure of one player's session on the world map: the session's picture on its
// renderer, a badge while the session's timed purchase runs, and depart and arrive animations whose
// ends the clips report through animation events.
class SessionMarker : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SessionMarker, KestrumEngine::CorvaneBehaviour)

    // A copy of the prefab under the parent (world position kept); null for no prefab.
    static SessionMarker* Spawn(SessionMarker* prefab, KestrumEngine::Transform* parent);

    void Awake();
    void OnEnable();
    void OnDisable();

    void SetSession(SessionBase* value);
    // The session's picture, or the configuration's default avatar; the badge while the session's
    // timed purchase is active.
    void Refresh();
    void OnSessionChanged(SessionBase* changed);
    // The local player's marker follows purchases.
    void OnItemsChanged(UpgradeItem* item);
    // Under the parent, at its origin.
    void AttachTo(KestrumEngine::Transform* parent);
    void SetVisible(bool visible);
    void SetPosition(float x, float y, float z);
    void SetLocalPosition(float x, float y, float z);
    void CopyTransform(KestrumEngine::Transform* t);
    // Each runs its clip and ends when the clip's end event came (it keeps waiting without one).
    corvane::Enumerator PlayDepart();
    corvane::Enumerator PlayArrive();
    void MoveTo(KestrumEngine::Transform* parent);
    corvane::Enumerator MoveRoutine(KestrumEngine::Transform* parent);
    void OnArriveFinished() { arriving = false; }
    void OnDepartFinished() { departing = false; }
    bool IsHighlighted() { return false; }
    bool IsSelected() { return false; }

    static constexpr char kDepartTrigger[] = "Depart";
    static constexpr char kArriveTrigger[] = "Arrive";

    KestrumEngine::Renderer* avatarRenderer = nullptr;
    KestrumEngine::GameObject* visualRoot = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::Object* avatar = nullptr;
    float bobHeight = 2.0f;
    KestrumEngine::GameObject* badge = nullptr;
    bool arriving = false;
    bool departing = false;
    SessionBase* session = nullptr;
    System::MulticastDelegate* sessionHandler = nullptr;
    System::MulticastDelegate* itemsHandler = nullptr;

    static inline int32_t departTriggerHash = 0;
    static inline int32_t arriveTriggerHash = 0;

private:
    void Rebind();
};

// A small bubble with a session's avatar and stage number.
class SessionBadge : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SessionBadge, KestrumEngine::CorvaneBehaviour)

    static SessionBadge* Spawn(SessionBadge* prefab, KestrumEngine::Transform* parent);

    // Without animating, the animator jumps to the end state.
    void SetState(bool shown, bool animate);
    void SetSession(SessionBase* value);
    void SetTexture(KestrumEngine::Object* value);
    // The label shows only a text that is not empty.
    void SetText(corvane::String* text);
    void SetNumber(int32_t number);
    void SetPosition(float x, float y, float z);

    static constexpr char kShownState[] = "Shown";
    static constexpr char kHiddenState[] = "Hidden";

    KestrumEngine::Renderer* renderer = nullptr;
    KestrumEngine::Object* texture = nullptr;
    KestrumEngine::GameObject* frame = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::TextMesh* label = nullptr;
};

// One marker and one badge side by side; the badge shows while the player replays stages below
// the highest after a progress reset.
class SessionAvatarPair : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SessionAvatarPair, KestrumEngine::CorvaneBehaviour)

    void Awake();
    void Refresh(bool animate);
    SessionMarker* get_Marker() { return marker; }
    SessionBadge* get_Badge() { return badge; }

    SessionMarker* markerPrefab = nullptr;
    SessionBadge* badgePrefab = nullptr;
    SessionMarker* marker = nullptr;
    SessionBadge* badge = nullptr;
};
