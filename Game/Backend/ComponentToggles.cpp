/*
 * Switches a canvas off and on again a frame later, through one coroutine body shared by a
 * component that runs it from Start and one that runs it on Refresh.
 */
#include "Game/Backend/ComponentToggles.h"

#include "Game/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/UI/Canvas.h"

namespace
{
corvane::Enumerator ToggleOffForAFrame(KestrumEngine::Component* owner)
{
    KestrumEngine::Canvas& canvas = corvane::Required(owner->GetComponent<KestrumEngine::Canvas>());
    canvas.set_enabled(false);
    // Without this wait both changes would fall in the same frame.
    co_yield nullptr;
    canvas.set_enabled(true);
}
}

corvane::Object* RefreshToggle::Start()
{
    return ToggleOffForAFrame(this);
}

void RefreshToggleOnDemand::Refresh()
{
    StartCoroutine(ToggleOffForAFrame(this));
}

CORVANE_DEFINE_CLASS(RefreshToggle, GameAssembly, "", "RefreshToggle", corvane::kClassPublic, CORVANE_METHOD(Start))
CORVANE_DEFINE_CLASS(RefreshToggleOnDemand, GameAssembly, "", "RefreshToggleOnDemand", corvane::kClassPublic,
                     CORVANE_METHOD(Refresh))
