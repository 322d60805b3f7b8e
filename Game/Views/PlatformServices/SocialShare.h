#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The script half of the share plugin that receives the native half's answers, by plugin message
// to this behaviour's game object, whose name the behaviour hands over when it starts; each answer
// raises its service's result event of SharePlugin, which makes the calls.
class SocialShare : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SocialShare, KestrumEngine::CorvaneBehaviour)

    // The native half's messages: the event hears true exactly for "DONE".
    void FacebookPostResult(corvane::String* message);
    void TwitterPostResult(corvane::String* message);
    void SinaWeiboPostResult(corvane::String* message);
    void TencentWeiboPostResult(corvane::String* message);

    // On the phone's player: logs kStarted and names this game object to the native half.
    void Start();

    static constexpr char kStarted[] = "SocialShare: receiving post results on this object";
};
