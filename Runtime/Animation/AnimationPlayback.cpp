/*
 * Plays the states of a legacy animation component: starts, fades, queues, stops and samples them.
 * The Play calls come down to CrossFade or QueueCrossFade. A queued play is a clone of a state,
 * held in the state list like the others and noted in the queue until what is playing has little
 * enough time left. UpdateAnimation ties this together in a fixed order: synchronise layers,
 * advance states, remove finished ones, start queued plays, then sample. While states are being
 * walked, removals only mark them, and the clean-up step destroys them later.
 */
#include "Runtime/Animation/Animation.h"

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/LegacyScratch.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <algorithm>
#include <limits>

namespace
{
bool AllLayers(int32_t playMode)
{
    // A bit test, so other bits in the mode do not matter.
    return (playMode & Animation::kStopAll) != 0;
}

void ReportMissingState(const Animation& animation, const std::string& name)
{
    ErrorStringF(animation.GetInstanceID(),
                 "The animation state %s could not be played because it couldn't be found!\nPlease attach an animation "
                 "clip with the name '%s' or call this function only for existing animations.",
                 name.c_str(), name.c_str());
}

void ReportForeignState(const Animation& animation, const AnimationState& state)
{
    ErrorStringF(animation.GetInstanceID(),
                 "The animation state %s could not be played because it is not attached to the animation "
                 "component!\nYou have to provide an animation state that is attached to the same animation component.",
                 state.GetName().c_str());
}

bool HasVisibleClip(const AnimationState& state)
{
    // A state counts only if it could change the pose: it needs a clip, must be enabled and must
    // weigh more than the visibility threshold.
    return state.GetClip() != nullptr && state.GetEnabled() && state.GetWeight() > AnimationState::kVisibleWeight;
}

// Counts the state walks in progress: removals made meanwhile only mark.
class StateWalk
{
public:
    // A depth count instead of a flag lets walks nest: when an inner walk ends, the outer one is
    // still counted.
    explicit StateWalk(int32_t& depth) : m_Depth(depth) { ++m_Depth; }
    ~StateWalk() { --m_Depth; }
    StateWalk(const StateWalk&) = delete;
    StateWalk& operator=(const StateWalk&) = delete;

private:
    int32_t& m_Depth;
};
}

bool Animation::IsOwnState(const AnimationState& state) const
{
    // Compares addresses, so a state with the same name on another component is not taken for one
    // of these.
    return std::find(m_States.begin(), m_States.end(), &state) != m_States.end();
}

bool Animation::Play(const std::string& name, int32_t playMode)
{
    // A queued play waits for its own layer and starts without a fade. The result is true on both
    // paths; a name that is not found shows only in the log.
    if (playMode == kQueuedPlay)
        QueueCrossFade(name, 0, kStopSameLayer, 0.0f);
    else
        CrossFade(name, 0.0f, playMode);
    return true;
}

bool Animation::Play(AnimationState& state, int32_t playMode)
{
    if (playMode == kQueuedPlay)
        QueueCrossFade(state, 0, kStopSameLayer, 0.0f);
    else
        CrossFade(state, 0.0f, playMode, true);
    return true;
}

bool Animation::PlayDefaultAnimation(int32_t playMode)
{
    AnimationClip* clip = m_Animation.Deref();
    if (clip == nullptr)
        return false;
    // The default clip plays only through a state made for it; the clip alone is not enough.
    AnimationState* state = FindStateByClip(clip);
    if (state == nullptr)
    {
        LogString("Default clip could not be found in attached animations list.", GetInstanceID());
        return false;
    }
    Play(*state, playMode);
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength, int32_t playMode)
{
    if (AnimationState* state = GetState(name))
        CrossFade(*state, fadeLength, playMode, true);
    else
        ReportMissingState(*this, name);
}

