/* The Win32 window manager, GDI and base types, as far as the system calls them. */
#ifndef QEL_PLATFORM_WINDOWS_H
#define QEL_PLATFORM_WINDOWS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
/* Supplies the Win32 types, constants, records and prototypes for a program that opens a window,
   pumps messages and draws with GDI. Fixed-width base types keep record fields and arithmetic the
   same on hosts whose long is 64 bits, while pointer-sized types let messages carry addresses. In
   use, a class is registered, a window is created from it, and a loop of PeekMessageA,
   TranslateMessage and DispatchMessageA feeds the window procedure, which hands what it does not
   handle to DefWindowProcA. The helper macros pack and unpack the values those messages carry. */
#define EXTERN_C extern "C"
#else
#define EXTERN_C extern
#endif

#define WINAPI
#define CALLBACK
#define APIENTRY
#define STDMETHODCALLTYPE
#define FAR
#define NEAR
#define CONST const

#ifndef NULL
#define NULL 0
#endif
/* BOOL is an int and functions may report success with any nonzero value, so test against FALSE or
   zero, not for equality with TRUE. */
#define TRUE 1
#define FALSE 0

/* Base types: sizes as on the real platform (LONG and DWORD are 32 bits, the _PTR types
   pointer-sized), whatever the host's long is. */
typedef void VOID;
typedef char CHAR;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int INT;
typedef unsigned int UINT;
typedef int BOOL;
typedef short SHORT;
typedef float FLOAT;
/* Signed on purpose: the top bit marks failure, so SUCCEEDED and FAILED only need the sign. */
typedef LONG HRESULT;
typedef WORD ATOM;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
/* Pointer-sized, as are LPARAM and LRESULT, because some messages pass addresses. Storing one in a
   DWORD or LONG would cut off the upper half on a 64-bit host. */
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef DWORD COLORREF;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;
typedef void* HANDLE;

/* Handles are distinct pointer types, so that one cannot be passed for another. */
#define DECLARE_HANDLE(name)                                                                       \
    struct name##__ {                                                                              \
        int unused;                                                                                \
    };                                                                                             \
    typedef struct name##__* name
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HPALETTE);
DECLARE_HANDLE(HMONITOR);
typedef HINSTANCE HMODULE;
/* Cursors and icons share one type, so the compiler does not catch one passed for the other. */
typedef HICON HCURSOR;
/* Any GDI handle converts to this implicitly, but C++ needs a cast on the way back, as with the
   result of SelectObject. */
typedef void* HGDIOBJ;

/* Right and bottom lie just outside the area, so width is right - left: left 10 and right 110
   cover 100 pixels, columns 10 to 109. */
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE, *PSIZE, *LPSIZE;

typedef struct _GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID, *LPGUID;
typedef GUID IID;
typedef GUID CLSID;
typedef IID* LPIID;
#ifdef __cplusplus
/* A reference in C++ but a pointer in C, so C++ callers pass the GUID itself and C callers pass
   its address. */
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
#else
typedef const GUID* REFGUID;
typedef const IID* REFIID;
typedef const CLSID* REFCLSID;
#endif

#ifdef __cplusplus
/* Compares the three integer members first, then the eight bytes of Data4, and stops at the first
   difference. Comparing members rather than addresses matters because equal GUIDs may be separate
   objects. */
inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#endif

/* Result codes. */
#define S_OK ((HRESULT)0)
/* A success code although it often means "no": SUCCEEDED(S_FALSE) is true. */
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define E_FAIL ((HRESULT)0x80004005)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
/* The parts are not masked, so the code must fit in 16 bits or it spills into the facility.
   Severity 1, facility 7 and code 0x57 give 0x80070057, which is E_INVALIDARG. */
#define MAKE_HRESULT(sev, fac, code)                                                               \
    ((HRESULT)(((unsigned long)(sev) << 31) | ((unsigned long)(fac) << 16) |                       \
               ((unsigned long)(code))))

/* COM base interface. */
#ifdef __cplusplus
struct IUnknown {
    /* On success the returned pointer already holds a reference, so the caller owes one Release. */
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, LPVOID* object) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
    /* Protected and not virtual: deleting through an IUnknown pointer does not compile, which
       leaves Release to end an object's life, and the destructor takes no slot in the vtable. */
    ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;
#else
/* Gives C code an opaque type, enough for prototypes that mention IUnknown pointers. */
typedef struct IUnknown IUnknown;
#endif

/* Word and colour helpers. */
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
/* The first argument becomes the low half: MAKELONG(10, 20) is 0x0014000A. The high half is
   widened to DWORD before the shift, since a value of 0x8000 or more would overflow a signed int. */
#define MAKELONG(a, b)                                                                             \
    ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff)))     \
                                                      << 16))
