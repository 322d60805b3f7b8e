/*
 * Binds a handler to the static new-stickers event on enable and takes the same stored delegate
 * off on disable, so announcements made in between are not heard. The handler prepares the sticker
 * object and its picture first and fires the animator last. The object, image and animator are
 * each optional and are skipped when not assigned.
 */
#include "Game/Views/Screens/Social/StickerToast.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Presentation/WholeTextureSprite.h"
#include "Game/Model/Screens/StickerRewards.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "UISystem/Images/Image.h"

using KestrumEngine::Object;

void StickerToast::OnEnable()
{
    // Reaching the rewards' event starts their class, as the first use of any of its members does.
    corvane::EnsureClassInitialized(corvane::ClassOf<StickerRewards>());
    // The method is looked up by name and argument count, so the string must follow any rename of
    // OnNewStickers.
    stickersHandler = EventSubscription::HandlerOf(corvane::ClassOf<NewStickersHandler>(), this, "OnNewStickers", 1);
    EventSubscription::Connect(StickerRewards::NewStickers, stickersHandler);
}

void StickerToast::OnDisable()
{
    EventSubscription::Disconnect(StickerRewards::NewStickers, stickersHandler);
}

void StickerToast::OnNewStickers(corvane::Array<KestrumEngine::Texture2D*>* images)
{
    // Null and an empty array count alike as no images; this test also guards the unchecked read
    // of element 0 below.
    const bool shown = images != nullptr && images->get_Length() > 0;
    if (Object::op_Implicit(stickerObject))
        stickerObject->SetActive(shown);
    // Without images the earlier sprite stays on the image, and only the hidden object keeps it
    // from view.
    if (shown && Object::op_Implicit(stickerImage))
        stickerImage->set_sprite(WholeTextureSprite(images->UncheckedAt(0)));
    if (Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(kShowTrigger));
}

CORVANE_DEFINE_CLASS(StickerToast, GameAssembly, "", "StickerToast", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(stickerImage, corvane::kFieldPublic),
                     CORVANE_FIELD(stickerObject, corvane::kFieldPublic),
                     CORVANE_FIELD(stickersHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Start), CORVANE_METHOD(OnNewStickers))
