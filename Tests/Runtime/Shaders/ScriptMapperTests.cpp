/*
 * Tests the table that finds shaders by name. Each test gets its own ScriptMapper, placed in the
 * manager slot so that a shader being parsed resolves its UsePass and Fallback names through the
 * same table the test fills. AddShader parses a shader first and lists it afterwards, while the
 * cycle tests list an empty shader first so that its own parse can find it. The later tests cover
 * stale entries, dependency lists, the stored form and the sweep over references.
 */
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Tests/Runtime/Shaders/ShaderFixtures.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RecordingIDFunctor.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Hide flags that make a shader give way to another of its name. The whole value has to be set: a
// shader with flags 1, one of the bits of 61, still counts as visible.
constexpr int32_t kHidden = 61;

class ScriptMapperTest : public ShaderObjectsTest
{
protected:
    void SetUp() override
    {
        ShaderObjectsTest::SetUp();
        // Produced directly and not through Make, so the mapper is not among the fixture's objects
        // and TearDown has to delete it.
        m_Mapper = static_cast<ScriptMapper*>(
            ClassRegistry::Produce(ScriptMapper::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetManagerInSlot(kScriptMapperSlot, m_Mapper);
        // Shaders being built find the others they name through the table.
        ScriptMapper::InitializeClass();
    }
    void TearDown() override
    {
        ScriptMapper::CleanupClass();
        // The slot is emptied before the mapper is deleted, so it never holds a dangling pointer.
        // The shaders go last, in the base TearDown.
        SetManagerInSlot(kScriptMapperSlot, nullptr);
        DeleteObjectImmediately(m_Mapper);
        ShaderObjectsTest::TearDown();
    }

    // A shader whose text declares the name, listed in the table under the name too.
    Shader* AddShader(const std::string& name, int32_t hideFlags = 0)
    {
        Shader* shader = MakeShader("Shader \"" + name + "\" { SubShader { " + kDrawingPass + " } }");
        shader->SetHideFlags(hideFlags);
        List(shader, name);
        return shader;
    }

    void List(Shader* shader, const std::string& name)
    {
        // The table is keyed by object, so several shaders can share one name. FindShader goes
        // from name to object, hence the rebuild after each insertion.
        m_Mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(shader->GetInstanceID())] = CoreString(name.c_str());
        m_Mapper->m_Shaders.RebuildNameToObject();
    }

    // The pass is named so that UsePass can refer to it, as in "Cycle/Self/P".
    static constexpr const char* kDrawingPass =
        "Pass { Name \"P\" Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } } }";

    ScriptMapper* m_Mapper = nullptr;
};

TEST_F(ScriptMapperTest, TheLastVisibleShaderOfANameWinsElseTheFirst)
{
    Shader* hiddenFirst = AddShader("Dup", kHidden);
    Shader* visible = AddShader("Dup");
    AddShader("Dup", kHidden);
    EXPECT_EQ(m_Mapper->FindShader("Dup"), visible);

    // With all of them hidden, the first in instance-ID order.
    Shader* one = AddShader("Hidden/Both", kHidden);
    Shader* other = AddShader("Hidden/Both", kHidden);
    // The expected shader is worked out from the IDs, because creation order need not be ID order.
    EXPECT_EQ(m_Mapper->FindShader("Hidden/Both"), one->GetInstanceID() < other->GetInstanceID() ? one : other);
    // Some flags of 61 are not enough to step aside.
    Shader* partly = AddShader("Partly", kHidden);
    Shader* later = AddShader("Partly", 1);
    EXPECT_EQ(m_Mapper->FindShader("Partly"), later);
    EXPECT_NE(partly, later);
    EXPECT_NE(hiddenFirst, visible);
    EXPECT_EQ(m_Mapper->FindShader("Nothing"), nullptr);
}

TEST_F(ScriptMapperTest, OldNamesAreTranslatedOnceAndExactly)
{
    Shader* diffuse = AddShader("Legacy Shaders/Diffuse");
    Shader* sixSided = AddShader("Skybox/6 Sided");
    // "diffuse" shows that case counts. "RenderFX/Skybox Cubed" must not end at the six-sided
    // shader: a name that merely begins with an old name is not taken for it.
    const struct
    {
        const char* name;
        Shader* expected;
    } cases[] = {
        {"Diffuse", diffuse},
        {" Diffuse", diffuse},
        {"diffuse", nullptr},
        {"RenderFX/Skybox", sixSided},
        {"RenderFX/Skybox Cubed", nullptr},
        {"Legacy Shaders/Diffuse", diffuse},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_Mapper->FindShader(c.name), c.expected);
    }
    std::string translated;
    // Asked directly and not through FindShader, since no shader is listed under these new names.
    ASSERT_TRUE(GetLegacyShaderName("Transparent/Cutout/Soft Edge Unlit", translated));
    EXPECT_EQ(translated, "Legacy Shaders/Transparent/Cutout/Soft Edge Unlit");
    ASSERT_TRUE(GetLegacyShaderName("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", translated));
    EXPECT_EQ(translated, "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass");
    // Translations never chain: the new name of one old name is not itself translated.
    EXPECT_FALSE(GetLegacyShaderName("Legacy Shaders/Diffuse", translated));
}

