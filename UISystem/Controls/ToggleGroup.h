#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/GenericList.h"
#include "UISystem/EventSystem/UIComponentBase.h"

class Toggle;

// Makes its member toggles exclusive: switching one on switches the others off. Unless all may be
// off, the last one on stays on.
class ToggleGroup : public UIComponentBase
{
    CORVANE_CLASS(ToggleGroup, UIComponentBase)
    using ToggleList = System::Collections::Generic::List<Toggle*>;

    ToggleGroup();

    bool get_allowAllOff() { return m_AllowSwitchOff; }
    void set_allowAllOff(bool value) { m_AllowSwitchOff = value; }
    void AddMember(Toggle* toggle);
    void RemoveMember(Toggle* toggle);
    // Every other member is switched off, in member order. A toggle that is not a member is refused
    // with an argument error and changes nothing.
    void MemberSwitchedOn(Toggle* toggle);
    bool AnyOn();
    // The members that are on, in member order, as they are when the sequence is walked.
    corvane::Enumerator OnMembers() { return WalkOnMembers(this); }
    // Every member off, even where all may not be off.
    void SwitchAllOff();

    bool m_AllowSwitchOff = false;
    ToggleList* m_Toggles = nullptr;

private:
    void CheckMember(Toggle* toggle);
    static corvane::Enumerator WalkOnMembers(ToggleGroup* group);
};
