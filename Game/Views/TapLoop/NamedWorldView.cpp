/*
 * Gives effects a transform to be placed at, falling back to its own, and switches on an optional
 * panel.
 */
#include "Game/Views/TapLoop/NamedWorldView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "ScriptAPI/Objects/Transform.h"

KestrumEngine::Transform* NamedWorldView::get_Anchor()
{
    return Object::op_Implicit(anchor) ? anchor : get_transform();
}

// Only ever turns the panel on; nothing in this class hides it again.
void NamedWorldView::Show()
{
    if (Object::op_Implicit(panel))
        panel->ShowActivate(true);
}

// The offsets are registered as private and start apart: offsetA at 0, offsetB at 1.
CORVANE_DEFINE_CLASS(NamedWorldView, GameAssembly, "", "NamedWorldView", corvane::kClassPublic,
                     CORVANE_FIELD(anchor, corvane::kFieldPublic), CORVANE_FIELD(panel, corvane::kFieldPublic),
                     CORVANE_FIELD(offsetA, corvane::kFieldPrivate), CORVANE_FIELD(offsetB, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_Anchor), CORVANE_METHOD(SetOffsetA), CORVANE_METHOD(SetOffsetB),
                     CORVANE_METHOD(Show))
