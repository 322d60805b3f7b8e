#pragma once

#include "Runtime/ObjectModel/GameObjects/Behaviour.h"

class Camera;

// Put next to a camera: while enabled, the camera draws lens flares and keeps a visibility value
// per flare with the flare manager.
class FlareLayer : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 124;
    static constexpr char kClassName[] = "FlareLayer";

    FlareLayer(MemoryLabel label, ObjectCreationMode mode);
    ~FlareLayer() override;

    int32_t GetDynamicClassID() const override;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    Camera* GetCamera() const;
};
