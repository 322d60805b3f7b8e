/*
 * Tests materials built on shaders that are compiled from short texts. A material keeps its values
 * twice: in the saved properties, which are written to streams, and in a property sheet inside
 * reference-counted shared data, which is what passes and render nodes read. Many tests change one
 * side and check what reaches the other, or hold on to the shared data while the material moves
 * on. The rest covers keywords, tags and queues across shader changes, per-renderer instances,
 * streaming, and how the unused-asset sweep follows a material to its shader and textures.
 */
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/SharedMaterialData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Serialization/Lifetime/GenericSlowGarbageCollector.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Tests/Runtime/Shaders/ShaderFixtures.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Has to stay above kLitText, whose initializer uses it; strings in one source file are
// initialized in the order of their definitions.
const std::string kPrograms = "Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } }";
const std::string kLitText = "Shader \"Test/Lit\" { Properties { _Color (\"Color\", Color) = (1, 0.5, 0.25, 1) "
                             "_Gloss (\"Gloss\", Float) = 0.5 _MainTex (\"Base\", 2D) = \"white\" { } } "
                             "SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { " +
                             kPrograms + " } } }";

FastPropertyName PropertyName(const char* text)
{
    return FastPropertyName::Named(text);
}

// Counts the set-pass calls and, when asked, fails the pass application there.
class SetPassDevice : public ShaderTestDevice
{
public:
    // The call is counted before the exception, so a failed pass application shows up in
    // setPassCalls as well.
    void AddSetPassCall() override
    {
        ++setPassCalls;
        if (failSetPass)
            throw std::runtime_error("device lost");
    }
    int setPassCalls = 0;
    bool failSetPass = false;
};

class MaterialTest : public ShaderObjectsTest
{
protected:
    void SetUp() override
    {
        ShaderObjectsTest::SetUp();
        m_Shader = MakeShader(kLitText);
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // unsupported shader.
        ASSERT_TRUE(m_Shader->IsSupported());
    }

    // A texture with a small image, which 2D texture properties accept.
    Texture2D* MakeTexture()
    {
        auto* texture = Make<Texture2D>();
        texture->InitTextureStorage(4, 4, kTexFormatARGB32, 0, 1, 1, nullptr);
        return texture;
    }

    Material* MakeMaterial()
    {
        // Materials made by CreateMaterial do not go through the fixture's Make, so they are
        // entered into m_Objects by hand. Tests that get a material from another function do the
        // same.
        Material* material = Material::CreateMaterial(m_Shader, 0);
        m_Objects.push_back(material);
        return material;
    }

    // Looks into the sheet directly, bypassing GetFloat, so a test sees what rendering would read.
    // The index goes straight into GetFloatAt, so the name must already exist in the sheet as a
    // float.
    static float SheetFloat(const Material& material, const char* name)
    {
        const ShaderPropertySheet& sheet = material.GetSharedMaterialData()->properties;
        return sheet.GetFloatAt(sheet.FindPropertyIndex(ShaderPropertySheet::kFloatKind, PropertyName(name)));
    }

    Shader* m_Shader = nullptr;
};

TEST_F(MaterialTest, ANewMaterialIsBuiltFromItsShaderAndSavesItsDeclaredProperties)
{
    Material* material = MakeMaterial();
    EXPECT_STREQ(material->GetName(), "Test/Lit");
    EXPECT_EQ(material->m_LightmapFlags, 5u);
    // -1 means that the material sets no queue of its own; the actual queue of 3000 then comes
    // from the shader's "Transparent" tag.
    EXPECT_EQ(material->GetCustomRenderQueue(), -1);
    EXPECT_EQ(material->GetActualRenderQueue(), 3000);
    EXPECT_EQ(material->m_SavedProperties.m_Floats.at(PropertyName("_Gloss")), 0.5f);
    EXPECT_EQ(material->m_SavedProperties.m_Colors.at(PropertyName("_Color")).g, 0.5f);
    EXPECT_EQ(material->m_SavedProperties.m_TexEnvs.count(PropertyName("_MainTex")), 1u);
    EXPECT_TRUE(material->GetSharedMaterialData()->propertiesBuilt);
    EXPECT_EQ(material->GetShader(), m_Shader);
    EXPECT_EQ(material->GetPassCount(), 1);
}

