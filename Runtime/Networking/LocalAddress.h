#pragma once

#include <string>

// This device's IPv4 address in dotted form, as other hosts on its network would reach it;
// "0.0.0.0" when none is found.
std::string GetLocalIP();
