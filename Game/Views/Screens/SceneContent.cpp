/*
 * Two static delegates announce a piece of content to whoever has subscribed: switching it on
 * invokes Enabled and then Shown with true, and switching it off invokes Shown alone with false.
 * Both events go through the untyped delegate call, which takes its arguments as an array of
 * pointers.
 */
#include "Game/Views/Screens/SceneContent.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/RenderSettingsSnapshot.h"
#include "Game/Views/Screens/ColourSource.h"

void SceneContentEvent::Invoke(SceneContent* content)
{
    void* arguments[] = {content};
    MulticastDelegate::Invoke(arguments);
}

void SceneContentShownEvent::Invoke(SceneContent* content, bool shown)
{
    // The object goes in as its own pointer, the bool as the address of this parameter, which is
    // valid only during the call.
    void* arguments[] = {content, &shown};
    MulticastDelegate::Invoke(arguments);
}

void SceneContent::OnEnable()
{
    // Both delegates start out null, so each is checked before use.
    if (Enabled != nullptr)
        Enabled->Invoke(this);
    if (Shown != nullptr)
        Shown->Invoke(this, true);
}

void SceneContent::OnDisable()
{
    if (Shown != nullptr)
        Shown->Invoke(this, false);
}

CORVANE_DEFINE_CLASS(SceneContentEvent, GameAssembly, "", "SceneContentEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(SceneContent*)>("Invoke"))
CORVANE_DEFINE_CLASS(SceneContentShownEvent, GameAssembly, "", "SceneContentShownEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(SceneContent*, bool)>("Invoke"))
CORVANE_DEFINE_CLASS(SceneContent, GameAssembly, "", "SceneContent", corvane::kClassPublic,
                     CORVANE_FIELD(colourSource, corvane::kFieldPublic),
                     CORVANE_FIELD(renderSettings, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Enabled, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Shown, corvane::kFieldPublic), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable))
