/*
 * Turns a state number into a sprite and puts it on the image: SetState does the whole job, with
 * GetSprite as a lookup that changes nothing.
 */
#include "Game/Views/Screens/StateSpriteImage.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Images/Image.h"

KestrumEngine::Sprite* StateSpriteImage::GetSprite(int32_t state)
{
    // A sprite field left unset is returned as null, not replaced by the default: state 3 without
    // a state3Sprite gives null, while state 2 gives defaultSprite.
    switch (state)
    {
    case 0: return state0Sprite;
    case 1: return state1Sprite;
    case 3: return state3Sprite;
    case 4: return state4Sprite;
    default: return defaultSprite;
    }
}

void StateSpriteImage::SetState(int32_t state)
{
    corvane::Required(image).set_sprite(GetSprite(state));
}

CORVANE_DEFINE_CLASS(StateSpriteImage, GameAssembly, "", "StateSpriteImage", corvane::kClassPublic,
                     CORVANE_FIELD(image, corvane::kFieldPublic), CORVANE_FIELD(defaultSprite, corvane::kFieldPublic),
                     CORVANE_FIELD(state0Sprite, corvane::kFieldPublic),
                     CORVANE_FIELD(state4Sprite, corvane::kFieldPublic),
                     CORVANE_FIELD(state1Sprite, corvane::kFieldPublic),
                     CORVANE_FIELD(state3Sprite, corvane::kFieldPublic), CORVANE_METHOD(SetState))
