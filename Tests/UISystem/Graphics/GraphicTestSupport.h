#pragma once

#include "ScriptAPI/Math/Vector4.h"
#include "Tests/Support/GameFixture.h"
#include "UISystem/Graphics/BaseMeshEffect.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Graphics/GraphicModifiers.h"

#include <string>
#include <vector>

namespace KestrumEngine
{
class GameObject;
class Sprite;
namespace UI
{
class Image;
}
}

namespace graphic_test
{
// The plain coloured quad of the base class.
class PlainGraphic : public Graphic
{
    CORVANE_CLASS(PlainGraphic, Graphic)
};

// A raycast filter that notes each question in Asked() and answers m_Accepts.
class NotingFilter : public UIComponentBase, public IRaycastFilter
{
    CORVANE_CLASS(NotingFilter, UIComponentBase)

    bool IsRaycastPointValid(KestrumEngine::Vector2 screenPoint, KestrumEngine::Camera* eventCamera) override;
    static std::vector<std::string>& Asked();

    bool m_Accepts = false;
};

// Moves every vertex one unit to the right while it is active; fails instead when m_Fails is set, and
// gives the builder's lists back to the pool when m_ReturnsLists is. Keeps the last builder it was given.
class ShiftEffect : public BaseMeshEffect
{
    CORVANE_CLASS(ShiftEffect, BaseMeshEffect)

    void ModifyMesh(VertexHelper* vertices) override;
    using BaseMeshEffect::ModifyMesh;

    bool m_Fails = false;
    bool m_ReturnsLists = false;
    VertexHelper* m_LastBuilder = nullptr;
};

// Static script methods for dirtiness listeners; each call is noted in Calls().
class DirtyNotes : public corvane::Object
{
    CORVANE_CLASS(DirtyNotes, corvane::Object)

    static std::vector<std::string>& Calls();
    static void OnLayout() { Calls().push_back("layout"); }
    static void OnVertices() { Calls().push_back("vertices"); }
    static Graphic::DirtyCallback* Listener(const char* method);
};

// A running engine with an overlay canvas (no pass queued at the start or left at the end).
class GraphicTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A root object with a rect transform and a canvas.
    static KestrumEngine::GameObject* NewCanvas(const char* name);
    // A new object with a rect transform of the size under the parent.
    static KestrumEngine::GameObject* NewRect(const char* name, KestrumEngine::GameObject* parent,
                                              KestrumEngine::Vector2 size);
    // A plain graphic of the size on a new object with a canvas renderer under the parent.
    static PlainGraphic* NewGraphic(const char* name, KestrumEngine::GameObject* parent,
                                    KestrumEngine::Vector2 size = KestrumEngine::Vector2(100, 50));
    // An image on a new object with a canvas renderer under the parent.
    static KestrumEngine::UI::Image* NewImage(const char* name, KestrumEngine::GameObject* parent,
                                              KestrumEngine::Vector2 size);
    // A sprite over a whole new white texture of the size, with the border (left, bottom, right,
    // top, pixels) and pixels per unit.
    static KestrumEngine::Sprite* NewSprite(int32_t width, int32_t height,
                                            KestrumEngine::Vector4 border = KestrumEngine::Vector4(0, 0, 0, 0),
                                            float pixelsPerUnit = 100.0f);
    static void RunPass();
    static bool InGraphicQueue(Graphic* graphic);
    static bool InLayoutQueue(Graphic* graphic);

    KestrumEngine::GameObject* m_Canvas = nullptr;
};
}
