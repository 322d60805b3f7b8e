/*
 * Destroys engine objects after a liveness test that makes null and already destroyed ones a
 * no-op. Destroy chooses between immediate and deferred destruction by whether the application is
 * playing, while DestroyNow takes the deferred call without asking.
 */
#include "UISystem/Masking/ObjectDisposal.h"

#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/UISystemAssembly.h"

using ui_graphics::Exists;

void ObjectDisposal::Destroy(KestrumEngine::Object* object)
{
    if (!Exists(object))
        return;
    if (!KestrumEngine::Application::get_isPlaying())
    {
        // This path returns at once, so the detaching below happens only while playing, when the
        // object outlives the call.
        KestrumEngine::Object::DestroyImmediate(object);
        return;
    }
    // Detached first, so that the hierarchy no longer shows it for the rest of the frame.
    if (auto* gameObject = KestrumEngine::SoftCast<KestrumEngine::GameObject>(object))
        gameObject->get_transform()->set_parent(nullptr);
    KestrumEngine::Object::Destroy(object);
}

void ObjectDisposal::DestroyNow(KestrumEngine::Object* object)
{
    if (!Exists(object))
        return;
    KestrumEngine::Object::Destroy(object);
}

CORVANE_DEFINE_CLASS(ObjectDisposal, UISystemAssembly, "KestrumEngine.UI", "ObjectDisposal",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(Destroy),
                     CORVANE_METHOD(DestroyNow))
