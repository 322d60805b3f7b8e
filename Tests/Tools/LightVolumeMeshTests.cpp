// The light-volume meshes: closed, enclosing their light's reach, and placed by the data builder in
// the built-in resources under the names the deferred lights look up.

#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/SceneLanguageBuilds.h"
#include "Tools/kestrum-datagen/LightVolumeMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace
{
using kestrum::test::BuildDescription;
using kestrum::test::Built;
using kestrum::test::LoadedDataFolder;
using kestrum::test::TemporaryFolder;

// What is wrong with the mesh as a closed, outward-facing volume around the points, "" when nothing:
// every edge is shared by exactly two faces walking it in opposite directions, and every point lies
// on the inner side of every face.
std::string VolumeFaults(const LightVolumeGeometry& geometry, const std::vector<Vector3f>& inside)
{
    std::map<std::pair<int32_t, int32_t>, int> edges;
    const auto& t = geometry.triangles;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
    {
        for (int k = 0; k < 3; ++k)
            ++edges[{t[i + k], t[i + (k + 1) % 3]}];
        const Vector3f& a = geometry.vertices[static_cast<size_t>(t[i])];
        const Vector3f n = Cross(geometry.vertices[static_cast<size_t>(t[i + 1])] - a,
                                 geometry.vertices[static_cast<size_t>(t[i + 2])] - a);
        const float length = std::sqrt(Dot(n, n));
        for (const Vector3f& p : inside)
        {
            if (Dot(n, p - a) / length > 1e-4f)
                return "face " + std::to_string(i / 3) + " leaves a point outside";
        }
    }
    for (const auto& [edge, count] : edges)
    {
        const auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1)
            return "edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) + " is not closed";
    }
    return "";
}

// Points of the unit sphere, and of the unit cone of a spot light (apex at the origin, opening to
// radius 1 at z = 1).
std::vector<Vector3f> SpherePoints()
{
    std::vector<Vector3f> points;
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j <= 12; ++j)
        {
            const float a = 6.2831853f * static_cast<float>(i) / 24.0f;
            const float b = 3.1415926f * static_cast<float>(j) / 12.0f;
            points.emplace_back(std::cos(a) * std::sin(b), std::sin(a) * std::sin(b), std::cos(b));
        }
    return points;
}

std::vector<Vector3f> ConePoints()
{
    std::vector<Vector3f> points{Vector3f(0, 0, 0)};
    for (int i = 0; i < 24; ++i)
    {
        const float a = 6.2831853f * static_cast<float>(i) / 24.0f;
        points.emplace_back(std::cos(a), std::sin(a), 1.0f);
    }
    return points;
}

TEST(LightVolumeMeshTest, TheSpheresAndThePyramidAreClosedAndEncloseTheirLightsReach)
{
    const struct
    {
        const char* what;
        LightVolumeGeometry geometry;
        std::vector<Vector3f> inside;
        size_t vertices;
        size_t triangles;
        // No corner further from the centre than this: a volume barely larger than the reach.
        float maxRadius;
    } cases[] = {
        {"coarse sphere", MakeLightSphere(0), SpherePoints(), 12, 20, 1.3f},
        {"fine sphere", MakeLightSphere(2), SpherePoints(), 162, 320, 1.05f},
        {"pyramid", MakeLightPyramid(), ConePoints(), 5, 6, 1.75f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.geometry.vertices.size(), c.vertices);
        EXPECT_EQ(c.geometry.triangles.size(), 3 * c.triangles);
        EXPECT_EQ(VolumeFaults(c.geometry, c.inside), "");
        for (const Vector3f& v : c.geometry.vertices)
            EXPECT_LE(std::sqrt(Dot(v, v)), c.maxRadius);
    }
}

std::string CheckBuiltinLightMeshes(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    if (!player.Started())
        return "the player did not start on the data folder";
    const std::pair<const char*, LightVolumeGeometry> expected[] = {
        {"icosphere.fbx", MakeLightSphere(2)},
        {"icosahedron.fbx", MakeLightSphere(0)},
        {"pyramid.fbx", MakeLightPyramid()},
    };
    std::string failures;
    for (const auto& [name, geometry] : expected)
    {
        auto* mesh = dynamic_cast<Mesh*>(GetBuiltinResourceManager().GetResource(Mesh::kClassID, name));
        if (mesh == nullptr)
            failures += std::string(name) + ": not among the built-in resources\n";
        else if (mesh->GetPrimitiveCount() != geometry.triangles.size() / 3)
            failures += std::string(name) + ": " + std::to_string(mesh->GetPrimitiveCount()) + " triangles\n";
    }
    return failures;
}

TEST(LightVolumeMeshDeathTest, TheDataBuilderPlacesTheLightMeshesAmongTheBuiltInResources)
{
    TemporaryFolder folder;
    const Built built = BuildDescription(folder, R"({"scenes": ["a"], "objects": []})");
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    kestrum::test::ExpectHoldsInChildProcess(CheckBuiltinLightMeshes, built.dataFolder, "the light meshes load");
}
}
