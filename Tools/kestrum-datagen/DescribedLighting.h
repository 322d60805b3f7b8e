#pragma once

#include <rapidjson/document.h>

#include <string>

class DataFolderWriter;
class DescriptionFaults;
namespace Kestrum
{
class GameObject;
}

// A light in readable form, the member "light" of a game object:
//   "light": {"type": "Directional" | "Point" | "Spot",   required
//             "color": [r, g, b] or [r, g, b, a] from 0 to 1, "intensity": 0 to 8,
//             "range": above 0, "spotAngle": 1 to 179 degrees,
//             "renderMode": "Auto" | "Important" | "NotImportant",
//             "shadows": "None" | "Hard" | "Soft", or {"type": one of those, "strength": 0 to 1,
//                        "bias", "normalBias", "nearPlane"},
//             "cullingMask": 0 to 4294967295}
// Makes the Light component on the game object and places it in the file. Every key but "type"
// may be left out (the light's defaults). False after recording one fault per bad member (the
// light is then not made).
bool AddDescribedLight(DataFolderWriter& writer, Kestrum::GameObject& gameObject, const rapidjson::Value& light,
                       const std::string& path, const char* fileName, DescriptionFaults& faults);

// A scene's render settings in readable form, the member "renderSettings" of a scene:
//   "renderSettings": {"fog": true, "fogMode": "Linear" | "Exponential" | "ExponentialSquared",
//                      "fogColor": [r, g, b, a], "fogDensity": 0 to 1, "fogStart", "fogEnd"
//                      (above "fogStart"),
//                      "ambientMode": "Skybox" | "Gradient" | "Flat" | "Custom",
//                      "ambientSkyColor", "ambientEquatorColor", "ambientGroundColor" (colours;
//                      the flat ambient is the sky colour), "ambientIntensity": 0 to 8}
// Makes the scene's RenderSettings and places it in the scene's file, where loading the scene
// finds it. Every key may be left out (the settings' defaults). False after recording the faults.
bool AddDescribedRenderSettings(DataFolderWriter& writer, const rapidjson::Value& settings, const std::string& path,
                                const char* fileName, DescriptionFaults& faults);
