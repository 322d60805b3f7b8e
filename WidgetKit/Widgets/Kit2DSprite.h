#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Math/Vector4.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Widgets/KitBasicSprite.h"

#include <cstdint>

namespace KestrumEngine
{
class Sprite;
class SpriteRenderer;
}

// A sprite widget that draws one of the engine's own sprites: its texture rectangle, with the
// margins the packer trimmed away kept out of the drawn part, optionally keeping the sprite's
// aspect inside the widget.
class Kit2DSprite : public KitBasicSprite
{
    CORVANE_CLASS(Kit2DSprite, KitBasicSprite)

    // The shader the kit's material uses when neither a shader nor a material is given.
    static constexpr char kDefaultShaderName[] = "Kit/Tinted";
    // A shader whose name holds this draws premultiplied colours.
    static constexpr char kPremultipliedMarker[] = "Premultiplied";

    KestrumEngine::Sprite* get_frame() { return frame; }
    void set_frame(KestrumEngine::Sprite* value);
    KestrumEngine::Material* get_material() override { return frameMaterial; }
    void set_material(KestrumEngine::Material* value) override;
    KestrumEngine::Shader* get_shader() override;
    void set_shader(KestrumEngine::Shader* value) override;
    KestrumEngine::Texture* get_mainTexture() override;
    bool get_usesPremultipliedAlpha() override;
    float get_pixelScale() override { return framePixelScale; }
    KestrumEngine::Vector4 get_borderInsets() override { return spriteBorder; }
    KestrumEngine::Vector4 get_borderSize() { return spriteBorder; }
    void set_borderSize(KestrumEngine::Vector4 value);
    // Left, bottom, right and top: what the packer cut from the sprite's full rectangle.
    KestrumEngine::Vector4 TrimmedMargins();

    KestrumEngine::Vector4 DrawRect() override;
    void OnFrame() override;
    void SnapToPixels() override;
    void FillGeometry(Positions* positions, UVs* uvs, Colours* colours) override;

    KestrumEngine::Sprite* frame = nullptr;
    KestrumEngine::Material* frameMaterial = nullptr;
    KestrumEngine::Shader* frameShader = nullptr;
    KestrumEngine::Vector4 spriteBorder{0.0f, 0.0f, 0.0f, 0.0f};
    bool keepAspect = false;
    float framePixelScale = 1.0f;
    KestrumEngine::Sprite* pendingFrame = nullptr;
    int32_t pmaState = -1;
};

// Flips through engine sprites on its object's sprite renderer or engine-sprite widget, forwards
// or (a negative rate) backwards, looping or stopping at the end.
class Kit2DSpriteAnimation : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(Kit2DSpriteAnimation, KestrumEngine::CorvaneBehaviour)

    bool get_playing() { return get_enabled(); }
    int32_t get_framesPerSecond() { return framesPerSecond; }
    void set_framesPerSecond(int32_t value) { framesPerSecond = value; }
    void Start() { Resume(); }
    void Resume();
    void Halt() { set_enabled(false); }
    void Rewind();
    void ShowFrame();
    void Update();

    int32_t framesPerSecond = 20;
    bool useUnscaledTime = true;
    bool loops = true;
    corvane::Array<KestrumEngine::Sprite*>* frames = nullptr;
    KestrumEngine::SpriteRenderer* cachedRenderer = nullptr;
    Kit2DSprite* cachedSprite2D = nullptr;
    int32_t frameIndex = 0;
    float nextFrameTime = 0.0f;

private:
    int32_t FrameCount() { return frames != nullptr ? static_cast<int32_t>(frames->GetLength()) : 0; }
    int32_t FirstIndex() { return framesPerSecond < 0 ? FrameCount() - 1 : 0; }
    float Now();
};
