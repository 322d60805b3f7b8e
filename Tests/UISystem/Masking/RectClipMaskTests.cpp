/*
 * Follows what clip masks tell their clients and how graphics react to being culled. Noting
 * clients and a cull listener write into static lists, which the fixture empties before each test.
 * A test places masks and clients in canvas coordinates, runs a rebuild pass where one is needed,
 * and compares the exact notes or the renderer's cull state. Take removes one client's notes from
 * the shared list, so successive calls see just what is new.
 */
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/UISystem/EventSystem/UITestScripts.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Masking/MaskQueries.h"
#include "UISystem/Masking/MaskingRoles.h"
#include "UISystem/Masking/RectClipMask.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace clip_mask_test
{
using KestrumEngine::GameObject;
using KestrumEngine::Rect;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// A clip client that notes every call a clip mask makes on it, under its object's name (script
// objects run no C++ destructors, so the notes live outside them).
class NotingClipClient : public UIComponentBase, public IClipClient
{
    CORVANE_CLASS(NotingClipClient, UIComponentBase)

    void ApplyClipRect(Rect rect, bool valid) override { Note("clip", rect, valid); }
    void CullAgainst(Rect rect, bool valid) override { Note("cull", rect, valid); }
    KestrumEngine::RectTransform* get_clipTransform() override { return GetComponent<KestrumEngine::RectTransform>(); }
    void RefreshClipping() override { Calls().push_back(Name() + " refresh"); }

    // One list is shared by all clients, so each note starts with the object's name, as in "Client
    // clip 50,40 50x60". Notes of different clients stay in call order.
    static std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }

private:
    std::string Name() { return get_gameObject()->get_name()->ToUtf8(); }
    void Note(const char* what, Rect rect, bool valid)
    {
        std::ostringstream text;
        // A false flag adds " invalid" to the end, so one string comparison covers the call, the
        // rectangle and the flag.
        text << Name() << " " << what << " " << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height
             << (valid ? "" : " invalid");
        Calls().push_back(text.str());
    }
};

// Counts the culled states a graphic reports.
class CullNotes : public corvane::Object
{
    CORVANE_CLASS(CullNotes, corvane::Object)

    static std::vector<bool>& States()
    {
        static std::vector<bool> states;
        return states;
    }
    // Static because CullListener builds its delegate without a target object.
    static void OnCull(bool culled) { States().push_back(culled); }
};

class RectClipMaskTest : public graphic_test::GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        // The lists are static and outlive a test, so leftovers from an earlier one would show up
        // in the exact comparisons.
        CullNotes::States().clear();
        NotingClipClient::Calls().clear();
    }
    // A rect under the parent whose lower-left corner lies at (x, y) of the canvas.
    GameObject* PlacedRect(const char* name, GameObject* parent, float x, float y, float width, float height)
    {
        GameObject* host = NewRect(name, parent, Vector2(width, height));
        Place(host, x, y);
        return host;
    }
    void Place(GameObject* host, float x, float y)
    {
        // The position of a rect transform is that of its pivot. With the pivot in the lower-left
        // corner, the position set next is that corner. It goes through the canvas transform, so x
        // and y are canvas coordinates even for a rect nested below another mask.
        auto* rect = host->GetComponent<KestrumEngine::RectTransform>();
        rect->set_pivot(Vector2(0, 0));
        rect->set_position(m_Canvas->get_transform()->TransformPoint(Vector3(x, y, 0)));
    }
    RectClipMask* ClipMaskAt(GameObject* parent, float x, float y, float width, float height)
    {
        return PlacedRect("Clip", parent, x, y, width, height)->AddComponent<RectClipMask>();
    }
    NotingClipClient* ClientIn(RectClipMask* mask)
    {
        // The client's RefreshClipping merely notes the call and looks for no mask, so the client
        // has to be handed to the mask here.
        auto* client = NewRect("Client", mask->get_gameObject(), Vector2(10, 10))->AddComponent<NotingClipClient>();
        mask->AddClipTarget(client);
        return client;
    }
    static KestrumEngine::ScriptEventCallback<bool>* CullListener()
    {
        // The method is looked up by name and parameter count, so OnCull must stay registered in
        // the class definition at the end and keep its single parameter.
        return static_cast<KestrumEngine::ScriptEventCallback<bool>*>(
            System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::ScriptEventCallback<bool>>(), nullptr,
                                           *corvane::ClassOf<CullNotes>().FindMethod("OnCull", 1)));
    }
    // The client's notes since the last take, without its name.
    static std::vector<std::string> Take(NotingClipClient* client)
    {
        // The trailing space makes the whole name match, so "Clip" does not also take the notes of
        // an object called "Clip2". Clients with equal names cannot be told apart.
        const std::string prefix = client->get_gameObject()->get_name()->ToUtf8() + " ";
        std::vector<std::string> taken, kept;
        for (const std::string& call : NotingClipClient::Calls())
        {
            if (call.rfind(prefix, 0) == 0)
                taken.push_back(call.substr(prefix.size()));
            else
                kept.push_back(call);
        }
        // Notes of other clients go back in their old order for a later take.
        NotingClipClient::Calls().swap(kept);
        return taken;
    }
};

