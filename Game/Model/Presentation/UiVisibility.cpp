/*
 * Keeps one static flag and tells the subscribers of Changed whenever it is set.
 */
#include "Game/Model/Presentation/UiVisibility.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/System/Action.h"

void UiVisibility::SetVisible(bool visible)
{
    // Stored before Changed is raised, so a handler reading get_IsVisible sees the new value;
    // setting the same value raises Changed again.
    isVisible = visible;
    if (Changed != nullptr)
        Changed->Invoke();
}

CORVANE_DEFINE_CLASS(UiVisibility, GameAssembly, "", "UiVisibility", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(isVisible, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Changed, corvane::kFieldPublic), CORVANE_METHOD(SetVisible),
                     CORVANE_METHOD(get_IsVisible))
