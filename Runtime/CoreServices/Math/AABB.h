#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"

#include <type_traits>

// Axis-aligned box: centre and half size per axis.
struct AABB
{
    Vector3f m_Center;
    Vector3f m_Extent;

    AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}
};

static_assert(sizeof(AABB) == 24 && std::is_standard_layout_v<AABB> && std::is_trivial_v<AABB>);
