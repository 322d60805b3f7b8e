#pragma once

#include <rapidjson/document.h>

#include <string>

class DescriptionFaults;
class Mesh;

// A mesh asset's geometry: "shape": "quad" (1 x 1 in the x-y plane, facing -z) or "cube" (1 x 1 x 1,
// four vertices a face), or "vertices": [[x, y, z], ...] with optional "uv": [[u, v], ...] and
// "normals": [[x, y, z], ...] (one per vertex) and "triangles": [i, j, k, ...]. False after
// recording the fault for a missing or malformed geometry.
bool FillDescribedMesh(Mesh& mesh, const rapidjson::Value& entry, const std::string& path, DescriptionFaults& faults);
