#pragma once

#include "Classes/UI/BundleInfo.h"

#include <string>

// The bundle's information keys as the XML property list that the player reads at launch.
std::string WriteBundleInfo(const BundleInfoDictionary& info);
