#include "UISystem/EventSystem/InputModuleBase.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/UISystemAssembly.h"

bool InputModuleBase::WantsActivation()
{
    return get_enabled() && get_gameObject()->get_activeInHierarchy();
}

void InputModuleBase::OnEnable()
{
    UIComponentBase::OnEnable();
    m_EventSystem = GetComponent<EventSystem>();
    RefreshEventSystemModules();
}

void InputModuleBase::OnDisable()
{
    RefreshEventSystemModules();
    UIComponentBase::OnDisable();
}

void InputModuleBase::RefreshEventSystemModules()
{
    if (KestrumEngine::Object::op_Inequality(m_EventSystem, nullptr))
        m_EventSystem->RefreshModules();
}

CORVANE_DEFINE_CLASS(InputModuleBase, UISystemAssembly, "KestrumEngine.EventSystems", "InputModuleBase",
                     corvane::kClassPublic | corvane::kClassAbstract,
                     CORVANE_FIELD(m_EventSystem, corvane::kFieldPrivate), corvane::AbstractMethod<void()>("Process"),
                     CORVANE_METHOD(IsPointerOverObject), CORVANE_METHOD(WantsActivation), CORVANE_METHOD(Deactivate),
                     CORVANE_METHOD(Activate), CORVANE_METHOD(Tick), CORVANE_METHOD(IsSupported),
                     CORVANE_METHOD(get_eventSystem), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable))
