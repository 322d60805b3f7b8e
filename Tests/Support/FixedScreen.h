#pragma once

#include "Runtime/Settings/ScreenManager.h"

#include <cstdint>

namespace kestrum::test
{
// A screen of a fixed size that turns as it is told.
class FixedScreen : public ScreenManager
{
public:
    FixedScreen(int32_t width, int32_t height) : m_Width(width), m_Height(height) {}
    int32_t GetWidth() const override { return m_Width; }
    int32_t GetHeight() const override { return m_Height; }

private:
    int32_t m_Width;
    int32_t m_Height;
};
}
