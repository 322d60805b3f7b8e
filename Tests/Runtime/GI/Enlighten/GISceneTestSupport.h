#pragma once

// A scene for the per-frame GI tests: render settings in their slot with the ambient light a test
// asks for, the light list, and lights on game objects.

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ScopedLightManager.h"

#include <cstdint>

class Light;
class RenderSettings;

namespace kestrum::test
{
// The ambient fields of the render settings as they are stored.
struct GIAmbientSettings
{
    ColorRGBAf sky{0.2f, 0.3f, 0.4f, 1.0f};
    ColorRGBAf equator{0.1f, 0.2f, 0.3f, 1.0f};
    ColorRGBAf ground{0.05f, 0.05f, 0.05f, 1.0f};
    float intensity = 1.0f;
    int32_t mode = 3;
    PPtr<Object> skybox;
    PPtr<Object> sun;

    static const char* GetTypeString() { return "RenderSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(6);
        transfer.Transfer(sky, "m_AmbientSkyColor");
        transfer.Transfer(equator, "m_AmbientEquatorColor");
        transfer.Transfer(ground, "m_AmbientGroundColor");
        transfer.Transfer(intensity, "m_AmbientIntensity");
        transfer.Transfer(mode, "m_AmbientMode");
        transfer.TransferWithTypeString(skybox, "m_SkyboxMaterial", "PPtr<Material>");
        transfer.TransferWithTypeString(sun, "m_Sun", "PPtr<Light>");
    }
};

struct GILightSetup
{
    int32_t type = 1;
    int32_t lightmapping = 4;
    ColorRGBAf colour{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    float bounceIntensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    Vector3f position{0.0f, 0.0f, 0.0f};
    Quaternionf rotation{0.0f, 0.0f, 0.0f, 1.0f};
};

class GISceneTest : public SceneGraphTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores the fields into the render settings as a scene load would.
    void SetAmbient(const GIAmbientSettings& ambient);
    Light& NewLight(const GILightSetup& setup);

    RenderSettings* m_RenderSettings = nullptr;

private:
    ScopedLightManager m_Lights;
};
}
