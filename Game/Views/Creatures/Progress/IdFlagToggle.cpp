/*
 * Keeps a target object and an animator in step with whether the player's id flags contain one id.
 * Start turns the text into the number that Refresh looks up. OnEnable refreshes and, while the id
 * is not set, listens to the static IdAdded event; OnIdAdded refreshes again when the matching id
 * arrives, and OnDisable stops listening. The isSet field carries the last result from one refresh
 * to the next, which is how a change is told from a repeat.
 */
#include "Game/Views/Creatures/Progress/IdFlagToggle.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <string>

void IdFlagToggle::Construct()
{
    triggerName = corvane::String::New(kDefaultTrigger);
    boolName = corvane::String::New(kDefaultBool);
}

void IdFlagToggle::Start()
{
    isSet = false;
    // Null is replaced because both the parse and the error message below use the text as an
    // object.
    if (idText == nullptr)
        idText = corvane::String::Empty();
    int32_t parsed = 0;
    if (!System::NumberMembers<int32_t>::TryParse(idText, parsed))
    {
        const std::string message = std::string(kBadIdOpening) + idText->ToUtf8() + kBadIdMiddle +
                                    get_gameObject()->get_name()->ToUtf8() + kBadIdClosing;
        GameLog::Error(corvane::String::New(message.c_str()));
        return;
    }
    id = parsed;
}

void IdFlagToggle::OnEnable()
{
    Refresh(1);
    // Once the id is set there is nothing to wait for, and the subscribed flag keeps the handler
    // from being connected twice.
    if (isSet || subscribed)
        return;
    // The handler is found by name and parameter count, so renaming OnIdAdded or changing its
    // parameters means changing this line too.
    addedHandler = System::MulticastDelegate::New(corvane::ClassOf<IdAddedEvent>(), this,
                                                  *corvane::ClassOf<IdFlagToggle>().FindMethod("OnIdAdded", 1));
    EventSubscription::Connect(IdFlagsModel::IdAdded, addedHandler);
    subscribed = true;
}

void IdFlagToggle::OnDisable()
{
    if (!subscribed)
        return;
    // The stored handler is the one OnEnable connected; clearing subscribed lets the next OnEnable
    // connect again.
    EventSubscription::Disconnect(IdFlagsModel::IdAdded, addedHandler);
    subscribed = false;
}

void IdFlagToggle::Refresh(int32_t mode)
{
    // The old value must be read before the next line overwrites it, or the trigger test below
    // could not see the change. If id 7 is added while unset, wasSet is false and mode is 0, so
    // the trigger plays; a second event for 7 finds wasSet true and plays nothing.
    const bool wasSet = isSet;
    // Without text the flag counts as unset, whatever number id holds.
    isSet = idText != nullptr && idText->GetLength() > 0 && Game::get_Progress()->get_IdFlags()->Contains(id);
    if (!KestrumEngine::Object::op_Equality(target, nullptr) && target->get_activeSelf() != isSet)
        target->SetActive(isSet);
    if (KestrumEngine::Object::op_Equality(animator, nullptr))
        return;
    if (!corvane::String::IsNullOrEmpty(boolName))
        animator->SetBool(boolName, isSet);
    // Becoming shown with the id already set plays no trigger.
    if (!wasSet && !corvane::String::IsNullOrEmpty(triggerName) && mode != 1)
        animator->SetTrigger(triggerName);
}

void IdFlagToggle::OnIdAdded(int32_t added)
{
    // The event reports other ids too; mode 0 marks this refresh as an addition, which allows the
    // trigger.
    if (added == id)
        Refresh(0);
}

CORVANE_DEFINE_CLASS(IdFlagToggle, GameAssembly, "", "IdFlagToggle", corvane::kClassPublic,
                     CORVANE_FIELD(idText, corvane::kFieldPublic), CORVANE_FIELD(target, corvane::kFieldPublic),
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(triggerName, corvane::kFieldPublic),
                     CORVANE_FIELD(boolName, corvane::kFieldPublic), CORVANE_FIELD(id, corvane::kFieldPrivate),
                     CORVANE_FIELD(isSet, corvane::kFieldPrivate), CORVANE_FIELD(subscribed, corvane::kFieldPrivate),
                     CORVANE_FIELD(addedHandler, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &IdFlagToggle::Construct), CORVANE_METHOD(Start),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnIdAdded))
