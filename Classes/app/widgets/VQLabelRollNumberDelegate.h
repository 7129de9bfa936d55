#pragma once

class VQLabelRollNumber;

// Told once, when a rolling number has reached its end value.
class VQLabelRollNumberDelegate {
public:
    virtual ~VQLabelRollNumberDelegate() = default;
    virtual void onRollFinish(VQLabelRollNumber* label) = 0;
};
