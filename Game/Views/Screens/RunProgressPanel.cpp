/*
 * Polls the scene context each frame and redraws only when the current run is a different object
 * from the one shown. Show derives the label, slider and finished flag from that run together, so
 * they agree with each other. As runs are compared by pointer, a new Remaining in the same object
 * does not cause a redraw.
 */
#include "Game/Views/Screens/RunProgressPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/RunProgress.h"
#include "Game/Model/Screens/RunProgressModel.h"
#include "Game/Model/Screens/SceneContext.h"
#include "Game/Views/Creatures/Animation/AnimatorBoolFlag.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

// A missing context, a model of another class and a model without a current run all give null.
RunProgress* RunProgressPanel::FindCurrentRun()
{
    SceneContextData* context = SceneContext::get_Current();
    auto* model = context != nullptr ? dynamic_cast<RunProgressModel*>(context->get_RunProgress()) : nullptr;
    return model != nullptr ? model->GetCurrent() : nullptr;
}

void RunProgressPanel::Start()
{
    shown = FindCurrentRun();
    // Drawn even for null: shown starts as null too, so Update would see no difference and leave
    // the panel as the scene had it.
    Show(shown);
}

void RunProgressPanel::Update()
{
    RunProgress* current = FindCurrentRun();
    if (current == shown)
        return;
    Show(current);
    shown = current;
}

// Without a run (the current one removed) there is nothing to count: no label, an empty slider, not
// done. A run of no enemies is as good as done.
void RunProgressPanel::Show(RunProgress* run)
{
    const int32_t remaining = run != nullptr ? run->Remaining : 0;
    const bool done = run != nullptr && remaining <= 0;
    if (Object::op_Implicit(label))
    {
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        arguments->UncheckedAt(0) = System::Int32::ToString(remaining);
        label->set_text(Localization::Format(corvane::String::New(kRemainingKey), arguments));
        // The text is written even when the label is about to be hidden.
        label->get_gameObject()->SetActive(run != nullptr && !done);
    }
    if (Object::op_Implicit(progress))
        progress->set_value(FilledShare(run));
    if (Object::op_Implicit(doneFlag))
        doneFlag->Set(done);
}

// With 3 of 10 remaining the result is 0.7. The test of Total comes before the division, which it
// keeps from dividing by zero. Nothing is clamped, so the result lies in 0 to 1 only while
// Remaining lies between 0 and Total.
float RunProgressPanel::FilledShare(RunProgress* run)
{
    if (run == nullptr)
        return 0.0f;
    if (run->Total <= 0)
        return 1.0f;
    return 1.0f - static_cast<float>(run->Remaining) / static_cast<float>(run->Total);
}

// Static, so it acts on the active content and not on the run a panel shows.
void RunProgressPanel::ContinueRun()
{
    ActiveContent::get_Instance()->RunCurrentAction();
}

CORVANE_DEFINE_CLASS(RunProgressPanel, GameAssembly, "", "RunProgressPanel", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(progress, corvane::kFieldPublic),
                     CORVANE_FIELD(doneFlag, corvane::kFieldPublic), CORVANE_FIELD(shown, corvane::kFieldPrivate),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Update), CORVANE_METHOD(ContinueRun))
