/*
 * Reads a lens flare's description and fills the flare with it in two phases. First the layout,
 * the texture reference and the elements are checked and gathered in locals, with bad members
 * recorded in the shared fault list. The flare's setters run only if that list has not grown
 * meanwhile, so a bad description leaves the flare untouched. The layout has to be read before the
 * elements, because it decides how many images an element may choose from.
 */
#include "Tools/kestrum-datagen/DescribedFlares.h"

#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Flares/Flare.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Tools/kestrum-datagen/DescribedMembers.h"
#include "Tools/kestrum-datagen/DescribedReferences.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace
{
typedef rapidjson::Value Json;

// A grid of 64 x 64 images: more than any texture of the sample art holds.
constexpr int32_t kMaxTextureLayout = 65;

const char* const kElementKeys[] = {"image",  "position", "size", "color", "useLightColor",
                                    "rotate", "zoom",     "fade", nullptr};

// The fallback is the element's present value, so a member left out keeps the default that
// FlareElement was constructed with.
float NumberOr(const Json& fields, const char* field, float fallback)
{
    return fields.HasMember(field) ? fields[field].GetFloat() : fallback;
}

// Turns a JSON boolean into the 1 or 0 that the element's byte-sized flags hold.
uint8_t FlagOr(const Json& fields, const char* field, uint8_t fallback)
{
    return fields.HasMember(field) ? (fields[field].GetBool() ? 1 : 0) : fallback;
}

// One element; images is the number of images the flare's layout cuts, 0 when the layout is bad.
bool ReadElement(const Json& json, const std::string& path, int32_t layout, int32_t images, DescriptionFaults& faults,
                 FlareElement& element)
{
    DescribedMembers members(json, path, "a flare element", kElementKeys, faults);
    // With a known layout the index is bounded by the images cut: layout 3 is a 2 x 2 grid, 4
    // images, so 0 to 3 pass. With a bad layout only the lower bound is checked, so that one wrong
    // layout does not bring a further fault for each element's image.
    if (images > 0)
        members.Whole("image", "image", 0, images - 1,
                      "texture layout " + std::to_string(layout) + " cuts its texture into " + std::to_string(images) +
                          " images");
    else
        members.Whole("image", "image", 0, std::numeric_limits<int32_t>::max());
    members.Number("position", "position", -kNoLimit, kNoLimit);
    // The last argument shuts out the lower limit itself: a size of 0 is a fault.
    members.Number("size", "size", 0.0f, kNoLimit, true);
    members.Colour("color", "color");
    members.Flag("useLightColor", "useLightColor");
    members.Flag("rotate", "rotate");
    members.Flag("zoom", "zoom");
    members.Flag("fade", "fade");
    if (!members.Valid())
        return false;
    const Json& fields = members.Out();
    if (fields.HasMember("image"))
        element.imageIndex = fields["image"].GetInt();
    element.position = NumberOr(fields, "position", element.position);
    element.size = NumberOr(fields, "size", element.size);
    if (fields.HasMember("color"))
    {
        // Four values are read whatever the description gave, so this relies on Colour storing an
        // alpha even for [r, g, b].
        const Json& c = fields["color"];
        element.color = ColorRGBAf(c[0].GetFloat(), c[1].GetFloat(), c[2].GetFloat(), c[3].GetFloat());
    }
    element.useLightColor = FlagOr(fields, "useLightColor", element.useLightColor);
    element.rotate = FlagOr(fields, "rotate", element.rotate);
    element.zoom = FlagOr(fields, "zoom", element.zoom);
    element.fade = FlagOr(fields, "fade", element.fade);
    return true;
}
}

bool FillDescribedFlare(Flare& flare, const Json& entry, const DescribedReferences& references,
                        DescriptionFaults& faults, const std::string& path)
{
    // The fault list is shared with the rest of the description, so only its growth from here on
    // tells whether this flare is bad.
    const size_t faultsBefore = faults.Lines().size();
    DescribedMembers members(entry, path, "a flare", nullptr, faults);
    members.Whole("textureLayout", "textureLayout", 0, kMaxTextureLayout);
    members.Flag("useFog", "useFog");
    const Json& fields = members.Out();
    // True when the layout was left out or was accepted; false only when one was given and
    // refused. In that case the flare's own layout below is a mere placeholder and must not be
    // used to count images.
    const bool layoutRead = members.Find("textureLayout") == nullptr || fields.HasMember("textureLayout");
    const int32_t layout =
        fields.HasMember("textureLayout") ? fields["textureLayout"].GetInt() : flare.GetTextureLayout();

    Texture* texture = nullptr;
    if (const Json* reference = members.Find("texture"))
    {
        int32_t instanceID = 0;
        // The cast relies on Resolve having accepted the reference as a PPtr<Texture>.
        if (references.Resolve(*reference, "PPtr<Texture>", members.PathOf("texture"), instanceID))
            texture = static_cast<Texture*>(InstanceIDToObject(instanceID));
    }
    else
        faults.Add(path, "a flare needs its \"texture\": {\"asset\": PATH} of a texture");

    std::vector<FlareElement> elements;
    const Json* list = members.Find("elements");
    const std::string listPath = members.PathOf("elements");
    if (list == nullptr)
        faults.Add(path, "a flare needs its \"elements\": a list of 1 to " + std::to_string(Flare::kMaxElements));
    else if (!list->IsArray() || list->Empty() || list->Size() > static_cast<rapidjson::SizeType>(Flare::kMaxElements))
        faults.Add(listPath, "must be a list of 1 to " + std::to_string(Flare::kMaxElements) + " elements");
    else
    {
        const int32_t images = layoutRead ? GetFlareLayoutCellCount(layout) : 0;
        for (rapidjson::SizeType i = 0; i < list->Size(); ++i)
        {
            FlareElement element;
            // A refused element is skipped but the loop goes on, so the faults of later elements
            // are reported in the same run.
            if (ReadElement((*list)[i], JsonElementPath(listPath, i), layout, images, faults, element))
                elements.push_back(element);
        }
    }
    if (faults.Lines().size() != faultsBefore)
        return false;
    flare.SetTexture(texture);
    flare.SetTextureLayout(layout);
    if (fields.HasMember("useFog"))
        flare.SetUseFog(fields["useFog"].GetBool());
    flare.SetElements(elements.data(), static_cast<int32_t>(elements.size()));
    return true;
}
