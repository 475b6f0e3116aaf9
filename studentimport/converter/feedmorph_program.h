#pragma once
// Feedmorph: the converter's start options and main(), shared by the program and its tests.

#include "foundation/startup.h"

namespace zv::studentimport {

// No error handler, no settings and no database at start: each import reads route.ini and opens
// Pupilsync.mdb while it runs.
StartOptions feedmorphStartOptions();
int runFeedmorph(int argc, char** argv);

}  // namespace zv::studentimport
