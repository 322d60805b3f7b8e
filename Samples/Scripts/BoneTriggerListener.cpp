/*
 * Subscribes to one player's user triggers for as long as the component lives and logs each one.
 * Start keeps the delegate in m_Handler because OnDestroy hands that same object back to end the
 * subscription.
 */
#include "Samples/Scripts/BoneTriggerListener.h"

#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/UserTriggerEvent.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <cstdio>

namespace Showcase
{
void BoneTriggerListener::Start()
{
    if (!KestrumEngine::Object::op_Implicit(player))
        return;
    // The target is looked up by name and parameter count, so OnUserTrigger has to stay listed in
    // CORVANE_DEFINE_CLASS below and keep its single parameter.
    m_Handler = static_cast<UserTriggerHandler*>(
        System::MulticastDelegate::New(corvane::ClassOf<UserTriggerHandler>(), this,
                                       *corvane::ClassOf<BoneTriggerListener>().FindMethod("OnUserTrigger", 1)));
    player->AddUserTriggerListener(m_Handler);
}

void BoneTriggerListener::OnDestroy()
{
    // m_Handler is still null if Start found no player, and the player may be gone before this
    // listener is, so both are tested.
    if (KestrumEngine::Object::op_Implicit(player) && m_Handler != nullptr)
        player->RemoveUserTriggerListener(m_Handler);
}

void BoneTriggerListener::OnUserTrigger(UserTriggerEvent* trigger)
{
    char line[160];
    // A trigger without a tag prints as "-". The strings made by ToUtf8 live until the end of this
    // statement, which keeps their c_str pointers valid during the call; a longer line is cut at
    // 159 characters.
    std::snprintf(line, sizeof(line), "BoneTriggerListener: heard %s on %s at frame %d, %.4f s",
                  trigger->tag != nullptr ? trigger->tag->ToUtf8().c_str() : "-", trigger->boneName->ToUtf8().c_str(),
                  trigger->frame, trigger->time);
    KestrumEngine::Debug::Log(corvane::String::New(line));
}
}

CORVANE_DEFINE_CLASS(Showcase::BoneTriggerListener, SamplesAssembly, "Showcase", "BoneTriggerListener",
                     corvane::kClassPublic, CORVANE_FIELD(player, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Handler, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(OnDestroy),
                     CORVANE_METHOD(OnUserTrigger))
