/* Direct3D 7 immediate mode, as far as the system calls it. */
#ifndef QEL_PLATFORM_D3D_H
#define QEL_PLATFORM_D3D_H

#include <float.h>
#include <ddraw.h>

/* Declares the data records, state numbers and two abstract interfaces through which a program
   drives Direct3D 7. IDirect3D7 creates a device for a render target; the device then holds
   transforms, lights, material, textures and render states, which apply to the draw calls that
   follow them. Drawing belongs between BeginScene and EndScene. The records and constants can be
   used from C, while the interfaces are defined for C++ only. */
struct IDirect3D7;
struct IDirect3DDevice7;
typedef struct IDirect3D7* LPDIRECT3D7;
typedef struct IDirect3DDevice7* LPDIRECT3DDEVICE7;

/* The first two name interfaces; the remaining ones name kinds of device and are what the
   deviceType parameters take. */
EXTERN_C const GUID IID_IDirect3D7;
EXTERN_C const GUID IID_IDirect3DDevice7;
EXTERN_C const GUID IID_IDirect3DHALDevice;
EXTERN_C const GUID IID_IDirect3DMMXDevice;
EXTERN_C const GUID IID_IDirect3DRGBDevice;
EXTERN_C const GUID IID_IDirect3DRefDevice;
EXTERN_C const GUID IID_IDirect3DTnLHalDevice;

/* ------------------------------------------------------------------ types */

typedef float D3DVALUE;
typedef D3DVALUE* LPD3DVALUE;
/* Packed as 0xAARRGGBB, so 0xFFFF0000 is opaque red. A GDI COLORREF keeps red in the low byte
   instead, so the two need converting. */
typedef DWORD D3DCOLOR;

typedef struct _D3DVECTOR {
    /* Both names share one float, so the vector stays 12 bytes and writing x also changes dvX. */
    union {
        D3DVALUE x;
        D3DVALUE dvX;
    };
    union {
        D3DVALUE y;
        D3DVALUE dvY;
    };
    union {
        D3DVALUE z;
        D3DVALUE dvZ;
    };
} D3DVECTOR, *LPD3DVECTOR;

/* Four floats in the order red, green, blue, alpha, with 1.0 as full intensity, unlike the packed
   bytes of D3DCOLOR. */
typedef struct _D3DCOLORVALUE {
    union {
        D3DVALUE r;
        D3DVALUE dvR;
    };
    union {
        D3DVALUE g;
        D3DVALUE dvG;
    };
    union {
        D3DVALUE b;
        D3DVALUE dvB;
    };
    union {
        D3DVALUE a;
        D3DVALUE dvA;
    };
} D3DCOLORVALUE, *LPD3DCOLORVALUE;

typedef struct _D3DRECT {
    union {
        LONG x1;
        LONG lX1;
    };
    union {
        LONG y1;
        LONG lY1;
    };
    union {
        LONG x2;
        LONG lX2;
    };
    union {
        LONG y2;
        LONG lY2;
    };
} D3DRECT, *LPD3DRECT;

/* Row-major, row-vector convention: a point p becomes p x M. */
typedef struct _D3DMATRIX {
    D3DVALUE _11, _12, _13, _14;
    D3DVALUE _21, _22, _23, _24;
    D3DVALUE _31, _32, _33, _34;
    /* The row-vector convention puts translation in this row: with an identity matrix and _41 =
       10, the point (1, 2, 3, 1) gets x = 1 + 10 = 11. */
    D3DVALUE _41, _42, _43, _44;
} D3DMATRIX, *LPD3DMATRIX;

typedef struct _D3DVIEWPORT7 {
    DWORD dwX;
    DWORD dwY;
    DWORD dwWidth;
    DWORD dwHeight;
    /* Depth is scaled into this range: with dvMinZ 0.5 and dvMaxZ 1, a projected depth of 0.5
       lands at 0.75. */
    D3DVALUE dvMinZ;
    D3DVALUE dvMaxZ;
} D3DVIEWPORT7, *LPD3DVIEWPORT7;

