// The path rig: nodes from a root's children (sorted by name) or its node list, the key times of
// an open and a closed path, orientation along the path, what happens to the root, the end
// message; and the prefab scatter's box.

#include "Game/Base/GameAssembly.h"
#include "Game/Views/PlatformServices/Components/PathPlayer.h"
#include "Game/Views/PlatformServices/Components/PathRig.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace path_rig_fixture
{
using KestrumEngine::GameObject;
using KestrumEngine::Quaternion;
using KestrumEngine::Vector3;

// Filled by OnPathEnd, which is reached through a message and so has no return path to the test.
// It is shared by the whole program, so SetUp empties it, and a test that runs several rigs has to
// empty it between them.
inline std::vector<std::string> g_PathEndsHeard;

// Hears the rig's end message.
class PathEndListener : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PathEndListener, KestrumEngine::CorvaneBehaviour)
    void OnPathEnd(PathRig* rig) { g_PathEndsHeard.push_back(rig->get_gameObject()->get_name()->ToUtf8()); }
};
}

// The rig is given its end message as the text "OnPathEnd", so the method has to be listed here to
// be found by that name.
CORVANE_DEFINE_CLASS(path_rig_fixture::PathEndListener, GameAssembly, "Tests", "PathEndListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnPathEnd))

namespace path_rig_fixture
{
// Tests build a root with MakeRoot and a rig with MakeRig, set the rig's fields, then call
// SetRoot, which builds the path at once. The fields have to come first, because the keys are
// checked straight after SetRoot with no frame run in between.
class PathRigTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_PathEndsHeard.clear();
    }
    // A root whose children are named and placed as given, in that order.
    GameObject* MakeRoot(const std::vector<std::pair<const char*, Vector3>>& children)
    {
        // The sibling order is the order of the argument, not the name order, which lets a test
        // tell a sorted node array from an unsorted one.
        GameObject* made = GameObject::New(corvane::String::New("Root"));
        for (const auto& [name, at] : children)
        {
            GameObject* child = GameObject::New(corvane::String::New(name));
            child->get_transform()->SetParent(made->get_transform());
            // Placed after parenting, so the given point is where the child ends up, whatever
            // SetParent does to its position.
            child->get_transform()->set_position(at);
        }
        return made;
    }
    PathRig* MakeRig(const char* name = "Rig")
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        // The player sits on the same object as the rig; tests fetch it from there to read the
        // keys that the rig made.
        object->AddComponent<PathPlayer>();
        auto* rig = object->AddComponent<PathRig>();
        return rig;
    }
    static std::vector<float> KeyTimes(PathPlayer* player)
    {
        std::vector<float> times;
        for (int32_t i = 0; i < player->get_Keys()->get_Count(); ++i)
            times.push_back(player->get_Keys()->get_Item(i)->time);
        return times;
    }
};

// Closing adds a segment from D back to A, so four nodes make four segments of 8 / 4 = 2 s. The
// node keys fall at 0, 2, 4 and 6, the return to A at 8, and the first and last times appear
// twice, which gives seven keys.
TEST_F(PathRigTest, AClosedPathOfFourNodesStepsAQuarterOfTheDurationAndClosesAtIt)
{
    GameObject* root = MakeRoot(
        {{"D", {0.0f, 0.0f, 1.0f}}, {"B", {1.0f, 0.0f, 0.0f}}, {"A", {0.0f, 0.0f, 0.0f}}, {"C", {1.0f, 0.0f, 1.0f}}});
    PathRig* rig = MakeRig();
    rig->duration = 8.0f;
    rig->useRotations = false;
    rig->SetRoot(root);
    PathPlayer* player = rig->get_gameObject()->GetComponent<PathPlayer>();
    ASSERT_EQ(rig->get_Nodes()->get_Length(), 4);
    EXPECT_EQ((*rig->get_Nodes())[0]->get_name()->ToUtf8(), "A") << "sorted by name";
    EXPECT_EQ((*rig->get_Nodes())[3]->get_name()->ToUtf8(), "D");
    EXPECT_EQ(KeyTimes(player), (std::vector<float>{0.0f, 0.0f, 2.0f, 4.0f, 6.0f, 8.0f, 8.0f}));
    EXPECT_EQ(player->get_Mode(), PathPlayer::kModeClosed);
    EXPECT_EQ(player->get_State()->ToUtf8(), PathPlayer::kStateOnce);
    EXPECT_EQ(rig->root, nullptr) << "the root is destroyed by default";
    m_Loop->RunFrame(); // Start finds no root and changes nothing
    EXPECT_EQ(player->get_State()->ToUtf8(), PathPlayer::kStateOnce);
    // The local pointer itself is still not null here. The engine's equality is what reports a
    // destroyed object as equal to null.
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(root, nullptr));
}

