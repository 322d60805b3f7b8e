#include "Tests/Runtime/Rendering/Sprites/SpriteOutlineFixtures.h"

#include <cmath>
#include <cstring>

namespace kestrum::test
{
AlphaPicture MakeAlphaPicture(std::initializer_list<const char*> rowsTopDown)
{
    AlphaPicture picture;
    picture.height = int32_t(rowsTopDown.size());
    picture.width = int32_t(std::strlen(*rowsTopDown.begin()));
    picture.pixels.assign(size_t(picture.width) * size_t(picture.height) * 4, 0);
    int32_t row = picture.height - 1;
    for (const char* text : rowsTopDown)
    {
        for (int32_t x = 0; x < picture.width; ++x)
        {
            uint8_t* pixel = &picture.pixels[(size_t(row) * size_t(picture.width) + size_t(x)) * 4];
            pixel[0] = 200;
            pixel[1] = 100;
            pixel[2] = 50;
            pixel[3] = text[x] == '#' ? 255 : 0;
        }
        --row;
    }
    return picture;
}

AlphaPicture MakeBlockPicture(int32_t width, int32_t height, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                              int32_t holeX0, int32_t holeY0, int32_t holeX1, int32_t holeY1)
{
    AlphaPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(size_t(width) * size_t(height) * 4, 0);
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            const bool block = x >= x0 && x < x1 && y >= y0 && y < y1;
            const bool hole = x >= holeX0 && x < holeX1 && y >= holeY0 && y < holeY1;
            picture.pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] = block && !hole ? 255 : 0;
        }
    }
    return picture;
}

double SignedArea(const std::vector<OutlinePoint>& points)
{
    double twice = 0.0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % points.size()];
        twice += double(a.x) * b.y - double(a.y) * b.x;
    }
    return twice;
}

bool PolygonContains(const std::vector<OutlinePoint>& points, float x, float y)
{
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool PolygonCrossesItself(const std::vector<OutlinePoint>& points)
{
    const size_t n = points.size();
    const auto orientation = [](const OutlinePoint& a, const OutlinePoint& b, const OutlinePoint& c) {
        const double value = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        return (value > 0) - (value < 0);
    };
    for (size_t i = 0; i < n; ++i)
    {
        for (size_t j = i + 1; j < n; ++j)
        {
            const OutlinePoint &a = points[i], &b = points[(i + 1) % n];
            const OutlinePoint &c = points[j], &d = points[(j + 1) % n];
            if ((i + 1) % n == j || (j + 1) % n == i)
                continue;
            if (orientation(a, b, c) * orientation(a, b, d) < 0 && orientation(c, d, a) * orientation(c, d, b) < 0)
                return true;
        }
    }
    return false;
}
}
