#pragma once

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/UICanvas/Canvas.h"

#include <cstdint>
#include <vector>

namespace kestrum::test
{
// A new active game object under the parent; without a parent it is a root, appended to roots
// (which the test destroys).
Kestrum::GameObject* NewCanvasChild(const char* name, Kestrum::GameObject* parent,
                                    std::vector<Kestrum::GameObject*>& roots);
// A new game object with a RectTransform and a canvas of the stored render mode, activated once
// both are there.
UI::Canvas* NewCanvasObject(const char* name, Kestrum::GameObject* parent, int32_t mode,
                            std::vector<Kestrum::GameObject*>& roots);
}
