// The live-object count of the platform's COM objects.
#include "platform/core/com_object.h"

namespace plat {

namespace {
int g_live = 0;
}

int LiveComObjects() {
    return g_live;
}
void AdjustLiveComObjects(int delta) {
    g_live += delta;
}

} // namespace plat