/* The DWORD cast keeps the upper half of a 64-bit LPARAM zero; a negative LONG would otherwise be
   sign-extended into it. */
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
/* The cast to short restores the sign. A pointer dragged left of the window gives a low word of
   0xFFFB, which reads as -5 here but as 65531 through LOWORD alone. */
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#define GET_WHEEL_DELTA_WPARAM(wp) ((short)HIWORD(wp))
/* Red is the lowest byte: RGB(1, 2, 3) is 0x00030201. Each argument is cut to 8 bits, so 256
   becomes 0. */
#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
/* What GetPixel returns on failure. RGB leaves the top byte zero, so it cannot produce this value. */
#define CLR_INVALID 0xFFFFFFFF

/* Stores a 16-bit id in a pointer's value. The result is not a string and must not be
   dereferenced; IS_INTRESOURCE recognises it by the zero bits above the low 16. */
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

/* ------------------------------------------------------------------ window manager */

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagWNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASSA, *LPWNDCLASSA;

typedef struct tagCREATESTRUCTA {
    /* Receives the last argument of CreateWindowExA, the usual way to hand an object to the window
       procedure during WM_NCCREATE or WM_CREATE. */
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    /* Size and position stand in the reverse order of the CreateWindowExA arguments, so initialise
       by name and not by position. */
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

typedef struct tagMINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
} MINMAXINFO, *LPMINMAXINFO;

/* Reached through lParam. During WM_STYLECHANGING a handler may alter styleNew; at WM_STYLECHANGED
   the change has already been made. */
typedef struct tagSTYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
} STYLESTRUCT, *LPSTYLESTRUCT;

typedef struct tagWINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    /* Holds SWP_ bits that say which members count: with SWP_NOSIZE set, cx and cy are to be
       ignored. */
    UINT flags;
} WINDOWPOS, *LPWINDOWPOS;

/* Messages. */
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
/* Ends the message loop. It belongs to no window, so the loop must check for it itself; wParam
   holds the exit code given to PostQuitMessage. */
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_GETMINMAXINFO 0x0024
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
/* Arrives before WM_CREATE, while WM_NCDESTROY comes at the very end, so per-window data is best
   attached at the first and detached at the last. */
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCACTIVATE 0x0086
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSCOMMAND 0x0112
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
/* Its lParam is in screen coordinates, unlike the button and move messages, which use client
   coordinates. */
#define WM_MOUSEWHEEL 0x020A
#define WM_USER 0x0400

/* Compare it with wParam & 0xFFF0, because the system uses the low four bits of a WM_SYSCOMMAND
   wParam itself. */
#define SC_CLOSE 0xF060

#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
/* One wheel notch. Finer wheels send smaller steps, so add up the deltas and act per 120. */
#define WHEEL_DELTA 120

#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

/* Virtual keys. */
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
/* This is the Alt key; keys pressed with it arrive as WM_SYSKEYDOWN rather than WM_KEYDOWN. */
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
/* F1 to F24 are consecutive, so key n is VK_F1 + n - 1: F12 is 0x70 + 11 = 0x7B. */
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_CLEAR 0x0C
#define VK_CAPITAL 0x14
#define VK_SELECT 0x29
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_HELP 0x2F
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_SLEEP 0x5F
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F13 0x7C
#define VK_F14 0x7D
#define VK_F15 0x7E
#define VK_F16 0x7F
#define VK_F17 0x80
#define VK_F18 0x81
#define VK_F19 0x82
#define VK_F20 0x83
#define VK_F21 0x84
#define VK_F22 0x85
#define VK_F23 0x86
#define VK_F24 0x87
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_VOLUME_MUTE 0xAD
#define VK_VOLUME_DOWN 0xAE
#define VK_VOLUME_UP 0xAF
#define VK_MEDIA_NEXT_TRACK 0xB0
#define VK_MEDIA_PREV_TRACK 0xB1
#define VK_MEDIA_STOP 0xB2
#define VK_MEDIA_PLAY_PAUSE 0xB3
/* The character on most OEM keys depends on the keyboard layout; use WM_CHAR for text. */
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_OEM_102 0xE2

/* Show commands. */
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

/* Window and class styles. */
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
/* Two bits, WS_BORDER | WS_DLGFRAME. To test for a title bar compare (style & WS_CAPTION) with
   WS_CAPTION, since a plain border already gives a nonzero result. */
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW 0x00CF0000L
#define WS_EX_TOPMOST 0x00000008L
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CW_USEDEFAULT ((int)0x80000000)

/* Window long slots. The user-data slot holds a whole pointer: use the _PTR forms for it. */
#define GWL_WNDPROC (-4)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
/* The same slot as GWL_WNDPROC, and it too holds a pointer, so it needs the _PTR functions. */
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_USERDATA (-21)

