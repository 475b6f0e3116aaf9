#pragma once
// The built map program on a test installation; shared by all the test folders.

#include "tests/support/mapdesk_process.h"
