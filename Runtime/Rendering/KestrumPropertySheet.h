#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>
#include <map>

class ShaderPropertySheet;
class Texture;

// A texture property as a material saves it: the texture and its scale and offset.
struct KestrumTexEnv
{
    PPtr<Texture> m_Texture;
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};

    static const char* GetTypeString() { return "KestrumTexEnv"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Orders names by their index, as the maps keep them.
struct FastPropertyNameOrder
{
    bool operator()(FastPropertyName a, FastPropertyName b) const { return a.index < b.index; }
};

// A material's authored property values, whatever its current shader declares, so that values
// survive a change of shader and can be saved. Stored with each map sorted by name text, so the
// file does not depend on the order in which names were registered.
class KestrumPropertySheet
{
public:
    typedef std::map<FastPropertyName, KestrumTexEnv, FastPropertyNameOrder> TexEnvMap;
    typedef std::map<FastPropertyName, float, FastPropertyNameOrder> FloatMap;
    typedef std::map<FastPropertyName, ColorRGBAf, FastPropertyNameOrder> ColorMap;

    static const char* GetTypeString() { return "KestrumPropertySheet"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Adds what the shader's defaults hold and the maps lack, never changing an entry; whether
    // anything was added. Vectors the sheet derived for textures are not saved.
    bool AddNewShaderProperties(const ShaderPropertySheet& defaults);
    // Writes every saved value whose name the sheet holds in the matching kind into the sheet.
    void AssignDefinedPropertiesTo(ShaderPropertySheet& sheet) const;
    // Adds every entry of the other record whose name this one lacks, per map.
    void AddMissingFrom(const KestrumPropertySheet& other);
    void Clear();

    TexEnvMap m_TexEnvs;
    FloatMap m_Floats;
    ColorMap m_Colors;
};
