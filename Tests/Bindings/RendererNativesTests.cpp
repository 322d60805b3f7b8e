/*
 * Calls renderer and mesh filter natives by their registered names, passing script wrappers, and
 * checks the outcome on the engine objects themselves. Each test starts with a new game object
 * that carries one mesh renderer, and most fill its material list through the script-side setter.
 * The renderer stores instance IDs rather than pointers, so the checks compare IDs, with 0 for an
 * empty entry. Materials and meshes made along the way are noted by ID and deleted before the base
 * fixture is torn down.
 */
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"
#include "Tests/Bindings/NativeCallTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::RegisteredNative;

// In these four shapes the wrapper the native acts on comes first. Natives that take a bool, an
// integer or a box spell out their type at the call.
typedef void (*SetObject)(ScriptingObjectPtr, ScriptingObjectPtr);
typedef ScriptingObjectPtr (*GetObject)(ScriptingObjectPtr);
typedef void (*SetArray)(ScriptingObjectPtr, ScriptingArrayPtr);
typedef ScriptingArrayPtr (*GetArray)(ScriptingObjectPtr);

// A mesh renderer on its own game object and materials deleted after the test.
class RendererNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    // The base fixture is set up first and torn down last, so the objects here are made and
    // deleted while it is still in place.
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        m_GameObject = &NewGameObject("Renderer");
        m_Renderer = kestrum::test::AddNewComponent<MeshRenderer>(*m_GameObject);
    }
    void TearDown() override
    {
        // IDs are resolved to objects only now, so the list holds no pointers that could go stale
        // during a test.
        for (int32_t id : m_Made)
            DeleteObjectImmediately(FindRegisteredObjectOnMainThread(id));
        ObjectNativesTest::TearDown();
    }
    // The ID is recorded at once, so the material is deleted even when an ASSERT ends the test
    // early.
    Material& NewMaterial(const char* name)
    {
        Material* material = Material::CreateMaterial(nullptr, 0);
        material->SetName(name);
        m_Made.push_back(material->GetInstanceID());
        return *material;
    }
    // A null in the vector becomes a null array element. An empty vector gives an array of length
    // 0, which the setters accept, unlike a null array.
    ScriptingArrayPtr MaterialArray(const std::vector<Material*>& materials)
    {
        ScriptingArrayPtr array = ScriptingArrayNew(
            GetScriptingManager().GetScriptingClassForClassID(Material::kClassID), int64_t(materials.size()));
        for (size_t i = 0; i < materials.size(); ++i)
            ScriptingArraySetReference(array, i, materials[i] != nullptr ? Wrap(*materials[i]) : nullptr);
        return array;
    }
    // Goes through the native and not the renderer's own methods, so the list is filled the way a
    // script would fill it.
    void SetMaterials(const std::vector<Material*>& materials)
    {
        RegisteredNative<SetArray>("KestrumEngine.Renderer::set_materials")(Wrap(*m_Renderer),
                                                                            MaterialArray(materials));
    }

    Kestrum::GameObject* m_GameObject = nullptr;
    MeshRenderer* m_Renderer = nullptr;
    // Instance IDs to delete in TearDown. Tests add objects here that NewMaterial did not make,
    // such as the copies natives create.
    std::vector<int32_t> m_Made;
};

TEST_F(RendererNativesTest, SettingTheMaterialReplacesOnlyTheFirst)
{
    // The fourth material stays out of the list, so finding it in slot 0 can only come from the
    // single-material setter.
    Material &a = NewMaterial("A"), &b = NewMaterial("B"), &c = NewMaterial("C"), &d = NewMaterial("D");
    SetMaterials({&a, &b, &c});
    // Both setters share one rule: slot 0 changes, while the count of three and the last entry
    // stay.
    for (const char* native : {"KestrumEngine.Renderer::set_material", "KestrumEngine.Renderer::set_sharedMaterial"})
    {
        RegisteredNative<SetObject>(native)(Wrap(*m_Renderer), Wrap(d));
        EXPECT_EQ(m_Renderer->GetMaterialCount(), 3) << native;
        EXPECT_EQ(m_Renderer->GetMaterial(0), d.GetInstanceID()) << native;
        EXPECT_EQ(m_Renderer->GetMaterial(2), c.GetInstanceID()) << native;
    }
    // An empty list gets one entry; null stores no material.
    SetMaterials({});
    RegisteredNative<SetObject>("KestrumEngine.Renderer::set_material")(Wrap(*m_Renderer), nullptr);
    EXPECT_EQ(m_Renderer->GetMaterialCount(), 1);
    EXPECT_EQ(m_Renderer->GetMaterial(0), 0);
}

