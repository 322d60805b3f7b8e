#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class PersistedIdSet;
class Tip;
class TipClosedCallback;
class TipFilter;
class TipSource;
class Text;
namespace KestrumEngine
{
class Animator;
class Transform;
namespace UI
{
class Image;
}
}
namespace System
{
class Action;
}

enum class TipShowResult : int32_t
{
    Filtered = 1,
    PrerequisiteMissing = 2,
    Busy = 3,
    AlreadyShown = 4,
    Displayed = 5,
};
CORVANE_DECLARE_ENUM(TipShowResult)

// The one persistent, screen-wide overlay that shows one-time tips, one at a time, in the order
// they were queued, optionally over an input blocker. The ids of the tips already shown live in
// a persisted set. While a tip is visible the overlay holds a gameplay lock and keeps input open
// for itself. A second overlay, in a later scene, destroys itself.
class TipOverlay : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TipOverlay, KestrumEngine::CorvaneBehaviour)

public:
    using SourceList = System::Collections::Generic::List<TipSource*>;

    void Awake();
    void OnEnable();
    void OnDisable();
    // While a tip shows, a new touch on its click target passes through the blocker.
    void Update();

    TipShowResult TryShow(Tip* tip);
    // Queues the source (none for null) with the callback, then shows what is due.
    void Enqueue(TipSource* source, TipClosedCallback* onClosed);
    // Only the last source gets the callback.
    void EnqueueAll(SourceList* sources, TipClosedCallback* onClosed);
    void EnqueueAll(SourceList* sources) { EnqueueAll(sources, nullptr); }
    corvane::Enumerator ShowAllRoutine(SourceList* sources);
    // Shows the oldest queued source that can show; those that cannot are dropped. True once the
    // queue is empty.
    bool ShowNext();
    void ForgetShown(SourceList* sources);
    // Hides the blocker and finishes the tip at the end of the frame; Closing is raised now.
    void Close();
    void CloseCurrent() { Close(); }
    bool IsBlocking();
    static bool HasInstance();
    void LoadShownTips();
    PersistedIdSet* get_ShownTips() { return shownTips; }
    void set_ShownTips(PersistedIdSet* value) { shownTips = value; }
    static Tip* get_Current() { return Current; }
    static void set_Current(Tip* value) { Current = value; }
    static bool Unsupported();
    // The holder under the transform (the overlay itself for none); active only under one.
    void AttachTo(KestrumEngine::Transform* parent);
    void Detach() { AttachTo(nullptr); }

    // A tap at the screen point that lands on the current tip's click target clicks it and closes the
    // tip; true then. A tap anywhere else does nothing.
    bool PassTapThrough(KestrumEngine::Vector2 screenPosition);

    corvane::Enumerator HideBlockerAtEndOfFrame();
    corvane::Enumerator FinishAtEndOfFrame();

    KestrumEngine::Component* blocker = nullptr;
    ::Text* primaryText = nullptr;
    KestrumEngine::UI::Image* image = nullptr;
    KestrumEngine::Transform* holder = nullptr;
    ::Text* secondaryText = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::GameObject* plainObject = nullptr;
    KestrumEngine::GameObject* emphasisObject = nullptr;
    SourceList* queue = nullptr;
    PersistedIdSet* shownTips = nullptr;

    static inline System::Action* AllTipsClosed = nullptr;
    static inline System::Action* Closing = nullptr;
    static inline TipFilter* Filter = nullptr;
    static inline TipOverlay* Instance = nullptr;
    static inline Tip* Current = nullptr;

    static constexpr char kLockKey[] = "tipOverlay";
    static constexpr char kShowLog[] = "Tip shown: ";
    static constexpr char kCloseLog[] = "Tip closed: ";
    static constexpr char kUnsupportedMessage[] =
        "Tip overlay: tips show in this overlay, not in views of the platform";
    static constexpr char kEmphasisState[] = "Emphasis";

private:
    void Show(Tip* tip);
    static void SetActive(KestrumEngine::Component* component, bool active);
    static void SetActive(KestrumEngine::GameObject* object, bool active);
};
