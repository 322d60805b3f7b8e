/*
 * Checks, resets and prints a single raycast hit, and registers its layout with the scripting
 * runtime. Validity depends only on the two object references, and printing relies on it before it
 * asks the raycaster for its camera and priorities. The struct has no default member values, so
 * code that builds a hit calls Clear first and then fills in what it knows.
 */
#include "UISystem/EventSystem/RaycastResult.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "UISystem/EventSystem/Raycasters/RaycasterBase.h"
#include "UISystem/UISystemAssembly.h"

#include <string>

bool RaycastResult::get_isValid() const
{
    // The engine's own comparison is used instead of a plain pointer test, so a raycaster or
    // object that has been destroyed counts as missing.
    return KestrumEngine::Object::op_Inequality(module, nullptr) &&
           KestrumEngine::Object::op_Inequality(m_GameObject, nullptr);
}

void RaycastResult::Clear()
{
    m_GameObject = nullptr;
    module = nullptr;
    distance = 0.0f;
    index = 0.0f;
    depth = 0;
    sortingLayer = 0;
    sortingOrder = 0;
    // The one field whose reset value is not null or zero; a hit that never sets a normal reports
    // straight up.
    worldNormal = KestrumEngine::Vector3(0.0f, 1.0f, 0.0f);
    worldPosition = KestrumEngine::Vector3(0.0f, 0.0f, 0.0f);
    screenPosition = KestrumEngine::Vector2(0.0f, 0.0f);
}

namespace
{
std::string Text(corvane::String* text)
{
    // A null string prints as nothing instead of being dereferenced.
    return text != nullptr ? text->ToUtf8() : std::string();
}
std::string Text(KestrumEngine::Object* object)
{
    return Text(KestrumEngine::Object::ToString(object));
}
}

corvane::String* RaycastResult::ToString() const
{
    // This test also guards the calls through module further down, which would otherwise go
    // through a null pointer.
    if (!get_isValid())
        return corvane::String::New("");
    std::string text;
    text += "Name: " + Text(m_GameObject) + "\n";
    text += "module: " + Text(module) + "\n";
    text += "module camera: " + Text(module->get_eventCamera()) + "\n";
    // std::to_string writes floats with six decimals, so a distance of 2.5 prints as 2.500000 and
    // an index of 3 as 3.000000.
    text += "distance: " + std::to_string(distance) + "\n";
    text += "index: " + std::to_string(index) + "\n";
    text += "depth: " + std::to_string(depth) + "\n";
    text += "worldNormal: " + Text(worldNormal.ToString()) + "\n";
    text += "worldPosition: " + Text(worldPosition.ToString()) + "\n";
    text += "screenPosition: " + Text(screenPosition.ToString()) + "\n";
    text += "module.sortOrderPriority: " + std::to_string(module->get_sortOrderPriority()) + "\n";
    text += "module.renderOrderPriority: " + std::to_string(module->get_renderOrderPriority()) + "\n";
    text += "sortingLayer: " + std::to_string(sortingLayer) + "\n";
    text += "sortingOrder: " + std::to_string(sortingOrder);
    return corvane::String::New(text.c_str());
}

// The size has to match the struct. With 8-byte pointers the fields take 16 bytes of references, 8
// of floats, 12 of integers, 24 for the two Vector3 and 8 for the Vector2: 68 in all, padded to
// 72. Adding or resizing a field means updating both the size and this list.
CORVANE_DEFINE_VALUE_TYPE(RaycastResult, 72, UISystemAssembly, "KestrumEngine.EventSystems", "RaycastResult",
                          corvane::kClassPublic, CORVANE_FIELD(m_GameObject, corvane::kFieldPrivate),
                          CORVANE_FIELD(module, corvane::kFieldPublic), CORVANE_FIELD(distance, corvane::kFieldPublic),
                          CORVANE_FIELD(index, corvane::kFieldPublic), CORVANE_FIELD(depth, corvane::kFieldPublic),
                          CORVANE_FIELD(sortingLayer, corvane::kFieldPublic),
                          CORVANE_FIELD(sortingOrder, corvane::kFieldPublic),
                          CORVANE_FIELD(worldPosition, corvane::kFieldPublic),
                          CORVANE_FIELD(worldNormal, corvane::kFieldPublic),
                          CORVANE_FIELD(screenPosition, corvane::kFieldPublic), CORVANE_METHOD(get_gameObject),
                          CORVANE_METHOD(set_gameObject), CORVANE_METHOD(get_isValid), CORVANE_METHOD(Clear),
                          CORVANE_METHOD(ToString))
