// Whole realtime probe updates over reflection bounces, through the probe camera's cube render on
// a recording device: each bounce renders the six faces again, and what the probe entries hold
// while the faces render is what the next bounce sees (black everywhere with one bounce).

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Lighting/RealtimeReflectionProbes.h"
#include "Runtime/Rendering/Lighting/ReflectionProbeManager.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Tests/Runtime/Rendering/Textures/RenderTextureTestFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/ThreadTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Where the stored render settings keep their reflection bounce count.
constexpr size_t kStoredBouncesOffset = 148;

// The probe entries' textures seen at one face render of the probe camera.
struct SeenEntries
{
    int32_t updated;
    int32_t other;
};

class RealtimeProbeBounceTest : public RenderTextureCameraTestBase
{
protected:
    RealtimeProbeBounceTest() : RenderTextureCameraTestBase(64, 64), m_Queue(2) {}
    void SetUp() override
    {
        RenderTextureCameraTestBase::SetUp();
        CreateGlobalShaderState();
        m_Quality = std::make_unique<Produced<QualitySettings>>();
        (*m_Quality)->Reset();
        for (QualitySetting& level : (*m_Quality)->m_QualitySettings)
            level.realtimeReflectionProbes = true;
        SetManagerInSlot(kQualitySettingsSlot, m_Quality->object);
        m_Settings = std::make_unique<Produced<RenderSettings>>();
        (*m_Settings)->Reset();
        SetManagerInSlot(kRenderSettingsSlot, m_Settings->object);
    }
    void TearDown() override
    {
        for (const auto& probe : m_Probes)
            if (Object* texture = InstanceIDToObject(probe->realtimeTexture))
                DestroyObjectHighLevel(texture);
        if (m_Manager != nullptr)
            ReleaseProbeRenderStates(*m_Manager, true);
        m_Manager.reset();
        GetTempRenderTexturePool().ReleaseAll();
        SetManagerInSlot(kRenderSettingsSlot, nullptr);
        m_Settings.reset();
        SetManagerInSlot(kQualitySettingsSlot, nullptr);
        m_Quality.reset();
        RenderTextureCameraTestBase::TearDown();
    }

    void SetBounces(int32_t bounces)
    {
        Bytes bytes = StreamedDataOf(**m_Settings);
        std::memcpy(bytes.data() + kStoredBouncesOffset, &bounces, sizeof(bounces));
        ReadStreamed<StreamedReader>(**m_Settings, bytes);
        ASSERT_EQ((*m_Settings)->GetReflectionBounces(), bounces);
    }

    // A cube probe on a game object of its own.
    ReflectionProbeInfo& AddCubeProbe(int32_t mode, const Vector3f& position)
    {
        Kestrum::GameObject* object = NewGameObject("Probe");
        m_Roots.push_back(object);
        object->GetTransform()->SetPosition(position);
        auto probe = std::make_unique<ReflectionProbeInfo>();
        probe->gameObject = object->GetInstanceID();
        probe->type = 0;
        probe->mode = mode;
        probe->timeSlicing = 2;
        probe->resolution = 16;
        probe->hdr = false;
        m_Manager->AddProbe(probe.get());
        m_Probes.push_back(std::move(probe));
        return *m_Probes.back();
    }

    // Records, at every face the probe camera renders, the two probes' entry textures.
    std::vector<SeenEntries>& WatchFaceRenders(const ReflectionProbeInfo& updated, const ReflectionProbeInfo& other)
    {
        Camera* camera = GetProbeCamera(*m_Manager);
        EXPECT_NE(camera, nullptr);
        auto* recorder = AddNewComponent<RecordingComponent>(*camera->GetGameObjectPtr());
        recorder->onMessage = [this, &updated, &other](RecordingComponent&, const char* message) {
            if (std::strcmp(message, "OnPreRender") != 0)
                return;
            const auto& entries = m_Manager->GetCubeEntries();
            m_Seen.push_back({entries[static_cast<size_t>(updated.entryIndex)].textureID,
                              entries[static_cast<size_t>(other.entryIndex)].textureID});
        };
        return m_Seen;
    }

