/*
 * Gives script code access to an engine material by forwarding to natives found by signature
 * string. Most property access ends in a call that takes an integer ID: the name overloads turn
 * the string into an ID through ToID and then call the ID overload of the same name. Texture
 * offset and scale are the exception and send the string itself. The main colour and main texture
 * members are shorthands that supply a fixed property name and join the same paths. No property
 * value is cached here, so a read goes to the engine each time.
 */
#include "ScriptAPI/Rendering/Material.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Bindings/InternalCallForms.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Textures/Texture.h"

namespace KestrumEngine
{
namespace
{
using TextureTiling = void(Material*, corvane::String*, Vector2*);

// Shared by SetTextureOffset and set_baseTextureOffset. There is no ID form of this native, so the
// name goes through as a string. The offset is passed as the address of the local copy, which is
// valid until the call returns.
void SetTextureOffsetByName(Material* material, corvane::String* propertyName, Vector2 offset)
{
    KS_INTERNAL_CALL("KestrumEngine.Material::INTERNAL_CALL_SetTextureOffset(KestrumEngine.Material,System.String,"
                     "KestrumEngine.Vector2&)",
                     TextureTiling)
    (material, propertyName, &offset);
}

// The scale counterpart, with the same function type, so the signature string alone tells the two
// natives apart. Mixing up the strings would still compile.
void SetTextureScaleByName(Material* material, corvane::String* propertyName, Vector2 scale)
{
    KS_INTERNAL_CALL("KestrumEngine.Material::INTERNAL_CALL_SetTextureScale(KestrumEngine.Material,System.String,"
                     "KestrumEngine.Vector2&)",
                     TextureTiling)
    (material, propertyName, &scale);
}
}

// Works in two steps: allocate the script object, then let the engine make its material and bind
// the two. The object must not be used between the steps, as it has no engine material yet. A bare
// nullptr argument is ambiguous with the copying overload, so a null shader has to be passed as a
// typed Shader pointer.
Material* Material::New(Shader* shader)
{
    auto* material = static_cast<Material*>(corvane::NewObject(corvane::ClassOf<Material>()));
    Internal_CreateWithShader(material, shader);
    return material;
}

// Same two steps as the shader overload, but the engine half receives an existing material to copy
// from. The new object is the first argument and the source the second.
Material* Material::New(Material* source)
{
    auto* material = static_cast<Material*>(corvane::NewObject(corvane::ClassOf<Material>()));
    Internal_CreateWithMaterial(material, source);
    return material;
}

// Static, with the new object as an explicit first argument, because it completes an object that
// New has just allocated.
void Material::Internal_CreateWithShader(Material* material, Shader* shader)
{
    KS_INTERNAL_CALL("KestrumEngine.Material::Internal_CreateWithShader(KestrumEngine.Material,KestrumEngine.Shader)",
                     void(Material*, Shader*))
    (material, shader);
}

void Material::Internal_CreateWithMaterial(Material* material, Material* source)
{
    KS_INTERNAL_CALL(
        "KestrumEngine.Material::Internal_CreateWithMaterial(KestrumEngine.Material,KestrumEngine.Material)",
        void(Material*, Material*))
    (material, source);
}

// Static because the ID depends on the name alone, not on a material. It is defined here, where
// Shader is a complete type, so the inline name overloads in the header can use it with only a
// forward declaration of Shader.
int32_t Material::ToID(corvane::String* propertyName)
{
    return Shader::PropertyToID(propertyName);
}

Shader* Material::get_shader()
{
    return KS_INTERNAL_CALL("KestrumEngine.Material::get_shader()", Shader * (Material*))(this);
}

void Material::set_shader(Shader* shader)
{
    KS_INTERNAL_CALL("KestrumEngine.Material::set_shader(KestrumEngine.Shader)", void(Material*, Shader*))
    (this, shader);
}

// Builds the name string and looks up its ID on each call. Code that reads the colour often can
// keep the ID from Shader::PropertyToID and call the ID overload of GetColor instead.
Color Material::get_color()
{
    return GetColor(corvane::String::New(kMainColorProperty));
}

void Material::set_color(Color color)
{
    SetColor(corvane::String::New(kMainColorProperty), color);
}

// Addresses the "_MainTex" property by name. get_mainTexture in the header is a second name for
// this method, so a change here affects both.
Texture* Material::get_baseTexture()
{
    return GetTexture(corvane::String::New(kMainTextureProperty));
}

void Material::set_baseTexture(Texture* texture)
{
    SetTexture(corvane::String::New(kMainTextureProperty), texture);
}

// Goes straight to the by-name helper, so unlike set_baseTexture it makes no ID lookup.
void Material::set_baseTextureOffset(Vector2 offset)
{
    SetTextureOffsetByName(this, corvane::String::New(kMainTextureProperty), offset);
}

void Material::set_baseTextureScale(Vector2 scale)
{
    SetTextureScaleByName(this, corvane::String::New(kMainTextureProperty), scale);
}

// The end point for colours and vectors alike: SetVector by name converts the name, repacks the
// vector as a colour and arrives here. Vector4(1, 2, 3, 4) is sent as r 1, g 2, b 3, a 4.
void Material::SetColor(int32_t nameID, Color color)
{
    KS_INTERNAL_CALL("KestrumEngine.Material::INTERNAL_CALL_SetColor(KestrumEngine.Material,System.Int32,"
                     "KestrumEngine.Color&)",
                     void(Material*, int32_t, Color*))
    (this, nameID, &color);
}

void Material::SetColor(corvane::String* propertyName, Color color)
{
    SetColor(ToID(propertyName), color);
}

// The native returns nothing and writes its result through the last pointer. FilledByEngine is
// handed the native uncalled together with the first two arguments, supplies the Color to be
// filled and returns it.
Color Material::GetColor(int32_t nameID)
{
    return FilledByEngine<Color>(
        KS_INTERNAL_CALL("KestrumEngine.Material::INTERNAL_CALL_GetColor(KestrumEngine.Material,System.Int32,"
                         "KestrumEngine.Color&)",
                         void(Material*, int32_t, Color*)),
        this, nameID);
}

Color Material::GetColor(corvane::String* propertyName)
{
    return GetColor(ToID(propertyName));
}

// The texture is passed as an object pointer, so this native needs no by-reference form as colours
// and matrices do.
void Material::SetTexture(int32_t nameID, Texture* texture)
{
    KS_INTERNAL_CALL("KestrumEngine.Material::SetTexture(System.Int32,KestrumEngine.Texture)",
                     void(Material*, int32_t, Texture*))
    (this, nameID, texture);
}

Texture* Material::GetTexture(int32_t nameID)
{
    return KS_INTERNAL_CALL("KestrumEngine.Material::GetTexture(System.Int32)", Texture * (Material*, int32_t))(this,
                                                                                                                nameID);
}

// Does not go through ToID, unlike the other setters that take a name.
void Material::SetTextureOffset(corvane::String* propertyName, Vector2 offset)
{
    SetTextureOffsetByName(this, propertyName, offset);
}

void Material::SetTextureScale(corvane::String* propertyName, Vector2 scale)
{
    SetTextureScaleByName(this, propertyName, scale);
}

// The matrix is taken by value and the address of that copy is sent, so the caller's matrix stays
// as it was.
void Material::SetMatrix(int32_t nameID, Matrix4x4 matrix)
{
    KS_INTERNAL_CALL("KestrumEngine.Material::INTERNAL_CALL_SetMatrix(KestrumEngine.Material,System.Int32,"
                     "KestrumEngine.Matrix4x4&)",
                     void(Material*, int32_t, Matrix4x4*))
    (this, nameID, &matrix);
}

void Material::SetMatrix(corvane::String* propertyName, Matrix4x4 matrix)
{
    SetMatrix(ToID(propertyName), matrix);
}

// SetInt ends here too, after its value has become a float. Integers beyond 16777216 may lose
// their last digits on the way: 16777217 is stored as 16777216.
void Material::SetFloat(int32_t nameID, float value)
{
    KS_INTERNAL_CALL("KestrumEngine.Material::SetFloat(System.Int32,System.Single)", void(Material*, int32_t, float))
    (this, nameID, value);
}

bool Material::HasProperty(int32_t nameID)
{
    return KS_INTERNAL_CALL("KestrumEngine.Material::HasProperty(System.Int32)", bool(Material*, int32_t))(this,
                                                                                                           nameID);
}

int32_t Material::get_passCount()
{
    return KS_INTERNAL_CALL("KestrumEngine.Material::get_passCount()", int32_t(Material*))(this);
}

// Selects the pass that GL drawing uses, so call it before GL::Begin and look at the result before
// drawing.
bool Material::SetPass(int32_t pass)
{
    return KS_INTERNAL_CALL("KestrumEngine.Material::SetPass(System.Int32)", bool(Material*, int32_t))(this, pass);
}

int32_t Material::get_renderQueue()
{
    return KS_INTERNAL_CALL("KestrumEngine.Material::get_renderQueue()", int32_t(Material*))(this);
}

void Material::set_renderQueue(int32_t queue)
{
    KS_INTERNAL_CALL("KestrumEngine.Material::set_renderQueue(System.Int32)", void(Material*, int32_t))(this, queue);
}

// This material is the destination: properties flow from source into this.
void Material::CopyPropertiesFromMaterial(Material* source)
{
    KS_INTERNAL_CALL("KestrumEngine.Material::CopyPropertiesFromMaterial(KestrumEngine.Material)",
                     void(Material*, Material*))
    (this, source);
}

// Keywords are passed as strings and have no ID form, so ToID plays no part here.
void Material::EnableKeyword(corvane::String* keyword)
{
    KS_INTERNAL_CALL("KestrumEngine.Material::EnableKeyword(System.String)", void(Material*, corvane::String*))
    (this, keyword);
}

void Material::DisableKeyword(corvane::String* keyword)
{
    KS_INTERNAL_CALL("KestrumEngine.Material::DisableKeyword(System.String)", void(Material*, corvane::String*))
    (this, keyword);
}

// Asks the engine for the array on each call, so fetch it once before looping over it.
corvane::Array<corvane::String*>* Material::get_shaderKeywords()
{
    return KS_INTERNAL_CALL("KestrumEngine.Material::get_shaderKeywords()",
                            corvane::Array<corvane::String*> * (Material*))(this);
}

using corvane::kClassPublic;
using corvane::String;

// Overloaded members are registered under one shared name, with a cast to pick each function, and
// the using declaration for String above serves these casts. Overloads defined inline in the
// header are listed as well. A new overload needs its own entry, as existing entries do not cover
// it.
CORVANE_DEFINE_CLASS(
    Material, KestrumEngineAssembly, "KestrumEngine", "Material", kClassPublic,
    CORVANE_METHOD_NAMED("New", static_cast<Material* (*)(Shader*)>(&Material::New)),
    CORVANE_METHOD_NAMED("New", static_cast<Material* (*)(Material*)>(&Material::New)), CORVANE_METHOD(get_shader),
    CORVANE_METHOD(set_shader), CORVANE_METHOD(get_color), CORVANE_METHOD(set_color), CORVANE_METHOD(get_baseTexture),
    CORVANE_METHOD(set_baseTexture), CORVANE_METHOD(set_baseTextureOffset), CORVANE_METHOD(set_baseTextureScale),
    CORVANE_METHOD_NAMED("SetColor", static_cast<void (Material::*)(int32_t, Color)>(&Material::SetColor)),
    CORVANE_METHOD_NAMED("SetColor", static_cast<void (Material::*)(String*, Color)>(&Material::SetColor)),
    CORVANE_METHOD_NAMED("GetColor", static_cast<Color (Material::*)(int32_t)>(&Material::GetColor)),
    CORVANE_METHOD_NAMED("GetColor", static_cast<Color (Material::*)(String*)>(&Material::GetColor)),
    CORVANE_METHOD_NAMED("SetVector", static_cast<void (Material::*)(int32_t, Vector4)>(&Material::SetVector)),
    CORVANE_METHOD_NAMED("SetVector", static_cast<void (Material::*)(String*, Vector4)>(&Material::SetVector)),
    CORVANE_METHOD_NAMED("SetTexture", static_cast<void (Material::*)(int32_t, Texture*)>(&Material::SetTexture)),
    CORVANE_METHOD_NAMED("SetTexture", static_cast<void (Material::*)(String*, Texture*)>(&Material::SetTexture)),
    CORVANE_METHOD_NAMED("GetTexture", static_cast<Texture* (Material::*)(int32_t)>(&Material::GetTexture)),
    CORVANE_METHOD_NAMED("GetTexture", static_cast<Texture* (Material::*)(String*)>(&Material::GetTexture)),
    CORVANE_METHOD(SetTextureOffset), CORVANE_METHOD(SetTextureScale),
    CORVANE_METHOD_NAMED("SetMatrix", static_cast<void (Material::*)(int32_t, Matrix4x4)>(&Material::SetMatrix)),
    CORVANE_METHOD_NAMED("SetMatrix", static_cast<void (Material::*)(String*, Matrix4x4)>(&Material::SetMatrix)),
    CORVANE_METHOD_NAMED("SetFloat", static_cast<void (Material::*)(int32_t, float)>(&Material::SetFloat)),
    CORVANE_METHOD_NAMED("SetFloat", static_cast<void (Material::*)(String*, float)>(&Material::SetFloat)),
    CORVANE_METHOD(SetInt),
    CORVANE_METHOD_NAMED("HasProperty", static_cast<bool (Material::*)(int32_t)>(&Material::HasProperty)),
    CORVANE_METHOD_NAMED("HasProperty", static_cast<bool (Material::*)(String*)>(&Material::HasProperty)),
    CORVANE_METHOD(get_passCount), CORVANE_METHOD(SetPass), CORVANE_METHOD(get_renderQueue),
    CORVANE_METHOD(set_renderQueue), CORVANE_METHOD(CopyPropertiesFromMaterial), CORVANE_METHOD(EnableKeyword),
    CORVANE_METHOD(DisableKeyword), CORVANE_METHOD(get_shaderKeywords), CORVANE_METHOD(Internal_CreateWithShader),
    CORVANE_METHOD(Internal_CreateWithMaterial))
}
