#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

namespace KestrumEngine
{
class Transform;
}

// Sizes a flat object relative to the screen, its parent, its texture or fixed values, and places
// it at one of nine screen anchors, for a camera whose world units are screen pixels centred on the
// origin (x to the right, y up).
//
// Size modes per axis: 0 the scale the object woke with, 1 the value, 2 the base size times the
// value, 3 the main texture's size in pixels, 4 the screen size, 5 the other axis's final scale;
// anything else 0. Anchors: 1-3 the top row, 4-6 the middle, 7-9 the bottom (left, centre, right),
// values above 9 and negative ones the bottom right; 0 keeps the position.
class ScreenFit : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ScreenFit, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    void Start() { Apply(); }
    // Computes the scale and the position and sets them.
    void Apply();
    // The local scale becomes (x, y, its current z).
    static void SetPlanarScale(KestrumEngine::Transform* transform, float x, float y);
    static void SetScaleXY(KestrumEngine::Transform* transform, float x, float y) { SetPlanarScale(transform, x, y); }
    static void SetFlatScale(KestrumEngine::Transform* transform, float x, float y) { SetPlanarScale(transform, x, y); }

    bool positionInScreenUnits = false;
    int32_t widthMode = 0;
    int32_t heightMode = 0;
    float widthValue = 0.0f;
    float heightValue = 0.0f;
    float referenceWidth = 0.0f;
    float referenceHeight = 0.0f;
    int32_t anchor = 0;
    bool parentRelative = false;
    bool centreOnEdge = false;
    KestrumEngine::Vector3 initialScale{};

private:
    // The scale of the mode on one axis (0 for x, 1 for y); mode 5 gives 0 here.
    float ModeScale(int32_t mode, int32_t axis, float value, float baseSize);
};
