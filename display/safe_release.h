// Releasing an interface pointer always clears the field that held it.
#pragma once

template <class Interface> void SafeRelease(Interface*& pointer) {
    if (pointer) {
        pointer->Release();
        pointer = nullptr;
    }
}