    ScopedJobQueue m_Queue;
    std::unique_ptr<Produced<QualitySettings>> m_Quality;
    std::unique_ptr<Produced<RenderSettings>> m_Settings;
    std::unique_ptr<ReflectionProbeManager> m_Manager = std::make_unique<ReflectionProbeManager>();
    std::vector<std::unique_ptr<ReflectionProbeInfo>> m_Probes;
    std::vector<SeenEntries> m_Seen;
};

TEST_F(RealtimeProbeBounceTest, AWholeUpdateRendersEveryFaceOncePerBounce)
{
    for (const int32_t bounces : {1, 2, 3, 5})
    {
        SCOPED_TRACE(bounces);
        SetBounces(bounces);
        m_Seen.clear();
        m_Manager = std::make_unique<ReflectionProbeManager>();
        // The other probe shows a baked texture, which only a one-bounce render hides.
        RenderTexture& baked = MakeRenderTexture(16, 16);
        baked.SetDimension(4);
        ReflectionProbeInfo& other = AddCubeProbe(0, Vector3f(5, 0, 0));
        other.bakedTexture = baked.GetInstanceID();
        ReflectionProbeInfo& probe = AddCubeProbe(1, Vector3f(0, 0, 0));
        m_Manager->RebuildProbeEntries();
        const int32_t black = m_Manager->GetCubeEntries()[static_cast<size_t>(probe.entryIndex)].textureID;
        const int32_t bakedID = m_Manager->GetCubeEntries()[static_cast<size_t>(other.entryIndex)].textureID;
        ASSERT_NE(black, bakedID);
        WatchFaceRenders(probe, other);

        RequestProbeRender(*m_Manager, probe, 2, 0, false);
        ASSERT_EQ(m_Manager->immediateRequests.size(), 1u);
        EXPECT_TRUE(UpdateReflectionProbes(*m_Manager));

        ASSERT_EQ(m_Seen.size(), static_cast<size_t>(6 * bounces));
        ASSERT_TRUE(probe.realtimeTextureValid);
        const auto* result = dynamic_cast<RenderTexture*>(InstanceIDToObject(probe.realtimeTexture));
        ASSERT_NE(result, nullptr);
        const int32_t resultID = m_Manager->GetCubeEntries()[static_cast<size_t>(probe.entryIndex)].textureID;
        EXPECT_NE(resultID, black) << "the finished probe shows its result";
        for (size_t face = 0; face < m_Seen.size(); ++face)
        {
            SCOPED_TRACE(face);
            const size_t pass = face / 6;
            if (bounces == 1)
            {
                // No probe shows in what a one-bounce probe sees, the baked one included.
                EXPECT_EQ(m_Seen[face].updated, black);
                EXPECT_EQ(m_Seen[face].other, black);
                continue;
            }
            // The first pass sees the probe without a result; each later pass the one before.
            EXPECT_EQ(m_Seen[face].updated, pass == 0 ? black : resultID);
            EXPECT_EQ(m_Seen[face].other, bakedID);
        }
        // Afterwards the entries are the probes' own again; the probe is idle.
        EXPECT_EQ(m_Manager->GetCubeEntries()[static_cast<size_t>(other.entryIndex)].textureID, bakedID);
        EXPECT_FALSE(probe.inProgress);
        EXPECT_FALSE(probe.pending);
        EXPECT_TRUE(m_Manager->immediateRequests.empty());
        // The work textures went back to the pool, free for the next update.
        for (const ProbeRenderState* state : m_Manager->renderStates)
            EXPECT_EQ(state->free, 1);

        if (Object* texture = InstanceIDToObject(probe.realtimeTexture))
            DestroyObjectHighLevel(texture);
        probe.realtimeTexture = 0;
        ReleaseProbeRenderStates(*m_Manager, true);
        for (const auto& record : m_Probes)
            m_Manager->RemoveProbe(record.get());
        m_Probes.clear();
    }
}
}
