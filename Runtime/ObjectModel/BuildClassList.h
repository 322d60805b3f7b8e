#pragma once

// Declares every class of this build with the class registry; ClassRegistry::Initialize then
// registers them, bases first. A class whose behaviour is built registers from its type
// (RegisterClassFromType), with its callbacks; the others by ID, name and base only.
void RegisterAllClasses();
