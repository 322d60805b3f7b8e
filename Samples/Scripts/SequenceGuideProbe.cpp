/*
 * Supplies the scripted sequence the guide step refers to and sets off the state change on a
 * chosen frame. Awake registers the coroutine under the step's own name, ahead of that frame;
 * Update raises the state and watches for the step's record; OnDestroy withdraws the registration.
 */
#include "Samples/Scripts/SequenceGuideProbe.h"

#include "Game/Model/SceneFlow/SceneFlow.h"
#include "Game/Model/Screens/ScriptedSequences.h"
#include "Game/Views/Creatures/Guides/SequenceGuideStep.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace Showcase
{
namespace sequence_guide_probe
{
void LogLine(const std::string& line)
{
    KestrumEngine::Debug::Log(corvane::String::New(("SequenceGuideProbe: " + line).c_str()));
}

// Takes the argument array its registration calls for but reads nothing from it; the wait puts one
// second between the two log lines.
corvane::Enumerator TutorialSequence(corvane::Array<corvane::Object*>*)
{
    LogLine("sequence started");
    co_yield KestrumEngine::WaitForSeconds::New(1.0f);
    LogLine("sequence finished");
}
}

void SequenceGuideProbe::Awake()
{
    ScriptedSequences::Register(SequenceGuideStep::kSequenceName, sequence_guide_probe::TutorialSequence);
}

void SequenceGuideProbe::Start()
{
    doneAtStart = StepBehaviour::IsDone(SequenceGuideStep::kKind);
    // A step done before this run is treated as logged, so "step 9 recorded" appears for a new
    // record alone.
    recordLogged = doneAtStart;
    sequence_guide_probe::LogLine(std::string("done at start ") + (doneAtStart ? "yes" : "no"));
}

void SequenceGuideProbe::Update()
{
    // With stateFrame 10 the tenth Update enters the state, once, as the count then moves past it.
    if (++frames == stateFrame)
    {
        sequence_guide_probe::LogLine("entering state 0");
        SceneFlow::RaiseStateChanged(SceneFlowState::New(0));
    }
    if (!recordLogged && StepBehaviour::IsDone(SequenceGuideStep::kKind))
    {
        recordLogged = true;
        sequence_guide_probe::LogLine("step 9 recorded");
    }
}

void SequenceGuideProbe::OnDestroy()
{
    // The registration is made by a static call, not held by this object, so it has to be
    // withdrawn under the same name.
    ScriptedSequences::Unregister(SequenceGuideStep::kSequenceName);
}
}

CORVANE_DEFINE_CLASS(Showcase::SequenceGuideProbe, SamplesAssembly, "Showcase", "SequenceGuideProbe",
                     corvane::kClassPublic, CORVANE_FIELD(stateFrame, corvane::kFieldPublic),
                     CORVANE_FIELD(frames, corvane::kFieldPrivate), CORVANE_FIELD(doneAtStart, corvane::kFieldPrivate),
                     CORVANE_FIELD(recordLogged, corvane::kFieldPrivate), CORVANE_METHOD(Awake), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Update), CORVANE_METHOD(OnDestroy))