// Covers the four combinations of a saved entry and a built sheet. The sheet takes the new value
// in all of them; the saved side takes it only if the entry existed before the call.
TEST_F(MaterialTest, SettersWriteTheSheetAndOnlyExistingSavedEntries)
{
    const struct
    {
        const char* name;
        bool savedPresent;
        bool built;
        float expectedSaved; // -1: no saved entry
    } cases[] = {
        {"saved and built", true, true, 0.75f},
        {"not saved, built", false, true, -1.0f},
        // Building adds the shader's default, which the set value does not replace.
        {"not saved, not built", false, false, 0.5f},
        {"saved, not built", true, false, 0.75f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Material* material = MakeMaterial();
        // A new material already has its declared properties saved and its sheet built, so the
        // cases are reached by taking one or both away.
        if (!c.savedPresent)
            material->m_SavedProperties.m_Floats.erase(PropertyName("_Gloss"));
        if (!c.built)
            material->ClearProperties();
        // With no saved entry and no sheet, building comes first and saves the shader's default of
        // 0.5; the sheet then gets 0.75 while the saved value stays 0.5. With a saved entry both
        // end at 0.75.
        material->SetFloat(PropertyName("_Gloss"), 0.75f);
        EXPECT_EQ(SheetFloat(*material, "_Gloss"), 0.75f);
        EXPECT_TRUE(material->GetSharedMaterialData()->propertiesChanged);
        const auto saved = material->m_SavedProperties.m_Floats.find(PropertyName("_Gloss"));
        // The negative value is a marker for "no entry" and is never compared with a stored float.
        if (c.expectedSaved < 0.0f)
        {
            EXPECT_EQ(saved, material->m_SavedProperties.m_Floats.end());
        }
        else
            EXPECT_EQ(saved->second, c.expectedSaved);
    }

    Material* material = MakeMaterial();
    // A property the shader does not declare can be set and read back through the sheet, but gets
    // no saved entry and so is not kept with the material.
    material->SetFloat(PropertyName("_Undeclared"), 2.0f);
    EXPECT_EQ(material->GetFloat(PropertyName("_Undeclared")), 2.0f);
    EXPECT_EQ(material->m_SavedProperties.m_Floats.count(PropertyName("_Undeclared")), 0u);
    // Index 3 is alpha. The color is declared by the shader, so the saved entry changes along with
    // the sheet.
    material->SetColorIndexed(PropertyName("_Color"), 3, 0.25f);
    EXPECT_EQ(material->GetColor(PropertyName("_Color")).a, 0.25f);
    EXPECT_EQ(material->m_SavedProperties.m_Colors.at(PropertyName("_Color")).a, 0.25f);
    // There is no earlier color to modify, so the other components start at zero, alpha included.
    material->SetColorIndexed(PropertyName("_NewColor"), 1, 0.5f);
    const ColorRGBAf added = material->GetColor(PropertyName("_NewColor"));
    EXPECT_TRUE(added.r == 0.0f && added.g == 0.5f && added.a == 0.0f);
    material->SetTextureScaleAndOffset(PropertyName("_MainTex"), Vector2f(2.0f, 3.0f), Vector2f(0.5f, 0.0f));
    // Components 0 and 1 are the scale, 2 and 3 the offset, so index 3 changes only the y offset
    // from 0 to 0.25.
    material->SetTextureScaleOrOffsetComponent(PropertyName("_MainTex"), 3, 0.25f);
    const Vector4f scaleOffset = material->GetTextureScaleAndOffset(PropertyName("_MainTex"));
    EXPECT_TRUE(scaleOffset.x == 2.0f && scaleOffset.y == 3.0f && scaleOffset.z == 0.5f && scaleOffset.w == 0.25f);
    EXPECT_EQ(material->m_SavedProperties.m_TexEnvs.at(PropertyName("_MainTex")).m_Offset.y, 0.25f);
    // An unknown texture yields scale 1 and offset 0, which leaves coordinates unchanged, whereas
    // an unknown float yields 0.
    const Vector4f unknown = material->GetTextureScaleAndOffset(PropertyName("_NoSuchTex"));
    EXPECT_TRUE(unknown.x == 1.0f && unknown.y == 1.0f && unknown.z == 0.0f && unknown.w == 0.0f);
    EXPECT_EQ(material->GetFloat(PropertyName("_Nothing")), 0.0f);
    EXPECT_FALSE(material->HasProperty(PropertyName("_Nothing")));
    EXPECT_TRUE(material->HasProperty(PropertyName("_MainTex")));
}

TEST_F(MaterialTest, ARenderNodeKeepsItsSnapshotWhileTheMaterialChangesAndGoes)
{
    Material* material = MakeMaterial();
    material->SetFloat(PropertyName("_Gloss"), 0.25f);
    // The caller now owns one reference next to the material's own and has to give it back with
    // Release.
    SharedMaterialData* snapshot = material->AcquireSharedMaterialData();
    EXPECT_EQ(snapshot->GetRefCount(), 2);
    EXPECT_FALSE(snapshot->propertiesChanged) << "acquiring clears the pass caches";

    // The data is shared, so the setter gives the material a new record and leaves the snapshot
    // untouched. That drops the material's reference to the snapshot; destroying the material
    // afterwards affects only the new record.
    material->SetColor(PropertyName("_Color"), ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_NE(material->GetSharedMaterialData(), snapshot);
    Destroy(material);

    EXPECT_EQ(snapshot->GetRefCount(), 1);
    const ShaderPropertySheet& sheet = snapshot->properties;
    EXPECT_EQ(sheet.GetFloatAt(sheet.FindPropertyIndex(ShaderPropertySheet::kFloatKind, PropertyName("_Gloss"))),
              0.25f);
    // The snapshot still has the red of 1 from the shader's default, not the 0 set after it was
    // taken.
    EXPECT_EQ(sheet.GetVectorAt(sheet.FindPropertyIndex(ShaderPropertySheet::kVectorKind, PropertyName("_Color"))).x,
              1.0f);
    // Gives back the last reference, taken by AcquireSharedMaterialData above.
    snapshot->Release(MemoryLabel::Material);
}

TEST_F(MaterialTest, ApplyingAPassLendsTheKeywordsForTheCallOnlyEvenWhenItFails)
{
    Material* material = MakeMaterial();
    material->EnableKeyword("FOG_EXP");
    SetPassDevice device;
    SetGfxDevice(&device);
    GlobalShaderState context;
    // One keyword is already on in the context, so the comparison shows that the earlier state
    // comes back and the mask is not simply emptied.
    context.keywords.Enable(0);
    const ShaderKeywordMask before = context.keywords;

    material->SetPass(0, context);
    EXPECT_EQ(device.setPassCalls, 1);
    EXPECT_EQ(context.keywords, before);

    device.failSetPass = true;
    // The device throws in the middle of the pass, after the material's keywords were merged in,
    // so restoring them must also happen while the exception unwinds.
    EXPECT_THROW(material->SetPass(0, context), std::runtime_error);
    EXPECT_EQ(context.keywords, before);

    LogEntryRecorder log;
    // The shader has a single pass, so index 1 is out of range, and the next call is refused for
    // its third argument. Both return null, log one message each and never reach the device, whose
    // count stays at 2: one success and one throw.
    EXPECT_EQ(material->SetPass(1, context), nullptr);
    EXPECT_EQ(material->SetPass(0, context, 4), nullptr);
    EXPECT_EQ(log.Count(), 2);
    EXPECT_EQ(device.setPassCalls, 2);
    // The device is a local object, so the fixture's own device must be current again before it
    // goes out of scope.
    SetGfxDevice(&m_Device);
}

TEST_F(MaterialTest, KeywordsChangeTheTextAndTheStateKeyOnlyWhenABitChanges)
{
    Material* material = MakeMaterial();
    material->EnableKeyword("SPOT");
    material->EnableKeyword("FOG_EXP");
    // The text does not follow the order of enabling: SPOT was switched on first but comes second.
    EXPECT_EQ(std::string(material->GetShaderKeywordString().c_str()), "FOG_EXP SPOT");
    EXPECT_TRUE(material->GetSharedMaterialData()->stateKeyDirty);
    GlobalShaderState context;
    // Applying a pass computes the state key and clears the dirty flag. Without this step the flag
    // would still be set from the first two keywords, and the repeated SPOT below would prove
    // nothing.
    material->SetPass(0, context);
    EXPECT_FALSE(material->GetSharedMaterialData()->stateKeyDirty);
    material->EnableKeyword("SPOT");
    EXPECT_FALSE(material->GetSharedMaterialData()->stateKeyDirty);
    material->DisableKeyword("SPOT");
    EXPECT_EQ(std::string(material->GetShaderKeywordString().c_str()), "FOG_EXP");
    ASSERT_EQ(material->GetShaderKeywords().size(), 1u);
}

TEST_F(MaterialTest, ANewShaderDropsTheCustomQueueAndTheRenderTypeOverrideOnly)
{
    Material* material = MakeMaterial();
    material->SetCustomRenderQueue(2500);
    material->SetTag("RenderType", "Opaque");
    // A second override with another name shows that the shader change removes RenderType alone
    // and not the whole set of tags.
    material->SetTag("Other", "Kept");
    material->EnableKeyword("SPOT");
    EXPECT_EQ(material->GetActualRenderQueue(), 2500);
    Shader* other = MakeShader("Shader \"Test/Other\" { SubShader { Pass { " + kPrograms + " } } }");
    material->SetShader(other);
    EXPECT_EQ(material->GetCustomRenderQueue(), -1);
    // The new shader has no Queue tag, so its queue is the default of 2000.
    EXPECT_EQ(material->GetActualRenderQueue(), 2000);
    EXPECT_EQ(material->GetTagID(ShaderTagRegistry::GetTagID("RenderType")), -1);
    EXPECT_EQ(material->GetTagID(ShaderTagRegistry::GetTagID("Other")), ShaderTagRegistry::GetTagID("Kept"));
    // The new shader does not declare _Gloss, yet the saved value stays.
    EXPECT_EQ(material->m_SavedProperties.m_Floats.count(PropertyName("_Gloss")), 1u);
    EXPECT_EQ(std::string(material->GetShaderKeywordString().c_str()), "SPOT");
    material->SetTag("Other", "");
    EXPECT_EQ(material->GetTagID(ShaderTagRegistry::GetTagID("Other")), -1);
}

TEST_F(MaterialTest, InstancesAreMadeOncePerRendererAndNamedSo)
{
    Material* material = MakeMaterial();
    material->SetFloat(PropertyName("_Gloss"), 0.125f);
    // Plain materials serve as the renderers here; the tests only need two distinct objects as
    // owners.
    Material* renderer = MakeMaterial();
    Material* otherRenderer = MakeMaterial();
    Material* instance = Material::GetInstantiatedMaterial(material, *renderer);
    m_Objects.push_back(instance);
    // An instance asked for again by its own owner is returned as it is, so repeated access makes
    // no further copies.
    EXPECT_EQ(Material::GetInstantiatedMaterial(instance, *renderer), instance);
    EXPECT_STREQ(instance->GetName(), "Test/Lit (Instance)");
    EXPECT_EQ(instance->GetFloat(PropertyName("_Gloss")), 0.125f);
    EXPECT_NE(instance->GetSharedMaterialData(), material->GetSharedMaterialData());
    // For another owner the instance counts as a foreign material: it is copied again and the name
    // gets a second suffix.
    Material* again = Material::GetInstantiatedMaterial(instance, *otherRenderer);
    m_Objects.push_back(again);
    EXPECT_STREQ(again->GetName(), "Test/Lit (Instance) (Instance)");
}

TEST_F(MaterialTest, StoredMaterialsKeepTheirFieldsAndTagsDifferingInCaseCollapse)
{
    Material* material = MakeMaterial();
    material->EnableKeyword("SPOT");
    material->SetCustomRenderQueue(2450);
    // A new material has 5 here, so reading back 2 shows that the value came from the stream.
    material->m_LightmapFlags = 2;
    // Unbuilt materials still store every property of their shader.
    material->ClearProperties();
    // With both the sheet and the saved entries gone, the values found after reading can only come
    // from the shader's declarations, added while writing.
    material->m_SavedProperties.Clear();
    const Bytes written = WriteStreamed(*static_cast<Object*>(material));

    Material* read = Make<Material>();
    ReadStreamed<StreamedReader>(*static_cast<Object*>(read), written);
    read->AwakeFromLoad(0);
    EXPECT_EQ(read->GetShader(), m_Shader);
    EXPECT_EQ(std::string(read->GetShaderKeywordString().c_str()), "SPOT");
    EXPECT_EQ(read->GetCustomRenderQueue(), 2450);
    EXPECT_EQ(read->m_LightmapFlags, 2u);
    EXPECT_EQ(read->m_SavedProperties.m_Floats.at(PropertyName("_Gloss")), 0.5f);
    EXPECT_EQ(read->m_SavedProperties.m_TexEnvs.count(PropertyName("_MainTex")), 1u);

    // Two overrides whose names differ only in case: the later by byte order ("rendertype") wins.
    // A material without tags and properties ends in four zero counts: tags, then the three maps.
    Material* plain = Make<Material>();
    // This material has no shader, so writing adds no properties and the maps at the end stay
    // empty. The size check below protects the arithmetic on the end iterator.
    Bytes bytes = WriteStreamed(*static_cast<Object*>(plain));
    ASSERT_GE(bytes.size(), 16u);
    Holder<std::map<CoreString, CoreString>> tags;
    tags.value[CoreString("RenderType")] = CoreString("Opaque");
    tags.value[CoreString("rendertype")] = CoreString("Transparent");
    const Bytes tagBytes = WriteStreamed(tags);
    // Takes out the first of the four 4-byte counts, the one for the tags. After that the three
    // map counts are the last 12 bytes, so end() - 12 is where the tags belong, and tagBytes
    // brings its own count.
    bytes.erase(bytes.end() - 16, bytes.end() - 12);
    bytes.insert(bytes.end() - 12, tagBytes.begin(), tagBytes.end());
    Material* tagged = Make<Material>();
    ReadStreamed<StreamedReader>(*static_cast<Object*>(tagged), bytes);
    // "RenderType" sorts before "rendertype" because 'R' is 0x52 and 'r' is 0x72, so the second
    // entry is read last and replaces the first.
    ASSERT_EQ(tagged->GetTagOverrides().size(), 1u);
    EXPECT_EQ(tagged->GetTagID(ShaderTagRegistry::GetTagID("RENDERTYPE")), ShaderTagRegistry::GetTagID("Transparent"));
}

TEST_F(MaterialTest, TheDefaultStandardMaterialUsesTheShaderNamedStandard)
{
    auto* mapper = Make<ScriptMapper>();
    Shader* standard = MakeShader("Shader \"Standard\" { SubShader { Pass { " + kPrograms + " } } }");
    mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(standard->GetInstanceID())] = CoreString("Standard");
    // Only the map from object to name was filled by hand; finding a shader by name needs the
    // reverse map, which is built from it here.
    mapper->m_Shaders.RebuildNameToObject();
    SetManagerInSlot(kScriptMapperSlot, mapper);

    Material* material = GetDefaultStandardMaterial();
    ASSERT_NE(material, nullptr);
    m_Objects.push_back(material);
    EXPECT_EQ(material->GetShader(), standard);
    EXPECT_EQ(material->GetHideFlags(), 61);
    // The material is made on the first call and kept, so the second call returns the same object.
    EXPECT_EQ(GetDefaultStandardMaterial(), material);
    // The mapper belongs to this test, so the global slot must not go on pointing to it.
    SetManagerInSlot(kScriptMapperSlot, nullptr);
    CleanupMaterialClass();
}

// One unused-asset collection in which only the material is referenced from outside; true for
// each of the objects the collection would unload.
std::vector<bool> UnloadedWhenOnlyMarking(const Material& material, const std::vector<const Object*>& objects)
{
    // The order matters: live objects are found and mapped before an ID can be marked, and marks
    // spread through references before the unmarked rest is collected. The collector only lists
    // IDs here, so the objects stay usable for the caller.
    GenericSlowGarbageCollector collector(nullptr);
    collector.FindLiveObjects();
    collector.CreateObjectMapping();
    collector.MarkInstanceID(material.GetInstanceID());
    collector.MarkReachable();
    dynamic_array<int32_t> unmarked(MemoryLabel::GarbageCollector);
    dynamic_array<int32_t> scriptBehaviours(MemoryLabel::GarbageCollector);
    collector.CollectUnmarked(unmarked, scriptBehaviours);
    std::vector<bool> unloaded;
    // The result has one entry per object in the order of the argument, so callers compare it with
    // a list in the same order.
    for (const Object* object : objects)
        unloaded.push_back(std::find(unmarked.begin(), unmarked.end(), object->GetInstanceID()) != unmarked.end());
    return unloaded;
}

TEST_F(MaterialTest, TheUnusedAssetSweepKeepsTheShaderAndSavedTexturesOfAMarkedMaterial)
{
    InitializeMaterialClass();
    Material* material = MakeMaterial();
    Texture2D* used = MakeTexture();
    Texture2D* unused = MakeTexture();
    material->SetTexture(PropertyName("_MainTex"), used);
    Material* loose = MakeMaterial();
    // This texture does have a user, but that user is not marked itself, so the reference does not
    // save it. The shader is shared by both materials and survives through the marked one.
    loose->SetTexture(PropertyName("_MainTex"), unused);

    EXPECT_EQ(UnloadedWhenOnlyMarking(*material, {material, m_Shader, used, loose, unused}),
              (std::vector<bool>{false, false, false, true, true}));
}

// Kept at file level because the marker lambda below captures nothing and needs a place to report
// to.
std::vector<int32_t> s_MarkedMaterials;

TEST_F(MaterialTest, TheSweepAsksTheMaterialClassForAMaterialsDependencies)
{
    Material* material = MakeMaterial();
    s_MarkedMaterials.clear();
    // Replaces the marker for the whole material class with one that notes the material but marks
    // none of its dependencies.
    SetMaterialDependencyMarker([](const Object& marked, GenericSlowGarbageCollector&) {
        s_MarkedMaterials.push_back(marked.GetInstanceID());
    });
    const std::vector<bool> unloaded = UnloadedWhenOnlyMarking(*material, {material, m_Shader});
    // Puts the regular marker back before the checks, so later sweeps follow materials again.
    InitializeMaterialClass();
    // Exactly one visit is expected: the sweep must ask the class for a marked material, but not
    // twice for the same one.
    EXPECT_EQ(std::count(s_MarkedMaterials.begin(), s_MarkedMaterials.end(), material->GetInstanceID()), 1);
    // The marker reported nothing, and no other walk reached the shader.
    EXPECT_EQ(unloaded, (std::vector<bool>{false, true}));
}
}
