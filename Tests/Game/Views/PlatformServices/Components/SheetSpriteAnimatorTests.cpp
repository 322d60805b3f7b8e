// The sheet sprite animator: the frame rectangles of a sheet (rows of a fixed width, rows as wide
// as the texture, insets, sizing) with the sizes that have no frame, the frame timing with extras
// and random delays, the end of a clip and its one-shot callback, and shared materials.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/QuadUtility.h"
#include "Game/Views/PlatformServices/Components/SheetSpriteAnimator.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Rendering/Sprites/SpriteDefaultShader.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/MeshRenderer.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sheet_sprite_fixture
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;

// Filled by the static OnEnd, which has no test object to write to. SetUp empties it so that one
// test's ends are not counted in the next.
inline std::vector<std::string> g_SheetEnds;

// The target of the end callback. OnEnd is static, so the delegate needs no instance, and it
// records the state of onFinished at the moment of the call, which could not be seen afterwards.
class SheetEndProbe : public corvane::Object
{
    CORVANE_CLASS(SheetEndProbe, corvane::Object)
    static void OnEnd(SheetSpriteClip* clip, SheetSpriteAnimator* animator)
    {
        // The callback is cleared before it runs: playing again from it keeps the new one.
        g_SheetEnds.push_back(clip->name->ToUtf8() + (animator->onFinished == nullptr ? " cleared" : " still set"));
    }
};
}

// EndCallback looks OnEnd up by name and parameter count, which works only for a method listed
// here.
CORVANE_DEFINE_CLASS(sheet_sprite_fixture::SheetEndProbe, GameAssembly, "Tests", "SheetEndProbe", corvane::kClassPublic,
                     CORVANE_METHOD(OnEnd))

namespace sheet_sprite_fixture
{
// The helpers build on one another: a material with a sheet texture goes into a source, the source
// into a clip, and the clips into an animator's library. Nothing plays until a test calls
// SetLibrary or runs a frame, so a test can still change the clip or the animator after building
// them.
class SheetSpriteAnimatorTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_SheetEnds.clear();
    }
    // The texture's size matters, not its content: frame rectangles are in pixels and are divided
    // by this width and height to give UVs.
    KestrumEngine::Material* SheetMaterial(int32_t width, int32_t height)
    {
        auto* material = KestrumEngine::Material::New(SpriteShader());
        material->set_mainTexture(KestrumEngine::Texture2D::New(width, height));
        return material;
    }
    static KestrumEngine::Shader* SpriteShader()
    {
        return static_cast<KestrumEngine::Shader*>(GetScriptingWrapper(GetBuiltinSpriteDefaultShader()));
    }
    // Origin, frame size and insets are all in pixels. The origin is the lower-left corner of
    // frame 0, with y counted upwards, so y 192 with a height of 64 is the top row of a sheet 256
    // high.
    SheetSpriteSource* Source(KestrumEngine::Material* material, float originX, float originY, float frameWidth,
                              float frameHeight, float insetX = 0.0f, float insetY = 0.0f)
    {
        SheetSpriteSource* source = SheetSpriteSource::New();
        source->material = material;
        source->originX = originX;
        source->originY = originY;
        source->frameWidth = frameWidth;
        source->frameHeight = frameHeight;
        source->insetX = insetX;
        source->insetY = insetY;
        return source;
    }
    // With perRow at 0, the number of frames in a row follows from the texture's width instead of
    // being fixed.
    SheetSpriteClip* Clip(const char* name, SheetSpriteSource* source, int32_t frames, float duration, bool loop,
                          int32_t perRow = 0)
    {
        SheetSpriteClip* clip = SheetSpriteClip::New();
        clip->name = corvane::String::New(name);
        clip->source = source;
        clip->frameCount = frames;
        clip->duration = duration;
        clip->loop = loop;
        clip->framesPerRow = perRow;
        return clip;
    }
    // The library is assigned as a plain field, which does not start a clip. Tests pass it to
    // SetLibrary when they want the first clip at once, without waiting for Start.
    SheetSpriteAnimator* Animator(std::initializer_list<SheetSpriteClip*> clips, bool resize = false)
    {
        auto* library = KestrumEngine::ScriptableObject::CreateInstance<SheetSpriteLibrary>();
        library->clips = corvane::Array<SheetSpriteClip*>::New(static_cast<int64_t>(clips.size()));
        size_t i = 0;
        for (SheetSpriteClip* clip : clips)
            (*library->clips)[i++] = clip;
        auto* animator = GameObject::New(corvane::String::New("Sheet"))->AddComponent<SheetSpriteAnimator>();
        animator->resizeToFrame = resize;
        animator->library = library;
        return animator;
    }
    SheetSpriteFinished* EndCallback()
    {
        // The delegate has a null target because OnEnd is static. The 2 is OnEnd's parameter
        // count: the clip and the animator.
        return static_cast<SheetSpriteFinished*>(
            System::MulticastDelegate::New(corvane::ClassOf<SheetSpriteFinished>(), nullptr,
                                           *corvane::ClassOf<SheetEndProbe>().FindMethod("OnEnd", 2)));
    }
    // The lower-left UV of the shown frame, in pixels of a sheet of the width and height.
    static Vector2 FramePixel(SheetSpriteAnimator* animator, float width, float height)
    {
        // Vertex 0 is the lower-left corner of the quad and vertex 3 the upper-right one.
        // Multiplying a UV by the sheet's size turns it back into pixels.
        corvane::Array<Vector2>* uv = animator->get_OwnMesh()->get_uv();
        return Vector2((*uv)[0].x * width, (*uv)[0].y * height);
    }
};

