#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasRenderer.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class Material;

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
// A canvas renderer on a new child drawing the triangles of the positions (x, y, z each) and
// texture coordinates in its parent's space, with the colour and the material, its mesh bounds
// those of the positions (at least one). Its mesh is kept in meshes.
UI::CanvasRenderer* NewCanvasMesh(const char* name, Kestrum::GameObject* parent, const std::vector<float>& positions,
                                  const std::vector<float>& uvs, const std::vector<uint16_t>& indices,
                                  const ColorRGBAf& colour, Material* material,
                                  std::vector<Kestrum::GameObject*>& roots,
                                  std::vector<std::unique_ptr<Produced<Mesh>>>& meshes);
// A canvas renderer on a new child drawing one quad from (x0, y0) to (x1, y1) of the rect, in its
// parent's space, with texture coordinates 0 to 1, the colour and the material. Its mesh is kept
// in meshes.
UI::CanvasRenderer* NewCanvasQuad(const char* name, Kestrum::GameObject* parent, const Vector4f& rect,
                                  const ColorRGBAf& colour, Material* material,
                                  std::vector<Kestrum::GameObject*>& roots,
                                  std::vector<std::unique_ptr<Produced<Mesh>>>& meshes);
// Deletes the default UI material and the engine's UI shader (making them first when they are not), and forgets
// both, so that the next test makes them on its own device.
void DestroyDefaultCanvasMaterial();
}
