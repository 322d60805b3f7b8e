/*
 * Keeps a sheet and a frame name together and writes them onto whichever sprite is handed to
 * Apply, which leaves the pair unchanged, so one assigner can serve many sprites.
 */
#include "WidgetKit/Widgets/KitFrameAssigner.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitButton.h"
#include "WidgetKit/Widgets/KitSprite.h"

KitFrameAssigner* KitFrameAssigner::New(KitAtlas* sheet, corvane::String* frameName)
{
    auto* assigner = static_cast<KitFrameAssigner*>(corvane::NewObject(CorvaneStaticClass()));
    assigner->sheet = sheet;
    assigner->frameName = frameName;
    return assigner;
}

void KitFrameAssigner::Apply(KitSprite* sprite)
{
    if (!KitAlive(sprite))
        return;
    sprite->set_sheet(sheet);
    sprite->set_frameName(frameName);
    // The button is optional: without one on the sprite's object, only the sprite changes. The
    // sheet and name are passed on as stored, with no check for null.
    KitButton* button = sprite->GetComponent<KitButton>();
    if (!KitAlive(button))
        return;
    // The resting name through its setter, which also shows it on the button's sprite target.
    button->set_normalSpriteName(frameName);
    button->hoverSpriteName = frameName;
    button->pressSpriteName = frameName;
    button->disabledSpriteName = frameName;
}

CORVANE_DEFINE_CLASS(KitFrameAssigner, WidgetKitAssembly, "", "KitFrameAssigner", corvane::kClassPublic,
                     CORVANE_FIELD(sheet, corvane::kFieldPublic), CORVANE_FIELD(frameName, corvane::kFieldPublic),
                     CORVANE_METHOD(Apply))
