/*
 * Checks the kit's file saving, small value helpers, camera lookups, screen corner points and tree
 * activation through their public calls. The file tests work in a temporary folder that belongs to
 * the fixture, and they judge a save by listing that folder and by counting logged errors. The
 * camera and activation tests build small scenes from host objects and change one flag at a time
 * to see which answer moves. State outside the fixture, such as the global screen manager, is put
 * back by the test that changes it.
 */
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Settings/ScreenManager.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Core/KitFiles.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"

#include <gmock/gmock.h>

#include <dirent.h>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string>

namespace
{
using KestrumEngine::Camera;
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Collects the names in a sorted set, because readdir promises no order and the tests compare
// whole listings. A folder that cannot be opened gives the same empty set as an empty one.
std::set<std::string> FolderContents(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* directory = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(directory))
        {
            const std::string name = entry->d_name;
            // The directory stream also lists the folder itself and its parent. Without this
            // filter an empty folder would never match IsEmpty.
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(directory);
    }
    return names;
}

// Copies the characters without a terminator, so "data" becomes 4 bytes. An empty text gives a
// zero-length array and not null, and saving treats those two differently.
corvane::Array<uint8_t>* Bytes(const std::string& text)
{
    auto* bytes = corvane::Array<uint8_t>::New(static_cast<int64_t>(text.size()));
    for (size_t i = 0; i < text.size(); ++i)
        (*bytes)[i] = static_cast<uint8_t>(text[i]);
    return bytes;
}

std::string Text(corvane::Array<uint8_t>* bytes)
{
    return bytes == nullptr ? "<none>" : std::string(bytes->Data(), bytes->Data() + bytes->GetLength());
}

class ZindleToolsTest : public kestrum::test::KitSceneTest
{
protected:
    // The mask holds one bit for each layer: 1 << 5 sees layer 5 alone, and -1 has every bit set
    // and sees them all.
    Camera* NewCamera(const char* name, int32_t cullingMask)
    {
        auto* camera = NewHost(name)->AddComponent<Camera>();
        camera->set_cullingMask(cullingMask);
        return camera;
    }
    // The tag is set on the engine object behind the script one, so the cast needs a camera whose
    // game object still has its native side.
    static void TagAsMainCamera(Camera* camera)
    {
        static_cast<Kestrum::GameObject*>(camera->get_gameObject()->GetNativePointer())->SetTag(kMainCameraTag);
    }

    // The engine frees a camera before the behaviours beside it when their object is destroyed
    // whole, and a behaviour then reaches the freed camera: event cameras go first.
    static void DestroyEventCameras(std::initializer_list<UICamera*> eventCameras)
    {
        for (UICamera* eventCamera : eventCameras)
            KestrumEngine::Object::DestroyImmediate(eventCamera);
    }

    // GoogleTest builds a new fixture for each test, so files saved by one test are not seen by
    // the next.
    kestrum::test::TemporaryFolder m_Folder;
};

TEST_F(ZindleToolsTest, OnlyPlainFileNamesAreSavedAndNothingLandsOutsideTheFolder)
{
    struct Row
    {
        std::u16string name;
        bool saved;
    };
    // A path beside the folder and not in it. It is used as a file name below, and the last check
    // of the test looks for a file there.
    const std::string outside = m_Folder.Path() + "-outside";
    const std::u16string outside16(outside.begin(), outside.end());
    const Row rows[] = {{u"a.bin", true},
                        {u"", false},
                        {u"../x", false},
                        {outside16, false},
                        {u"a/b", false},
                        {u"a\\b", false},
                        {u".", false},
                        {u"..", false},
                        {std::u16string(u"a\0b", 3), false},
                        {std::u16string(256, u'n'), false},
                        {std::u16string(255, u'n'), true}};
    for (const Row& row : rows)
    {
        // Each UTF-16 unit is cut down to one char for the trace, which is enough while the names
        // here are plain ASCII.
        SCOPED_TRACE(std::string(row.name.begin(), row.name.end()));
        // The error count keeps growing through the test, so only the difference around the save
        // is compared. The load further down runs after that difference is taken, and errors of
        // its own cannot disturb the row.
        const int errorsBefore = ErrorsContaining("Refused file name");
        // The length is passed along with the data because one name holds a zero character: read
        // up to its terminator it would be just "a", an acceptable name. The two long names sit on
        // either side of the limit, with 255 units accepted and 256 refused.
        corvane::String* name = corvane::String::NewUtf16(row.name.data(), row.name.size());
        EXPECT_EQ(KitFiles::SaveBytesIn(m_Folder.Path(), name, Bytes("data")), row.saved);
        EXPECT_EQ(ErrorsContaining("Refused file name") - errorsBefore, row.saved ? 0 : 1);
        if (!row.saved)
        {
            EXPECT_EQ(KitFiles::LoadBytesFrom(m_Folder.Path(), name), nullptr);
        }
    }
    // The listing has to match exactly, so it also shows that no temporary or wrongly named file
    // stayed behind. The set sorts "a.bin" before the run of n's.
    EXPECT_THAT(FolderContents(m_Folder.Path()), ElementsAre("a.bin", std::string(255, 'n')));
    EXPECT_FALSE(std::ifstream(outside).good());
}

