#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Math/Vector4.h"

namespace KestrumEngine
{
// One vertex of the UI system's meshes, in the layout the engine's vertex streams share.
struct UIVertex
{
    CORVANE_VALUE_TYPE(UIVertex)
    Vector3 position;
    Vector3 normal;
    Color32 color;
    Vector2 uv0;
    Vector2 uv1;
    Vector4 tangent;

    // Set by the class initialiser: white, a tangent along +x with handedness -1, and a vertex
    // facing the viewer (normal -z) with those two. C++ code reads them through the getters,
    // which run the initialiser first.
    static Color32 defaultColor;
    static Vector4 defaultTangent;
    static UIVertex defaultVertex;
    static void Initialize();

    static Color32 GetDefaultColor();
    static Vector4 GetDefaultTangent();
    static UIVertex GetDefaultVertex();
};
}
