/*
 * Pins down who is told when a font's texture is rebuilt, and in what order. Static handlers on a
 * small registered script class append a line to a shared list; the tests wrap them in delegates,
 * subscribe them to the class-wide event or to one font's own callback, fire the rebuild and
 * compare the list. Both the list and the event are static, so the fixture resets them around each
 * test.
 */
#include "Platform/Corvane/Assembly.h"
#include "ScriptAPI/Text/Font.h"
#include "ScriptAPI/UI/Canvas.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace FontRebuildTestClasses
{
CORVANE_ASSEMBLY(FontRebuildTestsAssembly, "ScriptAPIFontRebuildTests.dll")

// Script handlers of a font's texture rebuild; each records its name and the font it was given.
class RebuildObserver : public corvane::Object
{
    CORVANE_CLASS(RebuildObserver, corvane::Object)
    static void OnAnyFont(KestrumEngine::Font* font) { s_Calls.push_back("any " + NameOf(font)); }
    static void OnAnyFontAgain(KestrumEngine::Font* font) { s_Calls.push_back("again " + NameOf(font)); }
    // The font's own callbacks take no argument, so their entries carry no instance ID.
    static void OnOwnFirst() { s_Calls.push_back("own first"); }
    static void OnOwnSecond() { s_Calls.push_back("own second"); }
    static std::string NameOf(KestrumEngine::Font* font)
    {
        return font != nullptr ? std::to_string(font->m_InstanceID) : "null";
    }
    static inline std::vector<std::string> s_Calls;
};
}

// Registers the handlers under their names, which is what lets the fixture look them up by string.
// A new handler has to be listed here as well as declared.
CORVANE_DEFINE_CLASS(FontRebuildTestClasses::RebuildObserver, FontRebuildTestClasses::FontRebuildTestsAssembly,
                     "FontRebuildTests", "RebuildObserver", corvane::kClassPublic, CORVANE_METHOD(OnAnyFont),
                     CORVANE_METHOD(OnAnyFontAgain), CORVANE_METHOD(OnOwnFirst), CORVANE_METHOD(OnOwnSecond))

namespace
{
using FontRebuildTestClasses::RebuildObserver;
using KestrumEngine::Font;
using KestrumEngine::FontTextureRebuildCallback;
using KestrumEngine::FontTextureRebuiltHandler;

class FontTextureRebuiltTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        RebuildObserver::s_Calls.clear();
    }
    // The event is static and would otherwise carry its handlers into the next test.
    void TearDown() override { Font::s_TextureRebuilt = nullptr; }

    static System::MulticastDelegate* Handler(const corvane::Class& type, const char* method, int parameters)
    {
        // The target is null because the handlers are static. The lookup result is dereferenced at
        // once, so name and parameter count must match a registered method.
        return System::MulticastDelegate::New(type, nullptr,
                                              *corvane::ClassOf<RebuildObserver>().FindMethod(method, parameters));
    }
    static Font* NewFont(int32_t instanceID)
    {
        auto* font = static_cast<Font*>(corvane::NewObject(corvane::ClassOf<Font>()));
        font->m_InstanceID = instanceID;
        return font;
    }
};

TEST_F(FontTextureRebuiltTest, TheClassWideHandlersRunBeforeTheFontsOwnCallbacks)
{
    const corvane::Class& handlerClass = corvane::ClassOf<FontTextureRebuiltHandler>();
    const corvane::Class& callbackClass = corvane::ClassOf<FontTextureRebuildCallback>();
    // Kept in a variable because the same delegate is passed to the removal below.
    System::MulticastDelegate* any = Handler(handlerClass, "OnAnyFont", 1);
    Font::add_textureRebuilt(any);
    Font::add_textureRebuilt(Handler(handlerClass, "OnAnyFontAgain", 1));
    Font* font = NewFont(7);
    font->m_FontTextureRebuildCallback = static_cast<FontTextureRebuildCallback*>(System::MulticastDelegate::Combine(
        Handler(callbackClass, "OnOwnFirst", 0), Handler(callbackClass, "OnOwnSecond", 0)));
    // This font gets no callback of its own, so a rebuild of it must reach the class-wide handlers
    // alone.
    Font* other = NewFont(8);

    Font::InvokeTextureRebuilt_Internal(font);
    Font::InvokeTextureRebuilt_Internal(other);
    Font::remove_textureRebuilt(any);
    Font::InvokeTextureRebuilt_Internal(font);
    // The first rebuild gives four entries, the second two for font 8, and the third three,
    // because OnAnyFont has been removed by then while font 7 keeps its own callbacks.
    EXPECT_EQ(RebuildObserver::s_Calls,
              (std::vector<std::string>{"any 7", "again 7", "own first", "own second", "any 8", "again 8", "again 7",
                                        "own first", "own second"}));
}

TEST_F(FontTextureRebuiltTest, AHandlerOfAnotherDelegateTypeIsRefusedAndTheEventKept)
{
    System::MulticastDelegate* other = Handler(corvane::ClassOf<KestrumEngine::WillRenderCanvases>(), "OnOwnFirst", 0);
    // With the event still empty there is nothing to combine with, so the refusal comes from the
    // cast to the event's type.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { Font::add_textureRebuilt(other); }), "InvalidCastException");
    EXPECT_EQ(Font::s_TextureRebuilt, nullptr);

    // Over a handler already there, the class library refuses to combine delegates of two types.
    System::MulticastDelegate* kept = Handler(corvane::ClassOf<FontTextureRebuiltHandler>(), "OnAnyFont", 1);
    Font::add_textureRebuilt(kept);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { Font::add_textureRebuilt(other); }), "ArgumentException");
    // The same delegate object must still be there, not an equal copy or a partly combined one.
    EXPECT_EQ(Font::s_TextureRebuilt, kept);
    // A null font still reaches the class-wide handler, and the step for the font's own callbacks
    // is passed over without an exception.
    Font::InvokeTextureRebuilt_Internal(nullptr);
    EXPECT_EQ(RebuildObserver::s_Calls, std::vector<std::string>{"any null"});
}
}