TEST_F(ZindleToolsTest, SavedBytesReplaceTheFileWholeAndNoBytesDeleteIt)
{
    corvane::String* name = corvane::String::New("state.bin");
    ASSERT_TRUE(KitFiles::SaveBytesIn(m_Folder.Path(), name, Bytes("a longer first content")));
    // The second content is shorter on purpose. Writing 5 bytes over the old 22 without cutting
    // the file would load as "shortger first content".
    ASSERT_TRUE(KitFiles::SaveBytesIn(m_Folder.Path(), name, Bytes("short")));
    EXPECT_EQ(Text(KitFiles::LoadBytesFrom(m_Folder.Path(), name)), "short");
    EXPECT_TRUE(KitFiles::SaveBytesIn(m_Folder.Path(), name, Bytes("")));
    EXPECT_EQ(Text(KitFiles::LoadBytesFrom(m_Folder.Path(), name)), "");

    // Null in place of an array asks for deletion, and deleting succeeds whether or not the file
    // exists.
    EXPECT_TRUE(KitFiles::SaveBytesIn(m_Folder.Path(), name, nullptr));
    EXPECT_THAT(FolderContents(m_Folder.Path()), IsEmpty()) << "deleted, and no temporary file left";
    EXPECT_EQ(KitFiles::LoadBytesFrom(m_Folder.Path(), name), nullptr);
    EXPECT_TRUE(KitFiles::SaveBytesIn(m_Folder.Path(), name, nullptr)) << "nothing to delete is fine";
}

TEST_F(ZindleToolsTest, AWriteThatCannotHappenIsReportedAndLeavesNothing)
{
    // This folder is never made. The save must fail with a single error and must not create the
    // missing folder, which the listing of the parent would show.
    const std::string missing = m_Folder.Path() + "/missing";
    EXPECT_FALSE(KitFiles::SaveBytesIn(missing, corvane::String::New("a.bin"), Bytes("data")));
    EXPECT_EQ(ErrorsContaining("Could not create a file"), 1);
    EXPECT_THAT(FolderContents(m_Folder.Path()), IsEmpty());
}

TEST_F(ZindleToolsTest, FilesAreOffOnThePlatformsWithoutThem)
{
    // The platform is passed as a number, so the answers can be checked without running on those
    // platforms.
    EXPECT_FALSE(ZindleTools::CanUseFilesOn(3));
    EXPECT_FALSE(ZindleTools::CanUseFilesOn(5));
    EXPECT_TRUE(ZindleTools::CanUseFilesOn(8));
    EXPECT_TRUE(ZindleTools::CanUseFilesOn(13));
}

TEST_F(ZindleToolsTest, SmallValueOperations)
{
    EXPECT_EQ(ZindleTools::RandomInclusive(3, 3), 3);
    std::set<int32_t> seen;
    // With an even chance for both values, 200 draws miss one of them about twice in 2^200 runs,
    // so a failure here means that an end of the range is left out.
    for (int i = 0; i < 200; ++i)
        seen.insert(ZindleTools::RandomInclusive(1, 2));
    EXPECT_THAT(seen, ElementsAre(1, 2)) << "the upper end is included";
    // Halves go to the even neighbour: 0.5 becomes 0, 1.5 becomes 2 and -2.5 becomes -2. Rounding
    // away from zero would give 1, 2 and -3.
    EXPECT_EQ(ZindleTools::RoundVector(Vector3(0.5f, 1.5f, -2.5f)), Vector3(0, 2, -2));
    // The colour channels are multiplied by alpha, 1 * 0.5 = 0.5 and 0.5 * 0.5 = 0.25, while alpha
    // itself stays at 0.5.
    const KestrumEngine::Color premultiplied = ZindleTools::PremultiplyAlpha(KestrumEngine::Color(1, 0.5f, 0, 0.5f));
    EXPECT_FLOAT_EQ(premultiplied.r, 0.5f);
    EXPECT_FLOAT_EQ(premultiplied.g, 0.25f);
    EXPECT_FLOAT_EQ(premultiplied.a, 0.5f);

    GameObject* root = NewHost("Root");
    GameObject* child = NewHost("Child");
    child->get_transform()->set_parent(root->get_transform());
    EXPECT_EQ(ZindleTools::HierarchyPath(child)->ToUtf8(), "Root/Child");
    EXPECT_EQ(ZindleTools::HierarchyPath(nullptr)->ToUtf8(), "");
}

