/* The multimedia millisecond clock. */
#ifndef QEL_PLATFORM_MMSYSTEM_H
#define QEL_PLATFORM_MMSYSTEM_H

#include <windows.h>

/* Milliseconds since an arbitrary start; wraps at 2^32. */
EXTERN_C DWORD WINAPI timeGetTime(void);

#endif