// Matches a fragment of the message, so other entries logged by the same parse do not disturb the
// count.
int CountCycleErrors(const LogEntryRecorder& log)
{
    int count = 0;
    for (const LogEntryRecorder::Entry& entry : log.Entries())
        count += entry.message.find("still being built (a cycle)") != std::string::npos;
    return count;
}

TEST_F(ScriptMapperTest, AShaderThatUsesItselfIsRefusedOnceAndEndsUnsupported)
{
    const std::string pass = kDrawingPass;
    const struct
    {
        const char* label;
        std::string name;
        std::string text;
    } cases[] = {
        {"use-pass of its own pass", "Cycle/Self",
         "Shader \"Cycle/Self\" { SubShader { UsePass \"Cycle/Self/P\" } SubShader { " + pass + " } }"},
        {"two use-passes of itself", "Cycle/Twice",
         "Shader \"Cycle/Twice\" { SubShader { UsePass \"Cycle/Twice/P\" UsePass \"Cycle/Twice/P\" } }"},
        // The old name is not the shader's own text, but the lookup translates it to the shader itself.
        {"fallback by its old name", "Legacy Shaders/Diffuse",
         "Shader \"Legacy Shaders/Diffuse\" { SubShader { " + pass + " } Fallback \"Diffuse\" }"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        Shader* shader = Make<Shader>();
        // Listed before it has any text: the lookup made during SetScript must find this very
        // shader while it is being built.
        List(shader, c.name);
        LogEntryRecorder log;
        EXPECT_FALSE(shader->SetScript(CoreString(c.text.c_str())));
        // In the first case the second subshader could draw on its own, yet the cycle refuses the
        // whole shader.
        EXPECT_FALSE(shader->IsSupported());
        // The mark has to be cleared on the failing path too, not just after a successful parse.
        EXPECT_FALSE(shader->IsBeingParsed());
        EXPECT_EQ(CountCycleErrors(log), 1);
        EXPECT_STREQ(shader->GetName(), c.name.c_str());
    }
}

TEST_F(ScriptMapperTest, AFallbackCycleThroughAnotherShaderRefusesTheShaderThatClosesIt)
{
    const std::string pass = kDrawingPass;
    Shader* first = Make<Shader>();
    Shader* second = Make<Shader>();
    List(first, "Cycle/First");
    List(second, "Cycle/Second");
    // The second is loaded but not parsed yet: the first's fallback builds it.
    const std::string secondText = "Shader \"Cycle/Second\" { SubShader { " + pass + " } Fallback \"Cycle/First\" }";
    // SetScriptText stores the text without parsing it. The parse of the first then builds the
    // second, whose fallback leads back to the first, still under construction, and so the second
    // is the one refused.
    second->SetScriptText(CoreString(secondText.c_str()));

    LogEntryRecorder log;
    const std::string firstText = "Shader \"Cycle/First\" { SubShader { " + pass + " } Fallback \"Cycle/Second\" }";
    EXPECT_TRUE(first->SetScript(CoreString(firstText.c_str())));
    EXPECT_FALSE(second->IsSupported());
    EXPECT_STREQ(second->GetName(), "Cycle/Second");
    ASSERT_EQ(CountCycleErrors(log), 1);
    // The first keeps its own subshader; the second had nothing to lend.
    EXPECT_EQ(first->GetRuntimeShader()->GetSubShaderCount(), 1);
}

TEST_F(ScriptMapperTest, EntriesOfDestroyedShadersAreSkipped)
{
    Shader* gone = AddShader("Twice");
    Shader* kept = AddShader("Twice", kHidden);
    // The table entry stays behind and no longer leads to an object. The destroyed shader was the
    // visible one, so without the skip it would have been preferred to the hidden one.
    Destroy(gone);
    EXPECT_EQ(m_Mapper->FindShader("Twice"), kept);
}

TEST_F(ScriptMapperTest, DependenciesComeFromTheListOrTheMapAndKeepTheCurrentShaderName)
{
    Shader* specular = AddShader("Legacy Shaders/Specular");
    Vellumor::SetCurrentShaderName("Being/Built");
    dynamic_array<int32_t> list(MemoryLabel::Shader);
    // An ID of 0 refers to no object and must be passed over without ending the search.
    list.push_back(0);
    list.push_back(specular->GetInstanceID());

    // With true the list is only searched: "Specular" is translated and found in it, and the list
    // keeps its two entries.
    EXPECT_EQ(FindShaderDependency("Specular", list, true), specular);
    EXPECT_EQ(FindShaderDependency("Missing", list, true), nullptr);
    EXPECT_EQ(list.size(), 2u);

    dynamic_array<int32_t> built(MemoryLabel::Shader);
    // With false the shader comes from the mapper and its ID is added to the list. The old and the
    // new name lead to the same shader, so the second call adds nothing.
    EXPECT_EQ(FindShaderDependency("Specular", built, false), specular);
    EXPECT_EQ(FindShaderDependency("Legacy Shaders/Specular", built, false), specular);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0], specular->GetInstanceID());
    EXPECT_EQ(FindShaderDependency("Missing", built, false), nullptr);
    EXPECT_EQ(Vellumor::GetCurrentShaderName(), "Being/Built");
}

