#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Math/Vector4.h"
#include "WidgetKit/Core/KitGrowableList.h"

namespace KestrumEngine
{
struct Matrix4x4;
}

// A widget's vertices: filled in widget space, moved into panel space once when the widget moves,
// then copied into its draw call as often as the draw call is refilled.
class KitGeometry : public corvane::Object
{
    CORVANE_CLASS(KitGeometry, corvane::Object)

    static KitGeometry* New();

    bool get_hasPositions() { return positions->count > 0; }
    // False after a refill until ToPanelSpace has run again.
    bool get_hasPanelPositions() { return panelPositions->count > 0 && panelPositions->count == positions->count; }
    void Reset();
    void ToPanelSpace(const KestrumEngine::Matrix4x4& widgetToPanel);
    // Normals and tangents are appended only when both lists are given.
    void AppendTo(KitGrowableList<KestrumEngine::Vector3>* outPositions,
                  KitGrowableList<KestrumEngine::Vector2>* outUvs, KitGrowableList<KestrumEngine::Color32>* outColours,
                  KitGrowableList<KestrumEngine::Vector3>* outNormals,
                  KitGrowableList<KestrumEngine::Vector4>* outTangents);

    KitGrowableList<KestrumEngine::Vector3>* positions = nullptr;
    KitGrowableList<KestrumEngine::Vector2>* texCoords = nullptr;
    KitGrowableList<KestrumEngine::Color32>* colours = nullptr;
    KitGrowableList<KestrumEngine::Vector3>* panelPositions = nullptr;
    KestrumEngine::Vector3 panelNormal{0.0f, 0.0f, 0.0f};
    KestrumEngine::Vector4 panelTangent{0.0f, 0.0f, 0.0f, 0.0f};
};
