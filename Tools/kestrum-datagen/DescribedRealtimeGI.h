#pragma once

#include "Tools/kestrum-datagen/DescribedFields.h"

#include <rapidjson/document.h>

#include <string>

class DataFolderWriter;
class DescriptionFaults;
class LightmapSettings;

// A scene's realtime global illumination, the member "realtimeGI" of its "lightmapSettings":
//   "realtimeGI": {"atlasSize": N, "realtimeLightmaps": true,
//                  "systems": [{"name": TEXT, "resolution": N, "atlasOffset": [x, y],
//                               "renderers": [{"ref": "/Path", "component": "MeshRenderer"}]}]}
// Each system is a square realtime lightmap of "resolution" texels placed at "atlasOffset" in the
// scene's one atlas of "atlasSize" texels; its renderers cover all of it. "realtimeLightmaps" may be
// left out (on). Fills the settings' scene mapping and GI switches, and writes each system's
// precomputed data next to the scene, in <scene folder>/GI/<scene name>/, where the player's GI
// runtime loads it. Identities are derived from the scene path and the system names, so a rebuild
// writes the same files. False after recording one fault per bad member.
bool AddDescribedRealtimeGI(DataFolderWriter& writer, LightmapSettings& settings, const rapidjson::Value& description,
                            const std::string& path, const std::string& scenePath,
                            const ResolveDescribedReference& resolve, DescriptionFaults& faults);
