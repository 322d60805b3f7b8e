#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Math/Vector4.h"

#include <cstddef>
#include <type_traits>

// One vertex of UI geometry. Text layout writes position, colour and uv0; the canvas vertex
// buffers and the script-side record share this exact layout.
struct UIVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv0;
    Vector2f uv1;
    Vector4f tangent;
};

static_assert(sizeof(UIVertex) == 60 && std::is_standard_layout_v<UIVertex> && std::is_trivial_v<UIVertex>);
static_assert(offsetof(UIVertex, position) == 0 && offsetof(UIVertex, normal) == 12 &&
              offsetof(UIVertex, color) == 24 && offsetof(UIVertex, uv0) == 28 && offsetof(UIVertex, uv1) == 36 &&
              offsetof(UIVertex, tangent) == 44);

// What a fresh vertex holds before layout: at the origin, facing the viewer, white.
UIVertex MakeDefaultUIVertex();
