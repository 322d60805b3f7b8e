#pragma once

#include "Game/Views/Screens/BackKey.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class KitButton;
class KitRoot;
class SoundDefinition;

namespace KestrumEngine
{
class Transform;
}

// One open request waiting for its dialog to come up: the dialog's scene name and the callback
// the dialog takes over.
class DialogOpenRequest : public corvane::Object
{
    CORVANE_CLASS(DialogOpenRequest, corvane::Object)

    static DialogOpenRequest* New(corvane::String* name, System::Action* onClosed);

    corvane::String* name = nullptr;
    System::Action* onClosed = nullptr;
};

// A kit root carrying this is never switched off by a dialog.
class DialogRootExemption : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DialogRootExemption, KestrumEngine::CorvaneBehaviour)
};

// The base of the game's kit dialogs, each in a scene of its own opened by name. When it comes up
// (the subclass calls HandleOpened) it takes over the caller's close callback, switches off the
// cameras of other kit roots and of tagged cameras, holds a busy count and plays its sound; it
// closes on the back key or its close buttons, gives back what it held (HandleClosed) and unloads
// its scene or destroys its object. Counts per root and per tag let dialogs stack: what two
// dialogs switched off comes back when the second has closed.
class SceneDialog : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SceneDialog, KestrumEngine::CorvaneBehaviour)

public:
    using TagHolds = System::Collections::Generic::Dictionary<corvane::String*, int32_t>;
    using RootHolds = System::Collections::Generic::Dictionary<KitRoot*, int32_t>;
    using Dialogs = System::Collections::Generic::List<SceneDialog*>;
    using Requests = System::Collections::Generic::List<DialogOpenRequest*>;
    using Tags = System::Collections::Generic::List<corvane::String*>;

    static constexpr int32_t kBackKey = BackKey::kKeyCode;
    static constexpr int32_t kBusyKind = 0;

    // Logs, queues the request for the dialog that comes up next and loads its scene on top.
    static void Open(corvane::String* name, System::Action* onClosed);
    static void OpenScene(corvane::String* name) { Open(name, nullptr); }
    static bool AnyDialogOpen();
    // The nearest kit root on the transform or above; none for none.
    static KitRoot* FindRootAbove(KestrumEngine::Transform* transform);

    void HandleOpened();
    void HandleClosed();
    virtual void OnBackRequested();
    virtual void OnCloseClicked();
    virtual void CloseDialog();
    void CloseScene() { CloseDialog(); }
    void HookCloseButtons(bool closable);
    void SetSecondCloseVisible(bool visible);
    void KeepAcrossScenes();
    KitRoot* get_dialogRoot();
    corvane::String* Describe();
    bool CanHandleBack();

    // Engine messages.
    void Awake();
    void Update();

    static constexpr char kOpeningLine[] = "Opening popup scene '";
    static constexpr char kOpenedLine[] = "Dialog opened: ";
    static constexpr char kClosingLine[] = "Closing dialog: ";
    static constexpr char kClosedLine[] = "Dialog closed: ";
    static constexpr char kKeptLine[] = "Dialog kept across scenes: ";
    static constexpr char kNamelessWarning[] = "Dialog without a scene name: ";
    static constexpr char kNamelessWarningEnd[] = " is destroyed instead of unloaded";
    static constexpr char kGoneName[] = "<gone>";

    bool closable = true;
    bool destroyRootOnClose = true;
    bool toggleRootChildren = true;
    SoundDefinition* openSound = nullptr;
    SoundDefinition* closeSound = nullptr;
    KitButton* closeButton = nullptr;
    KestrumEngine::Component* secondCloseControl = nullptr;
    Tags* cameraTags = Tags::New();
    bool busyHeld = false;
    bool closing = false;
    corvane::String* dialogId = nullptr;
    System::Action* onClosed = nullptr;
    KitButton* secondCloseButton = nullptr;
    bool keepAcrossScenes = false;
    // The scene name of older scene data; taken as dialogId when the dialog wakes.
    corvane::String* sceneName = nullptr;

    static inline TagHolds* tagHolds = nullptr;
    static inline RootHolds* rootHolds = nullptr;
    static inline Dialogs* openDialogs = nullptr;
    static inline Requests* pendingOpens = nullptr;

private:
    void TakeLegacyName();
    void SwitchOtherRoots(bool enable, bool withChildren);
    corvane::Enumerator DisableEventCameraAfterFrame(KitRoot* root);
    bool IsAlive();
    static TagHolds* Tagged();
    static RootHolds* Rooted();
    static Dialogs* Opened();
    static Requests* Pending();
};

// Lets any kit button inside a dialog close it.
class DialogCloseButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DialogCloseButton, KestrumEngine::CorvaneBehaviour)

    void Start();
    void OnClicked();
};
