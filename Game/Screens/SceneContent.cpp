/*
 * Raises a static event whenever a SceneContent is enabled, passing the content itself, so one
 * subscription covers all instances.
 */
#include "Game/Screens/SceneContent.h"

#include "Game/GameAssembly.h"
#include "Game/Screens/ColourSource.h"

void SceneContentEvent::Invoke(SceneContent* content)
{
    // The base Invoke takes its arguments as an array of untyped pointers.
    void* arguments[] = {content};
    MulticastDelegate::Invoke(arguments);
}

void SceneContent::OnEnable()
{
    // The event is null while nothing is subscribed.
    if (Enabled != nullptr)
        Enabled->Invoke(this);
}

CORVANE_DEFINE_CLASS(SceneContentEvent, GameAssembly, "", "SceneContentEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(SceneContent*)>("Invoke"))
CORVANE_DEFINE_CLASS(SceneContent, GameAssembly, "", "SceneContent", corvane::kClassPublic,
                     CORVANE_FIELD(colourSource, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Enabled, corvane::kFieldPublic), CORVANE_METHOD(OnEnable))