TEST_F(RendererNativesTest, MaterialArraysFollowTheListAndRefuseNull)
{
    Material &a = NewMaterial("A"), &b = NewMaterial("B");
    // The null sits in the middle on purpose: if it were dropped, b would move to index 1 and the
    // count would be 2.
    SetMaterials({&a, nullptr, &b});
    ASSERT_EQ(m_Renderer->GetMaterialCount(), 3);
    EXPECT_EQ(m_Renderer->GetMaterial(1), 0) << "a null element stores no material";

    // The elements are compared as script references, so the getter must hand out the same wrapper
    // that Wrap gives, not a second one for the same material.
    ScriptingArrayPtr shared =
        RegisteredNative<GetArray>("KestrumEngine.Renderer::get_sharedMaterials")(Wrap(*m_Renderer));
    ASSERT_EQ(ScriptingArrayLength(shared), 3u);
    EXPECT_EQ(ScriptingArrayGetObject(shared, 0), Wrap(a));
    EXPECT_EQ(ScriptingArrayGetObject(shared, 1), nullptr);
    EXPECT_EQ(ScriptingArrayGetObject(shared, 2), Wrap(b));

    // A null array raises, and the count of 3 afterwards shows that the exception comes before the
    // list is emptied.
    for (const char* native : {"KestrumEngine.Renderer::set_materials", "KestrumEngine.Renderer::set_sharedMaterials"})
    {
        const kestrum::test::RaisedException raised =
            CatchScriptException([&] { RegisteredNative<SetArray>(native)(Wrap(*m_Renderer), nullptr); });
        EXPECT_EQ(raised.className, "System.NullReferenceException") << native;
        EXPECT_EQ(raised.message, "material array is null") << native;
        EXPECT_EQ(m_Renderer->GetMaterialCount(), 3) << native;
    }

    // An empty array is valid and clears the list. Reading the first material then gives null,
    // although there is no slot 0.
    SetMaterials({});
    EXPECT_EQ(m_Renderer->GetMaterialCount(), 0);
    EXPECT_EQ(RegisteredNative<GetObject>("KestrumEngine.Renderer::get_sharedMaterial")(Wrap(*m_Renderer)), nullptr);
}

// Reading get_material has a side effect: the shared material in slot 0 is replaced by a renamed
// copy, and later reads return that same copy.
TEST_F(RendererNativesTest, OwnMaterialsAreCopiesMadeOnceForTheRenderer)
{
    Material& shared = NewMaterial("Shared");
    SetMaterials({&shared});
    const auto getMaterial = RegisteredNative<GetObject>("KestrumEngine.Renderer::get_material");
    auto* own = static_cast<Material*>(ScriptingObjectGetCachedPtr(getMaterial(Wrap(*m_Renderer))));
    ASSERT_NE(own, nullptr);
    // The native made this copy, so the test must record it for deletion itself.
    m_Made.push_back(own->GetInstanceID());
    EXPECT_NE(own, &shared);
    EXPECT_STREQ(own->GetName(), "Shared (Instance)");
    EXPECT_EQ(m_Renderer->GetMaterial(0), own->GetInstanceID());
    EXPECT_EQ(getMaterial(Wrap(*m_Renderer)), Wrap(*own)) << "the renderer's own copy is kept";

    // The array getter finds the copy already in place and returns it, so no copy of a copy is
    // made.
    ScriptingArrayPtr materials =
        RegisteredNative<GetArray>("KestrumEngine.Renderer::get_materials")(Wrap(*m_Renderer));
    ASSERT_EQ(ScriptingArrayLength(materials), 1u);
    EXPECT_EQ(ScriptingArrayGetObject(materials, 0), Wrap(*own));
}

// Orders outside 16 bits are clamped with a warning instead of wrapping into another order.
TEST_F(RendererNativesTest, SortingOrdersClampAndMakeTheSortKey)
{
    struct Case
    {
        int32_t order;
        int32_t stored;
        int warnings;
    };
    // Both 16-bit limits pass without a warning, and the values beyond them stop at the limit.
    // Wrapped, 40000 would become 40000 - 65536 = -25536 and sort below 0.
    const Case cases[] = {{5, 5, 0}, {-32768, -32768, 0}, {32767, 32767, 0}, {40000, 32767, 1}, {-40000, -32768, 1}};
    const auto setOrder =
        RegisteredNative<void (*)(ScriptingObjectPtr, int32_t)>("KestrumEngine.Renderer::set_sortingOrder");
    const auto getOrder = RegisteredNative<int32_t (*)(ScriptingObjectPtr)>("KestrumEngine.Renderer::get_sortingOrder");
    for (const Case& c : cases)
    {
        // Resetting before the recorder exists gives each case the same start and keeps this call
        // out of its count.
        setOrder(Wrap(*m_Renderer), 0);
        kestrum::test::LogEntryRecorder log;
        setOrder(Wrap(*m_Renderer), c.order);
        EXPECT_EQ(getOrder(Wrap(*m_Renderer)), c.stored) << c.order;
        EXPECT_EQ(log.Count(), c.warnings) << c.order;
        // The key holds the layer in its upper 16 bits and the order in its lower 16. Adding 32768
        // makes signed values sort correctly as unsigned ones: order -32768 gives 0, 5 gives 32773
        // and 32767 gives 65535.
        const uint32_t layer = uint32_t(m_Renderer->GetSortingLayerValue() + 32768) & 0xFFFFu;
        EXPECT_EQ(m_Renderer->GetSortingKey(), (layer << 16) | uint32_t(c.stored + 32768)) << c.order;
    }
    EXPECT_EQ(RegisteredNative<int32_t (*)(ScriptingObjectPtr)>("KestrumEngine.Renderer::get_sortingLayerID")(
                  Wrap(*m_Renderer)),
              m_Renderer->GetSortingLayerID());
}

