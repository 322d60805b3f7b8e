#include "BoneAnimation2D/BoneAnimationPlayer.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/UserTriggerEvent.h"
#include "Platform/Corvane/String.h"

BoneAnimationPlayer::NameList* BoneAnimationPlayer::Clips()
{
    if (clipNames == nullptr)
        clipNames = NameList::New();
    return clipNames;
}

BoneAnimationPlayer::NameList* BoneAnimationPlayer::Playing()
{
    if (playing == nullptr)
        playing = NameList::New();
    return playing;
}

BoneAnimationPlayer::HandlerList* BoneAnimationPlayer::Listeners()
{
    if (userTriggerListeners == nullptr)
        userTriggerListeners = HandlerList::New();
    return userTriggerListeners;
}

int32_t BoneAnimationPlayer::GetClipIndex(corvane::String* name)
{
    return Clips()->IndexOf(name);
}

void BoneAnimationPlayer::AddClipName(corvane::String* name)
{
    Clips()->Add(name);
}

// A clip the player does not have plays nothing.
void BoneAnimationPlayer::Play(corvane::String* name)
{
    Playing()->Clear();
    if (HasClip(name))
        Playing()->Add(name);
}

void BoneAnimationPlayer::CrossFade(corvane::String* name, float)
{
    Play(name);
}

void BoneAnimationPlayer::Stop(corvane::String* name)
{
    Playing()->Remove(name);
}

bool BoneAnimationPlayer::IsPlaying(corvane::String* name)
{
    return Playing()->Contains(name);
}

void BoneAnimationPlayer::AddUserTriggerListener(UserTriggerHandler* handler)
{
    if (!Listeners()->Contains(handler))
        Listeners()->Add(handler);
}

void BoneAnimationPlayer::RemoveUserTriggerListener(UserTriggerHandler* handler)
{
    Listeners()->Remove(handler);
}

// Over a copy: a listener may remove itself.
void BoneAnimationPlayer::RaiseUserTrigger(corvane::String* tag)
{
    if (userTriggerEvent == nullptr)
        userTriggerEvent = UserTriggerEvent::New();
    userTriggerEvent->player = this;
    userTriggerEvent->clipName = Playing()->get_Count() > 0 ? Playing()->get_Item(0) : corvane::String::New("");
    userTriggerEvent->clipIndex = GetClipIndex(userTriggerEvent->clipName);
    userTriggerEvent->tag = tag;
    for (UserTriggerHandler* listener : *Listeners()->ToArray())
        listener->Invoke(userTriggerEvent);
}

CORVANE_DEFINE_CLASS(BoneAnimationPlayer, BoneAnimation2DAssembly, "", "BoneAnimationPlayer", corvane::kClassPublic,
                     CORVANE_FIELD(clipNames, corvane::kFieldPublic), CORVANE_FIELD(playing, corvane::kFieldPrivate),
                     CORVANE_FIELD(userTriggerListeners, corvane::kFieldPrivate),
                     CORVANE_FIELD(userTriggerEvent, corvane::kFieldPrivate),
                     CORVANE_FIELD(playAutomatically, corvane::kFieldPublic), CORVANE_METHOD(GetClipIndex),
                     CORVANE_METHOD(HasClip), CORVANE_METHOD(Play), CORVANE_METHOD(CrossFade), CORVANE_METHOD(Stop),
                     CORVANE_METHOD(IsPlaying), CORVANE_METHOD(get_playAutomatically),
                     CORVANE_METHOD(set_playAutomatically), CORVANE_METHOD(AddUserTriggerListener),
                     CORVANE_METHOD(RemoveUserTriggerListener), CORVANE_METHOD(RaiseUserTrigger))
