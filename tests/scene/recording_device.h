// A Direct3D device that records the transforms, textures and draws it receives and can fail
// a chosen call, so that the meshes' drawing can be checked call by call.
#pragma once

#include <d3d.h>

#include <vector>

// Stands in for a Direct3D 7 device and turns the calls that matter for drawing a mesh into
// entries of one list, in the order they arrive. SetTransform, SetTexture and the two draw methods
// each fill a DeviceCall and hand it to Record, which stores it and decides whether the caller
// sees success or the failure set up by FailNth. A DeviceCall holds values for its own kind, and
// its other fields stay zero. Vertices, indices and textures are kept as bare pointers, so the
// caller's data must still exist when a test looks through them.
struct DeviceCall {
    enum Kind { SetWorld, SetTexture, Draw, DrawIndexed } kind;
    D3DMATRIX matrix;             // SetWorld
    IDirectDrawSurface7* texture; // SetTexture
    const void* vertices;         // Draw, DrawIndexed
    DWORD vertexCount;
    const WORD* indices; // DrawIndexed
    DWORD indexCount;
    DWORD vertexFormat;
};

class RecordingDevice : public IDirect3DDevice7 {
public:
    // Makes the nth call (from 1) of kind fail with D3DERR_INVALIDCALL.
    void FailNth(DeviceCall::Kind kind, int nth) {
        // One kind and one number are held at a time, so a second request replaces the first.
        m_failKind = kind;
        m_failNth = nth;
    }

    // Record also counts from this list, so clearing it between two draws starts the numbering for
    // FailNth again at 1.
    std::vector<DeviceCall> calls;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The count is a constant and Release frees nothing: the device lives as long as the object
    // that holds it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state,
                                           LPD3DMATRIX matrix) override {
        // View, projection and other transforms succeed without an entry, so they don't shift the
        // count of SetWorld calls.
        if (state != D3DTRANSFORMSTATE_WORLD)
            return D3D_OK;
        // Naming just the kind in the braces sets the remaining fields to zero or null.
        DeviceCall call{DeviceCall::SetWorld};
        // The matrix is copied by value, so the caller may reuse its own for the next call.
        call.matrix = *matrix;
        return Record(call);
    }
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD, LPDIRECTDRAWSURFACE7 texture) override {
        DeviceCall call{DeviceCall::SetTexture};
        call.texture = texture;
        return Record(call);
    }
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE, DWORD format, LPVOID vertices,
                                            DWORD count, DWORD) override {
        DeviceCall call{DeviceCall::Draw};
        call.vertexFormat = format;
        call.vertices = vertices;
        call.vertexCount = count;
        return Record(call);
    }
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE, DWORD format, LPVOID vertices,
                                                   DWORD vertexCount, LPWORD indices,
                                                   DWORD indexCount, DWORD) override {
        DeviceCall call{DeviceCall::DrawIndexed};
        call.vertexFormat = format;
        call.vertices = vertices;
        call.vertexCount = vertexCount;
        call.indices = indices;
        call.indexCount = indexCount;
        return Record(call);
    }

    // Not used by meshes.
    HRESULT STDMETHODCALLTYPE BeginScene() override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE EndScene() override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE Clear(DWORD, LPD3DRECT, DWORD, D3DCOLOR, D3DVALUE, DWORD) override {
        return D3D_OK;
    }
    // The getters report success but leave the caller's output as it was.
    HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE, LPD3DMATRIX) override {
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE SetViewport(LPD3DVIEWPORT7) override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE GetViewport(LPD3DVIEWPORT7) override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE SetMaterial(LPD3DMATERIAL7) override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE GetMaterial(LPD3DMATERIAL7) override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE SetLight(DWORD, LPD3DLIGHT7) override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE GetLight(DWORD, LPD3DLIGHT7) override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE, DWORD) override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE, LPDWORD) override {
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTexture(DWORD, LPDIRECTDRAWSURFACE7*) override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE,
                                                   LPDWORD) override {
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE,
                                                   DWORD) override {
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE LightEnable(DWORD, BOOL) override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE GetLightEnable(DWORD, BOOL*) override { return D3D_OK; }

private:
    HRESULT Record(const DeviceCall& call) {
        // The call is stored before the result is chosen, so a failed call appears in the list too
        // and the count below includes the current one.
        calls.push_back(call);
        int seen = 0;
        for (const DeviceCall& c : calls)
            seen += c.kind == call.kind;
        // Equality makes a single call fail: with nth 2, the first and third of that kind succeed.
        return call.kind == m_failKind && seen == m_failNth ? D3DERR_INVALIDCALL : D3D_OK;
    }

    DeviceCall::Kind m_failKind = DeviceCall::SetWorld;
    // The count in Record is at least 1, so 0 means that nothing fails.
    int m_failNth = 0;
};
