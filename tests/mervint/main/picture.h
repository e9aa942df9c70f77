#pragma once
// A grabbed window saved as a PNG file (for looking at a run's windows).
#include "support/testkit.h"

// True when the picture was written to path.
bool savepicture(const mxtest::image& shot, const char* path);
