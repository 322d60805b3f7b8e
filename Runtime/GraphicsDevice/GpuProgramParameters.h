#pragma once

// The parameter lists of one program variant: what a program reads and where. The back ends
// derive their records from it; the device deletes them through DestroyGpuProgramParameters.
class GpuProgramParameters
{
public:
    GpuProgramParameters() = default;
    virtual ~GpuProgramParameters() = default;
    GpuProgramParameters(const GpuProgramParameters&) = delete;
    GpuProgramParameters& operator=(const GpuProgramParameters&) = delete;
};
