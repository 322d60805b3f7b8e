#include "Tests/Runtime/UICanvas/CanvasSceneTestSupport.h"

#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Tests/Support/SceneGraphTestSupport.h"

namespace kestrum::test
{
Kestrum::GameObject* NewCanvasChild(const char* name, Kestrum::GameObject* parent,
                                    std::vector<Kestrum::GameObject*>& roots)
{
    Kestrum::GameObject* object = NewGameObject(name);
    if (parent != nullptr)
        TransformOf(*object).SetParent(&TransformOf(*parent));
    else
        roots.push_back(object);
    return object;
}

UI::Canvas* NewCanvasObject(const char* name, Kestrum::GameObject* parent, int32_t mode,
                            std::vector<Kestrum::GameObject*>& roots)
{
    Kestrum::GameObject* object = NewCanvasChild(name, parent, roots);
    object->SetActive(false);
    AddComponent(*object, UI::RectTransform::kClassID, nullptr, nullptr);
    auto* canvas = AddNewComponent<UI::Canvas>(*object);
    canvas->SetStoredRenderMode(mode);
    object->SetActive(true);
    return canvas;
}
}
