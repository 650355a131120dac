// Prints the record sizes, field offsets, constants and interface ids that the system relies
// on, one "name value" line each. Built once against our platform headers and once against the
// real platform's, the two outputs must be the same line for line.
#include <windows.h>
#include <ddraw.h>
#include <d3d.h>
#include <mmsystem.h>

#include <cmath> // D3DLIGHT_RANGE_MAX may be written with sqrt
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>

namespace {

// Signed values are sign-extended to 64 bits, so a constant's signedness shows in the output as
// well as its bits. Pointers need their own branch because static_cast cannot turn them into
// integers, and if constexpr keeps the unused cast from being compiled.
template <class T> unsigned long long Bits(T value) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<uintptr_t>(value);
    else
        return static_cast<unsigned long long>(value);
}

// Data4 is printed as one run of 16 digits, without the dash that usually follows its second byte.
// Data1 is cast to match %08lx whatever type the headers give it.
void PrintGuid(const char* name, const GUID& guid) {
    std::printf("%s %08lx-%04x-%04x-", name, static_cast<unsigned long>(guid.Data1), guid.Data2,
                guid.Data3);
    for (BYTE byte : guid.Data4)
        std::printf("%02x", byte);
    std::printf("\n");
}

} // namespace

// The # operator takes the argument as written, before macro expansion, so the label is the source
// name while sizeof sees the real type.
#define SIZE(type) std::printf("sizeof(%s) %zu\n", #type, sizeof(type))
// Catches swapped or shifted fields that leave the record's total size unchanged.
#define OFFSET(type, field)                                                                        \
    std::printf("offsetof(%s, %s) %zu\n", #type, #field, offsetof(type, field))
// The label keeps the macro's name while Bits receives its expansion. The # flag adds 0x except to
// zero, so a zero constant prints as a plain 0.
#define VALUE(name) std::printf("%s %#llx\n", #name, Bits(name))
#define GUID_VALUE(name) PrintGuid(#name, name)

// Runs straight through without conditions, so source order is output order and a new entry
// appears in both builds. A name that one set of headers lacks stops that build instead of
// dropping a line.
int main() {
    // Base types and window-manager records.
    SIZE(BYTE);
    SIZE(WORD);
    SIZE(DWORD);
    // LONG is 32 bits on Windows even in 64-bit programs, unlike the native long of many other
    // 64-bit systems.
    SIZE(LONG);
    SIZE(UINT);
    SIZE(BOOL);
    SIZE(HRESULT);
    // This and the next few types follow the pointer width, so the outputs can match only when
    // both builds target the same width.
    SIZE(LONG_PTR);
    SIZE(INT_PTR);
    SIZE(WPARAM);
    SIZE(LPARAM);
    SIZE(LRESULT);
    SIZE(COLORREF);
    SIZE(HWND);
    SIZE(RECT);
    SIZE(POINT);
    SIZE(GUID);
    SIZE(MSG);
    OFFSET(MSG, message);
    OFFSET(MSG, wParam);
    SIZE(PAINTSTRUCT);
    // The A forms are named outright, so a UNICODE setting cannot change which record is measured.
    SIZE(WNDCLASSA);
    OFFSET(WNDCLASSA, lpfnWndProc);
    OFFSET(WNDCLASSA, hInstance);
    OFFSET(WNDCLASSA, hIcon);
    OFFSET(WNDCLASSA, hCursor);
    OFFSET(WNDCLASSA, hbrBackground);
    OFFSET(WNDCLASSA, lpszMenuName);
    OFFSET(WNDCLASSA, lpszClassName);
    SIZE(CREATESTRUCTA);
    OFFSET(CREATESTRUCTA, hInstance);
    OFFSET(CREATESTRUCTA, hMenu);
    OFFSET(CREATESTRUCTA, hwndParent);
    // The record stores cy before cx and y before x. All four have the same size, so swapping a
    // pair would leave sizeof unchanged and show up only here.
    OFFSET(CREATESTRUCTA, cy);
    OFFSET(CREATESTRUCTA, cx);
    OFFSET(CREATESTRUCTA, y);
    OFFSET(CREATESTRUCTA, x);
    OFFSET(CREATESTRUCTA, style);
    OFFSET(CREATESTRUCTA, lpszName);
    OFFSET(CREATESTRUCTA, lpszClass);
    SIZE(BITMAP);
    OFFSET(BITMAP, bmWidth);
    OFFSET(BITMAP, bmHeight);
    SIZE(PALETTEENTRY);

    // DirectDraw records.
    SIZE(DDCOLORKEY);
    SIZE(DDSCAPS2);
    SIZE(DDPIXELFORMAT);
    OFFSET(DDPIXELFORMAT, dwFlags);
    OFFSET(DDPIXELFORMAT, dwRGBBitCount);
    OFFSET(DDPIXELFORMAT, dwRBitMask);
    OFFSET(DDPIXELFORMAT, dwGBitMask);
    OFFSET(DDPIXELFORMAT, dwBBitMask);
    // lpSurface is a pointer, so the size of this record and the offsets after it depend on the
    // pointer width. The size matters at run time too, because callers store it in dwSize.
    SIZE(DDSURFACEDESC2);
    OFFSET(DDSURFACEDESC2, dwFlags);
    OFFSET(DDSURFACEDESC2, dwHeight);
    OFFSET(DDSURFACEDESC2, dwWidth);
    OFFSET(DDSURFACEDESC2, lPitch);
    OFFSET(DDSURFACEDESC2, lpSurface);
    OFFSET(DDSURFACEDESC2, ddckCKSrcBlt);
    OFFSET(DDSURFACEDESC2, ddpfPixelFormat);
    OFFSET(DDSURFACEDESC2, ddsCaps);
    OFFSET(DDSURFACEDESC2, dwTextureStage);
    SIZE(DDBLTFX);
    OFFSET(DDBLTFX, dwDDFX);
    // This field shares a union with a pointer, so its alignment can grow with the pointer width.
    OFFSET(DDBLTFX, dwFillColor);
    // The headers choose the layout behind this name by DIRECTDRAW_VERSION, so both builds must
    // use the same setting.
    SIZE(DDCAPS);
    OFFSET(DDCAPS, dwCaps);
    OFFSET(DDCAPS, ddsCaps);

    // Direct3D records.
    SIZE(D3DVECTOR);
    SIZE(D3DCOLORVALUE);
    SIZE(D3DMATRIX);
    // First element of the fourth row: twelve floats come before it, so the offset is 48.
    OFFSET(D3DMATRIX, _41);
    SIZE(D3DVIEWPORT7);
    SIZE(D3DMATERIAL7);
    // Follows one colour of four floats, which puts it at 16.
    OFFSET(D3DMATERIAL7, ambient);
    OFFSET(D3DMATERIAL7, specular);
    OFFSET(D3DMATERIAL7, emissive);
    OFFSET(D3DMATERIAL7, power);
    SIZE(D3DLIGHT7);
    OFFSET(D3DLIGHT7, dcvDiffuse);
    OFFSET(D3DLIGHT7, dcvSpecular);
    OFFSET(D3DLIGHT7, dvPosition);
    OFFSET(D3DLIGHT7, dvDirection);
    OFFSET(D3DLIGHT7, dvRange);
    OFFSET(D3DLIGHT7, dvAttenuation0);

    // Window-manager and GDI constants.
    VALUE(WM_CREATE);
    VALUE(WM_DESTROY);
    VALUE(WM_MOVE);
    VALUE(WM_SIZE);
    VALUE(WM_ACTIVATE);
    VALUE(WM_PAINT);
    VALUE(WM_QUIT);
    VALUE(WM_KEYDOWN);
    VALUE(WM_SYSKEYUP);
    VALUE(WM_MOUSEMOVE);
    VALUE(WM_LBUTTONDOWN);
    VALUE(WM_RBUTTONDOWN);
    VALUE(WM_MBUTTONDOWN);
    VALUE(SIZE_MINIMIZED);
    VALUE(VK_ESCAPE);
    VALUE(VK_F12);
    VALUE(VK_RETURN);
    VALUE(PM_REMOVE);
    VALUE(CS_HREDRAW);
    VALUE(CS_VREDRAW);
    // Defined as a negative int, so it prints sign-extended as 0xffffffff80000000, whereas
    // WS_POPUP below has the same low 32 bits but prints as 0x80000000.
    VALUE(CW_USEDEFAULT);
    VALUE(WS_POPUP);
    VALUE(WS_CHILD);
    VALUE(WS_VISIBLE);
    VALUE(WS_CAPTION);
    VALUE(WS_SYSMENU);
    VALUE(WS_MINIMIZEBOX);
    VALUE(WS_OVERLAPPEDWINDOW);
    // A negative index, -16, printed as 0xfffffffffffffff0.
    VALUE(GWL_STYLE);
    VALUE(GWLP_USERDATA);
    VALUE(SWP_NOSIZE);
    VALUE(SWP_NOMOVE);
    VALUE(SWP_NOZORDER);
    VALUE(SWP_NOACTIVATE);
    VALUE(SWP_FRAMECHANGED);
    // Special window handles are small negative numbers cast to pointers, so they take the pointer
    // branch of Bits and print at pointer width.
    VALUE(HWND_TOPMOST);
    VALUE(HWND_NOTOPMOST);
    VALUE(SM_CXDLGFRAME);
    VALUE(SM_CYDLGFRAME);
    VALUE(SM_CYCAPTION);
    VALUE(IDC_ARROW);
    // A resource number carried in a pointer: 101 prints as 0x65. The label holds the whole call,
    // argument included.
    VALUE(MAKEINTRESOURCEA(101));
    VALUE(COLOR_WINDOW);
    VALUE(BLACK_BRUSH);
    VALUE(SRCCOPY);
    VALUE(IMAGE_BITMAP);
    VALUE(LR_LOADFROMFILE);
    VALUE(LR_CREATEDIBSECTION);
    VALUE(CLR_INVALID);
    // Checks the macro's byte order: red lands in the low byte, giving 0x563412. The commas are
    // inside parentheses, so VALUE still sees one argument.
    VALUE(RGB(0x12, 0x34, 0x56));

    // DirectDraw constants and results.
    VALUE(DD_OK);
    // Failure codes are negative HRESULTs and print with their upper 32 bits set.
    VALUE(DDERR_INVALIDPARAMS);
    VALUE(DDSD_CAPS);
    VALUE(DDSD_HEIGHT);
    VALUE(DDSD_WIDTH);
    VALUE(DDSD_PIXELFORMAT);
    VALUE(DDSD_TEXTURESTAGE);
    VALUE(DDSCAPS_OFFSCREENPLAIN);
    VALUE(DDSCAPS_PRIMARYSURFACE);
    VALUE(DDSCAPS_SYSTEMMEMORY);
    VALUE(DDSCAPS_TEXTURE);
    VALUE(DDSCAPS_3DDEVICE);
    VALUE(DDSCAPS_VIDEOMEMORY);
    VALUE(DDSCAPS_ZBUFFER);
    VALUE(DDPF_PALETTEINDEXED8);
    VALUE(DDPF_ZBUFFER);
    VALUE(DDSCL_FULLSCREEN);
    VALUE(DDSCL_NORMAL);
    VALUE(DDSCL_EXCLUSIVE);
    VALUE(DDSCL_ALLOWMODEX);
    VALUE(DDBLT_COLORFILL);
    VALUE(DDBLT_DDFX);
    VALUE(DDBLT_KEYSRC);
    VALUE(DDBLT_WAIT);
    VALUE(DDBLTFX_NOTEARING);
    VALUE(DDBLTFAST_NOCOLORKEY);
    VALUE(DDLOCK_WAIT);
    VALUE(DDCKEY_SRCBLT);
    VALUE(DDCAPS_3D);
    VALUE(DDPCAPS_8BIT);

    // Direct3D constants and results.
    VALUE(D3D_OK);
    VALUE(D3DENUMRET_OK);
    VALUE(D3DENUMRET_CANCEL);
    VALUE(D3DCLEAR_TARGET);
    VALUE(D3DCLEAR_ZBUFFER);
    VALUE(D3DFVF_XYZ);
    VALUE(D3DFVF_NORMAL);
    VALUE(D3DFVF_TEX1);
    VALUE(D3DPT_TRIANGLELIST);
    VALUE(D3DLIGHT_DIRECTIONAL);
    VALUE(D3DTRANSFORMSTATE_WORLD);
    VALUE(D3DTRANSFORMSTATE_VIEW);
    VALUE(D3DTRANSFORMSTATE_PROJECTION);
    VALUE(D3DRENDERSTATE_AMBIENT);
    VALUE(D3DRENDERSTATE_DITHERENABLE);
    VALUE(D3DRENDERSTATE_EXTENTS);
    VALUE(D3DRENDERSTATE_LIGHTING);
    VALUE(D3DRENDERSTATE_NORMALIZENORMALS);
    VALUE(D3DRENDERSTATE_SHADEMODE);
    VALUE(D3DRENDERSTATE_SPECULARENABLE);
    VALUE(D3DRENDERSTATE_ZENABLE);
    VALUE(D3DSHADE_GOURAUD);
    VALUE(D3DZB_TRUE);
    VALUE(D3DTSS_COLOROP);
    VALUE(D3DTSS_COLORARG1);
    VALUE(D3DTSS_COLORARG2);
    VALUE(D3DTSS_MINFILTER);
    VALUE(D3DTSS_MAGFILTER);
    VALUE(D3DTA_DIFFUSE);
    VALUE(D3DTA_TEXTURE);
    VALUE(D3DTOP_MODULATE);
    VALUE(D3DTFN_LINEAR);
    VALUE(D3DTFG_LINEAR);
    // Bits would drop a fraction, so this prints with %a, which shows the exact binary value in
    // hex without decimal rounding. The cast gives one type whether the header's expression is
    // float or double.
    std::printf("D3DLIGHT_RANGE_MAX %a\n", static_cast<double>(D3DLIGHT_RANGE_MAX));

    // Interface and device ids.
    GUID_VALUE(IID_IDirectDraw7);
    // A wrong digit in an id would still compile and would surface only when an interface or
    // device is requested at run time.
    GUID_VALUE(IID_IDirect3D7);
    GUID_VALUE(IID_IDirect3DHALDevice);
    GUID_VALUE(IID_IDirect3DMMXDevice);
    GUID_VALUE(IID_IDirect3DRGBDevice);
    return 0;
}
