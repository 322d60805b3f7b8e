/*
 * Animates texture offsets in two ways. TextureOffsetScroller picks a material by coroutine after
 * being enabled, then moves an offset every update and writes it to that material.
 * SpriteSheetAnimator sets the texture scale to one cell and lets an endless coroutine move the
 * offset from cell to cell.
 */
#include "Game/Views/Presentation/TextureOffsetScroller.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/Services/Time.h"

#include <cmath>

using EngineObject = KestrumEngine::Object;

// Registered below as the constructor, so the property name has its default before other methods
// use it.
void TextureOffsetScroller::Construct()
{
    propertyName = corvane::String::New(KestrumEngine::Material::kMainTextureProperty);
}

void TextureOffsetScroller::OnActivate()
{
    StartCoroutine(PickMaterialAfterFrame());
}

void TextureOffsetScroller::OnDeactivate()
{
    material = nullptr;
    // Stops a pick still waiting for the end of the frame, which would otherwise set the material
    // again after it was cleared.
    StopAllCoroutines();
}

corvane::Enumerator TextureOffsetScroller::PickMaterialAfterFrame()
{
    // Until this wait is over material is null, and Tick advances the offset without writing it.
    co_yield KestrumEngine::WaitForEndOfFrame::New();
    PickMaterial();
    if (EngineObject::op_Implicit(material) && randomStart)
    {
        // x is drawn in its own statement because C++ leaves the order of evaluating arguments
        // open; this way x always takes the first random number and y the second.
        const float x = KestrumEngine::Random::get_value();
        offset = KestrumEngine::Vector2(x, KestrumEngine::Random::get_value());
    }
}

void TextureOffsetScroller::PickMaterial()
{
    auto* renderer = GetComponent<KestrumEngine::Renderer>();
    if (!EngineObject::op_Implicit(renderer))
        return;
    corvane::Array<KestrumEngine::Material*>* materials = renderer->get_materials();
    // On a failed pick the field keeps its value, which is null after OnDeactivate.
    if (materials == nullptr || materialIndex < 0 || materialIndex >= materials->get_Length())
        return;
    material = (*materials)[materialIndex];
}

void TextureOffsetScroller::Tick()
{
    const float step = KestrumEngine::Time::get_deltaTime();
    offset = KestrumEngine::Vector2(offset.x + speed.x * step, offset.y + speed.y * step);
    // Keeps the fraction, so the offset doesn't grow and lose float precision: 0.9 plus a step of
    // 0.25 gives 1.15, then 0.15. fmod keeps the sign, so a negative speed runs between 0 and -1.
    if (wrap)
        offset = KestrumEngine::Vector2(std::fmod(offset.x, 1.0f), std::fmod(offset.y, 1.0f));
    if (!EngineObject::op_Implicit(material))
        return;
    auto* renderer = GetComponent<KestrumEngine::Renderer>();
    // While the renderer is disabled the offset still moves on, so scrolling resumes further
    // along, not where it stopped.
    if (EngineObject::op_Implicit(renderer) && renderer->get_enabled())
        material->SetTextureOffset(propertyName, offset);
}

void SpriteSheetAnimator::Begin()
{
    StartCoroutine(Animate());
    auto* renderer = GetComponent<KestrumEngine::Renderer>();
    KestrumEngine::Material* shared = renderer->get_sharedMaterial();
    // The window is one cell: 2 columns and 2 rows give 0.5 by 0.5. This is set once, so changing
    // the grid later alters the offsets but not the window.
    corvane::Required(shared).SetTextureScale(corvane::String::New(KestrumEngine::Material::kMainTextureProperty),
                                              KestrumEngine::Vector2(1.0f / columns, 1.0f / rows));
}

corvane::Enumerator SpriteSheetAnimator::Animate()
{
    corvane::String* property = corvane::String::New(KestrumEngine::Material::kMainTextureProperty);
    for (;;)
    {
        // Counting comes before showing, so a start at 0 displays cell 1 first and cell 0 after
        // the wrap.
        cellIndex += 1;
        if (cellIndex >= columns * rows)
            cellIndex = 0;
        const int32_t row = cellIndex / columns;
        // Subtracting the row leaves the column's fraction. For cell 3 in a 2 x 2 grid, row is 1,
        // x is 1.5 - 1 = 0.5 and y is 0.5. columns must not be 0, as the row is an integer
        // division.
        const float x = static_cast<float>(cellIndex) / static_cast<float>(columns) - static_cast<float>(row);
        const float y = static_cast<float>(row) / static_cast<float>(rows);
        auto* renderer = GetComponent<KestrumEngine::Renderer>();
        corvane::Required(corvane::Required(renderer).get_sharedMaterial())
            .SetTextureOffset(property, KestrumEngine::Vector2(x, y));
        // The rate is read again at each step; 10 waits 0.1 seconds.
        co_yield KestrumEngine::WaitForSeconds::New(1.0f / frameRate);
    }
}

CORVANE_DEFINE_CLASS(TextureOffsetScroller, GameAssembly, "", "TextureOffsetScroller", corvane::kClassPublic,
                     CORVANE_FIELD(materialIndex, corvane::kFieldPublic), CORVANE_FIELD(speed, corvane::kFieldPublic),
                     CORVANE_FIELD(propertyName, corvane::kFieldPublic), CORVANE_FIELD(offset, corvane::kFieldPublic),
                     CORVANE_FIELD(wrap, corvane::kFieldPublic), CORVANE_FIELD(randomStart, corvane::kFieldPublic),
                     CORVANE_FIELD(material, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &TextureOffsetScroller::Construct), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update), CORVANE_METHOD(PickMaterial))
CORVANE_DEFINE_CLASS(SpriteSheetAnimator, GameAssembly, "", "SpriteSheetAnimator", corvane::kClassPublic,
                     CORVANE_FIELD(columns, corvane::kFieldPublic), CORVANE_FIELD(rows, corvane::kFieldPublic),
                     CORVANE_FIELD(frameRate, corvane::kFieldPublic), CORVANE_FIELD(cellIndex, corvane::kFieldPrivate),
                     CORVANE_METHOD(Start))
