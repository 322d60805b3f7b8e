/*
 * Ties a raycaster's place in the registry to its enabled state and describes it as text. Derived
 * raycasters supply the raycast and the camera, and inherit this bookkeeping. One that overrides
 * OnEnable or OnDisable has to call the version here, or the registry no longer matches which
 * raycasters are enabled.
 */
#include "UISystem/EventSystem/Raycasters/RaycasterBase.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/EventSystem/Raycasters/RaycasterRegistry.h"
#include "UISystem/UISystemAssembly.h"

#include <string>

void RaycasterBase::OnEnable()
{
    UIComponentBase::OnEnable();
    RaycasterRegistry::Add(this);
}

void RaycasterBase::OnDisable()
{
    // The reverse of OnEnable: the raycaster leaves the registry before the base class handles the
    // disabling.
    RaycasterRegistry::Remove(this);
    UIComponentBase::OnDisable();
}

namespace
{
std::string Text(KestrumEngine::Object* object)
{
    corvane::String* text = KestrumEngine::Object::ToString(object);
    return text != nullptr ? text->ToUtf8() : std::string();
}
}

corvane::String* RaycasterBase::ToString()
{
    std::string text;
    text += "Name: " + Text(get_gameObject()) + "\n";
    // The camera and both priorities come from virtual calls, so a derived raycaster's own values
    // are printed. One that keeps the default priorities shows -2147483648 for each.
    text += "eventCamera: " + Text(get_eventCamera()) + "\n";
    text += "sortOrderPriority: " + std::to_string(get_sortOrderPriority()) + "\n";
    text += "renderOrderPriority: " + std::to_string(get_renderOrderPriority());
    return corvane::String::New(text.c_str());
}

// The two pure virtual methods have no body here to register, so they are declared by signature
// and name. The false on the obsolete attribute makes use of the old priority a warning, not an
// error.
CORVANE_DEFINE_CLASS(RaycasterBase, UISystemAssembly, "KestrumEngine.EventSystems", "RaycasterBase",
                     corvane::kClassPublic | corvane::kClassAbstract,
                     corvane::AbstractMethod<void(PointerEventRecord*, RaycastResultList*)>("Raycast"),
                     corvane::AbstractMethod<KestrumEngine::Camera*()>("get_eventCamera"),
                     CORVANE_METHOD(get_legacyPriority)
                         .With(corvane::Attribute<System::ObsoleteAttribute>(
                             "Please use sortOrderPriority and renderOrderPriority", false)),
                     CORVANE_METHOD(get_sortOrderPriority), CORVANE_METHOD(get_renderOrderPriority),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(ToString))
