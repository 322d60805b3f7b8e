#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class UserTriggerEvent;
class UserTriggerHandler;

// The component on the root of a 2D character that plays its clips by name. It knows its clip
// names and which of them play; fading is not modelled, so a cross-fade starts the clip at once.
// User-trigger listeners are kept once each and hear the clips' user triggers.
class BoneAnimationPlayer : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BoneAnimationPlayer, KestrumEngine::CorvaneBehaviour)

public:
    using NameList = System::Collections::Generic::List<corvane::String*>;
    using HandlerList = System::Collections::Generic::List<UserTriggerHandler*>;

    // The first clip of the name (case-sensitive), -1 when there is none.
    int32_t GetClipIndex(corvane::String* name);
    bool HasClip(corvane::String* name) { return GetClipIndex(name) != -1; }
    void AddClipName(corvane::String* name);

    // Stops every other clip.
    void Play(corvane::String* name);
    void CrossFade(corvane::String* name, float fadeLength);
    void Stop(corvane::String* name);
    bool IsPlaying(corvane::String* name);
    bool get_playAutomatically() { return playAutomatically; }
    void set_playAutomatically(bool value) { playAutomatically = value; }

    // Appends the handler unless the list already holds an equal one.
    void AddUserTriggerListener(UserTriggerHandler* handler);
    // Removes it when the list holds it.
    void RemoveUserTriggerListener(UserTriggerHandler* handler);
    // Hands the trigger of the playing clip, with its tag, to every listener.
    void RaiseUserTrigger(corvane::String* tag);

    NameList* clipNames = nullptr;
    NameList* playing = nullptr;
    HandlerList* userTriggerListeners = nullptr;
    UserTriggerEvent* userTriggerEvent = nullptr;
    bool playAutomatically = true;

private:
    NameList* Clips();
    NameList* Playing();
    HandlerList* Listeners();
};
