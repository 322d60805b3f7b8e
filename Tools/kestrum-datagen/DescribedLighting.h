#pragma once

#include <rapidjson/document.h>

#include <string>

class DataFolderWriter;
class DescriptionFaults;
class Light;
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
//             "cullingMask": 0 to 4294967295,
//             "flare": {"asset": PATH} of a Flare asset, or null}
// Makes the Light component on the game object and places it in the file. Every key but "type"
// may be left out (the light's defaults). The flare is an asset, made after the scenes' objects:
// the caller fills the light's "m_Flare" from "flare" once the assets stand. Null after recording
// one fault per bad member (the light is then not made).
Light* AddDescribedLight(DataFolderWriter& writer, Kestrum::GameObject& gameObject, const rapidjson::Value& light,
                         const std::string& path, const char* fileName, DescriptionFaults& faults);

// A scene's render settings in readable form, the member "renderSettings" of a scene:
//   "renderSettings": {"fog": true, "fogMode": "Linear" | "Exponential" | "ExponentialSquared",
//                      "fogColor": [r, g, b, a], "fogDensity": 0 to 1, "fogStart", "fogEnd"
//                      (above "fogStart"),
//                      "ambientMode": "Skybox" | "Gradient" | "Flat" | "Custom",
//                      "ambientSkyColor", "ambientEquatorColor", "ambientGroundColor" (colours;
//                      the flat ambient is the sky colour), "ambientIntensity": 0 to 8,
//                      "flareStrength": 0 to 1 (the lens flares' brightness),
//                      "flareFadeSpeed": above 0 (the visibility a flare gains per second)}
// Makes the scene's RenderSettings and places it in the scene's file, where loading the scene
// finds it. Every key may be left out (the settings' defaults). False after recording the faults.
bool AddDescribedRenderSettings(DataFolderWriter& writer, const rapidjson::Value& settings, const std::string& path,
                                const char* fileName, DescriptionFaults& faults);
