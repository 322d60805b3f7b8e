/*
 * Turns the mesher's outlines into one indexed triangle list by running them through the GLU
 * tessellator. TessellateOutlines feeds the contours in, and GLU answers through the callbacks,
 * which share one TessellationOutput passed as the polygon data. A callback cannot return an
 * error, so it sets the failed flag there, which is read after gluTessEndPolygon.
 */
#include "Runtime/Rendering/Sprites/SpriteOutlineMesher.h"
#include "Runtime/Rendering/Sprites/SpriteOutlineSimplification.h"

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>

namespace
{
// Compared on each axis separately, in the units of the outline points.
constexpr float kMergeDistance = 1e-5f;
// 16-bit indices reach this many distinct vertices.
constexpr size_t kMaxTessellatedVertices = 65536;

// What the tessellator's callbacks build: triangles only (an edge-flag callback keeps it from
// emitting fans and strips), corners merged with equal output vertices.
struct TessellationOutput
{
    dynamic_array<Vector2f>* vertices;
    dynamic_array<uint16_t>* indices;
    // Coordinates handed to the tessellator, at fixed addresses until it is deleted.
    std::deque<std::array<GLdouble, 3>> coordinates;
    bool failed = false;
};

void AppendCorner(TessellationOutput& output, float x, float y)
{
    dynamic_array<Vector2f>& vertices = *output.vertices;
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        if (std::fabs(vertices[i].x - x) <= kMergeDistance && std::fabs(vertices[i].y - y) <= kMergeDistance)
        {
            output.indices->push_back(uint16_t(i));
            return;
        }
    }
    // Tested after the search, so a full array still accepts corners that match. The last new
    // index is 65535; the next, 65536, would wrap to 0 in 16 bits.
    if (vertices.size() >= kMaxTessellatedVertices)
    {
        output.failed = true;
        return;
    }
    output.indices->push_back(uint16_t(vertices.size()));
    vertices.push_back(Vector2f(x, y));
}

void GLAPIENTRY OnBegin(GLenum type, void* data)
{
    // Corners of a fan or strip would be misread as triples; the flag makes OnVertex drop them.
    if (type != GL_TRIANGLES)
        static_cast<TessellationOutput*>(data)->failed = true;
}

void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY OnVertex(void* vertex, void* data)
{
    auto& output = *static_cast<TessellationOutput*>(data);
    const auto* coordinates = static_cast<const GLdouble*>(vertex);
    if (!output.failed)
        AppendCorner(output, float(coordinates[0]), float(coordinates[1]));
}

void GLAPIENTRY OnCombine(GLdouble coordinates[3], void* [4], GLfloat[4], void** outData, void* data)
{
    auto& output = *static_cast<TessellationOutput*>(data);
    // GLU calls this where edges cross or points coincide, and keeps the returned pointer as the
    // new vertex's data. Appending to a deque leaves earlier elements in place, so pointers
    // already handed over stay valid. The weights are ignored because a vertex carries only its
    // position.
    output.coordinates.push_back({coordinates[0], coordinates[1], 0.0});
    *outData = output.coordinates.back().data();
}

void GLAPIENTRY OnError(GLenum, void* data)
{
    static_cast<TessellationOutput*>(data)->failed = true;
}

typedef void(GLAPIENTRY* TessCallback)();

// Owns the tessellator object for one run.
struct ScopedTessellator
{
    GLUtesselator* tess = gluNewTess();
    ~ScopedTessellator()
    {
        if (tess != nullptr)
            gluDeleteTess(tess);
    }
};
}

bool SpriteOutlineMesher::TessellateOutlines(dynamic_array<Vector2f>& vertices, dynamic_array<uint16_t>& indices,
                                             bool snapToPixels) const
{
    if (m_Outlines.empty())
        return true;
    vertices.clear();
    indices.clear();
    ScopedTessellator scoped;
    if (scoped.tess == nullptr)
        return false;
    GLUtesselator* tess = scoped.tess;
    TessellationOutput output{&vertices, &indices, {}, false};
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<TessCallback>(&OnBegin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<TessCallback>(&OnEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TessCallback>(&OnVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TessCallback>(&OnCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<TessCallback>(&OnError));
    // Contours wound opposite ways cancel: a hole inside an outer outline sums to 1 - 1 = 0 and
    // stays empty, while two overlapping outer outlines sum to 2 and are filled once.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    // The outlines lie in the xy plane: no normal needs guessing, and holes keep their meaning.
    gluTessNormal(tess, 0.0, 0.0, 1.0);
    gluTessBeginPolygon(tess, &output);
    for (const SpriteOutline& outline : m_Outlines)
    {
        std::vector<OutlinePoint> points = outline.points;
        RemoveCollinearPoints(points);
        if (points.empty())
            continue;
        gluTessBeginContour(tess);
        for (const OutlinePoint& point : points)
        {
            // The same pointer serves as the position GLU reads and as the data OnVertex receives.
            output.coordinates.push_back({GLdouble(point.x), GLdouble(point.y), 0.0});
            gluTessVertex(tess, output.coordinates.back().data(), output.coordinates.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    // Triangles may have been added before an error, so a failure empties both arrays.
    if (output.failed || indices.size() % 3 != 0)
    {
        vertices.clear();
        indices.clear();
        return false;
    }
    if (snapToPixels)
    {
        for (Vector2f& vertex : vertices)
        {
            // Halves round up: 2.5 becomes 3 and -2.5 becomes -2.
            vertex.x = std::floor(vertex.x + 0.5f);
            vertex.y = std::floor(vertex.y + 0.5f);
        }
    }
    return true;
}
