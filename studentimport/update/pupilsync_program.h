#pragma once
// Pupilsync: the student update's start options and main(), shared by the program and its tests.

#include "foundation/startup.h"

namespace zv::studentimport {

// The six connections; the start-up reports its errors whatever ERRORHANDLING says.
StartOptions pupilsyncStartOptions();
int runPupilsync(int argc, char** argv);

}  // namespace zv::studentimport
