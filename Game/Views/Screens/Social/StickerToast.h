#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine::UI
{
class Image;
}
namespace KestrumEngine
{
class Animator;
class GameObject;
class Texture2D;
}
namespace System
{
class MulticastDelegate;
}

// Shows the first image of stickers just unlocked, while enabled; every announcement plays the
// show trigger, one without images with the sticker hidden.
class StickerToast : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StickerToast, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void Start() {}
    void OnNewStickers(corvane::Array<KestrumEngine::Texture2D*>* images);

    static constexpr char kShowTrigger[] = "Show";

    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::UI::Image* stickerImage = nullptr;
    KestrumEngine::GameObject* stickerObject = nullptr;

private:
    System::MulticastDelegate* stickersHandler = nullptr;
};
