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

Light& GISceneTest::NewLight(const GILightSetup& setup)
{
    Kestrum::GameObject* gameObject = NewGameObject("GI Light", false);
    m_Roots.push_back(gameObject);
    TransformOf(*gameObject).SetPositionAndRotation(setup.position, setup.rotation);
    Light& light = *AddNewComponent<Light>(*gameObject);
    light.UnshareLightData();
    SharedLightData& data = light.GetLightData();
    data.m_Type = setup.type;
    data.m_Lightmapping = setup.lightmapping;
    data.m_Color = setup.colour;
    data.m_Intensity = setup.intensity;
    data.m_Range = setup.range;
    data.m_SpotAngle = setup.spotAngle;
    light.SetBounceIntensity(setup.bounceIntensity);
    gameObject->Activate();
    return light;
}
}