// A graphic added to an object that has no rect transform yet (a plain game object) has nothing to
// be clipped by, and adding it finds no clip mask instead of failing.
TEST_F(RectClipMaskTest, AGraphicWithoutARectTransformHasNoClipMask)
{
    auto* plain = KestrumEngine::GameObject::New(corvane::String::New("Plain"));
    auto* image = plain->AddComponent<KestrumEngine::UI::Image>();
    EXPECT_EQ(image->get_clipTransform(), nullptr);
    EXPECT_EQ(MaskQueries::FindClipMaskFor(image), nullptr);
}

// A client below two nested masks receives the overlap of both. For the first case x runs from 50
// to min(100, 150) and y from 40 to min(100, 140), giving 50 by 60. Masks that are apart or merely
// touch hand out a zero rectangle marked invalid.
TEST_F(RectClipMaskTest, NestedMasksHandTheirOverlapOutAndNothingWhenTheyDoNotMeet)
{
    struct Case
    {
        const char* name;
        Rect outer, inner;
        bool outerEnabled;
        std::string clip;
    };
    const Case cases[] = {
        {"overlap", Rect(0, 0, 100, 100), Rect(50, 40, 100, 100), true, "50,40 50x60"},
        {"inner inside", Rect(0, 0, 100, 100), Rect(10, 20, 30, 40), true, "10,20 30x40"},
        {"apart", Rect(0, 0, 50, 50), Rect(100, 100, 50, 50), true, "0,0 0x0 invalid"},
        {"touching edges", Rect(0, 0, 50, 50), Rect(50, 0, 50, 50), true, "0,0 0x0 invalid"},
        // A switched-off mask above still narrows the ones below it.
        {"outer off", Rect(0, 0, 100, 100), Rect(50, 40, 100, 100), false, "50,40 50x60"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RectClipMask* outer = ClipMaskAt(m_Canvas, c.outer.x, c.outer.y, c.outer.width, c.outer.height);
        RectClipMask* inner = ClipMaskAt(outer->get_gameObject(), c.inner.x, c.inner.y, c.inner.width, c.inner.height);
        // Switched before the client exists, because switching a mask makes the clients below it
        // refresh, and that note would come ahead of the expected two.
        outer->set_enabled(c.outerEnabled);
        NotingClipClient* client = ClientIn(inner);
        RunPass();
        // The clip call comes before the cull call, both with the same rectangle. Comparing the
        // whole list also shows that the pass made no further calls.
        EXPECT_EQ(Take(client), (std::vector<std::string>{"clip " + c.clip, "cull " + c.clip}));
        // Takes the inner mask and the client along, so the next case starts with the canvas
        // alone.
        KestrumEngine::Object::DestroyImmediate(outer->get_gameObject());
        // The destroyed client's last notes, from its masks going.
        NotingClipClient::Calls().clear();
    }
}

// Nothing moves between the two passes, yet both hand out the rectangle.
TEST_F(RectClipMaskTest, OnceATargetCameOrWentEveryPassHandsTheRectangleOutAgain)
{
    RectClipMask* mask = ClipMaskAt(m_Canvas, 0, 0, 100, 50);
    NotingClipClient* client = ClientIn(mask);
    RunPass();
    RunPass();
    EXPECT_EQ(Take(client),
              (std::vector<std::string>{"clip 0,0 100x50", "cull 0,0 100x50", "clip 0,0 100x50", "cull 0,0 100x50"}));
    mask->RemoveClipTarget(client);
    // Removal itself tells the client that it is no longer clipped, without waiting for a pass;
    // the pass after it then leaves the client alone.
    EXPECT_EQ(Take(client), (std::vector<std::string>{"clip 0,0 0x0 invalid"}));
    RunPass();
    EXPECT_TRUE(Take(client).empty());
    // Null targets are accepted by both calls and ignored.
    mask->RemoveClipTarget(nullptr);
    mask->AddClipTarget(nullptr);
}

TEST_F(RectClipMaskTest, SwitchingAMaskMakesTheClientsOnItsObjectAndBelowLookAgain)
{
    RectClipMask* mask = ClipMaskAt(m_Canvas, 0, 0, 100, 50);
    // This client sits on the mask's own object and is never added as a target, yet it is told to
    // refresh like the one below.
    auto* own = mask->get_gameObject()->AddComponent<NotingClipClient>();
    NotingClipClient* below = ClientIn(mask);
    mask->set_enabled(false);
    mask->set_enabled(true);
    // One refresh for switching off and one for switching on, made directly by the switch since no
    // pass runs here.
    EXPECT_EQ(Take(below), (std::vector<std::string>{"refresh", "refresh"}));
    EXPECT_EQ(Take(own), (std::vector<std::string>{"refresh", "refresh"}));
}

TEST_F(RectClipMaskTest, AGraphicOutsideIsCulledOnceAndComesBackWhenMovedInside)
{
    RectClipMask* mask = ClipMaskAt(m_Canvas, 0, 0, 100, 100);
    KestrumEngine::UI::Image* image = NewImage("Image", mask->get_gameObject(), Vector2(10, 10));
    // Listening starts before the first pass, so the first change of state is caught.
    image->get_cullChanged()->AddListener(CullListener());
    Place(image->get_gameObject(), 200, 200);
    EXPECT_EQ(image->get_parentClipMask(), mask);
    RunPass();
    EXPECT_TRUE(image->get_canvasRenderer()->get_cull());
    RunPass();
    // The second pass finds the image still outside and reports nothing, since the event fires on
    // a change and not per pass.
    EXPECT_EQ(CullNotes::States(), (std::vector<bool>{true}));

    // At (10, 10) the 10 by 10 image lies fully within the 100 by 100 mask.
    Place(image->get_gameObject(), 10, 10);
    RunPass();
    EXPECT_FALSE(image->get_canvasRenderer()->get_cull());
    EXPECT_EQ(CullNotes::States(), (std::vector<bool>{true, false}));
}

TEST_F(RectClipMaskTest, TheMaskOnAGraphicsOwnObjectClipsItAndLeavingTheSubtreeEndsTheClipping)
{
    RectClipMask* outer = ClipMaskAt(m_Canvas, 0, 0, 100, 100);
    KestrumEngine::UI::Image* image = NewImage("Image", outer->get_gameObject(), Vector2(10, 10));
    // The search for a clip mask begins at the graphic's own object, so this one is found ahead of
    // the outer mask.
    auto* own = image->get_gameObject()->AddComponent<RectClipMask>();
    EXPECT_EQ(image->get_parentClipMask(), own);

    // The image's own mask moves along with it, so the two still coincide. It is the empty overlap
    // with the outer mask that culls the image.
    Place(image->get_gameObject(), 500, 500);
    RunPass();
    EXPECT_TRUE(image->get_canvasRenderer()->get_cull());
    image->set_takesMasking(false);
    // Dropping the mask also ends the culling at once, with no pass in between.
    image->RefreshClipMask();
    EXPECT_EQ(image->get_parentClipMask(), nullptr);
    EXPECT_FALSE(image->get_canvasRenderer()->get_cull());

    image->set_takesMasking(true);
    image->RefreshClipMask();
    EXPECT_EQ(image->get_parentClipMask(), own);
    // A disabled mask remains the image's clip mask, even after the move out of the outer mask.
    own->set_enabled(false);
    image->get_transform()->SetParent(m_Canvas->get_transform());
    EXPECT_EQ(image->get_parentClipMask(), own);
    // Once the component is gone and the image hangs directly under the canvas, no clip mask is
    // left to find.
    KestrumEngine::Object::DestroyImmediate(own);
    image->get_transform()->SetParent(m_Canvas->get_transform());
    image->RefreshClipMask();
    EXPECT_EQ(image->get_parentClipMask(), nullptr);
}
}

// Both classes are registered with the script runtime; OnCull is listed so that CullListener can
// find it by name.
CORVANE_DEFINE_CLASS(clip_mask_test::NotingClipClient, ui_test::UITestsAssembly, "ClipMaskTests", "NotingClipClient",
                     corvane::kClassPublic)
CORVANE_DEFINE_CLASS(clip_mask_test::CullNotes, ui_test::UITestsAssembly, "ClipMaskTests", "CullNotes",
                     corvane::kClassPublic, CORVANE_METHOD(OnCull))
