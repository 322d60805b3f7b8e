/*
 * Lets animation curves drive three things on renderers: the material in a slot, shader properties
 * in the renderer's own property sheet, and the sprite of a sprite renderer. GenerateBinding first
 * packs a property path into a 32-bit attribute, BindValue then turns that into the attribute kept
 * in the BoundCurve, and the getters and setters decode it again on each access. For shader
 * properties the low bits change meaning on the way, from name hash to property identifier, so the
 * accessors need an attribute that went through BindValue. The binding objects are held in
 * file-level pointers, filled by the register functions and cleared by the unregister functions.
 */
#include "Runtime/Animation/Bindings/RendererAnimationBinding.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Interfaces/IEnlighten.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cstring>
#include <string>

namespace
{
constexpr char kMaterialSlotPrefix[] = "m_Materials.Array.data[";
constexpr char kMaterialPropertyPrefix[] = "material.";
// Lightmap indices from here on mean "no realtime lightmap".
constexpr uint16_t kFirstNonRealtimeLightmapIndex = 0xFFFE;

// Non-null from registration until the matching unregister call, which is how a repeated
// registration is noticed.
RendererAnimationBinding* s_MaterialSlotBinding = nullptr;
RendererMaterialAnimationBinding* s_MaterialPropertyBinding = nullptr;
SpriteRendererAnimationBinding* s_SpriteBinding = nullptr;

// Its identifier is what an animated property is compared with to find realtime emission.
FastPropertyName s_EmissionColorName;

int InitializeEmissionColorName()
{
    s_EmissionColorName.Init("_EmissionColor");
    return 0;
}
// Exists only so that the initializer runs during static initialization. It must stay below
// s_EmissionColorName: objects in one source file are constructed in order of definition, so the
// name is constructed before Init is called on it.
const int s_EmissionColorNameRegistered = InitializeEmissionColorName();

// The cast is unchecked: the bound target must be a non-null Renderer, which fits the class ID
// these bindings are registered under.
Renderer& TargetRenderer(const BoundCurve& bind)
{
    return *static_cast<Renderer*>(bind.targetObject);
}

// The decimal index that closes with "]" and ends the text; false for anything else.
bool ParseSlotIndex(const char* text, int32_t& index)
{
    const bool negative = *text == '-';
    if (negative)
        ++text;
    // At least one digit is required, so "]" and "-]" are both refused.
    if (*text < '0' || *text > '9')
        return false;
    // 64 bits wide, so the step that passes INT32_MAX can't overflow before it is tested: the
    // largest result is 2147483647 * 10 + 9. For "12]" the value goes 1, 12 and the loop stops at
    // the bracket.
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
    {
        value = value * 10 + (*text - '0');
        if (value > INT32_MAX)
            return false;
    }
    // The second character is read only if the first is the bracket, so the test never runs past
    // the terminator.
    if (text[0] != ']' || text[1] != '\0')
        return false;
    index = static_cast<int32_t>(negative ? -value : value);
    return true;
}

// The component a letter names (x, y, z, w or r, g, b, a), or -1.
int ComponentOfLetter(char letter, bool& isColor)
{
    // The two sets share no letter, so a match settles both results: 'g' gives component 1 with
    // isColor true, 'z' gives component 2 with isColor false. When nothing matches, isColor is
    // left as it was.
    const char* const vectorLetters = "xyzw";
    const char* const colorLetters = "rgba";
    for (int component = 0; component < 4; ++component)
    {
        if (letter == vectorLetters[component] || letter == colorLetters[component])
        {
            isColor = letter == colorLetters[component];
            return component;
        }
    }
    return -1;
}

// Meant for bound attributes, whose low 28 bits are an identifier; before BindValue the same bits
// hold a name hash.
FastPropertyName PropertyOf(uint32_t attribute)
{
    return FastPropertyName(static_cast<int32_t>(attribute & RendererMaterialAnimationBinding::kPropertyMask));
}

// The mask leaves two bits, so the result is 0 to 3 and can index a four-element array unchecked:
// 0x60000025 gives 0x20000000 >> 28 = 2.
int ComponentOf(uint32_t attribute)
{
    return static_cast<int>((attribute & RendererMaterialAnimationBinding::kComponentMask) >>
                            RendererMaterialAnimationBinding::kComponentShift);
}

bool IsWholeFloat(uint32_t attribute)
{
    return (attribute & RendererMaterialAnimationBinding::kWholeFloatBit) != 0;
}

// The sheet's value of the property, when it holds one of the attribute's kind.
bool ReadSheetValue(const ShaderPropertySheet& sheet, uint32_t attribute, float& value)
{
    const FastPropertyName name = PropertyOf(attribute);
    // Vectors and floats are looked up under separate kinds, so a property stored as the other
    // kind counts as not found. On false, value is untouched.
    if (!IsWholeFloat(attribute))
    {
        const int index = sheet.FindPropertyIndex(ShaderPropertySheet::kVectorKind, name);
        if (index < 0)
            return false;
        const Vector4f vector = sheet.GetVectorAt(index);
        const float components[] = {vector.x, vector.y, vector.z, vector.w};
        value = components[ComponentOf(attribute)];
        return true;
    }
    // A whole float that also carries the colour bit has no value in the sheet; SetFloatValue
    // likewise writes nothing for it.
    if ((attribute & RendererMaterialAnimationBinding::kColorComponentBit) != 0)
        return false;
    const int index = sheet.FindPropertyIndex(ShaderPropertySheet::kFloatKind, name);
    if (index < 0)
        return false;
    value = sheet.GetFloatAt(index);
    return true;
}

// Runs after every property write and drops out early unless the write was component 2 of the
// emission colour on a renderer with a realtime lightmap.
void UpdateRealtimeEmission(Renderer& renderer, const ShaderPropertySheet& sheet, uint32_t attribute)
{
    // The blue component is written last of the colour's three, so one update per colour change.
    if (IsWholeFloat(attribute) || ComponentOf(attribute) != 2 || PropertyOf(attribute) != s_EmissionColorName)
        return;
    if (renderer.GetRealtimeLightmapIndex() >= kFirstNonRealtimeLightmapIndex)
        return;
    IEnlighten* realtimeGI = GetEnlightenRuntimeManager();
    if (realtimeGI == nullptr)
        return;
    // Read back from the sheet because the attribute covers one component, while the update takes
    // the whole vector.
    const int index = sheet.FindPropertyIndex(ShaderPropertySheet::kVectorKind, s_EmissionColorName);
    if (index >= 0)
        realtimeGI->UpdateRendererEmission(renderer, sheet.GetVectorAt(index));
}
}

