/*
 * Both behaviours share one coroutine that disables the canvas, waits a frame and enables it
 * again. They differ only in who starts it: the engine or a caller.
 */
#include "Game/Views/Backend/ComponentToggles.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Interfaces.h"
#include "ScriptAPI/UI/Canvas.h"

namespace
{
// Start declared as answering an IEnumerator, so that the engine runs it as a coroutine.
corvane::detail::MethodItem StartAsCoroutine()
{
    corvane::detail::MethodItem item = corvane::detail::MakeMethod<&RefreshToggle::Start>("Start");
    // Start is declared as returning a plain object, so without this override its registered type
    // would not mark it as a coroutine.
    item.method.returnType = corvane::TypeReference{&corvane::ClassOf<System::Collections::IEnumerator>, false};
    return item;
}

corvane::Enumerator ToggleOffForAFrame(KestrumEngine::Component* owner)
{
    KestrumEngine::Canvas& canvas = corvane::Required(owner->GetComponent<KestrumEngine::Canvas>());
    canvas.set_enabled(false);
    co_yield nullptr;
    // The canvas ends up enabled even if it was disabled before the refresh.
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

CORVANE_DEFINE_CLASS(RefreshToggle, GameAssembly, "", "RefreshToggle", corvane::kClassPublic, StartAsCoroutine())
CORVANE_DEFINE_CLASS(RefreshToggleOnDemand, GameAssembly, "", "RefreshToggleOnDemand", corvane::kClassPublic,
                     CORVANE_METHOD(Refresh))