// Brings the target to full weight and takes the others out, either in its layer only or in all
// layers. With a fade of 0.3 the target heads for weight 1 and the others for 0 over 0.3 seconds.
// With a fade no longer than kNoFade the others are stopped at weight 0 at once.
void Animation::CrossFade(AnimationState& target, float fadeLength, int32_t playMode, bool clearQueue)
{
    const bool allLayers = AllLayers(playMode);
    bool found = false;
    for (AnimationState* state : m_States)
    {
        if (!allLayers && state->GetLayer() != target.GetLayer())
            continue;
        if (state == &target)
        {
            state->SetEnabled(true);
            if (fadeLength > AnimationState::kNoFade)
                state->SetupFade(false, 1.0f, fadeLength);
            else
                state->SetWeightTarget(1.0f);
            state->SetFadeOutLength(fadeLength);
            found = true;
        }
        else if (fadeLength > AnimationState::kNoFade)
        {
            state->SetupFade(true, 0.0f, fadeLength);
        }
        else
        {
            state->Stop();
            state->SetWeight(0.0f);
        }
    }
    // UpdateQueuedAnimations passes false here: it is walking the queue itself, removes the
    // started entry on its own, and the plays behind that entry must survive.
    if (clearQueue)
    {
        for (size_t i = 0; i < m_QueuedPlays.size();)
        {
            AnimationState& clone = *m_QueuedPlays[i].state;
            if (!allLayers && clone.GetLayer() != target.GetLayer())
            {
                ++i;
                continue;
            }
            clone.Stop();
            // A clone taken off the queue would never start, so it is marked for removal. The next
            // update's clean-up step destroys it, which keeps this call valid during a state walk.
            clone.SetFlag(AnimationState::kAutoCleanup | AnimationState::kShouldCleanup, true);
            m_QueuedPlays.erase(m_QueuedPlays.begin() + static_cast<ptrdiff_t>(i));
        }
    }
    if (!found)
        ReportForeignState(*this, target);
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength)
{
    if (AnimationState* state = GetState(name))
        Blend(*state, targetWeight, fadeLength);
    else
        ReportMissingState(*this, name);
}

void Animation::Blend(AnimationState& state, float targetWeight, float fadeLength)
{
    // Ownership is tested before anything is changed, so a foreign state is left untouched. Unlike
    // CrossFade, a blend does not alter the other states of the layer.
    if (!IsOwnState(state))
    {
        ReportForeignState(*this, state);
        return;
    }
    state.SetEnabled(true);
    state.SetupFade(false, targetWeight, fadeLength);
    state.SetFadeOutLength(fadeLength);
}

AnimationState* Animation::QueueCrossFade(const std::string& name, int32_t queueMode, int32_t playMode,
                                          float fadeLength)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        ReportMissingState(*this, name);
        return nullptr;
    }
    return QueueCrossFade(*state, queueMode, playMode, fadeLength);
}

AnimationState* Animation::QueueCrossFade(AnimationState& state, int32_t queueMode, int32_t playMode, float fadeLength)
{
    AnimationState* clone = CloneAnimationState(state);
    if (clone == nullptr)
    {
        ReportForeignState(*this, state);
        return nullptr;
    }
    clone->SetFlag(AnimationState::kAutoCleanup, true);
    // A queue mode other than 0 starts the clone now and clears waiting plays. Mode 0 leaves it in
    // the queue, where UpdateQueuedAnimations starts it when its turn comes.
    if (queueMode != 0)
        CrossFade(*clone, fadeLength, playMode, true);
    else
        m_QueuedPlays.push_back(QueuedPlay{playMode, 0, fadeLength, clone});
    return clone;
}

AnimationState* Animation::CloneAnimationState(AnimationState& source)
{
    // The state list must be up to date before the source is looked up in it.
    BuildAnimationStates();
    if (!IsOwnState(source))
        return nullptr;
    auto* clone = new AnimationState();
    // The clone gets a name of its own through the suffix. The parent name set next is what lets
    // Stop and IsPlaying find it under the source's name.
    clone->Init(source.GetName() + kQueuedCloneSuffix, source.GetClip(), source.GetWrapMode(), true,
                GetAnimationTime());
    clone->SetParentName(source.GetName());
    clone->SetLayer(source.GetLayer());
    clone->ShareCurveTable(source);
    // The result is dropped on purpose: setting up the clone raises change flags, and taking them
    // here leaves the re-sort below as the only request.
    clone->TakeChangeFlags();
    // Adding to the vector may move its storage, so a loop during which clones can be made must go
    // by index, as UpdateAnimation does.
    m_States.push_back(clone);
    m_RebuildFlags |= kResortStates;
    return clone;
}