TEST_F(ZindleToolsTest, LayerCamerasPreferEventCamerasThenTheMainCameraThenAnyEnabledOne)
{
    constexpr int32_t kLayer = 5;
    // Main sees layer 5 only and Other sees layer 6 only, so each of the first lookups has one
    // possible answer, and layer 7 has none.
    Camera* main = NewCamera("Main", 1 << kLayer);
    TagAsMainCamera(main);
    Camera* other = NewCamera("Other", 1 << 6);
    EXPECT_EQ(ZindleTools::FindLayerCamera(kLayer), main);
    EXPECT_EQ(ZindleTools::FindLayerCamera(6), other);
    EXPECT_EQ(ZindleTools::FindLayerCamera(7), nullptr);

    // The event camera comes before the main camera, though both see the layer.
    Camera* ui = NewCamera("UI", 1 << kLayer);
    auto* uiEvents = ui->get_gameObject()->AddComponent<UICamera>();
    EXPECT_EQ(ZindleTools::FindLayerCamera(kLayer), ui);
    // With its object inactive the event camera no longer counts, and the search falls through to
    // the main camera.
    ui->get_gameObject()->SetActive(false);
    EXPECT_EQ(ZindleTools::FindLayerCamera(kLayer), main);

    // The last step takes enabled cameras only (the engine's main camera is an enabled one too).
    other->set_enabled(false);
    EXPECT_EQ(ZindleTools::FindLayerCamera(6), nullptr);
    DestroyEventCameras({uiEvents});
}

TEST_F(ZindleToolsTest, EventCamerasAreListedHighestDepthFirst)
{
    Camera* low = NewCamera("Low", -1);
    low->set_depth(2);
    Camera* high = NewCamera("High", -1);
    high->set_depth(5);
    auto* lowEvents = low->get_gameObject()->AddComponent<UICamera>();
    auto* highEvents = high->get_gameObject()->AddComponent<UICamera>();
    // The list is fetched once and read again after an object is switched off. Its count drops
    // from 2 to 1 through the same pointer, so the list is kept up to date in place. High is added
    // last but has the larger depth, 5 against 2, and so comes first.
    UICamera::CameraList* cameras = UICamera::get_eventCameras();
    ASSERT_EQ(cameras->count, 2);
    EXPECT_EQ(cameras->GetAt(0)->OwnCamera(), high);
    high->get_gameObject()->SetActive(false);
    ASSERT_EQ(cameras->count, 1);
    EXPECT_EQ(cameras->GetAt(0)->OwnCamera(), low);
    low->get_gameObject()->SetActive(false);
    DestroyEventCameras({lowEvents, highEvents});
}

TEST_F(ZindleToolsTest, OrthographicCornersSpanTheScreenAspect)
{
    ScreenManager* previous = GetScreenManager();
    // The screen lives on the stack while the global manager points at it, so the earlier manager
    // must be restored before the test returns. The checks in between are EXPECT and not ASSERT,
    // since an early return would skip that.
    kestrum::test::FixedScreen screen(200, 100);
    SetScreenManager(&screen);
    Camera* camera = NewCamera("Ortho", -1);
    camera->set_orthographic(true);
    // The orthographic size is half the view's height. At 200 by 100 the aspect is 2, so the view
    // reaches 1 up and down and 2 to each side.
    camera->set_orthographicSize(1);
    corvane::Array<Vector3>* corners = ZindleTools::CameraCornerPoints(camera, 0, nullptr);
    const Vector3 expected[4] = {{-2, -1, 0}, {-2, 1, 0}, {2, 1, 0}, {2, -1, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*corners)[i], expected[i]) << i;
    corvane::Array<Vector3>* edges = ZindleTools::CameraEdgePoints(camera, 3, nullptr);
    // Both calls fill the same array, so the corners had to be checked before the edges were asked
    // for. A caller that needs both must copy the first result.
    EXPECT_EQ(edges, corners) << "one shared array";
    EXPECT_EQ((*edges)[0], Vector3(-2, 0, 3));
    EXPECT_EQ((*edges)[1], Vector3(0, 1, 3));
    SetScreenManager(previous);
}

TEST_F(ZindleToolsTest, CompatibleActivationWakesChildrenOnlyWhenNoneIsActive)
{
    GameObject* parent = NewHost("Parent");
    GameObject* first = NewHost("First");
    GameObject* second = NewHost("Second");
    first->get_transform()->set_parent(parent->get_transform());
    second->get_transform()->set_parent(parent->get_transform());
    // Switching the parent off leaves First's own flag on, and that flag is what the activation
    // below finds.
    parent->SetActive(false);
    second->SetActive(false);
    ZindleTools::ActivateTree(parent->get_transform(), true);
    EXPECT_TRUE(parent->get_activeSelf());
    EXPECT_FALSE(second->get_activeSelf()) << "one child was already active by itself";

    // Now neither child is active by itself, so the same call wakes both of them.
    first->SetActive(false);
    parent->SetActive(false);
    ZindleTools::ActivateTree(parent->get_transform(), true);
    EXPECT_TRUE(first->get_activeSelf());
    EXPECT_TRUE(second->get_activeSelf());

    ZindleTools::SetChildrenActive(parent, false);
    EXPECT_FALSE(first->get_activeSelf());
    EXPECT_TRUE(ZindleTools::GetActive(parent));
    EXPECT_FALSE(ZindleTools::GetActive(first));
    // The cast gives the null pointer the GameObject type for the call. No object counts as not
    // active.
    EXPECT_FALSE(ZindleTools::GetActive(static_cast<GameObject*>(nullptr)));
}
}