typedef struct _D3DMATERIAL7 {
    union {
        D3DCOLORVALUE diffuse;
        D3DCOLORVALUE dcvDiffuse;
    };
    union {
        D3DCOLORVALUE ambient;
        D3DCOLORVALUE dcvAmbient;
    };
    union {
        D3DCOLORVALUE specular;
        D3DCOLORVALUE dcvSpecular;
    };
    union {
        D3DCOLORVALUE emissive;
        D3DCOLORVALUE dcvEmissive;
    };
    union {
        /* The exponent of the specular highlight: larger values make it smaller and sharper. */
        D3DVALUE power;
        D3DVALUE dvPower;
    };
} D3DMATERIAL7, *LPD3DMATERIAL7;

typedef enum _D3DLIGHTTYPE {
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
    D3DLIGHT_PARALLELPOINT = 4,
    /* Not a light type; the large value makes the enum need 32 bits, which keeps the size of
       records such as D3DLIGHT7 fixed. The other enums end the same way. */
    D3DLIGHT_FORCE_DWORD = 0x7fffffff
} D3DLIGHTTYPE;

typedef struct _D3DLIGHT7 {
    D3DLIGHTTYPE dltType;
    D3DCOLORVALUE dcvDiffuse;
    D3DCOLORVALUE dcvSpecular;
    D3DCOLORVALUE dcvAmbient;
    D3DVECTOR dvPosition;
    D3DVECTOR dvDirection;
    D3DVALUE dvRange;
    D3DVALUE dvFalloff;
    /* Intensity at distance d is divided by a0 + a1*d + a2*d*d: with 1, 0.5 and 0, a light at
       distance 2 gives half its strength. All three at zero would leave nothing to divide by. */
    D3DVALUE dvAttenuation0;
    D3DVALUE dvAttenuation1;
    D3DVALUE dvAttenuation2;
    /* Spotlights only, in radians: theta is the full inner cone and phi the outer one, with
       dvFalloff shaping the fade between them. */
    D3DVALUE dvTheta;
    D3DVALUE dvPhi;
} D3DLIGHT7, *LPD3DLIGHT7;

/* The square root of FLT_MAX. */
#define D3DLIGHT_RANGE_MAX ((float)1.8446743e19)

/* The type decides how many primitives a vertex count yields: six vertices make 2 triangles as a
   list, but 4 as a strip or fan. */
typedef enum _D3DPRIMITIVETYPE {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
    D3DPT_FORCE_DWORD = 0x7fffffff
} D3DPRIMITIVETYPE;

/* With row vectors the matrices apply in this order: p x world x view x projection. */
typedef enum _D3DTRANSFORMSTATETYPE {
    D3DTRANSFORMSTATE_WORLD = 1,
    D3DTRANSFORMSTATE_VIEW = 2,
    D3DTRANSFORMSTATE_PROJECTION = 3,
    D3DTRANSFORMSTATE_FORCE_DWORD = 0x7fffffff
} D3DTRANSFORMSTATETYPE;

/* The gaps in the numbering are real; values are passed as plain DWORDs, so caller and device must
   agree on these exact numbers. */