void Animation::Stop()
{
    for (AnimationState* state : m_States)
        state->Stop();
    // The queue only borrows its clones from the state list, so clearing it deletes none of them.
    m_QueuedPlays.clear();
}

void Animation::Stop(const std::string& name)
{
    for (AnimationState* state : m_States)
    {
        // A clone is matched by its parent's name, any other state by its own. Stopping "walk"
        // therefore also stops the queued copies of "walk".
        if (state->IsClone() ? state->GetParentName() == name : state->GetName() == name)
            state->Stop();
    }
    m_QueuedPlays.erase(std::remove_if(m_QueuedPlays.begin(), m_QueuedPlays.end(),
                                       [&name](const QueuedPlay& play) { return play.state->GetParentName() == name; }),
                        m_QueuedPlays.end());
}

void Animation::Rewind()
{
    for (AnimationState* state : m_States)
        state->SetTime(0.0f);
}

void Animation::Rewind(const std::string& name)
{
    if (m_States.empty())
        return;
    if (AnimationState* state = GetState(name))
        state->SetTime(0.0f);
}

void Animation::Sample()
{
    bool visible = false;
    for (AnimationState* state : m_States)
    {
        // The walk goes on after a visible state is found, because the change flags have to be
        // collected from every state.
        m_RebuildFlags |= state->TakeChangeFlags();
        visible = visible || HasVisibleClip(*state);
    }
    if (visible)
        SampleInternal();
}

bool Animation::IsPlaying()
{
    return std::any_of(m_States.begin(), m_States.end(),
                       [](const AnimationState* state) { return state->GetEnabled(); });
}

bool Animation::IsPlaying(const std::string& name)
{
    if (const AnimationState* state = GetState(name); state != nullptr && state->GetEnabled())
        return true;
    // The state itself may have ended while a queued copy of it runs, and that still counts as
    // playing.
    return std::any_of(m_States.begin(), m_States.end(), [&name](const AnimationState* state) {
        return state->IsClone() && state->GetEnabled() && state->GetParentName() == name;
    });
}

// Puts the enabled states of a layer at the same relative position, using averages weighted by
// state weight. Take lengths 1 and 2, both with weight 0.5, speed 1 and time 0.5. The relative
// speeds 1 and 0.5 average 0.75, and the relative times 0.5 and 0.25 average 0.375. Scaled back by
// length, the speeds become 0.75 and 1.5 and the times 0.375 and 0.75.
void Animation::SyncLayerTime(int32_t layer)
{
    float speedSum = 0.0f;
    float timeSum = 0.0f;
    float weightSum = 0.0f;
    for (const AnimationState* state : m_States)
    {
        if (!state->GetEnabled() || state->GetLayer() != layer)
            continue;
        // A negative weight counts as 0, so it cannot pull the averages the wrong way.
        const float weight = std::max(state->GetWeight(), 0.0f);
        const float length = state->GetClipRangeStop();
        // A state of no length cannot be put on a normalised time line.
        if (!(length > 0.0f))
            continue;
        speedSum += weight * (state->GetSpeed() / length);
        timeSum += weight * static_cast<float>(state->GetTime() / length);
        weightSum += weight;
    }
    // Without noticeable weight there is no meaningful average, and this also keeps the divisions
    // below away from zero. The states then keep their own speed and time.
    if (!(weightSum > AnimationState::kVisibleWeight))
        return;
    for (AnimationState* state : m_States)
    {
        if (!state->GetEnabled() || state->GetLayer() != layer)
            continue;
        const float length = state->GetClipRangeStop();
        state->SetPlaybackSpeed(speedSum / weightSum * length);
        state->SetTime(timeSum / weightSum * length);
    }
}

void Animation::GetRemainingPlayTime(int32_t layer, float& allLayers, float& oneLayer) const
{
    allLayers = 0.0f;
    oneLayer = 0.0f;
    const float infinity = std::numeric_limits<float>::infinity();
    for (const AnimationState* state : m_States)
    {
        if (!state->GetEnabled())
            continue;
        // Wrap modes from kLoop upwards are treated as endless, which relies on the order of their
        // values.
        const float remaining = state->GetWrapMode() >= AnimationState::kLoop
                                    ? infinity
                                    : state->GetClipRangeStop() - static_cast<float>(state->GetTime());
        // The maximum never drops below the initial 0, so a state past its end counts as having no
        // time left. With nothing enabled both results are 0.
        allLayers = std::max(allLayers, remaining);
        if (state->GetLayer() == layer)
            oneLayer = std::max(oneLayer, remaining);
    }
}

