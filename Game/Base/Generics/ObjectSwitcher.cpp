/*
 * Gathers the final on/off state of each listed object before switching any, so an object shared
 * by several entries gets a single SetActive call per plan. ObjectSwitcher's Apply feeds Note
 * entry by entry, then runs the plan once. Two parallel lists hold the plan: the flag at an index
 * belongs to the object at that index.
 */
#include "Game/Base/Generics/ObjectSwitcher.h"

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/Object.h"

namespace ObjectSwitcherParts
{
SwitchPlan::SwitchPlan()
    : m_Objects(System::Collections::Generic::List<KestrumEngine::GameObject*>::New()),
      m_Flags(System::Collections::Generic::List<bool>::New())
{
}

void SwitchPlan::Note(KestrumEngine::GameObject* object, bool match)
{
    if (!KestrumEngine::Object::op_Implicit(object))
        return;
    auto* objects = m_Objects.Get();
    for (int32_t i = 0; i < objects->get_Count(); ++i)
    {
        if (objects->get_Item(i) == object)
        {
            // A flag is only ever raised here: true then false leaves the object on, as does false
            // then true.
            if (match)
                m_Flags.Get()->set_Item(i, true);
            return;
        }
    }
    // Both lists must grow together, or the flags would shift to other objects.
    objects->Add(object);
    m_Flags.Get()->Add(match);
}

void SwitchPlan::Apply()
{
    auto* objects = m_Objects.Get();
    for (int32_t i = 0; i < objects->get_Count(); ++i)
        objects->get_Item(i)->SetActive(m_Flags.Get()->get_Item(i));
}
}

CORVANE_DEFINE_CLASS(ObjectSwitcherDefinition, GameAssembly, "", "ObjectSwitcher`1",
                     corvane::kClassPublic | corvane::kClassAbstract, corvane::GenericDefinition(1))
CORVANE_DEFINE_CLASS(ObjectSwitchEntryDefinition, GameAssembly, "", "ObjectSwitchEntry`1", corvane::kClassPublic,
                     corvane::GenericDefinition(1))
CORVANE_DEFINE_CLASS(TwoTypeBaseDefinition, GameAssembly, "", "TwoTypeBase`2", corvane::kClassPublic,
                     corvane::GenericDefinition(2))