// An open path of three nodes has two segments, so 4 s gives steps of 2 s: 0, 2, 4, with both end
// times doubled to make five keys. The names run backwards, so sorting would reverse the path.
TEST_F(PathRigTest, AnOpenLoopingPathTakesItsNodeListAndHidesTheRoot)
{
    GameObject* root = MakeRoot({{"Z", {0.0f, 0.0f, 0.0f}}, {"Y", {2.0f, 0.0f, 0.0f}}, {"X", {4.0f, 0.0f, 0.0f}}});
    auto* list = root->AddComponent<PathNodeList>();
    list->nodes = corvane::Array<KestrumEngine::Transform*>::New(3);
    // GetChild follows creation order, so the list holds Z, Y, X, at x = 0, 2 and 4.
    for (int32_t i = 0; i < 3; ++i)
        (*list->nodes)[static_cast<size_t>(i)] = root->get_transform()->GetChild(i);
    PathRig* rig = MakeRig();
    rig->duration = 4.0f;
    rig->autoClose = false;
    rig->destroyRoot = false;
    rig->hideRoot = true;
    rig->wrapMode = 1;
    rig->orientation = PathRig::kOrientationAlongPath;
    rig->SetRoot(root);
    PathPlayer* player = rig->get_gameObject()->GetComponent<PathPlayer>();
    EXPECT_EQ(rig->get_Nodes(), list->nodes) << "the list is used unchanged, not sorted";
    EXPECT_EQ(KeyTimes(player), (std::vector<float>{0.0f, 0.0f, 2.0f, 4.0f, 4.0f}));
    EXPECT_EQ(player->get_State()->ToUtf8(), PathPlayer::kStateLoop);
    EXPECT_FALSE(root->get_activeSelf());
    // Looking along +x: a quarter turn about y.
    const Quaternion along = player->get_Keys()->get_Item(1)->rotation;
    // A quarter turn about y has y and w of size sin 45° = cos 45° = sqrt(0.5). Sizes are compared
    // because a quaternion and its negative are the same rotation. Key 1 is the first node's own
    // key, after the doubled one at index 0.
    EXPECT_NEAR(std::fabs(along.y), std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(std::fabs(along.w), std::sqrt(0.5f), 1e-4f);
}

TEST_F(PathRigTest, TheEndMessageGoesToTheReceiverOrTheRigsOwnObject)
{
    for (bool withReceiver : {true, false})
    {
        SCOPED_TRACE(withReceiver);
        // SetUp runs once for the whole test, not once per pass, so the names from the first pass
        // are dropped here.
        g_PathEndsHeard.clear();
        PathRig* rig = MakeRig(withReceiver ? "WithReceiver" : "Alone");
        // Made in both passes. In the second it listens without being the rig's receiver, so a
        // message sent to it as well would show up as a second entry.
        GameObject* receiver = GameObject::New(corvane::String::New("Receiver"));
        receiver->AddComponent<PathEndListener>();
        if (withReceiver)
            rig->endReceiver = receiver;
        else
            rig->get_gameObject()->AddComponent<PathEndListener>();
        rig->endMessage = corvane::String::New("OnPathEnd");
        rig->duration = 1.0f;
        rig->autoClose = false;
        rig->useRotations = false;
        rig->SetRoot(MakeRoot({{"A", {0.0f, 0.0f, 0.0f}}, {"B", {1.0f, 0.0f, 0.0f}}}));
        m_Loop->RunFrames(6);
        EXPECT_EQ(g_PathEndsHeard, std::vector<std::string>{withReceiver ? "WithReceiver" : "Alone"});
        ASSERT_EQ(g_PathEndsHeard.size(), 1u) << "once: the rig is the argument";
        // Keeps the first rig from running on during the second pass, where it could add its own
        // name to the list.
        rig->get_gameObject()->SetActive(false);
    }
}

// The frame lets Start run without a root. Follow must then cope with the null node array and
// leave the player idle.
TEST_F(PathRigTest, NoRootMeansNoNodesAndNoMotion)
{
    PathRig* rig = MakeRig();
    m_Loop->RunFrame();
    EXPECT_EQ(rig->get_Nodes(), nullptr);
    rig->Follow(true, false);
    EXPECT_TRUE(rig->get_gameObject()->GetComponent<PathPlayer>()->IsIdle());
}

TEST_F(PathRigTest, TheScatterPlacesItsCopiesInTheBoxWithThePrefabsRotation)
{
    GameObject* prefab = GameObject::New(corvane::String::New("Flake"));
    prefab->get_transform()->set_rotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));
    GameObject* scatterObject = GameObject::New(corvane::String::New("Scatter"));
    auto* scatter = scatterObject->AddComponent<PrefabScatter>();
    EXPECT_EQ(scatter->count, 100);
    // The prefab is set before the first frame, because the copies are expected to exist once that
    // frame has run.
    scatter->prefab = prefab->get_transform();
    m_Loop->RunFrame();
    int copies = 0;
    for (GameObject* found : *GameObject::FindObjectsOfType<GameObject>())
    {
        // The search also returns the prefab and the scatter's own object. The prefab is left out
        // by pointer, the rest by name: rfind from position 0 matches only a name that begins with
        // "Flake".
        if (found == prefab || found->get_name()->ToUtf8().rfind("Flake", 0) != 0)
            continue;
        ++copies;
        const Vector3 at = found->get_transform()->get_position();
        EXPECT_GE(at.x, -0.65f);
        EXPECT_LE(at.x, 0.65f);
        EXPECT_GE(at.y, -1.5f);
        EXPECT_LE(at.y, 1.5f);
        EXPECT_EQ(at.z, 7.0f);
        // The dot product of two unit quaternions is 1 when they are equal, so this checks that
        // the 30 degree turn was carried over.
        EXPECT_NEAR(Quaternion::Dot(found->get_transform()->get_rotation(), prefab->get_transform()->get_rotation()),
                    1.0f, 1e-5f);
    }
    EXPECT_EQ(copies, 100);
}
}
