#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector4.h"
#include "ScriptAPI/Objects/Object.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
class Shader;
class Texture;

// The twin of a material: its shader, its named properties, texture tiling, passes, render queue
// and keywords. Members taking a property name convert it with Shader::PropertyToID first, except
// the texture offset and scale setters, whose engine calls take the name itself.
class Material : public Object
{
    CORVANE_CLASS(Material, Object)

    // The properties the main colour and main texture members address.
    static constexpr char kMainColorProperty[] = "_Color";
    static constexpr char kMainTextureProperty[] = "_MainTex";

    // A new material of the shader (null: none).
    static Material* New(Shader* shader);
    // A new copy of the source: its shader, properties and keywords.
    static Material* New(Material* source);

    Shader* get_shader();
    void set_shader(Shader* shader);
    Color get_color();
    void set_color(Color color);
    Texture* get_baseTexture();
    void set_baseTexture(Texture* texture);
    void set_baseTextureOffset(Vector2 offset);
    void set_baseTextureScale(Vector2 scale);
    Texture* get_mainTexture() { return get_baseTexture(); }
    void set_mainTexture(Texture* texture) { set_baseTexture(texture); }
    void set_mainTextureOffset(Vector2 offset) { set_baseTextureOffset(offset); }
    void set_mainTextureScale(Vector2 scale) { set_baseTextureScale(scale); }

    void SetColor(int32_t nameID, Color color);
    void SetColor(corvane::String* propertyName, Color color);
    Color GetColor(int32_t nameID);
    Color GetColor(corvane::String* propertyName);
    // A vector is stored as the colour (x, y, z, w).
    void SetVector(int32_t nameID, Vector4 vector) { SetColor(nameID, Color(vector.x, vector.y, vector.z, vector.w)); }
    void SetVector(corvane::String* propertyName, Vector4 vector) { SetVector(ToID(propertyName), vector); }
    void SetTexture(int32_t nameID, Texture* texture);
    void SetTexture(corvane::String* propertyName, Texture* texture) { SetTexture(ToID(propertyName), texture); }
    Texture* GetTexture(int32_t nameID);
    Texture* GetTexture(corvane::String* propertyName) { return GetTexture(ToID(propertyName)); }
    // Offset and scale are kept per texture property: setting one keeps the other.
    void SetTextureOffset(corvane::String* propertyName, Vector2 offset);
    void SetTextureScale(corvane::String* propertyName, Vector2 scale);
    void SetMatrix(int32_t nameID, Matrix4x4 matrix);
    void SetMatrix(corvane::String* propertyName, Matrix4x4 matrix);
    void SetFloat(int32_t nameID, float value);
    void SetFloat(corvane::String* propertyName, float value) { SetFloat(ToID(propertyName), value); }
    // Stored as the nearest float.
    void SetInt(corvane::String* propertyName, int32_t value) { SetFloat(propertyName, static_cast<float>(value)); }
    bool HasProperty(int32_t nameID);
    bool HasProperty(corvane::String* propertyName) { return HasProperty(ToID(propertyName)); }

    int32_t get_passCount();
    // Makes the pass current for immediate drawing; a pass out of range logs and gives false.
    bool SetPass(int32_t pass);
    int32_t get_renderQueue();
    void set_renderQueue(int32_t queue);
    // A null or destroyed source logs and changes nothing.
    void CopyPropertiesFromMaterial(Material* source);
    void EnableKeyword(corvane::String* keyword);
    void DisableKeyword(corvane::String* keyword);
    corvane::Array<corvane::String*>* get_shaderKeywords();

    // The constructors' engine halves: make the engine material and bind this twin to it.
    static void Internal_CreateWithShader(Material* material, Shader* shader);
    static void Internal_CreateWithMaterial(Material* material, Material* source);

private:
    static int32_t ToID(corvane::String* propertyName);
};
}
