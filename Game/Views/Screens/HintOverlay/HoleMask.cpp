/*
 * Turns the highlighted frames into rectangles and draws the dimming as a mesh of quads around
 * them. SetHoles stores the rectangles and marks the vertices dirty; OnPopulateMesh reads that
 * list and rebuilds the whole mesh, so a frame moved afterwards leaves its hole where it was until
 * SetHoles runs again.
 */
#include "Game/Views/Screens/HintOverlay/HoleMask.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Graphics/VertexHelper.h"

#include <algorithm>
#include <vector>

void HoleMask::SetHoles(Frames* frames, int32_t n)
{
    holes = Holes::New();
    const int32_t count = frames != nullptr ? std::min(n, frames->get_Count()) : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        KestrumEngine::RectTransform* frame = frames->get_Item(i);
        const KestrumEngine::Vector3 position = frame->get_localPosition();
        const KestrumEngine::Vector2 size = frame->get_sizeDelta();
        // Half the size is taken off on both axes, which fits a frame whose pivot is its centre:
        // position (100, 50) with size (40, 20) gives x 80 to 120 and y 40 to 60.
        holes->Add(KestrumEngine::Rect(position.x - size.x * 0.5f, position.y - size.y * 0.5f, size.x, size.y));
    }
    SetVerticesDirty();
}

// The rectangle is cut along every hole edge into cells; each cell outside every hole is dimmed.
void HoleMask::OnPopulateMesh(VertexHelper* vertices)
{
    vertices->Clear();
    const KestrumEngine::Rect area = GetPixelAdjustedRect();
    std::vector<float> xs{area.get_xMin(), area.get_xMax()};
    std::vector<float> ys{area.get_yMin(), area.get_yMax()};
    std::vector<KestrumEngine::Rect> cut;
    if (holes != nullptr)
    {
        for (const KestrumEngine::Rect& hole : *holes)
            cut.push_back(hole);
    }
    for (const KestrumEngine::Rect& hole : cut)
    {
        // Clamping keeps the mesh inside the area: in an area from 0 to 100, a hole from -20 to 30
        // adds the edges 0 and 30, and the doubled 0 is dropped below.
        for (float x : {hole.get_xMin(), hole.get_xMax()})
            xs.push_back(std::clamp(x, area.get_xMin(), area.get_xMax()));
        for (float y : {hole.get_yMin(), hole.get_yMax()})
            ys.push_back(std::clamp(y, area.get_yMin(), area.get_yMax()));
    }
    for (std::vector<float>* edges : {&xs, &ys})
    {
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    const KestrumEngine::Color32 colour(get_color());
    for (size_t i = 0; i + 1 < xs.size(); ++i)
    {
        for (size_t j = 0; j + 1 < ys.size(); ++j)
        {
            // No hole edge runs through a cell, so its midpoint speaks for all of it. With an area
            // of 0 to 100 and a hole of 40 to 60 on both axes, nine cells arise and only the one
            // around (50, 50) stays open.
            const float cx = (xs[i] + xs[i + 1]) * 0.5f;
            const float cy = (ys[j] + ys[j + 1]) * 0.5f;
            const bool dimmed = std::none_of(cut.begin(), cut.end(), [&](const KestrumEngine::Rect& hole) {
                return cx > hole.get_xMin() && cx < hole.get_xMax() && cy > hole.get_yMin() && cy < hole.get_yMax();
            });
            if (!dimmed)
                continue;
            const int32_t first = vertices->get_currentVertCount();
            vertices->AddVert(KestrumEngine::Vector3(xs[i], ys[j], 0), colour, KestrumEngine::Vector2(0, 0));
            vertices->AddVert(KestrumEngine::Vector3(xs[i], ys[j + 1], 0), colour, KestrumEngine::Vector2(0, 1));
            vertices->AddVert(KestrumEngine::Vector3(xs[i + 1], ys[j + 1], 0), colour, KestrumEngine::Vector2(1, 1));
            vertices->AddVert(KestrumEngine::Vector3(xs[i + 1], ys[j], 0), colour, KestrumEngine::Vector2(1, 0));
            vertices->AddTriangle(first, first + 1, first + 2);
            vertices->AddTriangle(first + 2, first + 3, first);
        }
    }
}

CORVANE_DEFINE_CLASS(HoleMask, GameAssembly, "", "HoleMask", corvane::kClassPublic,
                     CORVANE_FIELD(holes, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(SetHoles))