// With two frames per row, frame 5 is row 2, column 1: x = 64 + 64 = 128 and y = 192 - 2 * 64 =
// 64. With rows as wide as the sheet, the first row holds (256 - 64) / 64 = 3 frames. Frame 6 is
// then the fourth in the second row, at x = 3 * 64 = 192, and frame 7 opens the third row at x =
// 0, y = 64.
TEST_F(SheetSpriteAnimatorTest, FrameRectanglesForRowsOfAFixedWidthAndRowsAsWideAsTheSheet)
{
    KestrumEngine::Material* material = SheetMaterial(256, 256);
    struct FrameCase
    {
        int32_t perRow;
        int32_t frame;
        float x, y;
    };
    const FrameCase cases[] = {
        {2, 0, 64.0f, 192.0f},
        {2, 1, 128.0f, 192.0f},
        {2, 2, 64.0f, 128.0f},
        {2, 5, 128.0f, 64.0f},
        // Rows as wide as the sheet from origin x 64: three frames, then rows of four from x = 0.
        {0, 0, 64.0f, 192.0f},
        {0, 2, 192.0f, 192.0f},
        {0, 3, 0.0f, 128.0f},
        {0, 6, 192.0f, 128.0f},
        {0, 7, 0.0f, 64.0f},
    };
    for (const FrameCase& row : cases)
    {
        SCOPED_TRACE(testing::Message() << "per row " << row.perRow << ", frame " << row.frame);
        SheetSpriteAnimator* animator =
            Animator({Clip("walk", Source(material, 64, 192, 64, 64), 12, 0.0f, true, row.perRow)});
        animator->SetLibrary(animator->library);
        // The rectangle is read straight after this call with no frame run, so playback cannot
        // move on to another frame first.
        animator->SetFrame(row.frame);
        const Vector2 at = FramePixel(animator, 256.0f, 256.0f);
        EXPECT_NEAR(at.x, row.x, 1e-3f);
        EXPECT_NEAR(at.y, row.y, 1e-3f);
        animator->get_gameObject()->SetActive(false);
    }
}

