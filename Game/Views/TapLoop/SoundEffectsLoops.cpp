// The sound effects' loops and the pull loop that follows the held drag targets.

#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Model/TapLoop/SoundLibrary.h"
#include "Game/Views/Creatures/Common/DragTarget.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/TapLoop/SoundEffects.h"
#include "ScriptAPI/Audio/AudioClip.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"

using KestrumEngine::Object;

void SoundEffects::StartLoop(SoundDefinition* definition)
{
    // A definition already in the table keeps its running loop; a second would overlap it and
    // replace its handle.
    if (definition == nullptr || Loops->ContainsKey(definition))
        return;
    // Stored before it starts: the loop's first step checks that it is still wanted.
    Loops->set_Item(definition, nullptr);
    // The handle replaces the null, so that StopLoop can end the coroutine.
    Loops->set_Item(definition, StartCoroutine(LoopSound(definition)));
}

// Being in the table is what keeps the loop alive, checked before each play. A clip of 1.5 seconds
// plays again every 1.5 seconds.
corvane::Enumerator SoundEffects::LoopSound(SoundDefinition* definition)
{
    while (Loops->ContainsKey(definition))
    {
        PlaySound(definition);
        // Null when the definition holds something other than an audio clip; the length then
        // counts as 0.
        auto* clip = dynamic_cast<KestrumEngine::AudioClip*>(definition->clip);
        const float length = Object::op_Implicit(clip) ? clip->get_length() : 0.0f;
        // A clip of no length would play every frame.
        if (length > 0.0f)
            co_yield KestrumEngine::WaitForSeconds::New(length);
        else
            co_yield nullptr;
    }
}

void SoundEffects::StopLoop(SoundDefinition* definition, bool stop)
{
    KestrumEngine::Coroutine* loop = nullptr;
    // A sound that isn't looping is left alone, even when stop is true.
    if (definition == nullptr || !Loops->TryGetValue(definition, &loop))
        return;
    Loops->Remove(definition);
    // Null while StartLoop has only reserved the entry.
    if (loop != nullptr)
        StopCoroutine(loop);
    if (stop)
        GameAudio::StopSound(definition);
}

// Doesn't go through StopLoop, which would remove entries from the table during the walk; they are
// cleared together at the end.
void SoundEffects::StopAllLoops()
{
    for (auto pair : *Loops)
    {
        if (pair.get_Value() != nullptr)
            StopCoroutine(pair.get_Value());
        GameAudio::StopSound(pair.get_Key());
    }
    Loops->Clear();
}

void SoundEffects::StopPull()
{
    PulledTargets->Clear();
    // OnDisable comes here without a library too, so it is checked before its pull loop is read.
    if (Object::op_Implicit(Library))
        StopLoop(Library->pullLoop, true);
    PullLoopPlaying = false;
    if (PullWatcher != nullptr)
        StopCoroutine(PullWatcher);
    PullWatcher = nullptr;
}

corvane::Enumerator SoundEffects::WatchPull()
{
    while (PulledTargets->get_Count() > 0)
    {
        bool pulling = false;
        for (DragTarget* target : *PulledTargets)
            pulling = pulling || (Object::op_Implicit(target) && target->get_IsPulledHalfway());
        // Acts on changes only, so the loop is started or stopped once, not every frame.
        if (pulling != PullLoopPlaying)
        {
            PullLoopPlaying = pulling;
            if (pulling)
                StartLoop(Library->pullLoop);
            else
                StopLoop(Library->pullLoop, true);
        }
        co_yield nullptr;
    }
    // Forgets its own handle; OnTargetGrabbed starts a watcher only when there is none.
    PullWatcher = nullptr;
}

void SoundEffects::OnTargetGrabbed(DragTarget* target)
{
    PulledTargets->Add(target);
    // One watcher serves every held target: a second grab of a held one starts no other.
    if (PullWatcher == nullptr)
        PullWatcher = StartCoroutine(WatchPull());
}

void SoundEffects::OnTargetReleased(DragTarget* target)
{
    // With two targets held, releasing one leaves the pull running; a target that wasn't held
    // changes nothing.
    if (PulledTargets->Remove(target) && PulledTargets->get_Count() == 0)
        StopPull();
}

void SoundEffects::OnDragCancelled(DragTarget*)
{
    StopPull();
    StopAllLoops();
}
