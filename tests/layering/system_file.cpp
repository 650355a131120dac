// A file of the system's, compiled with a system library's include paths: the platform's
// public headers and the header under test, QEL_PROBE_HEADER.
#include <d3d.h>
#include <ddraw.h>
#include <mmsystem.h>
#include <windows.h>

#include QEL_PROBE_HEADER