TEST_F(ScriptMapperTest, TheTableIsStoredByReferenceAndReadBackWithItsNameLookup)
{
    Shader* a = AddShader("A");
    AddShader("B");
    m_Mapper->m_PreloadShaders = true;
    const Bytes written = WriteStreamed(*static_cast<Object*>(m_Mapper));

    auto* read = Make<ScriptMapper>();
    ReadStreamed<StreamedReader>(*static_cast<Object*>(read), written);
    EXPECT_TRUE(read->m_PreloadShaders);
    EXPECT_EQ(read->m_Shaders.m_ObjectToName.size(), 2u);
    // The test never calls RebuildNameToObject on the copy, so reading must build the name lookup
    // itself. The result is the same live object, because the table holds references and not
    // shaders.
    EXPECT_EQ(read->FindShader("A"), a);

    // An empty table read over a full one leaves both maps empty.
    auto* empty = Make<ScriptMapper>();
    ReadStreamed<StreamedReader>(*static_cast<Object*>(read), WriteStreamed(*static_cast<Object*>(empty)));
    EXPECT_TRUE(read->m_Shaders.m_ObjectToName.empty());
    EXPECT_TRUE(read->m_Shaders.GetNameToObject().empty());
    EXPECT_EQ(read->FindShader("A"), nullptr);
}

TEST_F(ScriptMapperTest, TheUnloadingSweepVisitsTheTableOnlyForPreloadedShaders)
{
    Shader* shader = AddShader("A");
    // The preload flag matters only while references are collected: without it the table's shader
    // is not reported, so the table alone does not count as a use of it. Other transfers visit the
    // entry even with the flag off.
    const struct
    {
        bool preload;
        uint32_t options;
        size_t visited;
    } cases[] = {
        {false, kCollectingReferences, 0},
        {true, kCollectingReferences, 1},
        {false, kNoTransferOptions, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.preload << " " << c.options);
        m_Mapper->m_PreloadShaders = c.preload;
        RecordingIDFunctor functor;
        PPtrRemapper remapper(&functor, ReferenceWriteBack::kVisitOnly, c.options);
        static_cast<Object*>(m_Mapper)->Transfer(remapper);
        EXPECT_EQ(functor.visited.size(), c.visited);
        if (c.visited != 0)
        {
            EXPECT_EQ(functor.visited[0], shader->GetInstanceID());
        }
    }
}
}
