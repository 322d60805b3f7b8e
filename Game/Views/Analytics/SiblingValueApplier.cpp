/*
 * Looks up the widget and the panel once at the start and writes the same alpha to both.
 */
#include "Game/Views/Analytics/SiblingValueApplier.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitWidget.h"

void SiblingValueApplier::Start()
{
    firstTarget = get_gameObject()->GetComponent<KitWidget>();
    secondTarget = get_gameObject()->GetComponent<KitPanel>();
    Apply();
}

// Relies on Start having filled the targets; before that it changes nothing. The value is not
// watched, so a later change shows only after another call.
void SiblingValueApplier::Apply()
{
    // A destroyed component is as good as none.
    if (KestrumEngine::Object::op_Implicit(firstTarget))
        firstTarget->set_alpha(value);
    if (KestrumEngine::Object::op_Implicit(secondTarget))
        secondTarget->set_alpha(value);
}

CORVANE_DEFINE_CLASS(SiblingValueApplier, GameAssembly, "", "SiblingValueApplier", corvane::kClassPublic,
                     CORVANE_FIELD(value, corvane::kFieldPublic), CORVANE_FIELD(firstTarget, corvane::kFieldPrivate),
                     CORVANE_FIELD(secondTarget, corvane::kFieldPrivate), CORVANE_METHOD(Start))
