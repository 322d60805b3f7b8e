/*
 * Creates a world label for a currency and remembers the latest one in a static field, which
 * blocks further unforced calls. Show instantiates the prefab, registers the instance and fills it
 * through Set; Close destroys the object, and OnDestroy frees the static field again.
 */
#include "Game/Views/Scenes/Views/CurrencyAnnouncement.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Views/Scenes/Views/GainLabel.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Text/TextMesh.h"

using KestrumEngine::Object;

CurrencyAnnouncement* CurrencyAnnouncement::Show(KestrumEngine::Transform* parent, CurrencyAnnouncement* prefab,
                                                 CurrencyDefinition* definition, bool force)
{
    // A caller must expect null here: it means that another announcement is still up.
    if (Object::op_Implicit(current) && !force)
        return nullptr;
    // The shared helper returns the new game object, so the component is fetched from the
    // instance; the prefab itself stays unchanged.
    auto* announcement = GainLabel::InstantiateUnder(parent, prefab)->GetComponent<CurrencyAnnouncement>();
    set_Current(announcement);
    announcement->Set(definition);
    return announcement;
}

void CurrencyAnnouncement::Set(CurrencyDefinition* shown)
{
    // Stored before the null check: a null currency is recorded, but the icon and texts keep what
    // they had.
    definition = shown;
    if (shown == nullptr)
        return;
    // An Icon that is not a sprite becomes null in the cast and clears the renderer's sprite.
    corvane::Required(iconRenderer).set_sprite(dynamic_cast<KestrumEngine::Sprite*>(shown->Icon));
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = shown->GetName(false);
    corvane::String* named = Localization::Format(corvane::String::New(kTextKey), arguments);
    corvane::Required(text).set_text(named);
    corvane::Required(shadowText).set_text(named);
}

void CurrencyAnnouncement::OnDestroy()
{
    // After a forced Show the field points to the newer announcement, and the older one's
    // destruction must not clear it.
    if (Object::op_Equality(current, this))
        current = nullptr;
}

void CurrencyAnnouncement::Close()
{
    Object::Destroy(get_gameObject());
}

CORVANE_DEFINE_CLASS(CurrencyAnnouncement, GameAssembly, "", "CurrencyAnnouncement", corvane::kClassPublic,
                     CORVANE_FIELD(iconRenderer, corvane::kFieldPublic), CORVANE_FIELD(text, corvane::kFieldPublic),
                     CORVANE_FIELD(shadowText, corvane::kFieldPublic), CORVANE_FIELD(definition, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(current, corvane::kFieldPrivate), CORVANE_METHOD(Show), CORVANE_METHOD(Set),
                     CORVANE_METHOD(set_Current), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(Close))
