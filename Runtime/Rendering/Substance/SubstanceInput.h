#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/ObjectModel/Objects/Texture2DClassID.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

#include <cstdint>
#include <set>
#include <vector>

// The value of one graph input: up to four components (whole numbers for integer inputs) and, for
// image inputs, the texture that feeds it.
struct SubstanceValue
{
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PPtr<Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar[0], "scalar[0]");
        transfer.Transfer(scalar[1], "scalar[1]");
        transfer.Transfer(scalar[2], "scalar[2]");
        transfer.Transfer(scalar[3], "scalar[3]");
        transfer.Transfer(texture, "texture");
    }
};

// One item of an enumeration input.
struct SubstanceEnumItem
{
    int32_t value = 0;
    CoreString text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(text, "text");
    }
};

// Editing types with a meaning of their own.
enum SubstanceInputType : int32_t
{
    kSubstanceInputEnumeration = 7,
    kSubstanceInputTexture = 8,
};

// Kit value types: floats of one to four components, integers of one to four, and images.
enum SubstanceInternalType : int32_t
{
    kSubstanceFloat1 = 0,
    kSubstanceFloat4 = 3,
    kSubstanceInteger1 = 4,
    kSubstanceImage = 5,
    kSubstanceInteger2 = 8,
    kSubstanceInteger4 = 10,
};

// Input flag bits.
enum SubstanceInputFlags : uint32_t
{
    kSubstanceInputNeverHint = 0x1,
    kSubstanceInputChanged = 0x2,
    kSubstanceInputAlwaysHint = 0x4,
    kSubstanceInputSendNextTime = 0x8,
    kSubstanceInputClamp = 0x10,
};

// The components an internal type carries: 1-4 for floats, 1 for an integer, 2-4 for the integer
// vectors, none for images and the kinds not supported.
int32_t GetSubstanceComponentCount(int32_t internalType);
bool IsSubstanceIntegerType(int32_t internalType);
// A component as a 32-bit integer, truncated toward zero. Values come from files and scripts: NaN
// gives 0 and values beyond 32 bits saturate.
int32_t SaturateSubstanceComponent(float value);

// One input of a procedural material's graph.
struct SubstanceInput
{
    CoreString name;
    CoreString label;
    CoreString group;
    CoreString visibleIf;
    int32_t type = 0;
    SubstanceValue value;
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    // Not stored: the UID after linking.
    uint32_t linkedUID = 0;
    std::vector<CoreString> componentLabels;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float step = 0.0f;
    uint32_t flags = 0;
    std::set<uint32_t> alteredTexturesUID;
    std::vector<SubstanceEnumItem> enumValues;

    static const char* GetTypeString() { return "SubstanceInput"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(label, "label");
        transfer.Transfer(group, "group");
        transfer.Transfer(visibleIf, "visibleIf");
        transfer.Transfer(type, "type");
        transfer.Transfer(value, "value");
        transfer.Transfer(internalType, "internalType");
        transfer.Transfer(internalIndex, "internalIndex");
        transfer.Transfer(internalIdentifier, "internalIdentifier");
        transfer.Transfer(componentLabels, "componentLabels");
        transfer.Transfer(minimum, "minimum");
        transfer.Transfer(maximum, "maximum");
        transfer.Transfer(step, "step");
        transfer.Transfer(flags, "flags");
        transfer.Transfer(alteredTexturesUID, "alteredTexturesUID");
        transfer.Transfer(enumValues, "enumValues");
    }
};
