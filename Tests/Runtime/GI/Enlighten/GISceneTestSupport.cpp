#include "Tests/Runtime/GI/Enlighten/GISceneTestSupport.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Tests/Support/TransferTestSupport.h"

namespace kestrum::test
{
void GISceneTest::SetUp()
{
    SceneGraphTest::SetUp();
    m_RenderSettings = KS_NEW(RenderSettings, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    Object::RegisterWithNewInstanceID(m_RenderSettings);
    m_RenderSettings->Reset();
    SetManagerInSlot(kRenderSettingsSlot, m_RenderSettings);
}

void GISceneTest::TearDown()
{
    SceneGraphTest::TearDown();
    SetManagerInSlot(kRenderSettingsSlot, nullptr);
    DeleteObjectImmediately(m_RenderSettings);
    m_RenderSettings = nullptr;
}

void GISceneTest::SetAmbient(const GIAmbientSettings& ambient)
{
    GIAmbientSettings stored = ambient;
    const TypeTree tree = BuildTypeTree(stored, "RenderSettings");
    ReadConvertingSlot(*m_RenderSettings, tree, WriteStreamed(stored));
}

Light& GISceneTest::NewLight(const GILightSpec& spec)
{
    Kestrum::GameObject* gameObject = NewGameObject("GI Light", false);
    m_Roots.push_back(gameObject);
    TransformOf(*gameObject).SetPositionAndRotation(spec.position, spec.rotation);
    Light& light = *AddNewComponent<Light>(*gameObject);
    light.UnshareLightData();
    SharedLightData& data = light.GetLightData();
    data.m_Type = spec.type;
    data.m_Lightmapping = spec.lightmapping;
    data.m_Color = spec.colour;
    data.m_Intensity = spec.intensity;
    data.m_Range = spec.range;
    data.m_SpotAngle = spec.spotAngle;
    light.SetBounceIntensity(spec.bounceIntensity);
    gameObject->Activate();
    return light;
}
}