typedef enum _D3DRENDERSTATETYPE {
    D3DRENDERSTATE_ANTIALIAS = 2,
    D3DRENDERSTATE_TEXTUREPERSPECTIVE = 4,
    D3DRENDERSTATE_ZENABLE = 7,
    D3DRENDERSTATE_FILLMODE = 8,
    D3DRENDERSTATE_SHADEMODE = 9,
    D3DRENDERSTATE_ZWRITEENABLE = 14,
    D3DRENDERSTATE_ALPHATESTENABLE = 15,
    D3DRENDERSTATE_LASTPIXEL = 16,
    D3DRENDERSTATE_SRCBLEND = 19,
    D3DRENDERSTATE_DESTBLEND = 20,
    D3DRENDERSTATE_CULLMODE = 22,
    D3DRENDERSTATE_ZFUNC = 23,
    /* The reference that ALPHAFUNC's D3DCMP_ test compares with: 128 with D3DCMP_GREATEREQUAL
       keeps pixels whose alpha is 128 or more. */
    D3DRENDERSTATE_ALPHAREF = 24,
    D3DRENDERSTATE_ALPHAFUNC = 25,
    D3DRENDERSTATE_DITHERENABLE = 26,
    D3DRENDERSTATE_ALPHABLENDENABLE = 27,
    D3DRENDERSTATE_FOGENABLE = 28,
    D3DRENDERSTATE_SPECULARENABLE = 29,
    D3DRENDERSTATE_STIPPLEDALPHA = 33,
    D3DRENDERSTATE_FOGCOLOR = 34,
    D3DRENDERSTATE_COLORKEYENABLE = 41,
    D3DRENDERSTATE_STENCILENABLE = 52,
    /* A D3DCOLOR that texture stages read through D3DTA_TFACTOR. */
    D3DRENDERSTATE_TEXTUREFACTOR = 60,
    D3DRENDERSTATE_CLIPPING = 136,
    D3DRENDERSTATE_LIGHTING = 137,
    D3DRENDERSTATE_EXTENTS = 138,
    D3DRENDERSTATE_AMBIENT = 139,
    D3DRENDERSTATE_FOGVERTEXMODE = 140,
    D3DRENDERSTATE_COLORVERTEX = 141,
    D3DRENDERSTATE_LOCALVIEWER = 142,
    D3DRENDERSTATE_NORMALIZENORMALS = 143,
    D3DRENDERSTATE_COLORKEYBLENDENABLE = 144,
    /* The four source states take D3DMCS_ values, choosing between the material and a vertex
       colour; vertex colours count only while COLORVERTEX is on. */
    D3DRENDERSTATE_DIFFUSEMATERIALSOURCE = 145,
    D3DRENDERSTATE_SPECULARMATERIALSOURCE = 146,
    D3DRENDERSTATE_AMBIENTMATERIALSOURCE = 147,
    D3DRENDERSTATE_EMISSIVEMATERIALSOURCE = 148,
    D3DRENDERSTATE_VERTEXBLEND = 151,
    D3DRENDERSTATE_CLIPPLANEENABLE = 152,
    D3DRENDERSTATE_FORCE_DWORD = 0x7fffffff
} D3DRENDERSTATETYPE;

typedef enum _D3DTEXTURESTAGESTATETYPE {
    /* A stage combines its two arguments with this operation; alpha has its own operation and
       arguments below. */
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_TEXCOORDINDEX = 11,
    /* Sets both directions at once, while ADDRESSU and ADDRESSV set one each. */
    D3DTSS_ADDRESS = 12,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_BORDERCOLOR = 15,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
    D3DTSS_FORCE_DWORD = 0x7fffffff
} D3DTEXTURESTAGESTATETYPE;

#define D3DZB_FALSE 0
#define D3DZB_TRUE 1
#define D3DZB_USEW 2
#define D3DSHADE_FLAT 1
#define D3DSHADE_GOURAUD 2
#define D3DSHADE_PHONG 3
#define D3DFILL_POINT 1
#define D3DFILL_WIREFRAME 2
#define D3DFILL_SOLID 3
#define D3DCULL_NONE 1
/* Names the winding that is dropped, not the one that is kept. */
#define D3DCULL_CW 2
#define D3DCULL_CCW 3
/* Each value is one more than a sum of less = 1, equal = 2 and greater = 4: LESSEQUAL is 1 + 2 + 1
   = 4, and NOTEQUAL is 1 + 4 + 1 = 6. */
