#pragma once

// Declares every class of this build with the class registry; ClassRegistry::Initialize then
// registers them, bases first. A class whose behaviour is built gives the list its factory, size
// and callbacks through its ClassImplementation.
void RegisterAllClasses();
