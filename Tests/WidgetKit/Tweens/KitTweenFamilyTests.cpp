/*
 * Checks what each kind of tween writes to its target and how the Begin calls prepare one. Many
 * tests set the two end values and call ApplyProgress with a chosen factor, so no frame has to run
 * and the result is plain interpolation. The others go through Begin, which hands back a tween on
 * the target object; with no duration it writes the end value at once, except for volume, which
 * keeps running. The scene offers widgets, a mesh, a light, a camera and an audio source as
 * targets, because some tweens choose where to write by what they find.
 */
#include "ScriptAPI/Audio/AudioSource.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Light.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/MeshRenderer.h"
#include "Tests/Support/UI/KitPanelScene.h"
#include "WidgetKit/Tweens/KitTweenAlpha.h"
#include "WidgetKit/Tweens/KitTweenBegin.h"
#include "WidgetKit/Tweens/KitTweenCamera.h"
#include "WidgetKit/Tweens/KitTweenColor.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"
#include "WidgetKit/Tweens/KitTweenRotation.h"
#include "WidgetKit/Tweens/KitTweenScale.h"
#include "WidgetKit/Tweens/KitTweenSize.h"
#include "WidgetKit/Tweens/KitTweenTransform.h"
#include "WidgetKit/Tweens/KitTweenVolume.h"
#include "WidgetKit/Widgets/KitTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace kit_tween_family_tests
{
using kestrum::test::KitTestQuad;
using KestrumEngine::Color;
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

class KitTweenFamilyTest : public kestrum::test::KitPanelScene
{
protected:
    // Gives every widget the same known size, 100 by 100, before a tween touches it.
    KitTestQuad* NewWidget(const char* name)
    {
        auto* quad = NewHost(name)->AddComponent<KitTestQuad>();
        quad->ApplySize(100, 100);
        return quad;
    }
};

TEST_F(KitTweenFamilyTest, BeginReusesOnlyTheGroupZeroTweenAndAlwaysRunsForward)
{
    GameObject* host = NewHost("Host");
    auto* designed = host->AddComponent<KitTweenScale>();
    // Begin looks for a tween of group 0. With only a group 2 tween on the object it has to add a
    // second component, which the count of 2 confirms.
    designed->groupId = 2;
    KitTweenScale* started = KitTweener::Begin<KitTweenScale>(host, 0.5f);
    EXPECT_NE(started, designed) << "a tween of another group is left alone";
    EXPECT_EQ(host->GetComponents<KitTweenScale>()->GetLength(), 2u);
    EXPECT_EQ(designed->groupId, 2);

    // Puts the tween into a state that Begin must undo: running backward, part of the way along
    // and with another repeat mode. Anything left over would start the next run wrongly.
    started->PlayBackward();
    started->progress = 0.7f;
    started->repeatMode = 2;
    EXPECT_EQ(KitTweener::Begin<KitTweenScale>(host, 0.25f), started) << "the group-0 one behind it is reused";
    // The rate is one over the duration, 1 / 0.25 = 4, and the positive sign means forward.
    EXPECT_FLOAT_EQ(started->get_stepPerSecond(), 4.0f) << "forward again, for the new duration";
    EXPECT_EQ(started->progress, 0.0f);
    EXPECT_EQ(started->repeatMode, 0);
    EXPECT_FALSE(started->started);
    EXPECT_TRUE(started->get_enabled());
    EXPECT_EQ(host->GetComponents<KitTweenScale>()->GetLength(), 2u);

    // A duration of zero cannot be divided by, so a fixed rate of 1000 per second is used, enough
    // to cover the whole way in one ordinary frame.
    EXPECT_FLOAT_EQ(KitTweener::Begin<KitTweenScale>(host, 0.0f)->get_stepPerSecond(), 1000.0f);
}

TEST_F(KitTweenFamilyTest, OvershootingFactorsMovePositionsButNeverAlphaOrColour)
{
    KitTestQuad* widget = NewWidget("Widget");
    auto* position = widget->get_gameObject()->AddComponent<KitTweenPosition>();
    position->startValue = Vector3(0.0f, 0.0f, 0.0f);
    position->endValue = Vector3(10.0f, 0.0f, 0.0f);
    // The factor is not held to 1 for positions: 0 + 10 * 1.5 = 15. Easings that swing past the
    // end depend on this.
    position->ApplyProgress(1.5f, false);
    EXPECT_EQ(widget->get_transform()->get_localPosition(), Vector3(15.0f, 0.0f, 0.0f));

    auto* alpha = widget->get_gameObject()->AddComponent<KitTweenAlpha>();
    alpha->startValue = 1.0f;
    alpha->endValue = 0.5f;
    // Unheld, the factor would give 1 - 0.5 * 1.5 = 0.25. The expected 0.5 shows that it is
    // limited to 1 first.
    alpha->ApplyProgress(1.5f, false);
    EXPECT_FLOAT_EQ(widget->get_color().a, 0.5f);

    auto* colour = widget->get_gameObject()->AddComponent<KitTweenColor>();
    colour->startValue = Color(0.0f, 0.0f, 0.0f, 1.0f);
    colour->endValue = Color(0.5f, 0.5f, 0.5f, 1.0f);
    // The same limit for colours: without it each channel would reach 0.75 and not 0.5.
    colour->ApplyProgress(1.5f, false);
    EXPECT_EQ(widget->get_color(), Color(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(KitTweenFamilyTest, AlphaGoesToTheWidgetOrElseToTheRenderersMaterial)
{
    KitTestQuad* widget = NewWidget("Widget");
    // A duration of zero writes the end value inside Begin, so the result can be read without
    // running a frame.
    KitTweenAlpha::Begin(widget->get_gameObject(), 0.0f, 0.25f);
    EXPECT_FLOAT_EQ(widget->get_color().a, 0.25f);

    GameObject* mesh = NewHost("Mesh");
    auto* renderer = mesh->AddComponent<KestrumEngine::MeshRenderer>();
    renderer->set_sharedMaterial(NewMaterial("Mesh material"));
    // The three channels differ from each other and from zero, so a tween that wrote a whole new
    // colour and not just alpha would be noticed.
    renderer->get_material()->set_color(Color(0.2f, 0.4f, 0.6f, 1.0f));
    KitTweenAlpha::Begin(mesh, 0.0f, 0.5f);
    EXPECT_EQ(renderer->get_material()->get_color(), Color(0.2f, 0.4f, 0.6f, 0.5f)) << "red, green and blue kept";
}

TEST_F(KitTweenFamilyTest, ALightTweenedToBlackTurnsOff)
{
    GameObject* lamp = NewHost("Lamp");
    auto* light = lamp->AddComponent<KestrumEngine::Light>();
    // Only red, green and blue are added up. Alpha is 1 here, and counting it would keep a black
    // light on.
    KitTweenColor::Begin(lamp, 0.0f, Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(light->get_enabled());
    // The sum is now 0.02, above the limit, and the same light comes back on: the tween switches
    // it both ways.
    KitTweenColor::Begin(lamp, 0.0f, Color(0.0f, 0.02f, 0.0f, 1.0f));
    EXPECT_TRUE(light->get_enabled()) << "channels adding up above 0.01 light it";
}

TEST_F(KitTweenFamilyTest, HeightsRoundHalvesToEven)
{
    KitTestQuad* widget = NewWidget("Widget");
    auto* height = widget->get_gameObject()->AddComponent<KitTweenHeight>();
    height->startValue = 100;
    height->endValue = 101;
    // Between 100 and 101 the factor 0.5 gives 100.5, which goes to the even 100, while 0.51 gives
    // 100.51 and goes to 101.
    const std::pair<float, int32_t> rows[] = {{0.5f, 100}, {0.51f, 101}, {0.0f, 100}, {1.0f, 101}};
    for (const auto& [factor, written] : rows)
    {
        height->ApplyProgress(factor, false);
        EXPECT_EQ(widget->get_height(), written) << factor;
    }
}

TEST_F(KitTweenFamilyTest, AWidthTweenAsksTheTableAboveToLayOutAndForgetsTheRequestWithoutOne)
{
    KestrumEngine::GameObject* tableHost = NewHost("Table");
    // The table's object stays inactive, so the tween's search upward has to find a table that is
    // switched off as well.
    tableHost->SetActive(false);
    auto* table = tableHost->AddComponent<KitTable>();
    KitTestQuad* widget = NewWidget("Cell");
    widget->get_transform()->set_parent(tableHost->get_transform());
    auto* width = widget->get_gameObject()->AddComponent<KitTweenWidth>();
    width->startValue = 100;
    width->endValue = 300;
    width->updateTable = true;
    // Cleared just before the step, so that a true value afterwards can only come from the tween.
    table->layoutPending = false;
    // A quarter of the way from 100 to 300 is 150.
    width->ApplyProgress(0.25f, false);
    EXPECT_EQ(widget->get_width(), 150);
    EXPECT_TRUE(table->layoutPending);
    EXPECT_EQ(width->tweenedTable, table);

    // The value operations copy between the widget and the two ends.
    widget->set_width(120);
    // The order matters. The start takes the widget's 120 first, and then the widget is set to the
    // end value of 300. The other way round the start would read 300.
    width->SetStartToCurrentValue();
    width->SetCurrentValueToEnd();
    EXPECT_EQ(width->startValue, 120);
    EXPECT_EQ(width->get_width(), 300);

    KitTestQuad* loose = NewWidget("Loose");
    auto* alone = loose->get_gameObject()->AddComponent<KitTweenWidth>();
    alone->updateTable = true;
    alone->ApplyProgress(1.0f, true);
    EXPECT_FALSE(alone->updateTable) << "no table above: the request is dropped";
}

TEST_F(KitTweenFamilyTest, StartingWithoutADurationJumpsToTheEndAndStaysOff)
{
    KitTestQuad* widget = NewWidget("Widget");
    GameObject* object = widget->get_gameObject();
    auto* camera = object->AddComponent<KestrumEngine::Camera>();
    // Both parts of a row are functions, so each tween starts only when the loop reaches its row.
    // They hold references to the locals above and must not outlive this test.
    struct Row
    {
        const char* kind;
        std::function<KitTweener*()> begin;
        std::function<bool()> atEnd;
    };
    // All rows share one object that carries both a widget and a camera, so every kind finds its
    // target there. The orthographic row passes -1 to show that a negative duration acts like
    // zero. Most checks compare floats exactly, since the end value is written as given; the
    // rotation goes through a quaternion and back to degrees, so it is allowed 0.01.
    const Row rows[] = {
        {"alpha", [&] { return KitTweenAlpha::Begin(object, 0.0f, 0.3f); },
         [&] { return widget->get_color().a == 0.3f; }},
        {"colour", [&] { return KitTweenColor::Begin(object, 0.0f, Color(1.0f, 0.0f, 0.0f, 0.3f)); },
         [&] { return widget->get_color() == Color(1.0f, 0.0f, 0.0f, 0.3f); }},
        {"field of view", [&] { return KitTweenFOV::Begin(object, 0.0f, 30.0f); },
         [&] { return camera->get_fieldOfView() == 30.0f; }},
        {"orthographic size", [&] { return KitTweenOrthoSize::Begin(object, -1.0f, 7.0f); },
         [&] { return camera->get_orthographicSize() == 7.0f; }},
        {"height", [&] { return KitTweenHeight::Begin(widget, 0.0f, 60); }, [&] { return widget->get_height() == 60; }},
        {"width", [&] { return KitTweenWidth::Begin(widget, 0.0f, 70); }, [&] { return widget->get_width() == 70; }},
        {"position", [&] { return KitTweenPosition::Begin(object, 0.0f, Vector3(3.0f, 4.0f, 0.0f)); },
         [&] { return widget->get_transform()->get_localPosition() == Vector3(3.0f, 4.0f, 0.0f); }},
        {"scale", [&] { return KitTweenScale::Begin(object, 0.0f, Vector3(2.0f, 2.0f, 2.0f)); },
         [&] { return widget->get_transform()->get_localScale() == Vector3(2.0f, 2.0f, 2.0f); }},
        {"rotation",
         [&] { return KitTweenRotation::Begin(object, 0.0f, KestrumEngine::Quaternion::Euler(0.0f, 0.0f, 90.0f)); },
         [&] { return std::abs(widget->get_transform()->get_localRotation().get_eulerDegrees().z - 90.0f) < 0.01f; }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.kind);
        KitTweener* tween = row.begin();
        // An ASSERT stops the test here, because the lines below would use the null pointer.
        ASSERT_NE(tween, nullptr);
        EXPECT_TRUE(row.atEnd());
        EXPECT_FALSE(tween->get_enabled());
    }
}

TEST_F(KitTweenFamilyTest, AVolumeTweenFadesFromTheCurrentVolumeAndSilencesTheSourceBelowHearing)
{
    GameObject* speaker = NewHost("Speaker");
    auto* source = speaker->AddComponent<KestrumEngine::AudioSource>();
    source->set_volume(0.8f);
    // Unlike the kinds in the table above, this one leaves the source at 0.8 and stays enabled
    // even without a duration. The start value is read from the source, not passed in.
    KitTweenVolume* fade = KitTweenVolume::Begin(speaker, 0.0f, 0.0f);
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->get_enabled()) << "no duration still runs the fade rather than jumping";
    EXPECT_FLOAT_EQ(source->get_volume(), 0.8f);
    EXPECT_FLOAT_EQ(fade->startValue, 0.8f);

    // The volume is 0.8 * (1 - factor): 0.4 at 0.5 and 0.008 at 0.99, where the source is already
    // switched off though not yet at zero. The last row goes back to 0.25, where 0.6 must switch
    // the source on again.
    const struct
    {
        float factor;
        float volume;
        bool playing;
    } rows[] = {{0.5f, 0.4f, true}, {0.99f, 0.008f, false}, {1.0f, 0.0f, false}, {0.25f, 0.6f, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.factor);
        fade->ApplyProgress(row.factor, false);
        EXPECT_NEAR(source->get_volume(), row.volume, 1e-5f);
        EXPECT_EQ(source->get_enabled(), row.playing);
    }
}

TEST_F(KitTweenFamilyTest, AVolumeTweenWithoutASourceReportsItAndStops)
{
    GameObject* mute = NewHost("Mute");
    // The duration is a full second, so the tween being off comes from the missing source and not
    // from a jump to the end.
    KitTweenVolume* fade = KitTweenVolume::Begin(mute, 1.0f, 0.5f);
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->get_enabled());
    EXPECT_EQ(fade->startValue, 0.0f) << "nothing to read: silent";
    EXPECT_EQ(ErrorsContaining(KitTweenVolume::kNoSourceError), 1);
    // The step looks for a source again and logs once more. The count includes the earlier error,
    // hence 2.
    fade->ApplyProgress(1.0f, true);
    EXPECT_EQ(ErrorsContaining(KitTweenVolume::kNoSourceError), 2) << "every lookup that finds none says so";
}

TEST_F(KitTweenFamilyTest, APositionTweenMovesAnAnchoredWidgetsAnchors)
{
    KitTestQuad* frame = NewWidget("Frame");
    KitTestQuad* widget = NewWidget("Anchored");
    widget->get_transform()->set_parent(frame->get_transform());
    // The left and bottom links start at 10 and the right and top ones at -10, all measured from
    // the frame.
    widget->SetAnchorTarget(frame->get_gameObject(), 10, 10, -10, -10);
    auto* tween = widget->get_gameObject()->AddComponent<KitTweenPosition>();
    const Vector3 from = widget->get_transform()->get_localPosition();
    tween->startValue = from;
    // The end is set relative to where the anchoring left the widget, so the move is 20 to the
    // right wherever that is. Left goes from 10 to 30 and right from -10 to 10; moving both sides
    // equally keeps the width.
    tween->endValue = from + Vector3(20.0f, 0.0f, 0.0f);
    tween->ApplyProgress(1.0f, true);
    EXPECT_EQ(widget->leftLink->pixelOffset, 30);
    EXPECT_EQ(widget->rightLink->pixelOffset, 10);
    EXPECT_EQ(widget->bottomLink->pixelOffset, 10) << "no vertical move, the vertical anchors stay";
}

TEST_F(KitTweenFamilyTest, ATransformTweenReparentsOnlyOnTheFinishingStep)
{
    GameObject* mover = NewHost("Mover");
    GameObject* start = NewHost("Start");
    GameObject* end = NewHost("End");
    // Start stays at the origin, so halfway to 10 is 5 on the x axis.
    end->get_transform()->set_position(Vector3(10.0f, 0.0f, 0.0f));
    KitTweenTransform* tween = KitTweenTransform::Begin(mover, 1.0f, start->get_transform(), end->get_transform());
    tween->reparentOnFinish = true;
    tween->ApplyProgress(0.5f, false);
    EXPECT_EQ(mover->get_transform()->get_position(), Vector3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(mover->get_transform()->get_parent(), nullptr);
    // The finishing step passes true as its second argument, and the mover then becomes a child of
    // End. The earlier step at 0.5 passed false and left it without a parent.
    tween->ApplyProgress(1.0f, true);
    EXPECT_EQ(mover->get_transform()->get_parent(), end->get_transform());
}
}
