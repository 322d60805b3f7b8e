/*
 * Builds GUI contents and keeps shared ones for callers that have only a text or an image at hand.
 * Each New allocates the object and then runs the matching Construct method. Temp refills a shared
 * instance instead of allocating a content, so a caller must finish with it, or copy it, before
 * asking for the same kind again. The shared instances exist once the class initializer has run,
 * which the methods using them ensure first.
 */
#include "ScriptAPI/IMGUI/GUIContent.h"

#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
namespace
{
GUIContent* AllocateContent()
{
    return static_cast<GUIContent*>(corvane::NewObject(GUIContent::CorvaneStaticClass()));
}
}

GUIContent* GUIContent::New()
{
    GUIContent* content = AllocateContent();
    content->Construct();
    return content;
}

GUIContent* GUIContent::New(corvane::String* text)
{
    GUIContent* content = AllocateContent();
    content->ConstructWithText(text);
    return content;
}

GUIContent* GUIContent::New(GUIContent* other)
{
    GUIContent* content = AllocateContent();
    content->ConstructCopy(other);
    return content;
}

void GUIContent::Construct()
{
    m_Text = corvane::String::New("");
    m_Tooltip = corvane::String::New("");
}

void GUIContent::ConstructWithText(corvane::String* text)
{
    m_Text = text;
    m_Tooltip = corvane::String::New("");
}

// The copy is shallow: it holds the same text, image and tooltip objects. Refilling the source
// afterwards leaves the copy as it was, so a copy can outlast a shared temporary content.
void GUIContent::ConstructCopy(GUIContent* other)
{
    GUIContent& source = corvane::Required(other);
    m_Text = source.m_Text;
    m_Image = source.m_Image;
    m_Tooltip = source.m_Tooltip;
}

// Registered below as the class initializer. The shared contents are separate objects, so filling
// the text one leaves the image one alone.
void GUIContent::Initialize()
{
    s_Text = New();
    s_Image = New();
    s_TextImage = New();
    none = New(corvane::String::New(""));
}

GUIContent* GUIContent::Temp(corvane::String* text)
{
    // s_Text is null until the initializer has run.
    corvane::EnsureClassInitialized(CorvaneStaticClass());
    s_Text->m_Text = text;
    s_Text->m_Tooltip = corvane::String::New("");
    return s_Text;
}

GUIContent* GUIContent::Temp(corvane::Object* image)
{
    corvane::EnsureClassInitialized(CorvaneStaticClass());
    s_Image->m_Image = image;
    s_Image->m_Tooltip = corvane::String::New("");
    return s_Image;
}

// Only the fields are dropped. The shared objects stay, so the next Temp call can fill them again.
void GUIContent::ClearStaticCache()
{
    corvane::EnsureClassInitialized(CorvaneStaticClass());
    s_Text->m_Text = nullptr;
    s_Text->m_Tooltip = corvane::String::New("");
    s_Image->m_Image = nullptr;
    s_Image->m_Tooltip = corvane::String::New("");
    s_TextImage->m_Text = nullptr;
    s_TextImage->m_Image = nullptr;
}

GUIContent* GUIContent::get_none()
{
    corvane::EnsureClassInitialized(CorvaneStaticClass());
    return none;
}

using corvane::kFieldPrivate;
using corvane::kFieldPublic;

// The casts pick one Temp overload each, as both share a name.
CORVANE_DEFINE_CLASS(GUIContent, KestrumEngineAssembly, "KestrumEngine", "GUIContent",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(m_Text, kFieldPrivate),
                     CORVANE_FIELD(m_Image, kFieldPrivate), CORVANE_FIELD(m_Tooltip, kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Text, kFieldPrivate), CORVANE_STATIC_FIELD(s_Image, kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_TextImage, kFieldPrivate), CORVANE_STATIC_FIELD(none, kFieldPublic),
                     corvane::WithInitializer(&GUIContent::Initialize),
                     CORVANE_METHOD_NAMED(".ctor", &GUIContent::Construct),
                     CORVANE_METHOD_NAMED(".ctor", &GUIContent::ConstructWithText),
                     CORVANE_METHOD_NAMED(".ctor", &GUIContent::ConstructCopy), CORVANE_METHOD(get_text),
                     CORVANE_METHOD(set_text),
                     CORVANE_METHOD_NAMED("Temp", static_cast<GUIContent* (*)(corvane::String*)>(&GUIContent::Temp)),
                     CORVANE_METHOD_NAMED("Temp", static_cast<GUIContent* (*)(corvane::Object*)>(&GUIContent::Temp)),
                     CORVANE_METHOD(ClearStaticCache))
}