bool Animation::UpdateQueuedAnimations()
{
    bool sample = false;
    // A value of -1 means not measured yet; measured waits are 0 or more. Plays that wait on the
    // same states share one measurement.
    float allLayersWait = -1.0f;
    float oneLayerWait = -1.0f;
    int32_t waitLayer = -1;
    for (size_t i = 0; i < m_QueuedPlays.size();)
    {
        // Taken as a copy because the entry is erased from the queue further down.
        const QueuedPlay play = m_QueuedPlays[i];
        const int32_t layer = play.state->GetLayer();
        float wait;
        if (play.playMode == kStopAll)
        {
            if (allLayersWait < 0.0f)
            {
                GetRemainingPlayTime(layer, allLayersWait, oneLayerWait);
                waitLayer = layer;
            }
            wait = allLayersWait;
        }
        else
        {
            if (waitLayer != layer || oneLayerWait < 0.0f)
            {
                GetRemainingPlayTime(layer, allLayersWait, oneLayerWait);
                waitLayer = layer;
            }
            wait = oneLayerWait;
        }
        // Starts as soon as the fade covers the time left: a fade of 0.3 starts with 0.25 left but
        // still waits with 0.5 left. An endless state holds back every play with a finite fade.
        if (play.fadeLength >= wait)
        {
            CrossFade(*play.state, play.fadeLength, play.playMode, false);
            m_QueuedPlays.erase(m_QueuedPlays.begin() + static_cast<ptrdiff_t>(i));
            sample = true;
            // The started clone is now enabled and has time left of its own, so the old waits are
            // void. Measuring again makes the next play in the queue wait for this clone.
            allLayersWait = oneLayerWait = -1.0f;
            continue;
        }
        ++i;
    }
    return sample;
}

void Animation::UpdateAnimation(double time)
{
    LegacyScratch<AnimationState*> stoppedThisFrame;
    bool sample = false;
    {
        // The inner block ends this walk before the clean-up step, where states are really
        // destroyed.
        const StateWalk walk(m_StateWalkDepth);
        for (int32_t layer : m_SyncedLayers)
            SyncLayerTime(layer);
        // Event handlers may add states while this walks: the index is read afresh every step.
        for (size_t i = 0; i < m_States.size(); ++i)
        {
            AnimationState& state = *m_States[i];
            // States that end in this step are remembered for the final sample, except those about
            // to be destroyed.
            if (state.GetEnabled() && state.UpdateTime(*this, time) && !state.ShouldCleanup())
                stoppedThisFrame->push_back(&state);
            sample = sample || HasVisibleClip(state);
            m_RebuildFlags |= state.TakeChangeFlags();
        }
    }
    // The clean-up step: queued copies that stopped, and states removed while the walk ran.
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        if (!state->ShouldCleanup())
        {
            ++i;
            continue;
        }
        // An event handler may have caused the removal of a state already noted as stopped. It
        // must leave this list before it is destroyed, or the loops below would use a dangling
        // pointer.
        stoppedThisFrame->erase(std::remove(stoppedThisFrame->begin(), stoppedThisFrame->end(), state),
                                stoppedThisFrame->end());
        // Takes the entry out of the list, so the index stays where it is and meets the next
        // state.
        DestroyState(i);
    }
    // The call stands on the left of the operator so that the queue is updated even when a sample
    // is already due.
    sample = UpdateQueuedAnimations() || sample;
    if (!stoppedThisFrame->empty())
    {
        // States that stopped in this step are set up to take part in one more sample, which is
        // therefore forced even if nothing else is visible. CleanupUnstoppedState ends this right
        // after the sample.
        for (AnimationState* state : *stoppedThisFrame)
            state->SetupUnstoppedState();
        sample = true;
    }
    if (!sample)
        return;
    // Counts as a walk again, so a removal made while sampling only marks its state and the
    // pointers used in the last loop stay valid.
    const StateWalk walk(m_StateWalkDepth);
    SampleInternal();
    for (AnimationState* state : *stoppedThisFrame)
        state->CleanupUnstoppedState();
}
