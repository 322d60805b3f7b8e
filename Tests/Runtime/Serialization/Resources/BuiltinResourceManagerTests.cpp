// The built-in resource table: names allowed before registration, lookups by exact class and
// name, the class test on loaded objects and unloading.

#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrum::test;

namespace
{
constexpr const char* kPath = BuiltinResourceManager::kResourceFilePath;
// The end of the failure message, put after "The resource " and the name in the checks below.
const std::string kFailure = " could not be loaded from the resource file!";

class BuiltinResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Persistent.produceUnbuilt = [](int32_t classID) -> Object* { return ProduceStandIn(classID); };
        // The objects are stored under the local identifiers the built-in table gives for them,
        // such as 10102 for Arial.ttf of class 128. The returned instance IDs are what the lookups
        // must lead to.
        m_Font = m_Persistent.AddStoredObjectAtPath(kPath, 10102, 128);
        m_Material = m_Persistent.AddStoredObjectAtPath(kPath, 10100, 21);
        m_Soft = m_Persistent.AddStoredObjectAtPath(kPath, 10001, 28);
    }
    // Also runs after the test that has already unloaded, so unloading twice has to work.
    void TearDown() override { m_Builtin.UnloadBuiltinResources(); }

    FakePersistentManager m_Persistent;
    // Declared after m_Persistent and therefore destroyed before it.
    BuiltinResourceManager m_Builtin;
    int32_t m_Font = 0;
    int32_t m_Material = 0;
    int32_t m_Soft = 0;
};

TEST_F(BuiltinResourceManagerTest, ResourcesAreFoundByExactClassAndName)
{
    m_Builtin.InitializeDefaultResources();
    EXPECT_EQ(m_Builtin.GetResourcePath(), CoreString(kPath));
    // Class and name must both match exactly. Arial.ttf leads to two objects depending on the
    // class, and is not found as 48; Soft.psd is found as 28 but not as 27, and a lower-case first
    // letter is enough to miss it.
    const struct
    {
        int32_t classID;
        const char* name;
        int32_t expected;
    } rows[] = {
        {128, "Arial.ttf", m_Font}, {21, "Arial.ttf", m_Material}, {28, "Soft.psd", m_Soft}, {48, "Arial.ttf", 0},
        {27, "Soft.psd", 0},        {28, "soft.psd", 0},           {43, "Nothing.fbx", 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.classID));
        // A new capture for each row, so that a failure counts one message and a success none.
        ConsoleCapture console;
        Object* object = m_Builtin.GetResource(row.classID, row.name);
        EXPECT_EQ(object != nullptr ? object->GetInstanceID() : 0, row.expected);
        EXPECT_EQ(console.Count(std::string("The resource ") + row.name + kFailure), row.expected == 0 ? 1 : 0);
    }
}

TEST_F(BuiltinResourceManagerTest, InstanceIDsAreMappedWithoutLoading)
{
    m_Builtin.InitializeDefaultResources();
    // Nothing is stored for the cube in this fixture, yet it gets an ID: mapping needs the table
    // row, not the object.
    const int32_t cube = m_Builtin.GetResourceInstanceID(43, "Cube.fbx");
    EXPECT_NE(cube, 0);
    EXPECT_EQ(m_Builtin.GetResourceInstanceID(43, "Cube.fbx"), cube);
    EXPECT_EQ(m_Builtin.GetResourceInstanceID(128, "Arial.ttf"), m_Font);
    // Names are compared exactly, so the odd spacing in this one has to stay as it is.
    EXPECT_EQ(m_Builtin.GetResourceInstanceID(28, "GameSkin/slidert humb hover.png") != 0, true);
    EXPECT_EQ(m_Builtin.GetResourceInstanceID(48, "Missing.shader"), 0);
    // None of the ID lookups above may have asked the persistent manager to load.
    EXPECT_TRUE(m_Persistent.loadRequests.empty());
}

TEST(BuiltinResourceLocalIdentifierTest, RowsAreFoundByClassAndNameWithoutATable)
{
    struct Case
    {
        int32_t classID;
        const char* name;
        int64_t expected;
    };
    // No manager is created or initialized here; the free function answers by itself. It gives 0
    // when the name exists under another class, as for the skin asked for as 28, and when the name
    // is unknown.
    const Case cases[] = {
        {114, "GameSkin/GameSkin.guiskin", 11000},
        {28, "GameSkin/box.png", 11001},
        {28, "GameSkin/textfield hover.png", 11026},
        {21, "Arial.ttf", 10100},
        {128, "Arial.ttf", 10102},
        {28, "GameSkin/GameSkin.guiskin", 0},
        {114, "GameSkin/Missing.guiskin", 0},
    };
    for (const Case& row : cases)
        EXPECT_EQ(GetBuiltinResourceLocalIdentifier(row.classID, row.name), row.expected) << row.name;
}

TEST_F(BuiltinResourceManagerTest, BeforeRegistrationOnlyTheEarlyNamesPass)
{
    ConsoleCapture console;
    // A name that is not allowed yet gives null without any message, unlike a name that passes and
    // is then not found.
    EXPECT_EQ(m_Builtin.GetResource(48, "Internal-ErrorShader.shader"), nullptr);
    EXPECT_EQ(m_Builtin.GetResource(128, "Arial.ttf"), nullptr);
    EXPECT_EQ(console.Text(), "");
    // An early name passes but is not registered yet.
    EXPECT_EQ(m_Builtin.GetResource(28, "Soft.psd"), nullptr);
    EXPECT_EQ(console.Count("The resource Soft.psd" + kFailure), 1);
    EXPECT_FALSE(m_Builtin.AreAllNamesAllowed());
}

TEST_F(BuiltinResourceManagerTest, ALoadedObjectOfAnUnrelatedClassIsRefused)
{
    // The stored object is of class 28 while the cube is asked for as class 43, so the load
    // succeeds and the class test has to turn it down.
    m_Persistent.AddStoredObjectAtPath(kPath, 10202, 28);
    m_Builtin.InitializeDefaultResources();
    ConsoleCapture console;
    EXPECT_EQ(m_Builtin.GetResource(43, "Cube.fbx"), nullptr);
    EXPECT_EQ(console.Count("The resource Cube.fbx" + kFailure), 1);
}

TEST_F(BuiltinResourceManagerTest, UnloadingDeletesTheLoadedObjectsAndEmptiesTheTable)
{
    m_Builtin.InitializeDefaultResources();
    // Loads the font first, so that there is an object for the unloading to delete.
    ASSERT_NE(m_Builtin.GetResource(128, "Arial.ttf"), nullptr);
    m_Builtin.UnloadBuiltinResources();
    EXPECT_EQ(FindRegisteredObjectOnMainThread(m_Font), nullptr);
    // 0 shows that the table rows are gone as well; the ID lookup alone would work without a
    // loaded object.
    EXPECT_EQ(m_Builtin.GetResourceInstanceID(128, "Arial.ttf"), 0);
    // Unloading also takes back what InitializeDefaultResources allowed, returning to the state
    // before registration.
    EXPECT_FALSE(m_Builtin.AreAllNamesAllowed());
}
}
