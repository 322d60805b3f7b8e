// The per-frame GI step running frame after frame without waiting for the kit, while the kit's
// update thread and workers solve: lights change, emission colours arrive and albedo is asked for
// at any time; nothing the main thread writes may be read by a run in flight.

#include "Runtime/GI/Enlighten/RealtimeGIUpdate.h"

#include "Runtime/Rendering/Lighting/Light.h"
#include "Tests/Runtime/GI/Enlighten/GIFrameTestScene.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
using RealtimeGIUpdateConcurrencyTest = GIFrameTest;
}

TEST_F(RealtimeGIUpdateConcurrencyTest, FramesKeepRunningWhileTheKitSolves)
{
    GILightSetup setup;
    setup.type = 2;
    Light& lamp = NewLight(setup);
    for (int frame = 0; frame < 150; ++frame)
    {
        lamp.SetColor(ColorRGBAf(float(frame % 7) / 7.0f, 0.5f, 0.25f, 1.0f));
        if (frame % 5 == 0)
            m_Manager->GetPendingEmissions().push_back(EnlightenRuntimeManager::PendingEmission{
                m_System, m_Instance, Vector4f(float(frame % 3) / 3.0f, 0.5f, 0.5f, 1.0f)});
        if (frame % 11 == 0)
            m_Manager->RequestAllAlbedoUpdates();
        UpdateRealtimeGI(*m_Manager);
    }
    Kit().Flush();
    Frame();
    EXPECT_EQ(m_Manager->GetCurrentLights().Size(), 1u);
    EXPECT_TRUE(m_Manager->GetPendingEmissions().empty());
    EXPECT_GT(Kit().GetCompletedRunCount(), 0u);
}