TEST_F(RendererNativesTest, FlagsAndModesReachTheRenderer)
{
    RegisteredNative<void (*)(ScriptingObjectPtr, bool)>("KestrumEngine.Renderer::set_enabled")(Wrap(*m_Renderer),
                                                                                                false);
    EXPECT_FALSE(
        RegisteredNative<bool (*)(ScriptingObjectPtr)>("KestrumEngine.Renderer::get_enabled")(Wrap(*m_Renderer)));
    EXPECT_FALSE(m_Renderer->GetEnabled());
    // 258 is 0x102, so its low byte is 2.
    RegisteredNative<void (*)(ScriptingObjectPtr, int32_t)>("KestrumEngine.Renderer::set_shadowCastingMode")(
        Wrap(*m_Renderer), 258);
    EXPECT_EQ(m_Renderer->GetCastShadows(), 2) << "the mode keeps its low byte";
    const kestrum::test::RaisedException raised = CatchScriptException(
        [] { RegisteredNative<bool (*)(ScriptingObjectPtr)>("KestrumEngine.Renderer::get_enabled")(nullptr); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
}

TEST_F(RendererNativesTest, AMeshFilterHandsItsMeshToTheRenderer)
{
    // The filter sits on the renderer's game object, which is how setting its mesh reaches the
    // renderer without a direct call.
    auto* filter = kestrum::test::AddNewComponent<MeshFilter>(*m_GameObject);
    auto* mesh =
        static_cast<Mesh*>(ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    m_Made.push_back(mesh->GetInstanceID());
    RegisteredNative<SetObject>("KestrumEngine.MeshFilter::set_sharedMesh")(Wrap(*filter), Wrap(*mesh));
    EXPECT_EQ(RegisteredNative<GetObject>("KestrumEngine.MeshFilter::get_sharedMesh")(Wrap(*filter)), Wrap(*mesh));
    EXPECT_EQ(m_Renderer->GetMeshInstanceID(), mesh->GetInstanceID());
    // Clearing must reach both components; an ID of 0 means no mesh.
    RegisteredNative<SetObject>("KestrumEngine.MeshFilter::set_mesh")(Wrap(*filter), nullptr);
    EXPECT_EQ(filter->GetSharedMeshInstanceID(), 0);
    EXPECT_EQ(m_Renderer->GetMeshInstanceID(), 0);
}

TEST_F(RendererNativesTest, ARendererWithoutExtentReportsAnAllZeroBox)
{
    // Filled with sevens so that zeros afterwards prove the native wrote all six floats.
    AABB bounds(Vector3f(7, 7, 7), Vector3f(7, 7, 7));
    RegisteredNative<void (*)(ScriptingObjectPtr, AABB*)>("KestrumEngine.Renderer::INTERNAL_get_bounds")(
        Wrap(*m_Renderer), &bounds);
    for (float value : {bounds.m_Center.x, bounds.m_Center.y, bounds.m_Center.z, bounds.m_Extent.x, bounds.m_Extent.y,
                        bounds.m_Extent.z})
        EXPECT_EQ(value, 0.0f);
}

TEST_F(RendererNativesTest, ADestroyedMaterialBecomesAnOwnCopyOfTheDefault)
{
    // Made without NewMaterial because the test deletes it itself, so its ID does not belong in
    // m_Made.
    Material* doomed = Material::CreateMaterial(nullptr, 0);
    SetMaterials({doomed});
    DeleteObjectImmediately(doomed);
    // The list still has an entry for the deleted material. The getter keeps the length at 1 and
    // fills the entry with a copy of the default material, owned by this renderer.
    ScriptingArrayPtr materials =
        RegisteredNative<GetArray>("KestrumEngine.Renderer::get_materials")(Wrap(*m_Renderer));
    ASSERT_EQ(ScriptingArrayLength(materials), 1u);
    auto* own = static_cast<Material*>(ScriptingObjectGetCachedPtr(ScriptingArrayGetObject(materials, 0)));
    ASSERT_NE(own, nullptr);
    m_Made.push_back(own->GetInstanceID());
    EXPECT_EQ(own->GetOwnerRendererID(), m_Renderer->GetInstanceID());
    EXPECT_EQ(m_Renderer->GetMaterial(0), own->GetInstanceID());
    EXPECT_EQ(std::string(own->GetName()), std::string(GetDefaultStandardMaterial()->GetName()) + " (Instance)");
}
}