// The insets come off both sides: with 2 and 4 pixels, a 32 by 32 frame spans x 2 to 30 and y 4 to
// 28. The inner size, 28 by 24, becomes the local scale.
TEST_F(SheetSpriteAnimatorTest, InsetsShrinkTheFrameAndSizingTakesTheInnerPixelsOnce)
{
    KestrumEngine::Material* material = SheetMaterial(128, 64);
    SheetSpriteAnimator* animator =
        Animator({Clip("idle", Source(material, 0, 0, 32, 32, 2, 4), 4, 1.0f, true, 4)}, true);
    // A z other than 1, set before the animator is sized, shows that sizing leaves z alone.
    animator->get_transform()->set_localScale(KestrumEngine::Vector3(1.0f, 1.0f, 3.0f));
    animator->Awake();
    animator->SetLibrary(animator->library);
    corvane::Array<Vector2>* uv = animator->get_OwnMesh()->get_uv();
    EXPECT_NEAR((*uv)[0].x * 128.0f, 2.0f, 1e-4f);
    EXPECT_NEAR((*uv)[0].y * 64.0f, 4.0f, 1e-4f);
    EXPECT_NEAR((*uv)[3].x * 128.0f, 30.0f, 1e-4f);
    EXPECT_NEAR((*uv)[3].y * 64.0f, 28.0f, 1e-4f);
    const KestrumEngine::Vector3 scale = animator->get_transform()->get_localScale();
    EXPECT_EQ(scale.x, 28.0f);
    EXPECT_EQ(scale.y, 24.0f);
    EXPECT_EQ(scale.z, 3.0f) << "z is kept";
    // The new scale applies at once, with no frame run: 28 * 0.5 = 14.
    animator->set_PixelScale(0.5f);
    EXPECT_EQ(animator->get_transform()->get_localScale().x, 14.0f) << "a new pixel scale sizes again";
}

// SetLibrary shows frame 0 and SetFrame asks for frame 2, so a source that cannot give any frame
// logs twice. In the narrow sheet a row holds 32 / 64 = 0 whole frames. Frame 0 still works there,
// and only frame 2, which needs the row length, logs.
TEST_F(SheetSpriteAnimatorTest, SizesWithoutAFrameLogAndLeaveTheFrameAsItWas)
{
    KestrumEngine::Material* wide = SheetMaterial(256, 256);
    KestrumEngine::Material* narrow = SheetMaterial(32, 32);
    KestrumEngine::Material* bare = KestrumEngine::Material::New(SpriteShader());
    struct NoFrameCase
    {
        const char* what;
        SheetSpriteSource* source;
        int errors; // frame 0 needs no division: only a size below a pixel or no texture stops it
    };
    const NoFrameCase cases[] = {
        {"frame width 0", Source(wide, 0, 0, 0, 64), 2},
        {"frame height 0.5", Source(wide, 0, 0, 64, 0.5f), 2},
        {"no texture", Source(bare, 0, 0, 64, 64), 2},
        {"a sheet narrower than a frame", Source(narrow, 0, 0, 64, 64), 1},
    };
    for (const NoFrameCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        SheetSpriteAnimator* animator = Animator({Clip("broken", row.source, 4, 1.0f, true)});
        // Recording starts before SetLibrary, so that the error for frame 0 is counted too.
        kestrum::test::LogEntryRecorder log;
        animator->SetLibrary(animator->library);
        // Read after SetLibrary, because in the narrow case frame 0 is shown and may change the
        // quad. What must not change it is the failed SetFrame.
        const Vector2 before = (*animator->get_OwnMesh()->get_uv())[3];
        animator->SetFrame(2);
        int sheetErrors = 0;
        // Filtered by text, so log lines on other subjects do not change the count.
        for (const kestrum::test::LogEntryRecorder::Entry& entry : log.Entries())
            sheetErrors += entry.message.find("The sprite sheet") != std::string::npos ? 1 : 0;
        EXPECT_EQ(sheetErrors, row.errors);
        const Vector2 after = (*animator->get_OwnMesh()->get_uv())[3];
        EXPECT_EQ(after.x, before.x) << "frame 2 left the quad as it was";
        EXPECT_EQ(after.y, before.y);
        animator->get_gameObject()->SetActive(false);
    }
}
// The delay array may be shorter than the clip: it has two entries for four frames, and frames 2
// and 3 simply get no extra time.
TEST_F(SheetSpriteAnimatorTest, ALoopShowsEachFrameForItsShareAndExtrasThenWrapsToFrameZero)
{
    KestrumEngine::Material* material = SheetMaterial(256, 64);
    SheetSpriteClip* clip = Clip("spin", Source(material, 0, 0, 64, 64), 4, 1.0f, true);
    clip->extraDelays = corvane::Array<float>::New(2);
    (*clip->extraDelays)[1] = 0.5f;
    SheetSpriteAnimator* animator = Animator({clip});
    animator->SetLibrary(animator->library);
    // The base share is 1 s / 4 frames = 0.25 s. Frame 0 has no extra, because a new array starts
    // out as zeros.
    EXPECT_EQ(animator->get_FrameTimer(), 0.25f);
    // Eighths of a second are exact in binary floating point, so the timer reaches exactly 0 and
    // the step at which a frame changes does not depend on rounding.
    kestrum::test::FakePlayerLoop eighths(0.125f, 0.125f);
    std::vector<int32_t> shown;
    for (int frame = 0; frame < 13; ++frame)
    {
        eighths.RunFrame();
        shown.push_back(animator->get_CurrentFrame());
    }
    // A frame changes once its time has run out (the timer below 0); frame 1 shows 0.5 s longer.
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 0}));
    EXPECT_FALSE(animator->get_Finished());
}