#define D3DCMP_NEVER 1
#define D3DCMP_LESS 2
#define D3DCMP_EQUAL 3
#define D3DCMP_LESSEQUAL 4
#define D3DCMP_GREATER 5
#define D3DCMP_NOTEQUAL 6
#define D3DCMP_GREATEREQUAL 7
#define D3DCMP_ALWAYS 8

/* Ends the chain: when it is a stage's colour operation, later stages are not run either. */
#define D3DTOP_DISABLE 1
#define D3DTOP_SELECTARG1 2
#define D3DTOP_SELECTARG2 3
#define D3DTOP_MODULATE 4
/* Doubles the product so that a mid-grey factor leaves the other unchanged: 0.5 x 0.5 x 2 = 0.5. */
#define D3DTOP_MODULATE2X 5
#define D3DTOP_MODULATE4X 6
#define D3DTOP_ADD 7
#define D3DTA_DIFFUSE 0x00000000
/* The result of the stage before; in stage 0 it means the diffuse colour. */
#define D3DTA_CURRENT 0x00000001
#define D3DTA_TEXTURE 0x00000002
#define D3DTA_TFACTOR 0x00000003
#define D3DTA_SPECULAR 0x00000004
#define D3DTFG_POINT 1
#define D3DTFG_LINEAR 2
#define D3DTFN_POINT 1
#define D3DTFN_LINEAR 2
/* Mip filters start with NONE, so point is 2 here but 1 for the other two; the sets cannot be
   swapped. */
#define D3DTFP_NONE 1
#define D3DTFP_POINT 2
#define D3DTFP_LINEAR 3
#define D3DTADDRESS_WRAP 1
#define D3DTADDRESS_MIRROR 2
#define D3DTADDRESS_CLAMP 3

/* Bits to be combined: 0x3 clears colour and depth together. */
#define D3DCLEAR_TARGET 0x00000001
#define D3DCLEAR_ZBUFFER 0x00000002
#define D3DCLEAR_STENCIL 0x00000004

/* The position kind is a field to mask and compare, as a vertex has just one: XYZ is still to be
   transformed, XYZRHW is already in screen space. */
#define D3DFVF_POSITION_MASK 0x00E
#define D3DFVF_XYZ 0x002
#define D3DFVF_XYZRHW 0x004
#define D3DFVF_NORMAL 0x010
#define D3DFVF_DIFFUSE 0x040
#define D3DFVF_SPECULAR 0x080
#define D3DFVF_TEX1 0x100
/* The count of texture coordinate sets: for 0x142 (XYZ, DIFFUSE, TEX1), (0x142 & 0xF00) >> 8 = 1. */
#define D3DFVF_TEXCOUNT_MASK 0xF00
#define D3DFVF_TEXCOUNT_SHIFT 8

#define D3DMCS_MATERIAL 0
#define D3DMCS_COLOR1 1
#define D3DMCS_COLOR2 2

#define D3DDP_WAIT 0x00000001
#define D3DENUMRET_CANCEL DDENUMRET_CANCEL
#define D3DENUMRET_OK DDENUMRET_OK

/* ------------------------------------------------------------------ results */

#define D3D_OK DD_OK
/* These are failure HRESULTs, so FAILED() catches them without naming each one. */
#define D3DERR_INVALID_DEVICE MAKE_DDHRESULT(705)
#define D3DERR_INITFAILED MAKE_DDHRESULT(706)
#define D3DERR_SCENE_IN_SCENE MAKE_DDHRESULT(730)
#define D3DERR_SCENE_NOT_IN_SCENE MAKE_DDHRESULT(731)
#define D3DERR_SCENE_BEGIN_FAILED MAKE_DDHRESULT(732)
#define D3DERR_SCENE_END_FAILED MAKE_DDHRESULT(733)
#define D3DERR_INVALIDPRIMITIVETYPE MAKE_DDHRESULT(753)
#define D3DERR_INVALIDVERTEXTYPE MAKE_DDHRESULT(754)
#define D3DERR_VIEWPORTHASNODEVICE MAKE_DDHRESULT(785)
#define D3DERR_INVALIDVERTEXFORMAT MAKE_DDHRESULT(2070)
#define D3DERR_ZBUFFER_NOTPRESENT MAKE_DDHRESULT(2076)
#define D3DERR_LIGHT_SET_FAILED MAKE_DDHRESULT(750)
#define D3DERR_LIGHTHASVIEWPORT MAKE_DDHRESULT(751)
#define D3DERR_INVALIDCALL E_INVALIDARG