void RendererAnimationBinding::SetPPtrValue(const BoundCurve& bind, int32_t instanceID) const
{
    Renderer& renderer = TargetRenderer(bind);
    // A negative slot such as -2 is stored as 0xFFFFFFFE and becomes -2 again here, so the lower
    // bound is needed as well as the upper one.
    const int32_t index = static_cast<int32_t>(bind.attribute);
    // Animation never grows the material array.
    if (index >= 0 && index < renderer.GetMaterialCount())
        renderer.SetMaterial(instanceID, index);
}

int32_t RendererAnimationBinding::GetPPtrValue(const BoundCurve& bind) const
{
    const Renderer& renderer = TargetRenderer(bind);
    const int32_t index = static_cast<int32_t>(bind.attribute);
    return index >= 0 && index < renderer.GetMaterialCount() ? renderer.GetMaterial(index) : 0;
}

bool RendererAnimationBinding::GenerateBinding(const char* attribute, bool pptrCurve, GenericBinding& outBinding) const
{
    // The size of the array less its terminator compares just the 23 characters of the prefix,
    // leaving the index and bracket to ParseSlotIndex.
    if (!pptrCurve || std::strncmp(attribute, kMaterialSlotPrefix, sizeof(kMaterialSlotPrefix) - 1) != 0)
        return false;
    int32_t index = 0;
    // Of the negative indices only -1 is refused here; others bind but match no slot when read or
    // written.
    if (!ParseSlotIndex(attribute + sizeof(kMaterialSlotPrefix) - 1, index) || index == -1)
        return false;
    outBinding.attribute = static_cast<uint32_t>(index);
    return true;
}

