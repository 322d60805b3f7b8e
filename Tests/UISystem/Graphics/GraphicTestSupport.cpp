#include "Tests/UISystem/Graphics/GraphicTestSupport.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Runtime/UICanvas/Canvas.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/UISystem/EventSystem/UITestLog.h"
#include "Tests/UISystem/EventSystem/UITestScripts.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"

namespace graphic_test
{
bool NotingFilter::IsRaycastPointValid(KestrumEngine::Vector2, KestrumEngine::Camera*)
{
    Asked().push_back(get_gameObject()->get_name()->ToUtf8());
    return m_Accepts;
}

std::vector<std::string>& NotingFilter::Asked()
{
    static std::vector<std::string> asked;
    return asked;
}

void ShiftEffect::ModifyMesh(VertexHelper* vertices)
{
    m_LastBuilder = vertices;
    // Graphics hand their mesh to every effect of their object; a switched-off one leaves it.
    if (!IsActive())
        return;
    if (m_Fails)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "effect failed");
    if (m_ReturnsLists)
    {
        vertices->ReturnLists();
        return;
    }
    for (int32_t i = 0; i < vertices->get_currentVertCount(); ++i)
    {
        KestrumEngine::Vector3 position = vertices->m_Positions->get_Item(i);
        position.x += 1.0f;
        vertices->m_Positions->set_Item(i, position);
    }
}

std::vector<std::string>& DirtyNotes::Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

Graphic::DirtyCallback* DirtyNotes::Listener(const char* method)
{
    return static_cast<Graphic::DirtyCallback*>(System::MulticastDelegate::New(
        corvane::ClassOf<Graphic::DirtyCallback>(), nullptr, *corvane::ClassOf<DirtyNotes>().FindMethod(method, 0)));
}

void GraphicTest::SetUp()
{
    GameFixture::SetUp();
    ui_test::UITestLog::Install();
    RunPass();
    NotingFilter::Asked().clear();
    DirtyNotes::Calls().clear();
    m_Canvas = NewCanvas("Canvas");
}

void GraphicTest::TearDown()
{
    RunPass();
    ui_test::UITestLog::Uninstall();
    GameFixture::TearDown();
}

KestrumEngine::GameObject* GraphicTest::NewCanvas(const char* name)
{
    auto* host = KestrumEngine::GameObject::New(corvane::String::New(name));
    host->AddComponent<KestrumEngine::RectTransform>();
    auto* canvas = host->AddComponent<KestrumEngine::Canvas>();
    static_cast<UI::Canvas*>(canvas->GetNativePointer())->SetStoredRenderMode(UI::kScreenSpaceOverlay);
    return host;
}

KestrumEngine::GameObject* GraphicTest::NewRect(const char* name, KestrumEngine::GameObject* parent,
                                                KestrumEngine::Vector2 size)
{
    auto* host = KestrumEngine::GameObject::New(corvane::String::New(name));
    auto* rect = host->AddComponent<KestrumEngine::RectTransform>();
    if (parent != nullptr)
        rect->SetParent(parent->get_transform(), false);
    rect->set_sizeDelta(size);
    return host;
}

PlainGraphic* GraphicTest::NewGraphic(const char* name, KestrumEngine::GameObject* parent, KestrumEngine::Vector2 size)
{
    KestrumEngine::GameObject* host = NewRect(name, parent, size);
    host->AddComponent<KestrumEngine::CanvasRenderer>();
    return host->AddComponent<PlainGraphic>();
}

KestrumEngine::UI::Image* GraphicTest::NewImage(const char* name, KestrumEngine::GameObject* parent,
                                                KestrumEngine::Vector2 size)
{
    KestrumEngine::GameObject* host = NewRect(name, parent, size);
    host->AddComponent<KestrumEngine::CanvasRenderer>();
    return host->AddComponent<KestrumEngine::UI::Image>();
}

KestrumEngine::Sprite* GraphicTest::NewSprite(int32_t width, int32_t height, KestrumEngine::Vector4 border,
                                              float pixelsPerUnit)
{
    KestrumEngine::Texture2D* texture = KestrumEngine::Texture2D::New(width, height);
    return KestrumEngine::Sprite::Create(texture, KestrumEngine::Rect(0, 0, float(width), float(height)),
                                         KestrumEngine::Vector2(0.5f, 0.5f), pixelsPerUnit, 0,
                                         KestrumEngine::SpriteMeshType::FullRect, border);
}

void GraphicTest::RunPass()
{
    CanvasRebuildRegistry::get_instance()->RunRebuildPass();
}

bool GraphicTest::InGraphicQueue(Graphic* graphic)
{
    return CanvasRebuildRegistry::get_instance()->m_GraphicQueue->Contains(graphic);
}

bool GraphicTest::InLayoutQueue(Graphic* graphic)
{
    return CanvasRebuildRegistry::get_instance()->m_LayoutQueue->Contains(graphic);
}
}

CORVANE_DEFINE_CLASS(graphic_test::PlainGraphic, ui_test::UITestsAssembly, "GraphicTests", "PlainGraphic",
                     corvane::kClassPublic)
CORVANE_DEFINE_CLASS(graphic_test::NotingFilter, ui_test::UITestsAssembly, "GraphicTests", "NotingFilter",
                     corvane::kClassPublic)
CORVANE_DEFINE_CLASS(graphic_test::DirtyNotes, ui_test::UITestsAssembly, "GraphicTests", "DirtyNotes",
                     corvane::kClassPublic, CORVANE_METHOD(OnLayout), CORVANE_METHOD(OnVertices))
CORVANE_DEFINE_CLASS(graphic_test::ShiftEffect, ui_test::UITestsAssembly, "GraphicTests", "ShiftEffect",
                     corvane::kClassPublic)
