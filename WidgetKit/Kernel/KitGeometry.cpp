/*
 * Holds one widget's vertices in parallel lists and carries them from widget space to a draw
 * call's buffers. The owner fills the positions, texture coordinates and colours, ToPanelSpace
 * derives the panel positions with one shared normal and tangent, and AppendTo copies the result
 * out. After a Reset and refill, ToPanelSpace has to run again before AppendTo yields anything.
 */
#include "WidgetKit/Kernel/KitGeometry.h"

#include "ScriptAPI/Math/Matrix4x4.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Vector3;

KitGeometry* KitGeometry::New()
{
    // The list fields start as null, so an object made without this factory would fail on its
    // first use of them.
    auto* geometry = static_cast<KitGeometry*>(corvane::NewObject(CorvaneStaticClass()));
    geometry->positions = KitGrowableList<Vector3>::New();
    geometry->texCoords = KitGrowableList<KestrumEngine::Vector2>::New();
    geometry->colours = KitGrowableList<KestrumEngine::Color32>::New();
    geometry->panelPositions = KitGrowableList<Vector3>::New();
    return geometry;
}

// The panel positions go as well, so stale ones cannot be appended. The normal and tangent keep
// their old values until the next transform.
void KitGeometry::Reset()
{
    positions->Clear();
    texCoords->Clear();
    colours->Clear();
    panelPositions->Clear();
}

void KitGeometry::ToPanelSpace(const KestrumEngine::Matrix4x4& widgetToPanel)
{
    panelPositions->Clear();
    // With no vertices the normal and tangent are left untouched, which is harmless because
    // AppendTo then returns early.
    if (positions->count == 0)
        return;
    for (int32_t i = 0; i < positions->count; ++i)
        panelPositions->Add(widgetToPanel.MultiplyPointAffine((*positions->items)[i]));
    // Directions ignore the matrix's translation but not its scale, hence the normalising: at a
    // uniform scale of 2, (0, 0, -1) becomes (0, 0, -2) and is brought back to length 1.
    panelNormal = Vector3::Normalize(widgetToPanel.MultiplyDirection(Vector3(0.0f, 0.0f, -1.0f)));
    const Vector3 tangent = Vector3::Normalize(widgetToPanel.MultiplyDirection(Vector3(1.0f, 0.0f, 0.0f)));
    panelTangent = KestrumEngine::Vector4(tangent.x, tangent.y, tangent.z, -1.0f);
}

// Every list is read at the same index, so the texture coordinates and colours need at least as
// many entries as the panel positions.
void KitGeometry::AppendTo(KitGrowableList<Vector3>* outPositions, KitGrowableList<KestrumEngine::Vector2>* outUvs,
                           KitGrowableList<KestrumEngine::Color32>* outColours, KitGrowableList<Vector3>* outNormals,
                           KitGrowableList<KestrumEngine::Vector4>* outTangents)
{
    if (panelPositions->count == 0)
        return;
    // Taking both or neither keeps the two optional lists the same length as each other.
    const bool withNormals = outNormals != nullptr && outTangents != nullptr;
    for (int32_t i = 0; i < panelPositions->count; ++i)
    {
        outPositions->Add((*panelPositions->items)[i]);
        outUvs->Add((*texCoords->items)[i]);
        outColours->Add((*colours->items)[i]);
        if (withNormals)
        {
            outNormals->Add(panelNormal);
            outTangents->Add(panelTangent);
        }
    }
}

CORVANE_DEFINE_CLASS(KitGeometry, WidgetKitAssembly, "", "KitGeometry", corvane::kClassPublic,
                     CORVANE_FIELD(positions, corvane::kFieldPublic), CORVANE_FIELD(texCoords, corvane::kFieldPublic),
                     CORVANE_FIELD(colours, corvane::kFieldPublic),
                     CORVANE_FIELD(panelPositions, corvane::kFieldPublic),
                     CORVANE_FIELD(panelNormal, corvane::kFieldPublic),
                     CORVANE_FIELD(panelTangent, corvane::kFieldPublic), CORVANE_METHOD(AppendTo),
                     CORVANE_METHOD(Reset), CORVANE_METHOD(ToPanelSpace))
