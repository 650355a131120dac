// Reference counting shared by every DirectDraw and Direct3D object of the platform, with the
// live-object count that tests use to prove nothing leaks.
#pragma once

#include <windows.h>

#include <atomic>

namespace plat {

// Number of platform COM objects alive right now (all interfaces, all kinds).
int LiveComObjects();
void AdjustLiveComObjects(int delta);

// Implements IUnknown's counting for one interface; QueryInterface stays with the object.
// An object starts with one reference and deletes itself when the last one is released.
template <class Interface> class ComObject : public Interface {
public:
    ComObject() { AdjustLiveComObjects(1); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;
    virtual ~ComObject() { AdjustLiveComObjects(-1); }

    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    ULONG RefCount() const { return m_refs; }

private:
    ULONG m_refs = 1;
};

} // namespace plat
