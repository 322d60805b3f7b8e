#include "Tools/kestrum-datagen/DescribedMeshes.h"

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"

#include <cstring>
#include <vector>

namespace
{
typedef rapidjson::Value Json;

struct Geometry
{
    std::vector<Vector3f> vertices;
    std::vector<float> uvs;
    std::vector<Vector3f> normals;
    std::vector<ColorRGBAf> colors;
    std::vector<int32_t> triangles;
};

// One face of four corners (counter-clockwise seen from outside), its normal and uvs.
void AddFace(Geometry& geometry, const Vector3f (&corners)[4], const Vector3f& normal)
{
    const int32_t first = static_cast<int32_t>(geometry.vertices.size());
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 4; ++i)
    {
        geometry.vertices.push_back(corners[i]);
        geometry.normals.push_back(normal);
        geometry.uvs.push_back(uv[2 * i]);
        geometry.uvs.push_back(uv[2 * i + 1]);
    }
    for (int32_t index : {0, 2, 1, 0, 3, 2})
        geometry.triangles.push_back(first + index);
}

Geometry Quad()
{
    Geometry quad;
    AddFace(quad, {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}, {0, 0, -1});
    return quad;
}

Geometry Cube()
{
    Geometry cube;
    const float h = 0.5f;
    AddFace(cube, {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}}, {0, 0, -1});
    AddFace(cube, {{h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}}, {0, 0, 1});
    AddFace(cube, {{-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}}, {-1, 0, 0});
    AddFace(cube, {{h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}}, {1, 0, 0});
    AddFace(cube, {{-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}}, {0, 1, 0});
    AddFace(cube, {{-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}}, {0, -1, 0});
    return cube;
}

// A list of number tuples of the given width; false after the fault.
bool Tuples(const Json& entry, const char* key, int width, std::vector<float>& out, const std::string& path,
            DescriptionFaults& faults)
{
    const Json& list = entry[key];
    const std::string at = JsonMemberPath(path, key);
    if (!list.IsArray())
        return faults.Add(at, "must be a list of " + std::to_string(width) + "-number lists");
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
    {
        if (!list[i].IsArray() || list[i].Size() != static_cast<rapidjson::SizeType>(width))
            return faults.Add(JsonElementPath(at, i), "must be a list of " + std::to_string(width) + " numbers");
        for (const Json& number : list[i].GetArray())
        {
            if (!number.IsNumber())
                return faults.Add(JsonElementPath(at, i), "must be a list of " + std::to_string(width) + " numbers");
            out.push_back(number.GetFloat());
        }
    }
    return true;
}

bool FromLists(const Json& entry, const std::string& path, DescriptionFaults& faults, Geometry& geometry)
{
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> colors;
    if (!Tuples(entry, "vertices", 3, positions, path, faults) ||
        (entry.HasMember("uv") && !Tuples(entry, "uv", 2, geometry.uvs, path, faults)) ||
        (entry.HasMember("normals") && !Tuples(entry, "normals", 3, normals, path, faults)) ||
        (entry.HasMember("colors") && !Tuples(entry, "colors", 4, colors, path, faults)))
        return false;
    const size_t count = positions.size() / 3;
    for (size_t i = 0; i < count; ++i)
        geometry.vertices.emplace_back(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
    for (size_t i = 0; i + 2 < normals.size(); i += 3)
        geometry.normals.emplace_back(normals[i], normals[i + 1], normals[i + 2]);
    for (size_t i = 0; i + 3 < colors.size(); i += 4)
        geometry.colors.emplace_back(colors[i], colors[i + 1], colors[i + 2], colors[i + 3]);
    if ((!geometry.uvs.empty() && geometry.uvs.size() / 2 != count) ||
        (!geometry.normals.empty() && geometry.normals.size() != count) ||
        (!geometry.colors.empty() && geometry.colors.size() != count))
        return faults.Add(path, "\"uv\", \"normals\" and \"colors\" need one entry per vertex");
    if (!entry.HasMember("triangles") || !entry["triangles"].IsArray())
        return faults.Add(JsonMemberPath(path, "triangles"), "must be a list of vertex indices, three a triangle");
    for (const Json& index : entry["triangles"].GetArray())
    {
        if (!index.IsInt() || index.GetInt() < 0 || static_cast<size_t>(index.GetInt()) >= count)
            return faults.Add(JsonMemberPath(path, "triangles"),
                              "must hold indices from 0 to " + std::to_string(count == 0 ? 0 : count - 1));
        geometry.triangles.push_back(index.GetInt());
    }
    if (geometry.triangles.size() % 3 != 0)
        return faults.Add(JsonMemberPath(path, "triangles"), "must hold three indices a triangle");
    return true;
}
}

bool FillDescribedMesh(Mesh& mesh, const Json& entry, const std::string& path, DescriptionFaults& faults)
{
    Geometry geometry;
    if (entry.HasMember("shape"))
    {
        const Json& shape = entry["shape"];
        if (shape.IsString() && std::strcmp(shape.GetString(), "quad") == 0)
            geometry = Quad();
        else if (shape.IsString() && std::strcmp(shape.GetString(), "cube") == 0)
            geometry = Cube();
        else
            return faults.Add(JsonMemberPath(path, "shape"), "must be \"quad\" or \"cube\"");
    }
    else if (!entry.HasMember("vertices"))
        return faults.Add(path, "a mesh needs a \"shape\" or its \"vertices\" and \"triangles\"");
    else if (!FromLists(entry, path, faults, geometry))
        return false;
    const auto count = static_cast<uint32_t>(geometry.vertices.size());
    mesh.SetVertices(geometry.vertices.data(), count);
    if (!geometry.normals.empty())
        mesh.SetNormals(geometry.normals.data(), count);
    if (!geometry.uvs.empty())
        mesh.SetUVs(0, geometry.uvs.data(), 2, count);
    if (!geometry.colors.empty())
        mesh.SetColors(geometry.colors.data(), count);
    if (!mesh.SetTriangles(geometry.triangles.data(), static_cast<uint32_t>(geometry.triangles.size()), 0,
                           kPrimitiveTriangles))
        return faults.Add(path, "its triangles could not be set");
    mesh.RecalculateBounds();
    return true;
}