// The start frame and the delays are drawn at random, so one attempt proves little; twenty make a
// value out of range likely to show. For four frames the start may be 0 to 2. The timer is the
// 0.25 s share plus a random part of at most 0.5 s.
TEST_F(SheetSpriteAnimatorTest, RandomDelaysAddUpToTheirSecondsAndRandomStartSkipsTheLastFrame)
{
    KestrumEngine::Material* material = SheetMaterial(256, 64);
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        SCOPED_TRACE(attempt);
        SheetSpriteClip* clip = Clip("flicker", Source(material, 0, 0, 64, 64), 4, 1.0f, true);
        clip->randomDelays = corvane::Array<float>::New(4);
        for (size_t i = 0; i < 4; ++i)
            (*clip->randomDelays)[i] = 0.5f;
        SheetSpriteAnimator* animator = Animator({clip});
        // Has to be set before SetLibrary, which uses the flag for its first clip and switches it
        // off.
        animator->randomStart = true;
        animator->SetLibrary(animator->library);
        EXPECT_FALSE(animator->randomStart) << "used once";
        EXPECT_GE(animator->get_CurrentFrame(), 0);
        EXPECT_LE(animator->get_CurrentFrame(), 2);
        EXPECT_GE(animator->get_FrameTimer(), 0.25f);
        EXPECT_LE(animator->get_FrameTimer(), 0.75f);
        animator->get_gameObject()->SetActive(false);
    }
}

// There is no later frame to wait for, so the clip counts as finished inside SetLibrary. The timer
// stays at 0 and the frames run afterwards change nothing.
TEST_F(SheetSpriteAnimatorTest, AOneFrameClipThatDoesNotLoopIsFinishedAtOnce)
{
    SheetSpriteAnimator* animator =
        Animator({Clip("still", Source(SheetMaterial(64, 64), 0, 0, 64, 64), 1, 1.0f, false)});
    animator->SetLibrary(animator->library);
    EXPECT_TRUE(animator->get_Finished());
    m_Loop->RunFrames(8);
    EXPECT_EQ(animator->get_CurrentFrame(), 0);
    EXPECT_EQ(animator->get_FrameTimer(), 0.0f);
}

// Two frames in 0.5 s get 0.25 s each. After Play the timer goes 0.125, 0, -0.125, which shows
// frame 1 with 0.125 s left. The fourth step brings it to 0, which is not yet past the end, and
// the fifth ends the clip and runs the callback.
TEST_F(SheetSpriteAnimatorTest, TheCallbackRunsOnceAtTheEndAndIsClearedBeforeItRuns)
{
    KestrumEngine::Material* material = SheetMaterial(128, 64);
    SheetSpriteAnimator* animator = Animator({Clip("pop", Source(material, 0, 0, 64, 64), 2, 0.5f, false)});
    kestrum::test::FakePlayerLoop eighths(0.125f, 0.125f);
    eighths.RunFrame(); // Start plays the first clip (with no callback)
    // Start has already made "pop" the current clip, so restart has to be true. Playing the
    // current clip without it changes nothing.
    animator->Play(corvane::String::New("pop"), EndCallback(), true);
    eighths.RunFrames(4);
    EXPECT_TRUE(g_SheetEnds.empty());
    EXPECT_EQ(animator->get_CurrentFrame(), 1);
    eighths.RunFrame();
    EXPECT_EQ(g_SheetEnds, std::vector<std::string>{"pop cleared"});
    EXPECT_TRUE(animator->get_Finished());
    EXPECT_EQ(animator->get_CurrentFrame(), 1) << "a finished animator stays on its last frame";
    // Far longer than the clip, so a callback that ran again on a finished animator would be
    // caught by the count.
    eighths.RunFrames(8);
    EXPECT_EQ(g_SheetEnds.size(), 1u);
}

