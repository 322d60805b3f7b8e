/*
 * Steps a derived label's value and writes its text once per frame, holding both back while a
 * delay counts down or a blocker key is held. Update settles the delay first and looks at the
 * blockers only after it has ended. Finish leaves the hiding of the panel to a coroutine, which
 * OnDisable stops after it has put the label in its final state.
 */
#include "Game/Views/TapLoop/ValueLabel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Text/Text.h"
#include "WidgetKit/Tweens/KitTweener.h"

using KestrumEngine::Object;

void ValueLabel::Update()
{
    if (delayActive)
    {
        // The frame that ends the delay still shows the old text.
        delayRemaining -= KestrumEngine::Time::get_deltaTime();
        // With 0.05 seconds left and frames of 0.02, three frames use up the delay and the fourth
        // makes the first step.
        if (delayRemaining <= 0.0f)
            delayActive = false;
        return;
    }
    if (blockers->get_Count() > 0)
        return;
    // The step comes before GetText, so the label shows this frame's value; it also runs when
    // there is no label.
    Tick();
    if (Object::op_Implicit(label))
        label->set_text(GetText());
}

void ValueLabel::OnEnable()
{
    if (refreshOnEnable)
        Refresh();
}

void ValueLabel::OnDisable()
{
    Refresh();
    // Also cancels a HidePanelLater that is still waiting.
    StopAllCoroutines();
}

bool ValueLabel::AddBlocker(corvane::String* key)
{
    // A key already held gives false and is not counted twice, so a single RemoveBlocker releases
    // it.
    return blockers->Add(key);
}

void ValueLabel::RemoveBlocker(corvane::String* key)
{
    blockers->Remove(key);
}

void ValueLabel::StartDelay(float seconds)
{
    delayActive = true;
    delayRemaining = seconds;
}

void ValueLabel::ClearDelay()
{
    delayActive = false;
    delayRemaining = 0.0f;
}

void ValueLabel::PlayPunch()
{
    if (!Object::op_Implicit(punch))
        return;
    // Rewinding first makes a punch that is still playing start over.
    punch->ResetToBeginning();
    punch->PlayForward();
}

void ValueLabel::Show()
{
    if (usesPanel)
        panel->ShowActivate(true);
}

void ValueLabel::Finish()
{
    finished = true;
    // A coroutine needs an active object to run on; on an inactive one only the flag is set.
    if (usesPanel && get_gameObject()->get_activeInHierarchy())
        StartCoroutine(HidePanelLater());
}

corvane::Enumerator ValueLabel::HidePanelLater()
{
    co_yield KestrumEngine::WaitForSeconds::New(hideDelay);
    panel->ShowActivate(false);
}

CORVANE_DEFINE_CLASS(ValueLabel, GameAssembly, "", "ValueLabel", corvane::kClassPublic | corvane::kClassAbstract,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(target, corvane::kFieldPublic),
                     CORVANE_FIELD(duration, corvane::kFieldPublic), CORVANE_FIELD(punch, corvane::kFieldPublic),
                     CORVANE_FIELD(usesPanel, corvane::kFieldPublic),
                     CORVANE_FIELD(refreshOnEnable, corvane::kFieldPublic), CORVANE_FIELD(panel, corvane::kFieldPublic),
                     CORVANE_FIELD(hideDelay, corvane::kFieldPublic), CORVANE_FIELD(blockers, corvane::kFieldPrivate),
                     CORVANE_FIELD(durationOverride, corvane::kFieldPrivate),
                     CORVANE_FIELD(delayActive, corvane::kFieldPrivate),
                     CORVANE_FIELD(delayRemaining, corvane::kFieldPrivate),
                     CORVANE_FIELD(finished, corvane::kFieldPrivate), CORVANE_METHOD(Update), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable))
