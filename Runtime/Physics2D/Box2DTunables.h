#pragma once

// Box2D's solver tuning values as the 2D settings last wrote them. The Debian library compiles
// all of them in. The polygon radius and the velocity threshold still take effect exactly: every
// shape's radius and every fixture's restitution threshold are set from here before the fixture
// is made, so fixtures built after a change follow it. The other values are kept for readers; the
// library's solver goes on with its compiled ones, which equal the settings' defaults except the
// maximum translation (2 units per step) and the maximum rotation (a quarter turn per step).
struct Box2DTunables
{
    float polygonRadius;
    float velocityThreshold;
    float maxLinearCorrection;
    float maxAngularCorrection;
    float maxTranslation;
    float maxTranslationSquared;
    float maxRotation;
    float maxRotationSquared;
    float baumgarte;
    float toiBaumgarte;
    float timeToSleep;
    float linearSleepTolerance;
    float angularSleepTolerance;
};

// The process-wide record; it starts with the library's compiled values.
Box2DTunables& GetBox2DTunables();
// The library's compiled values.
Box2DTunables GetCompiledBox2DTunables();
