// The sky's geometry: six faces of the unit cube, the tessellated sphere, the infinitely far
// projection and the sun's direction.

#include "Runtime/Rendering/Skybox/SkyboxGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SkyboxGeometryTest, FacesAreTwoTrianglesEachOnTheirSideOfTheCube)
{
    SkyboxFaceVertex vertices[kSkyboxFaceVertexCount];
    BuildSkyboxFaceVertices(vertices);
    EXPECT_EQ(sizeof(vertices), 864u);
    // Axis and sign of each face.
    const int axis[kSkyboxFaceCount] = {2, 2, 0, 0, 1, 1};
    const float side[kSkyboxFaceCount] = {1, -1, 1, -1, 1, -1};
    for (int face = 0; face < kSkyboxFaceCount; ++face)
    {
        SCOPED_TRACE(face);
        for (int k = 0; k < 6; ++k)
        {
            const SkyboxFaceVertex& v = vertices[face * 6 + k];
            const float coordinates[3] = {v.position.x, v.position.y, v.position.z};
            EXPECT_EQ(coordinates[axis[face]], side[face]);
            EXPECT_EQ(v.color, kSkyboxWhite);
        }
        // Corner a (0, 1), then b (1, 1), c (1, 0); the second triangle repeats a and c.
        EXPECT_EQ(vertices[face * 6].uv.x, 0.0f);
        EXPECT_EQ(vertices[face * 6].uv.y, 1.0f);
        EXPECT_EQ(vertices[face * 6 + 2].uv.x, 1.0f);
        EXPECT_EQ(vertices[face * 6 + 2].uv.y, 0.0f);
        EXPECT_EQ(vertices[face * 6 + 3].position.x, vertices[face * 6].position.x);
        EXPECT_EQ(vertices[face * 6 + 4].position.y, vertices[face * 6 + 2].position.y);
        EXPECT_EQ(vertices[face * 6 + 5].uv.x, 0.0f);
        EXPECT_EQ(vertices[face * 6 + 5].uv.y, 0.0f);
    }
}

TEST(SkyboxGeometryTest, TheSphereIsAClosedListOfUnitVerticesWoundOneWay)
{
    dynamic_array<SkyboxSphereVertex> vertices(MemoryLabel::TempAlloc);
    BuildSkyboxSphereVertices(vertices);
    ASSERT_EQ(vertices.size() % 3, 0u);
    // 512 triangles after the uniform passes; the refining passes only add.
    EXPECT_GT(vertices.size(), 512u * 3u);
    float area = 0.0f;
    int inward = 0;
    for (size_t i = 0; i < vertices.size(); i += 3)
    {
        const Vector3f& a = vertices[i].position;
        const Vector3f& b = vertices[i + 1].position;
        const Vector3f& c = vertices[i + 2].position;
        for (size_t k = i; k < i + 3; ++k)
        {
            EXPECT_NEAR(Magnitude(vertices[k].position), 1.0f, 1e-5f);
            EXPECT_EQ(vertices[k].normal.x, vertices[k].position.x);
        }
        const Vector3f normal = Cross(b - a, c - a);
        area += 0.5f * Magnitude(normal);
        inward += Dot(normal, a + b + c) < 0.0f ? 1 : 0;
    }
    EXPECT_EQ(inward, static_cast<int>(vertices.size() / 3)) << "every triangle wound like the octahedron's";
    // Flat triangles cover a little less than the sphere's 4 pi.
    EXPECT_GT(area, 0.97f * 4.0f * 3.14159265f);
    EXPECT_LT(area, 4.0f * 3.14159265f);
}

TEST(SkyboxGeometryTest, TheSkyProjectionHasANearPlaneAHundredthOfTheCamerasAndNoFarPlane)
{
    EXPECT_FLOAT_EQ(GetSkyboxNearPlane(0.3f), 0.003f);
    EXPECT_FLOAT_EQ(GetSkyboxScale(1000.0f), 10000.0f);
    const float n = GetSkyboxNearPlane(0.3f);
    Matrix4x4f camera;
    camera.SetPerspective(60.0f, 1.5f, n, 1000.0f);
    const Matrix4x4f sky = MakeInfiniteSkyboxProjection(camera, false, n);
    EXPECT_FLOAT_EQ(sky.Get(0, 0), camera.Get(0, 0));
    EXPECT_FLOAT_EQ(sky.Get(2, 2), -0.99999899f);
    EXPECT_FLOAT_EQ(sky.Get(2, 3), -1.999999f * n);
    EXPECT_FLOAT_EQ(sky.Get(3, 2), -1.0f);
    // A point at the near plane maps to depth -1, one ten million times farther still in front.
    auto depth = [&](float distance) {
        const float z = sky.Get(2, 2) * -distance + sky.Get(2, 3);
        const float w = sky.Get(3, 2) * -distance;
        return z / w;
    };
    EXPECT_NEAR(depth(n), -1.0f, 1e-3f);
    EXPECT_LT(depth(1e7f), 1.0f);

    const Matrix4x4f orthographic = MakeInfiniteSkyboxProjection(camera, true, n);
    EXPECT_EQ(orthographic.Get(0, 0), 1.0f);
    EXPECT_EQ(orthographic.Get(1, 1), 1.0f);
    EXPECT_EQ(orthographic.Get(3, 3), 0.0f);
    EXPECT_EQ(orthographic.Get(3, 2), -1.0f);
}

TEST(SkyboxGeometryTest, TheSunShinesAlongItsRotatedMinusZ)
{
    const Vector3f none = GetSkyboxSunDirection(Quaternionf::Identity());
    EXPECT_FLOAT_EQ(none.z, -1.0f);
    // 90 degrees about y turns -z into -x.
    const float s = std::sqrt(0.5f);
    const Vector3f turned = GetSkyboxSunDirection(Quaternionf(0.0f, s, 0.0f, s));
    EXPECT_NEAR(turned.x, -1.0f, 1e-5f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
}
