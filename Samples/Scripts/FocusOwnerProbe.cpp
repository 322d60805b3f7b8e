/*
 * Takes the shared input focus for a configured object when the behaviour starts and gives it up
 * when the behaviour is destroyed.
 */
#include "Samples/Scripts/FocusOwnerProbe.h"

#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace Showcase
{
void FocusOwnerProbe::Start()
{
    // A refused request ends Start without a line, so the owner's name is read only once the focus
    // is held.
    if (!InputFocus::TryAcquire(owner))
        return;
    KestrumEngine::Debug::Log(
        corvane::String::Concat(corvane::String::New("FocusOwnerProbe: focus held by "), owner->get_name()));
}

void FocusOwnerProbe::OnDestroy()
{
    InputFocus::Release();
}
}

CORVANE_DEFINE_CLASS(Showcase::FocusOwnerProbe, SamplesAssembly, "Showcase", "FocusOwnerProbe", corvane::kClassPublic,
                     CORVANE_FIELD(owner, corvane::kFieldPublic), CORVANE_METHOD(Start), CORVANE_METHOD(OnDestroy))
