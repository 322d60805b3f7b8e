/*
 * Tracks the member toggles and switches the others off when one goes on. Toggles enter and leave
 * as they are enabled and disabled. A toggle switched on calls MemberSwitchedOn, which sends the
 * others through their own SetOn, so that their marks and listeners follow. SetOn in turn consults
 * AnyOn and the all-off flag to decide whether the last one on may go off.
 */
#include "UISystem/Controls/ToggleGroup.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "UISystem/Controls/Toggle.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/UISystemAssembly.h"

#include <string>

namespace
{
std::string NameOf(KestrumEngine::Object* object)
{
    // Destroyed objects also print as null, and get_name() is not called on them.
    return ui_graphics::Exists(object) ? object->get_name()->ToUtf8() : "null";
}
}

ToggleGroup::ToggleGroup()
{
    m_Toggles = ToggleList::New();
}

void ToggleGroup::AddMember(Toggle* toggle)
{
    if (!m_Toggles->Contains(toggle))
        m_Toggles->Add(toggle);
}

void ToggleGroup::RemoveMember(Toggle* toggle)
{
    if (m_Toggles->Contains(toggle))
        m_Toggles->Remove(toggle);
}

void ToggleGroup::CheckMember(Toggle* toggle)
{
    if (toggle != nullptr && m_Toggles->Contains(toggle))
        return;
    const std::string message = "Toggle " + NameOf(toggle) + " is not part of ToggleGroup " + NameOf(this);
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", message.c_str());
}

void ToggleGroup::MemberSwitchedOn(Toggle* toggle)
{
    CheckMember(toggle);
    for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
    {
        Toggle* other = m_Toggles->get_Item(i);
        // The toggle passed in must already be on. Otherwise, where all may not be off, the last
        // member to go off would find AnyOn() false and switch itself back on.
        if (other != toggle)
            other->SetOn(false, true);
    }
}

bool ToggleGroup::AnyOn()
{
    for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
    {
        if (m_Toggles->get_Item(i)->get_switchedOn())
            return true;
    }
    return false;
}

corvane::Enumerator ToggleGroup::WalkOnMembers(ToggleGroup* group)
{
    for (int32_t i = 0; i < group->m_Toggles->get_Count(); ++i)
    {
        Toggle* toggle = group->m_Toggles->get_Item(i);
        // Each co_yield suspends the loop, and later members are read only on resuming: if B
        // follows A and is switched on after A was handed out, B is yielded too.
        if (toggle->get_switchedOn())
            co_yield toggle;
    }
}

void ToggleGroup::SwitchAllOff()
{
    const bool allowed = m_AllowSwitchOff;
    // Without this the last member on would refuse, since its SetOn(false) would find none on and
    // restore itself. The former setting returns afterwards, even though the group may then have
    // none on.
    m_AllowSwitchOff = true;
    for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
        m_Toggles->get_Item(i)->SetOn(false, true);
    m_AllowSwitchOff = allowed;
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

CORVANE_DEFINE_CLASS(
    ToggleGroup, UISystemAssembly, "KestrumEngine.UI", "ToggleGroup", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/Toggle Group", 32)),
    CORVANE_FIELD(m_AllowSwitchOff, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_Toggles, corvane::kFieldPrivate), CORVANE_METHOD(get_allowAllOff), CORVANE_METHOD(set_allowAllOff),
    CORVANE_METHOD(AddMember), CORVANE_METHOD(RemoveMember), CORVANE_METHOD(MemberSwitchedOn), CORVANE_METHOD(AnyOn),
    CORVANE_METHOD(SwitchAllOff))