// The target isn't consulted, so a slot the renderer lacks still binds; the range is tested on
// each access, against the material count of that moment. The result is the class of object the
// slot holds.
int32_t RendererAnimationBinding::BindValue(Object&, const GenericBinding& inputBinding, BoundCurve& bound) const
{
    bound.attribute = inputBinding.attribute;
    return Material::kClassID;
}

// Looks where an animated value would be first, in the renderer's sheet, then in the materials by
// slot order. The first material that has the property decides, and 0 is returned if none does.
float RendererMaterialAnimationBinding::GetFloatValue(const BoundCurve& bind) const
{
    Renderer& renderer = TargetRenderer(bind);
    float value = 0.0f;
    if (const ShaderPropertySheet* sheet = renderer.GetCustomProperties();
        sheet != nullptr && ReadSheetValue(*sheet, bind.attribute, value))
        return value;

    const FastPropertyName name = PropertyOf(bind.attribute);
    for (int32_t i = 0; i < renderer.GetMaterialCount(); ++i)
    {
        // An empty slot resolves to null and is passed over, as is a material without the
        // property.
        Material* material = PPtr<Material>(renderer.GetMaterial(i)).Deref();
        if (material == nullptr || !material->HasProperty(name))
            continue;
        if (IsWholeFloat(bind.attribute))
            return material->GetFloat(name);
        // Vector properties are read through the colour getter too, so "z" and "b" both return
        // color.b.
        const ColorRGBAf color = material->GetColor(name);
        const float components[] = {color.r, color.g, color.b, color.a};
        return components[ComponentOf(bind.attribute)];
    }
    return 0.0f;
}

// Creates the property sheet on first use, so even the first write leaves the materials alone.
void RendererMaterialAnimationBinding::SetFloatValue(const BoundCurve& bind, float value) const
{
    Renderer& renderer = TargetRenderer(bind);
    ShaderPropertySheet& sheet = renderer.GetOrCreateCustomProperties();
    const uint32_t attribute = bind.attribute;
    const FastPropertyName name = PropertyOf(attribute);
    const uint8_t flags = (attribute & kColorComponentBit) != 0 ? ShaderPropertySheet::kColorFlag : 0;
    if (!IsWholeFloat(attribute))
        sheet.SetVectorComponent(name, ComponentOf(attribute), Vector4f(0.0f, 0.0f, 0.0f, 0.0f), flags, value);
    else if ((attribute & kColorComponentBit) == 0)
        sheet.SetFloat(name, value);
    // Hashed after the write so that the hash covers the new value; the emission update follows
    // because it reads that value from the sheet.
    sheet.ComputeHash();
    UpdateRealtimeEmission(renderer, sheet, attribute);
}

bool RendererMaterialAnimationBinding::GenerateBinding(const char* attribute, bool pptrCurve,
                                                       GenericBinding& outBinding) const
{
    if (pptrCurve || std::strncmp(attribute, kMaterialPropertyPrefix, sizeof(kMaterialPropertyPrefix) - 1) != 0)
        return false;
    const char* property = attribute + sizeof(kMaterialPropertyPrefix) - 1;
    // The first dot splits name from component: "_Color.g" gives "_Color" and component 1, so the
    // attribute is the name hash with 0x10000000 and 0x40000000 added. Without a dot the whole
    // text names a float.
    const char* dot = std::strchr(property, '.');
    if (dot == nullptr)
    {
        outBinding.attribute = kWholeFloatBit | GetPropertyNameHash(property);
        // BindValue can only turn the hash back into a property if the name is registered.
        FastPropertyName::LookupOrRegister(property);
        return true;
    }
    // Exactly one letter after the dot names the component.
    if (dot[1] == '\0' || dot[2] != '\0')
        return false;
    bool isColor = false;
    const int component = ComponentOfLetter(dot[1], isColor);
    if (component < 0)
        return false;
    // Copied because the hash and the registration need the name terminated where the dot stands.
    const std::string name(property, dot);
    outBinding.attribute = GetPropertyNameHash(name.c_str()) | (static_cast<uint32_t>(component) << kComponentShift) |
                           (isColor ? kColorComponentBit : 0u);
    FastPropertyName::LookupOrRegister(name.c_str());
    return true;
}

