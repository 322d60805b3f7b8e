/*
 * Reads script assets back from stored data and looks them up through the script manager. Data in
 * the first stored layout is written by a stand-alone struct and read through the converting path,
 * while the current layout is written and read by the script itself. In both cases the target
 * starts out as the script of some other class, so the names found afterwards must have come from
 * the data. The last test follows the manager's set of loaded scripts as assets are added and
 * deleted.
 */
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Support/ManagerTestSupport.h"

#include <gmock/gmock.h>

using namespace BehaviourTestScripts;

namespace
{
// A script asset as the first stored version wrote it: the assembly named by an identifier.
struct StoredScriptVersion1
{
    CoreString name{"Hero"};
    CoreString className{"Hero"};
    CoreString namespaceName;
    CoreString identifier;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Marks the data as version 1. The strings below are the stored field names, so they must
        // stay as they are even if the members are renamed.
        transfer.SetVersion(1);
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(className, "m_ClassName");
        transfer.Transfer(namespaceName, "m_Namespace");
        transfer.Transfer(identifier, "m_AssemblyIdentifier");
    }
};

class ScriptAssetTest : public BehaviourTest
{
};

TEST_F(ScriptAssetTest, TheFirstStoredVersionNamesItsAssemblyFromTheIdentifier)
{
    // The two special identifiers stand for built-in assemblies and replace the stored namespace
    // "Stored" as well. An ordinary one such as "Game" is set between "Assembly - " and ".dll",
    // and its namespace is kept.
    const struct
    {
        const char* identifier;
        const char* assembly;
        const char* namespaceName;
    } cases[] = {
        {"Kestrum Engine Special", "KestrumEngine.dll", "KestrumEngine"},
        {"Kestrum Editor Special", "KestrumEditor.dll", "KestrumEditor"},
        {"Game", "Assembly - Game.dll", "Stored"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.identifier);
        StoredScriptVersion1 stored;
        stored.namespaceName = "Stored";
        stored.identifier = test.identifier;
        // A fresh asset for each row, set up for another class, so that "Hero" cannot be left over
        // from an earlier read.
        CorvaneScript& script = ScriptFor(RecordingScript::CorvaneStaticClass());
        kestrum::test::ReadObjectConverting(script, kestrum::test::BuildTypeTree(stored, "CorvaneScript"),
                                            kestrum::test::WriteStreamed(stored));
        EXPECT_EQ(script.GetAssemblyName(), CoreString(test.assembly));
        EXPECT_EQ(script.GetNamespace(), CoreString(test.namespaceName));
        EXPECT_EQ(script.GetScriptClassName(), CoreString("Hero"));
    }
}

TEST_F(ScriptAssetTest, TheCurrentVersionRoundTrips)
{
    CorvaneScript& script = ScriptFor(RecordingScript::CorvaneStaticClass());
    script.SetExecutionOrder(-5);
    // The copy starts with a different class and cache than the script it is about to read.
    CorvaneScript& copy = ScriptFor(AssetScript::CorvaneStaticClass());
    kestrum::test::ReadObject(copy, kestrum::test::WriteObject(script));
    // Runs after the read, so that the class and the cache below are those of the names just read
    // and not of the class the copy began with.
    copy.AwakeFromLoad(0);
    EXPECT_EQ(copy.GetExecutionOrder(), -5);
    EXPECT_EQ(copy.GetFullClassName(), CoreString("BehaviourTests.RecordingScript"));
    EXPECT_EQ(copy.GetAssemblyName(), CoreString("ScriptingTests.dll"));
    EXPECT_EQ(copy.GetScriptClass(), &RecordingScript::CorvaneStaticClass());
    // The same cache object, not an equal one: both assets now name one class.
    EXPECT_EQ(copy.GetScriptCache(), script.GetScriptCache());
}

TEST_F(ScriptAssetTest, TheSetFindsAssetsByNameAndClassAndForgetsUnloadedOnes)
{
    // Run-time IDs go down: the later asset has the lower ID and is found first.
    CorvaneScript& kept = ScriptFor(RecordingScript::CorvaneStaticClass());
    CorvaneScript& gone = ScriptFor(RecordingScript::CorvaneStaticClass());
    ASSERT_LT(gone.GetInstanceID(), kept.GetInstanceID());
    // Both assets match, so this shows which of the two wins, by name here and by class below.
    EXPECT_EQ(m_Manager->FindScriptAssetByClassName("RecordingScript"), &gone);
    EXPECT_EQ(m_Manager->FindScriptAssetByClass(&RecordingScript::CorvaneStaticClass()), &gone);
    // Counted while both are loaded, so the deletion must take away exactly one.
    const size_t before = m_Manager->GetScripts().size();
    DeleteObjectImmediately(&gone);
    EXPECT_EQ(m_Manager->FindScriptAssetByClassName("RecordingScript"), &kept);
    EXPECT_EQ(m_Manager->GetScripts().size(), before - 1);
    // A null class and an unknown name find nothing, and neither is matched with some script that
    // happens to be loaded.
    EXPECT_EQ(m_Manager->FindScriptAssetByClass(nullptr), nullptr);
    EXPECT_EQ(m_Manager->FindScriptAssetByClassName("NoSuchScript"), nullptr);
}
}
