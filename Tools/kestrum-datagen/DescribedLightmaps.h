#pragma once

#include "Tools/kestrum-datagen/DescribedFields.h"

#include <rapidjson/document.h>

#include <string>

class DataFolderWriter;
class DescriptionFaults;

// A scene's baked lightmaps in readable form, the member "lightmapSettings" of a scene:
//   "lightmapSettings": {"lightmaps": [{"lightmap": {"asset": PATH}, "indirect": {"asset": PATH}}],
//                        "mode": "NonDirectional" | "CombinedDirectional" | "SeparateDirectional"}
// Each entry's "lightmap" is required and names a Texture2D asset; "indirect" may be left out,
// as may "mode" (non-directional). "realtimeGI" is the scene's realtime GI (DescribedRealtimeGI.h),
// read by the builder once these settings are made. Renderers choose a lightmap by their
// "m_LightmapIndex" and the part of it by "m_LightmapTilingOffset" ([scale x, scale y, offset x,
// offset y]). Makes the
// scene's LightmapSettings and places it in the scene's file, where loading the scene finds it.
// Call once the assets are known to references. False after recording one fault per bad member.
bool AddDescribedLightmapSettings(DataFolderWriter& writer, const rapidjson::Value& settings, const std::string& path,
                                  const char* fileName, const ResolveDescribedReference& resolve,
                                  DescriptionFaults& faults);