int32_t RendererMaterialAnimationBinding::BindValue(Object&, const GenericBinding& inputBinding,
                                                    BoundCurve& bound) const
{
    FastPropertyName property;
    PropertyIDFromNameHash(property, inputBinding.attribute & kPropertyMask);
    // A name the registry does not know, or one whose identifier does not fit the attribute, would
    // animate some other property.
    if (property.index < 0 || (static_cast<uint32_t>(property.index) & ~kPropertyMask) != 0)
        return -1;
    // The top four bits, which hold component and kind, are carried over: a blue component,
    // 0x60000000, of the property with identifier 37 becomes 0x60000025.
    bound.attribute = (inputBinding.attribute & ~kPropertyMask) | static_cast<uint32_t>(property.index);
    return kBindFloat;
}

void SpriteRendererAnimationBinding::SetPPtrValue(const BoundCurve& bind, int32_t instanceID) const
{
    static_cast<SpriteRenderer*>(bind.targetObject)->SetSprite(instanceID);
}

int32_t SpriteRendererAnimationBinding::GetPPtrValue(const BoundCurve& bind) const
{
    return static_cast<SpriteRenderer*>(bind.targetObject)->GetSprite().GetInstanceID();
}

bool SpriteRendererAnimationBinding::GenerateBinding(const char* attribute, bool pptrCurve,
                                                     GenericBinding& outBinding) const
{
    if (!pptrCurve || std::strcmp(attribute, "m_Sprite") != 0)
        return false;
    // There is a single property to animate, so the attribute has nothing to tell apart.
    outBinding.attribute = 0;
    return true;
}

int32_t SpriteRendererAnimationBinding::BindValue(Object&, const GenericBinding& inputBinding, BoundCurve& bound) const
{
    bound.attribute = inputBinding.attribute;
    return Sprite::kClassID;
}

void RegisterRendererAnimationBindings()
{
    IAnimation* animation = GetZerezerAnimation();
    // One pointer stands for both bindings, as they are created and cleared together. Without an
    // animation module nothing is created, and a later call can still register.
    if (animation == nullptr || s_MaterialSlotBinding != nullptr)
        return;
    s_MaterialSlotBinding = KS_NEW(RendererAnimationBinding, MemoryLabel::Renderer)();
    s_MaterialPropertyBinding = KS_NEW(RendererMaterialAnimationBinding, MemoryLabel::Renderer)();
    animation->RegisterAnimationBinding(Renderer::kClassID, RendererAnimationBinding::kCustomBindingType,
                                        s_MaterialSlotBinding);
    animation->RegisterAnimationBinding(Renderer::kClassID, RendererMaterialAnimationBinding::kCustomBindingType,
                                        s_MaterialPropertyBinding);
}

// The animation module was given these same pointers, so no curve may be evaluated through them
// after this call. Clearing them lets a later registration start afresh.
void UnregisterRendererAnimationBindings()
{
    KS_DELETE(s_MaterialSlotBinding, MemoryLabel::Renderer);
    KS_DELETE(s_MaterialPropertyBinding, MemoryLabel::Renderer);
    s_MaterialSlotBinding = nullptr;
    s_MaterialPropertyBinding = nullptr;
}

void RegisterSpriteRendererAnimationBinding()
{
    IAnimation* animation = GetZerezerAnimation();
    if (animation == nullptr || s_SpriteBinding != nullptr)
        return;
    s_SpriteBinding = KS_NEW(SpriteRendererAnimationBinding, MemoryLabel::Renderer)();
    animation->RegisterAnimationBinding(SpriteRenderer::kClassID, SpriteRendererAnimationBinding::kCustomBindingType,
                                        s_SpriteBinding);
}

// Independent of the two renderer bindings, with its own pointer and the same rule: no use of the
// binding after this.
void UnregisterSpriteRendererAnimationBinding()
{
    KS_DELETE(s_SpriteBinding, MemoryLabel::Renderer);
    s_SpriteBinding = nullptr;
}
