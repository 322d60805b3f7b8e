#pragma once

#include <rapidjson/document.h>

#include <string>

class DescribedReferences;
class DescriptionFaults;
class Flare;

// A lens flare asset's readable members:
//   {"class": "Flare", "texture": {"asset": PATH} of a texture (required),
//    "textureLayout": 0 to 65, how the texture is cut into images: 0 one wide image over four
//                     small ones (5 images), 1 one wide, two medium and eight small ones (11),
//                     L >= 2 a grid of (L - 1) x (L - 1),
//    "useFog": true (the default: fog dims the flare) or false,
//    "elements": [1 to 64 of {"image": 0 up to the layout's last image, "position": the place
//                 along the line from the light (0) through the view's centre (1),
//                 "size": above 0, "color": [r, g, b] or [r, g, b, a] from 0 to 1,
//                 "useLightColor", "rotate", "zoom", "fade": true or false}]} (required)
// An element's members left out keep an element's defaults (image 0, position 0, size 10, white,
// the light's colour, no rotation or zoom, fading). Fills the flare once the texture it names is
// made. False after recording one fault per bad member (the flare is then left as made).
bool FillDescribedFlare(Flare& flare, const rapidjson::Value& entry, const DescribedReferences& references,
                        DescriptionFaults& faults, const std::string& path);
