// Shared test support.
#include "tests/support/platform_fixture.h"