TEST_F(SheetSpriteAnimatorTest, DestroyWhenFinishedRemovesTheObject)
{
    SheetSpriteAnimator* animator =
        Animator({Clip("burst", Source(SheetMaterial(128, 64), 0, 0, 64, 64), 2, 0.5f, false)});
    animator->destroyWhenFinished = true;
    // Taken while the animator still exists; afterwards the object can no longer be reached
    // through it.
    GameObject* object = animator->get_gameObject();
    animator->SetLibrary(animator->library);
    m_Loop->RunFrames(4);
    // Only the engine's equality tells that the object is gone, as the pointer keeps its old
    // value.
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(object, nullptr));
}

// Sharing the material is possible because the frame is chosen through the UVs of each animator's
// own mesh and not through the material. If the meshes were shared, or were the common quad, one
// animator's frame would show on the other.
TEST_F(SheetSpriteAnimatorTest, PlayersOfOneSheetShareItsMaterialAndOwnTheirMeshes)
{
    KestrumEngine::Material* material = SheetMaterial(128, 64);
    SheetSpriteSource* source = Source(material, 0, 0, 64, 64);
    SheetSpriteAnimator* first = Animator({Clip("a", source, 2, 1.0f, true)});
    SheetSpriteAnimator* second = Animator({Clip("a", source, 2, 1.0f, true)});
    first->SetLibrary(first->library);
    second->SetLibrary(second->library);
    auto* firstRenderer = first->get_gameObject()->GetComponent<KestrumEngine::MeshRenderer>();
    auto* secondRenderer = second->get_gameObject()->GetComponent<KestrumEngine::MeshRenderer>();
    EXPECT_EQ(firstRenderer->get_sharedMaterial(), material);
    EXPECT_EQ(secondRenderer->get_sharedMaterial(), material);
    EXPECT_NE(first->get_OwnMesh(), second->get_OwnMesh());
    EXPECT_NE(first->get_OwnMesh(), QuadUtility::GetSharedQuad());
    second->SetFrame(1);
    // Frame 1 begins at 64 / 128 = 0.5, while the first animator must still be at 0.
    EXPECT_NE((*first->get_OwnMesh()->get_uv())[0].x, (*second->get_OwnMesh()->get_uv())[0].x);
}

// No frame is run in this test, so a change of frame comes only from SetFrame or Play.
TEST_F(SheetSpriteAnimatorTest, PlayingAgainAndUnknownClipsAndEmptyLibraries)
{
    KestrumEngine::Material* material = SheetMaterial(256, 64);
    SheetSpriteAnimator* animator = Animator({Clip("run", Source(material, 0, 0, 64, 64), 4, 0.0f, true),
                                              Clip("jump", Source(material, 0, 0, 64, 64), 4, 0.0f, true)});
    animator->SetLibrary(animator->library);
    EXPECT_EQ(animator->get_CurrentClip()->name->ToUtf8(), "run") << "no name: the first clip";
    animator->SetFrame(2);
    animator->Play(corvane::String::New("run"));
    EXPECT_EQ(animator->get_CurrentFrame(), 2) << "the current clip without restart changes nothing";
    animator->Play(corvane::String::New("run"), nullptr, true);
    EXPECT_EQ(animator->get_CurrentFrame(), 0);
    // A different clip takes over without restart being asked for.
    animator->Play(corvane::String::New("jump"));
    EXPECT_EQ(animator->get_CurrentClip()->name->ToUtf8(), "jump");
    // A name that is not in the library raises an exception, a null name raises a different one,
    // and a library without clips is refused by SetLibrary, since there is no first clip to play.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { animator->Play(corvane::String::New("fly")); }),
              "ArgumentException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { animator->Play(nullptr); }), "ArgumentNullException");
    auto* empty = KestrumEngine::ScriptableObject::CreateInstance<SheetSpriteLibrary>();
    empty->clips = corvane::Array<SheetSpriteClip*>::New(0);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { animator->SetLibrary(empty); }), "InvalidOperationException");
}
}
