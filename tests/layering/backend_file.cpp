// A file of a backend's, compiled with a backend library's include paths: the seam, the
// platform's core and public headers, and the header under test, QEL_PROBE_HEADER.
#include "platform/backend/backend.h"

#include <windows.h>

#include QEL_PROBE_HEADER
