/* The C runtime's generator and calendar clock as the system expects them. The generator is
   the linear congruential one of the platform's runtime (the host C library's differs), and
   the calendar comes from the backend so that runs can be repeated. These definitions take
   the place of the C library's. */
#include <stdint.h>
#include <stdlib.h>
#include <time.h>

int64_t qel_platform_calendar_time(void);

static uint32_t g_randState = 1;

void srand(unsigned int seed) {
    g_randState = seed;
}

int rand(void) {
    g_randState = g_randState * 214013u + 2531011u;
    return (int)((g_randState >> 16) & 0x7FFF);
}

time_t time(time_t* out) {
    time_t now = (time_t)qel_platform_calendar_time();
    if (out)
        *out = now;
    return now;
}
