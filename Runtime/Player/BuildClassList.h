#pragma once

// Declares every class of this build with the class registry; ClassRegistry::Initialize then
// registers them, bases first. The list names classes of every subsystem, so it sits with the
// engine start-up that runs it, above them all. A class whose behaviour is built registers from
// its type (RegisterClassFromType), with its callbacks; the others by ID, name and base only.
void RegisterAllClasses();