/* Placement. */
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
/* Needed after a style change through SetWindowLongA, so that the frame is recalculated. */
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)(LONG_PTR)-1)
#define HWND_NOTOPMOST ((HWND)(LONG_PTR)-2)

/* System metrics. */
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CYCAPTION 4
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CYMENU 15
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME

/* Message retrieval. */
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

/* Standard resources. */
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define COLOR_WINDOW 5

EXTERN_C ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass);
EXTERN_C BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance);
/* The window procedure runs before this returns, so a handle the caller stores from the result is
   not yet set during WM_CREATE. */
EXTERN_C HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName,
                                     DWORD style, int x, int y, int width, int height, HWND parent,
                                     HMENU menu, HINSTANCE instance, LPVOID param);
/* Returns whether the window was visible before, not whether the call worked. */
EXTERN_C BOOL WINAPI ShowWindow(HWND hwnd, int showCommand);
EXTERN_C BOOL WINAPI UpdateWindow(HWND hwnd);
EXTERN_C BOOL WINAPI DestroyWindow(HWND hwnd);
EXTERN_C BOOL WINAPI IsWindow(HWND hwnd);
EXTERN_C BOOL WINAPI IsIconic(HWND hwnd);
EXTERN_C LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
EXTERN_C LONG WINAPI GetWindowLongA(HWND hwnd, int index);
EXTERN_C LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value);
EXTERN_C LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index);
EXTERN_C LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
EXTERN_C HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName);
EXTERN_C BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy,
                                  UINT flags);
EXTERN_C BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect);
EXTERN_C BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect);
EXTERN_C BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point);
/* Turns a wanted client area into the window rectangle around it, in place; with left and top at 0
   they usually come out negative. */
EXTERN_C BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
EXTERN_C int WINAPI GetSystemMetrics(int index);
EXTERN_C HMENU WINAPI GetMenu(HWND hwnd);
EXTERN_C BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
/* Pair with EndPaint in every WM_PAINT handler. It marks the area as painted; without it WM_PAINT
   keeps coming. */
EXTERN_C HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
EXTERN_C BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
EXTERN_C HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
EXTERN_C HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
/* Adjusts a counter, and the cursor shows while that is zero or more, so hide and show calls must
   balance. */
EXTERN_C int WINAPI ShowCursor(BOOL show);
/* Returns at once, with FALSE when nothing is queued, so a game loop can draw between messages. */
EXTERN_C BOOL WINAPI PeekMessageA(LPMSG message, HWND hwnd, UINT filterMin, UINT filterMax,
                                  UINT removeFlags);
EXTERN_C BOOL WINAPI TranslateMessage(const MSG* message);
EXTERN_C LRESULT WINAPI DispatchMessageA(const MSG* message);
EXTERN_C BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
EXTERN_C LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
EXTERN_C void WINAPI PostQuitMessage(int exitCode);

/* ------------------------------------------------------------------ GDI */

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    /* Bytes per row including padding; step through rows with this, not with the width. */
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, *PPALETTEENTRY, *LPPALETTEENTRY;

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5

#define SRCCOPY 0x00CC0020

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x0000
#define LR_LOADFROMFILE 0x0010
#define LR_CREATEDIBSECTION 0x2000

EXTERN_C HGDIOBJ WINAPI GetStockObject(int object);
/* Give the result back with ReleaseDC; DeleteDC is for those made by CreateCompatibleDC. */
EXTERN_C HDC WINAPI GetDC(HWND hwnd);
EXTERN_C int WINAPI ReleaseDC(HWND hwnd, HDC dc);
EXTERN_C HDC WINAPI CreateCompatibleDC(HDC dc);
EXTERN_C BOOL WINAPI DeleteDC(HDC dc);
/* Returns the object it replaces. Select that back before deleting the new one, because an object
   must not be deleted while selected. */
EXTERN_C HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
EXTERN_C BOOL WINAPI DeleteObject(HGDIOBJ object);
EXTERN_C int WINAPI GetObjectA(HANDLE object, int size, LPVOID buffer);
EXTERN_C BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX,
                            int srcY, DWORD rop);
EXTERN_C COLORREF WINAPI GetPixel(HDC dc, int x, int y);
EXTERN_C COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color);
EXTERN_C UINT WINAPI GetSystemPaletteEntries(HDC dc, UINT start, UINT count,
                                             LPPALETTEENTRY entries);
EXTERN_C HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy,
                                  UINT flags);

/* ------------------------------------------------------------------ program entry */

/* The program defines WinMain; the platform's entry calls it with the argument string
   without the program name. */
EXTERN_C int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                            int showCommand);

#endif