/* Returning D3DENUMRET_OK asks for the next format, D3DENUMRET_CANCEL stops the enumeration. */
typedef HRESULT(CALLBACK* LPD3DENUMPIXELFORMATSCALLBACK)(LPDDPIXELFORMAT format, LPVOID context);

/* ------------------------------------------------------------------ interfaces */

#ifdef __cplusplus

struct IDirect3DDevice7 : public IUnknown {
    /* Scenes do not nest; a BeginScene needs its EndScene before the next one. */
    virtual HRESULT STDMETHODCALLTYPE BeginScene() = 0;
    virtual HRESULT STDMETHODCALLTYPE EndScene() = 0;
    /* A count of 0 with null rects means the whole viewport; color, z and stencil matter only
       where flags selects their buffer. */
    virtual HRESULT STDMETHODCALLTYPE Clear(DWORD count, LPD3DRECT rects, DWORD flags,
                                            D3DCOLOR color, D3DVALUE z, DWORD stencil) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state,
                                                   LPD3DMATRIX matrix) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE state,
                                                   LPD3DMATRIX matrix) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetViewport(LPD3DVIEWPORT7 viewport) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetViewport(LPD3DVIEWPORT7 viewport) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMaterial(LPD3DMATERIAL7 material) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMaterial(LPD3DMATERIAL7 material) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetLight(DWORD index, LPD3DLIGHT7 light) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLight(DWORD index, LPD3DLIGHT7 light) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) = 0;
    /* vertexCount counts vertices, not primitives. No stride is passed, so vertices must be packed
       exactly as vertexFormat describes. */
    virtual HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat,
                                                    LPVOID vertices, DWORD vertexCount,
                                                    DWORD flags) = 0;
    /* Indices are 16-bit, so they reach at most 65,536 vertices. A quad as a triangle list takes 4
       vertices and 6 indices. */
    virtual HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE type,
                                                           DWORD vertexFormat, LPVOID vertices,
                                                           DWORD vertexCount, LPWORD indices,
                                                           DWORD indexCount, DWORD flags) = 0;
    /* By COM convention the returned surface carries a reference that the caller must release. */
    virtual HRESULT STDMETHODCALLTYPE GetTexture(DWORD stage, LPDIRECTDRAWSURFACE7* texture) = 0;
    /* A null texture unbinds the stage. */
    virtual HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, LPDIRECTDRAWSURFACE7 texture) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage,
                                                           D3DTEXTURESTAGESTATETYPE state,
                                                           LPDWORD value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage,
                                                           D3DTEXTURESTAGESTATETYPE state,
                                                           DWORD value) = 0;
    /* Separate from SetLight: a light's properties can be set while it stays off. */
    virtual HRESULT STDMETHODCALLTYPE LightEnable(DWORD index, BOOL enable) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLightEnable(DWORD index, BOOL* enable) = 0;
};

struct IDirect3D7 : public IUnknown {
    /* In Direct3D 7 a depth buffer is attached to the render target before this call. */
    virtual HRESULT STDMETHODCALLTYPE CreateDevice(REFCLSID deviceType,
                                                   LPDIRECTDRAWSURFACE7 renderTarget,
                                                   LPDIRECT3DDEVICE7* device) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumZBufferFormats(REFCLSID deviceType,
                                                         LPD3DENUMPIXELFORMATSCALLBACK callback,
                                                         LPVOID context) = 0;
};

#endif

#endif
