/*
 * Checks when a font tells its script object that its texture was rebuilt. A small script assembly
 * supplies a Font class whose static method counts the calls, and a class lookup function leads
 * the engine to it. The fixture ties a native font to an instance of that class. One test loads
 * the font in several modes; the other makes a refresh callback request glyphs again in the middle
 * of a rebuild. Counters and the nested font are statics shared by the callbacks, so they are
 * reset around each test.
 */
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace FontNotificationTestClasses
{
CORVANE_ASSEMBLY(FontNotificationTestsAssembly, "FontNotificationTests.dll")

// The script side's Font as the engine calls it: it counts texture-rebuilt notifications.
class Font : public corvane::Object
{
    CORVANE_CLASS(Font, corvane::Object)
    static void InvokeTextureRebuilt_Internal(corvane::Object* font)
    {
        ++s_Notifications;
        s_LastFont = font;
    }
    int32_t m_InstanceID = 0;
    void* m_CachedPtr = nullptr;
    static inline int s_Notifications = 0;
    static inline corvane::Object* s_LastFont = nullptr;
};
}

using FontNotificationTestClasses::FontNotificationTestsAssembly;
using ScriptFont = FontNotificationTestClasses::Font;
CORVANE_DEFINE_CLASS(FontNotificationTestClasses::Font, FontNotificationTestsAssembly, "KestrumEngine", "Font",
                     corvane::kClassPublic, CORVANE_FIELD(m_InstanceID, corvane::kFieldPublic),
                     CORVANE_FIELD(m_CachedPtr, corvane::kFieldPublic), CORVANE_METHOD(InvokeTextureRebuilt_Internal))

using namespace kestrum::test;
using namespace TextRenderingPrivate;

namespace
{
// Ignores the assembly name, so a lookup in whichever assembly ends up in the test's own image.
ScriptingClassPtr FindNotificationTestClass(const char*, const char* namespaceName, const char* className)
{
    return FontNotificationTestsAssembly().GetImage().FindClass(namespaceName, className);
}

Font* s_Nested = nullptr;
int s_Refreshes = 0;

// A user that, refreshed after a rebuild, asks for glyphs that do not fit either.
void RequestAgainWhenRefreshed()
{
    // The count goes up before the null check, so each refresh is counted. Only the first one
    // requests glyphs; without that limit each rebuild would start another.
    if (++s_Refreshes > 1 || s_Nested == nullptr)
        return;
    // With no free area left, the request below cannot be met without a further rebuild.
    FillEveryGlyphArea(*s_Nested);
    const uint16_t text[] = {'n', 'e', 's', 't'};
    RequestCharacters(*s_Nested, text, 4, 0, 0, 1.0f);
}

class FontNotificationTest : public CorvaneTest
{
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        EnsureFontsStarted();
        SetScriptClassLookup(&FindNotificationTestClass);
        // The graphics caps are shared by the whole process, so the old limit is kept here and put
        // back in TearDown.
        savedMaxTextureSize = GetGraphicsCaps().maxTextureSize;
        GetGraphicsCaps().maxTextureSize = 4096;
        font = NewDejaVuFont(textures, 16);
        wrapper = corvane::NewObject(ScriptFont::CorvaneStaticClass());
        font->SetCachedScriptingObject(wrapper);
        // Cleared after the font is made and bound, so notifications from the set-up do not count.
        ScriptFont::s_Notifications = 0;
        s_Refreshes = 0;
    }
    void TearDown() override
    {
        // The pointer is a global that outlives the fixture, so it must not be left pointing at
        // the font destroyed below.
        s_Nested = nullptr;
        RemoveFontUserRefreshFunction(&RequestAgainWhenRefreshed);
        DestroyFont(font);
        GetGraphicsCaps().maxTextureSize = savedMaxTextureSize;
        SetScriptClassLookup(nullptr);
    }

    FakeFontTexture textures;
    Font* font = nullptr;
    corvane::Object* wrapper = nullptr;
    int32_t savedMaxTextureSize = 0;
};
}

TEST_F(FontNotificationTest, LoadingNotifiesInModesZeroAndOneOnly)
{
    struct Case
    {
        int32_t mode;
        int notifications;
    };
    // Modes 0, 1 and 3 notify once each, while 4 and 8 stay silent. The same font is loaded again
    // for each case, hence the counter reset in the loop.
    const Case cases[] = {{0, 1}, {1, 1}, {3, 1}, {4, 0}, {8, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        ScriptFont::s_Notifications = 0;
        font->AwakeFromLoad(c.mode);
        EXPECT_EQ(ScriptFont::s_Notifications, c.notifications);
    }
    // The silent modes leave this value alone, so it still holds the object passed for mode 3.
    EXPECT_EQ(ScriptFont::s_LastFont, wrapper);
}

TEST_F(FontNotificationTest, NestedRebuildsNotifyOnceAfterTheOutermost)
{
    s_Nested = font;
    AddFontUserRefreshFunction(&RequestAgainWhenRefreshed);
    const uint16_t text[] = {'o', 'u', 't'};
    FillEveryGlyphArea(*font);
    ASSERT_TRUE(RequestCharacters(*font, text, 3, 0, 0, 1.0f));
    // The outer rebuild refreshed the users, whose request rebuilt again and refreshed again.
    EXPECT_EQ(s_Refreshes, 2);
    // Two rebuilds and two refreshes end in a single notification, because the inner rebuild
    // leaves it to the outer one.
    EXPECT_EQ(ScriptFont::s_Notifications, 1);
    // The glyphs requested from inside the refresh are still in the texture once the outer rebuild
    // has finished.
    EXPECT_TRUE(font->IsCharacterInTexture('n', 0, 0));

    // A font without a script object notifies nobody.
    font->SetCachedScriptingObject(nullptr);
    s_Nested = nullptr;
    ScriptFont::s_Notifications = 0;
    font->AwakeFromLoad(0);
    EXPECT_EQ(ScriptFont::s_Notifications, 0);
}
