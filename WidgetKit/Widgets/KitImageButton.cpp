/*
 * Swaps the image of a sprite as the pointer hovers over, presses and leaves a button. Whether the
 * button is enabled is not stored here but read from the collider on the same object, and
 * RefreshImage picks the image for the current state from that and from UICamera's highlight.
 */
#include "WidgetKit/Widgets/KitImageButton.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Physics/Collider.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitSprite.h"

bool KitImageButton::get_buttonEnabled()
{
    auto* collider = GetComponent<KestrumEngine::Collider>();
    return KitAlive(collider) && collider->get_enabled();
}

// Without a collider the button counts as disabled and this call changes nothing. The image is
// refreshed only after the collider has changed, because RefreshImage reads the collider.
void KitImageButton::set_buttonEnabled(bool value)
{
    auto* collider = GetComponent<KestrumEngine::Collider>();
    if (!KitAlive(collider) || collider->get_enabled() == value)
        return;
    collider->set_enabled(value);
    RefreshImage();
}

void KitImageButton::RefreshImage()
{
    if (!KitAlive(targetSprite))
        return;
    if (get_buttonEnabled())
        ShowSprite(UICamera::IsHighlightTarget(get_gameObject()) ? hoverSpriteName : idleSpriteName);
    else
        ShowSprite(disabledSpriteName);
}

// A name the atlas does not know leaves the current image in place. The snap comes after the swap
// so that it works on the new image.
void KitImageButton::ShowSprite(corvane::String* name)
{
    if (!KitAlive(targetSprite))
        return;
    KitAtlas* atlas = targetSprite->get_sourceAtlas();
    if (!KitAlive(atlas) || atlas->FindSprite(name) == nullptr)
        return;
    targetSprite->set_shownSpriteName(name);
    if (pixelSnapAfterSwap)
        targetSprite->SnapToPixels();
}

void KitImageButton::OnEnable()
{
    // A sprite that is already set is kept; the search through the children only fills an empty
    // field.
    if (!KitAlive(targetSprite))
        targetSprite = get_gameObject()->GetComponentInChildren<KitSprite>();
    RefreshImage();
}

void KitImageButton::OnPointerHover(bool over)
{
    if (get_buttonEnabled() && KitAlive(targetSprite))
        ShowSprite(over ? hoverSpriteName : idleSpriteName);
}

// The release goes through RefreshImage, so the button returns to the hover, idle or disabled
// image as its state then requires.
void KitImageButton::OnPointerPress(bool pressed)
{
    if (pressed)
        ShowSprite(pressedSpriteName);
    else
        RefreshImage();
}

CORVANE_DEFINE_CLASS(
    KitImageButton, WidgetKitAssembly, "", "KitImageButton", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Image Button")),
    CORVANE_FIELD(targetSprite, corvane::kFieldPublic), CORVANE_FIELD(idleSpriteName, corvane::kFieldPublic),
    CORVANE_FIELD(hoverSpriteName, corvane::kFieldPublic), CORVANE_FIELD(pressedSpriteName, corvane::kFieldPublic),
    CORVANE_FIELD(disabledSpriteName, corvane::kFieldPublic), CORVANE_FIELD(pixelSnapAfterSwap, corvane::kFieldPublic),
    CORVANE_METHOD(get_buttonEnabled), CORVANE_METHOD(set_buttonEnabled), CORVANE_METHOD(RefreshImage),
    CORVANE_METHOD(ShowSprite), CORVANE_METHOD(OnEnable, corvane::kMethodPrivate),
    CORVANE_METHOD(OnPointerHover, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerPress, corvane::kMethodPrivate))
