#pragma once

#include <cstdint>

// The device generation of a model name ("iPhone5,3" -> 17, "iPad4,5" -> 20), 0 for a model of no
// known family. The first matching row of the model table decides.
int32_t DeviceGenerationFromModel(const char* model);
// Screen density in dots per inch of a generation; 0 for a generation without a known screen.
float DeviceDPIFromGeneration(int32_t generation);

// The generation of this device's model (ShellDeviceModel); kept once it is not 0.
int32_t ShellDeviceGeneration();
// Generations 27 and 30 have a stylus.
bool ShellIsStylusDevice();
// The density of this device's generation, computed once.
float ShellDeviceDPI();
