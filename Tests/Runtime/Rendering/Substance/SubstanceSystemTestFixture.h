/*
 * Gives each test a SubstanceSystem running on a fake kit, a recording graphics device and an
 * opened bundle cache, and builds materials whose results can be read back. AddMaterial creates
 * the textures and the material, Drain lets the queued work finish, and then the kit's records and
 * the device's uploads show what happened. StopSystem and StartSystem may be called in the middle
 * of a test to get a new kit over the same cache. Before that the test deletes its objects and
 * sets m_Package to null, because Package() hands out the stored pointer.
 */
#pragma once

#include "Runtime/AssetBundles/BundleCacheFolders.h"
#include "Runtime/AssetBundles/Cache.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Rendering/Substance/SubstanceLinkedData.h"
#include "Runtime/Rendering/Substance/SubstanceSystem.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/CacheTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SubstanceTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrum::test
{
// A procedural-material system over the fake kit, with the bundle cache in the test's folder, and
// a package of one graph: inputs "roughness" (float, UID 10, changes output 100), "$randomseed"
// (integer, UID 11, changes both) and an image (UID 12, changes 100); outputs 100 and 101 of 4x4.
class SubstanceSystemTest : public CacheTestBase
{
protected:
    static constexpr uint32_t kDiffuseUID = 100;
    static constexpr uint32_t kNormalUID = 101;
    // Graph() repeats these numbers as literals, so both must change together. Tests add an
    // input's effect to the first component to work out the expected red.
    static constexpr uint8_t kDiffuseColor[4] = {10, 20, 30, 255};

    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Setup.Install(m_Device);
        m_Cache.Open("Shared");
        // The index is complete before the system that uses the cache folders starts.
        m_Cache.WaitForIndex();
        StartSystem();
    }
    void TearDown() override
    {
        // Objects go before the system, and the device setup is restored last, when nothing is
        // left that could use the device.
        m_Objects.DeleteAll();
        StopSystem();
        m_Setup.Restore();
    }
    // The kit is made first because the system is built on a reference to it. Registering the
    // system makes it the one that materials find.
    void StartSystem()
    {
        m_Kit = std::make_unique<FakeSubstanceKit>();
        m_System = std::make_unique<SubstanceSystem>(*m_Kit, 0, &m_Folders);
        SetSubstanceSystem(m_System.get());
    }
    // Objects made under the system go first: they hold its linked data.
    void StopSystem()
    {
        // Lets TearDown run after a test that has already stopped the system.
        if (m_System == nullptr)
            return;
        // Pending work ends while the system is still registered. It is then unregistered before
        // it is destroyed, so the global pointer never dangles, and the kit it refers to goes
        // last.
        m_System->WaitForProcessing();
        SetSubstanceSystem(nullptr);
        m_System.reset();
        m_Kit.reset();
    }
    void Drain() { m_System->WaitForProcessing(); }

    static FakeSubstanceGraph Graph()
    {
        FakeSubstanceGraph graph;
        // Pairs of UID and type: 0 is a float, 4 an integer and 5 an image.
        graph.inputs = {{10, 0}, {11, 4}, {12, 5}};
        graph.outputs = {{kDiffuseUID, 4, 4, {10, 20, 30, 255}}, {kNormalUID, 4, 4, {40, 50, 60, 70}}};
        return graph;
    }
    // Built on first use and shared by the materials made after that.
    SubstanceArchive& Package()
    {
        if (m_Package == nullptr)
            m_Package = &m_Objects.AddPackage(Graph());
        return *m_Package;
    }
    // A material of the package with its two outputs and the two numeric inputs.
    ProceduralMaterial& AddMaterial(int32_t loadingBehavior, uint32_t flags = 0, const char* prototype = "Rock_graph")
    {
        ProceduralMaterialFields fields;
        fields.loadingBehavior = loadingBehavior;
        fields.flags = flags;
        fields.prototype = prototype;
        fields.package = PPtr<SubstanceArchive>(Package().GetInstanceID());
        fields.hash = m_Hash;
        // The order fixes the indices for OutputTexture: 0 is the diffuse output, 1 the normal
        // output.
        for (uint32_t uid : {kDiffuseUID, kNormalUID})
        {
            ProceduralTextureFields texture;
            texture.packageUID = uid;
            fields.textures.push_back(PPtr<ProceduralTexture>(m_Objects.AddTexture(texture).GetInstanceID()));
        }
        fields.inputs = {MakeSubstanceInput("roughness", 0, 10, {kDiffuseUID}),
                         MakeSubstanceInput("$randomseed", 4, 11, {kDiffuseUID, kNormalUID})};
        // Extra inputs have to be in m_ExtraInputs before this call; later additions do not reach
        // the material.
        fields.inputs.insert(fields.inputs.end(), m_ExtraInputs.begin(), m_ExtraInputs.end());
        return m_Objects.AddMaterial(fields);
    }
    static ProceduralTexture& OutputTexture(const ProceduralMaterial& material, size_t index)
    {
        return *material.GetTextures()[index].Deref();
    }
    // The first pixel the device last received for the texture.
    std::vector<uint8_t> LastUploadedPixel(const ProceduralTexture& texture) const
    {
        // Later matching uploads overwrite earlier ones, so the newest wins. The result is empty
        // when the texture had no upload of at least four bytes, so check that before indexing.
        std::vector<uint8_t> pixel;
        for (const auto& call : m_Device.GetCallsOfKind(RecordingGfxDevice::CallKind::kUploadTexture2D))
        {
            if (call.texture == texture.GetTextureID() && call.data.size() >= 4)
                pixel.assign(call.data.begin(), call.data.begin() + 4);
        }
        return pixel;
    }
    static std::vector<std::string> Messages(const LogEntryRecorder& log)
    {
        std::vector<std::string> messages;
        for (const auto& entry : log.Entries())
            messages.push_back(entry.message);
        return messages;
    }

    SubstanceRecordingDevice m_Device;
    TextureDeviceSetup m_Setup;
    Cache m_Cache;
    // Refers to m_Cache and must stay declared after it. Likewise m_System comes after m_Kit, so
    // that members are destroyed in the reverse order.
    BundleCacheFolders m_Folders{m_Cache};
    std::unique_ptr<FakeSubstanceKit> m_Kit;
    std::unique_ptr<SubstanceSystem> m_System;
    SubstanceTestObjects m_Objects;
    // Not owned here: m_Objects deletes the package, and the pointer must then be cleared by hand.
    SubstanceArchive* m_Package = nullptr;
    Hash128 m_Hash;
    std::vector<SubstanceInput> m_ExtraInputs;
};
}
