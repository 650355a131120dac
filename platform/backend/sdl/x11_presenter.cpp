// The X11 presenter: MIT-SHM where the server shares this machine's memory, else the same
// areas sent in the requests themselves from a buffer of one band.
#include "platform/backend/sdl/x11_presenter.h"

#include "platform/backend/picture/letterbox.h"
#include "platform/backend/picture/scaled_paint.h"
#include "platform/backend/sdl/put_ring.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace plat::sdl {
namespace {

// How much of the window's picture the ring holds: areas of several frames between waits.
constexpr size_t kRingFraction = 4;

// Xlib hands an error handler no pointer of the caller's, so the outcome travels from NoteFailure
// to Succeeds through this flag.
bool g_requestFailed = false;

// Xlib ignores the value returned. Returning at all is what matters: the program goes on, where
// Xlib's default handler would exit.
int NoteFailure(Display*, XErrorEvent*) {
    g_requestFailed = true;
    return 0;
}

// Whether the requests made by f succeed, errors caught here rather than by the program's
// handler.
template <class F> bool Succeeds(Display* display, F f) {
    // Errors of requests sent earlier arrive here, while the previous handler is still set, so
    // they are not blamed on f.
    XSync(display, False);
    g_requestFailed = false;
    XErrorHandler previous = XSetErrorHandler(NoteFailure);
    const bool done = f();
    // Errors come back asynchronously. This waits until the server has dealt with f's requests,
    // and it must run before the previous handler returns.
    XSync(display, False);
    XSetErrorHandler(previous);
    return done && !g_requestFailed;
}

// Copies the lowest-addressed byte of the number 1, which is 1 only where the low byte is stored
// first.
bool LittleEndian() {
    const uint16_t one = 1;
    uint8_t first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// The layout of the window's pixels in an image: bits a pixel and a row's padding in bits.
struct ImageLayout {
    int bitsPerPixel = 0;
    int pad = 32;
};

// Depth alone does not give the storage size: a depth of 24 is often kept in 32 bits. The server's
// own list decides, and a depth missing from it gives false.
bool LayoutOf(Display* display, int depth, ImageLayout* layout) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool found = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) {
            *layout = ImageLayout{formats[i].bits_per_pixel, formats[i].scanline_pad};
            found = true;
        }
    if (formats)
        XFree(formats);
    return found;
}

// The cells of a colour map that show the 256 colours of the 3-3-2 layout: each allocated
// read-only where the map has room, else the nearest colour the map holds.
std::array<uint8_t, 256> CellsFor(Display* display, Colormap map, int entries) {
    std::array<uint8_t, 256> cells{};
    std::vector<XColor> held;
    for (int i = 0; i < 256; ++i) {
        // Fills 16 bits by repeating the value from the top down. The 3-bit value 5 (101) lands at
        // shifts 13, 10, 7, 4 and 1, and its top bit at -2, giving 0xB6DB; 7 gives 0xFFFF, so full
        // intensity stays full.
        const auto widen = [](int v, int bits) {
            int out = 0;
            for (int shift = 16 - bits; shift > -bits; shift -= bits)
                out |= shift >= 0 ? v << shift : v >> -shift;
            return static_cast<unsigned short>(out);
        };
        XColor colour{};
        // The index is itself the 3-3-2 pixel: 174 is 101 011 10 in binary, so red 5, green 3,
        // blue 2.
        colour.red = widen(i >> 5, 3);
        colour.green = widen(i >> 2 & 7, 3);
        colour.blue = widen(i & 3, 2);
        colour.flags = DoRed | DoGreen | DoBlue;
        // XAllocColor writes the shade it granted back into its argument, so the request is kept
        // apart for the distance below.
        const XColor wanted = colour;
        if (XAllocColor(display, map, &colour) && colour.pixel < 256) {
            cells[i] = static_cast<uint8_t>(colour.pixel);
            continue;
        }
        // The map is read once, at the first colour that gets no cell, and that reading serves the
        // remaining ones.
        if (held.empty()) {
            held.resize(static_cast<size_t>(std::clamp(entries, 1, 256)));
            // XQueryColors takes the cell to look up from each entry's pixel, so these are
            // numbered before the call.
            for (size_t p = 0; p < held.size(); ++p)
                held[p].pixel = p;
            XQueryColors(display, map, held.data(), static_cast<int>(held.size()));
        }
        const auto distance = [&](const XColor& c) {
            // Components reach 65535, whose square, 4294836225, does not fit an int; hence the
            // 64-bit product.
            const auto d = [](int a, int b) { return int64_t{a - b} * (a - b); };
            return d(c.red, wanted.red) + d(c.green, wanted.green) + d(c.blue, wanted.blue);
        };
        cells[i] = static_cast<uint8_t>(
            std::min_element(held.begin(), held.end(), [&](const XColor& a, const XColor& b) {
                return distance(a) < distance(b);
            })->pixel);
    }
    return cells;
}

// Draws by areas: Show settles the layout and memory, cuts the changes into bands, and Put
// converts each band into m_memory and sends it through the one m_image header. m_memory is either
// the shared ring or m_plain; only the ring needs request numbers to tell when bytes may be
// written again. The display and window are borrowed, so the presenter must be destroyed before
// them, as CloseVideo does.
class X11Presenter final : public Presenter {
public:
    X11Presenter(SDL_Window* window, Display* display, ::Window target, Visual* visual, int depth,
                 const ImageLayout& layout, const WindowFormat& format)
        : m_window(window), m_display(display), m_target(target), m_visual(visual), m_depth(depth),
          m_layout(layout), m_format(format) {
        XGCValues values{};
        values.graphics_exposures = False;
        m_gc = XCreateGC(display, target, GCGraphicsExposures, &values);
        // The server reads shared pixels as they lie, with no byte swapping by Xlib, so both byte
        // orders must agree. The extension may be present on a server of another machine too;
        // AttachShared finds that out.
        m_shmOffered =
            LittleEndian() == (ImageByteOrder(display) == LSBFirst) && XShmQueryExtension(display);
    }
    ~X11Presenter() override {
        FreeMemory();
        XFreeGC(m_display, m_gc);
    }
    // A copy would free the same graphics context, image and shared segment a second time.
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // The colours an indexed visual shows the 3-3-2 layout in.
    void UseCells(const std::array<uint8_t, 256>& cells) {
        // To be called before the first Show, because Black and Put translate through the cells as
        // soon as something is drawn.
        m_cells = cells;
        m_indexed = true;
    }

    // False means that the colour conversion or the memory could not be prepared, and no area was
    // sent. When the window, box or picture size differs from last time, the changed list is
    // ignored and everything is drawn.
    bool Show(const Picture& picture, const std::vector<RECT>& changed) override {
        const PixelBuffer& pixels = picture.Pixels();
        int width = 0, height = 0;
        SDL_GetWindowSize(m_window, &width, &height);
        if (!m_converter.Prepare(pixels.format, picture.Palette(), m_format))
            return false;
        const Box box = Letterbox(pixels.width, pixels.height, width, height);
        // Compared before Layout below replaces the box that m_paint remembers; afterwards a moved
        // box would go unnoticed.
        const bool whole = !m_placed || width != m_width || height != m_height ||
                           !(box == m_paint.Place()) || pixels.width != m_pictureWidth ||
                           pixels.height != m_pictureHeight;
        m_paint.Layout(pixels.width, pixels.height, box);
        m_width = width;
        m_height = height;
        m_pictureWidth = pixels.width;
        m_pictureHeight = pixels.height;
        if (whole) {
            if (!SizeMemory(box, pixels.height))
                return false;
            Bars(box);
            m_placed = true;
        }
        // The loop below cuts each rectangle to at most one tile height, because SizeMemory
        // guarantees room for one such band and no more.
        const std::vector<RECT> all{picture.Whole()};
        for (const RECT& r : whole ? all : changed)
            for (LONG top = r.top; top < r.bottom; top += Picture::kTileHeight)
                Put(pixels, RECT{r.left, top, r.right,
                                 std::min<LONG>(top + Picture::kTileHeight, r.bottom)});
        // Xlib queues requests in this process; without the flush the picture could wait there
        // until some later call.
        XFlush(m_display);
        return true;
    }

    void Redraw(const Picture& picture) override {
        // Forgetting the placement makes Show take its whole path, which repaints the bars as
        // well, so the empty list does no harm.
        m_placed = false;
        Show(picture, {});
    }

private:
    // Bytes in a row, rounded up to the server's padding: 5 pixels of 16 bits are 80 bits, which a
    // pad of 32 makes 96, or 12 bytes.
    int Pitch(int width) const {
        const int bits = width * m_layout.bitsPerPixel;
        return (bits + m_layout.pad - 1) / m_layout.pad * m_layout.pad / 8;
    }

    // Memory for the areas of the window's picture in the box: a ring of shared memory, or
    // without it a buffer of one band of tiles, the largest area sent at once.
    bool SizeMemory(const Box& box, int pictureHeight) {
        // Window rows covered by one band, rounded up, with one more for an area whose scaled
        // edges fall inside rows. The max keeps an empty picture from dividing by zero.
        const int bandRows =
            (Picture::kTileHeight * box.height + pictureHeight - 1) / std::max(pictureHeight, 1) +
            1;
        const size_t band = static_cast<size_t>(Pitch(box.width)) * bandRows;
        // Never less than one band. A box of 800 by 600 at 32 bits has a pitch of 3200, so a
        // quarter of it is 480000 bytes.
        const size_t ring =
            std::max(band, static_cast<size_t>(Pitch(box.width)) * box.height / kRingFraction);
        // A plain buffer is kept as long as a band fits; a shared ring only at exactly the wanted
        // size, so it follows the window down as well as up.
        if (m_memory && band <= m_ring.Capacity() && (!m_shm || ring == m_ring.Capacity()))
            return true;
        FreeMemory();
        if (m_shmOffered && AttachShared(ring))
            return true;
        m_plain.assign(band, 0);
        m_memory = m_plain.data();
        m_ring = PutRing(band);
        // Only a header, without pixels: Put fills in the size, pitch and data for each area.
        m_image =
            XCreateImage(m_display, m_visual, m_depth, ZPixmap, 0, nullptr, 1, 1, m_layout.pad, 0);
        // A new image has the server's byte order, but the pixels are written in this machine's.
        // Saying so lets XPutImage swap them where the two differ.
        if (m_image)
            m_image->byte_order = LittleEndian() ? LSBFirst : MSBFirst;
        return m_image != nullptr;
    }

    // On failure everything taken here is given back and m_image stays null, so SizeMemory can go
    // on to the plain buffer.
    bool AttachShared(size_t bytes) {
        m_info = XShmSegmentInfo{};
        m_info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (m_info.shmid < 0)
            return false;
        void* address = shmat(m_info.shmid, nullptr, 0);
        // shmat reports failure as -1, not null; turned into null, one test serves below.
        m_info.shmaddr =
            address == reinterpret_cast<void*>(-1) ? nullptr : static_cast<char*>(address);
        m_info.readOnly = True;
        // XShmAttach only queues the request. A server that cannot reach the segment answers with
        // an error later, which Succeeds waits for.
        const bool attached = m_info.shmaddr && Succeeds(m_display, [&] {
                                  return XShmAttach(m_display, &m_info) != 0;
                              });
        // Gone once both sides let go, whatever ends this process.
        shmctl(m_info.shmid, IPC_RMID, nullptr);
        if (attached)
            m_image =
                XShmCreateImage(m_display, m_visual, m_depth, ZPixmap, nullptr, &m_info, 1, 1);
        // Covers both a refused attachment and a failed image, as FreeMemory left m_image null
        // before this call.
        if (!m_image) {
            if (attached)
                XShmDetach(m_display, &m_info);
            if (m_info.shmaddr)
                shmdt(m_info.shmaddr);
            m_info = XShmSegmentInfo{};
            return false;
        }
        m_shm = true;
        m_memory = reinterpret_cast<uint8_t*>(m_info.shmaddr);
        m_ring = PutRing(bytes);
        return true;
    }

    // Works on an empty presenter too, so SizeMemory and the destructor call it without asking
    // what is held.
    void FreeMemory() {
        if (m_image) {
            // XDestroyImage would free the pixels as well, but they belong to the shared segment
            // or to m_plain.
            m_image->data = nullptr;
            XDestroyImage(m_image);
            m_image = nullptr;
        }
        if (m_shm) {
            XShmDetach(m_display, &m_info);
            XSync(m_display, False); // the server reads no more of it
            shmdt(m_info.shmaddr);
            m_shm = false;
        }
        m_plain.clear();
        m_plain.shrink_to_fit();
        m_memory = nullptr;
        m_ring = PutRing();
    }

    // On an indexed visual a pixel is a cell number, so black is whichever cell stands for colour
    // 0 of the layout.
    unsigned long Black() const { return m_indexed ? m_cells[0] : 0; }

    // The top and bottom bars take the full width, the side bars only the box's height, so none
    // overlap. With a box of 1440 by 1080 at x 240 in a window of 1920 by 1080, two side bars of
    // 240 remain and the empty ones are skipped.
    void Bars(const Box& box) {
        XSetForeground(m_display, m_gc, Black());
        const XRectangle bars[] = {
            {0, 0, static_cast<unsigned short>(m_width), static_cast<unsigned short>(box.y)},
            {0, static_cast<short>(box.y + box.height), static_cast<unsigned short>(m_width),
             static_cast<unsigned short>(m_height - box.y - box.height)},
            {0, static_cast<short>(box.y), static_cast<unsigned short>(box.x),
             static_cast<unsigned short>(box.height)},
            {static_cast<short>(box.x + box.width), static_cast<short>(box.y),
             static_cast<unsigned short>(m_width - box.x - box.width),
             static_cast<unsigned short>(box.height)},
        };
        for (const XRectangle& bar : bars)
            if (bar.width > 0 && bar.height > 0)
                XFillRectangle(m_display, m_target, m_gc, bar.x, bar.y, bar.width, bar.height);
    }

    void Put(const PixelBuffer& pixels, const RECT& rect) {
        const Box area = m_paint.Area(rect);
        if (area.width <= 0 || area.height <= 0 || !m_image)
            return;
        const int pitch = Pitch(area.width);
        const std::optional<PutRing::Place> place =
            m_ring.Reserve(static_cast<size_t>(pitch) * area.height);
        if (!place)
            return;
        // The server may still be reading these bytes for an earlier put. Writing before that
        // request is processed would show new pixels in the old area.
        if (place->awaits > LastKnownRequestProcessed(m_display))
            XSync(m_display, False);
        m_ring.Processed(LastKnownRequestProcessed(m_display));
        uint8_t* data = m_memory + place->offset;
        const WindowPixels to{data, pitch, m_width, m_height, m_format, area};
        if (m_paint.Paint(pixels, m_converter, rect, to).width <= 0)
            return;
        // The painted bytes are 3-3-2 values; each is replaced in place by its cell. The padding
        // at a row's end is left alone.
        if (m_indexed)
            for (int y = 0; y < area.height; ++y)
                for (uint8_t *p = data + static_cast<size_t>(y) * pitch, *end = p + area.width;
                     p < end; ++p)
                    *p = m_cells[*p];
        m_image->width = area.width;
        m_image->height = area.height;
        m_image->bytes_per_line = pitch;
        m_image->data = reinterpret_cast<char*>(data);
        if (m_shm) {
            XShmPutImage(m_display, m_target, m_gc, m_image, 0, 0, area.x, area.y, area.width,
                         area.height, False);
            // NextRequest is the number the next request will get, so one less is the put just
            // queued: 501 means 500. No completion event is asked for, so this number alone tells
            // when the area is free.
            m_ring.Sent(NextRequest(m_display) - 1);
        } else {
            // XPutImage has taken its copy of the pixels when it returns, so the band can be
            // reused at once and nothing is recorded in the ring.
            XPutImage(m_display, m_target, m_gc, m_image, 0, 0, area.x, area.y, area.width,
                      area.height);
        }
    }

    SDL_Window* m_window;
    Display* m_display;
    ::Window m_target;
    Visual* m_visual;
    int m_depth;
    ImageLayout m_layout;
    WindowFormat m_format;
    GC m_gc = nullptr;
    bool m_indexed = false;
    std::array<uint8_t, 256> m_cells{};

    // Offered means worth trying; m_shm says that the present memory really is shared and must be
    // detached.
    bool m_shmOffered = false;
    bool m_shm = false;
    XShmSegmentInfo m_info{};
    std::vector<uint8_t> m_plain;
    uint8_t* m_memory = nullptr;
    XImage* m_image = nullptr;
    PutRing m_ring;

    bool m_placed = false; // the whole picture and its bars are on the window
    int m_width = 0;
    int m_height = 0;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    RowConverter m_converter;
    ScaledPaint m_paint;
};

// In these classes the masks place each colour within the pixel; in the others a pixel is an index
// into a colour map.
bool Masked(const Visual* visual) {
    return visual->c_class == TrueColor || visual->c_class == DirectColor;
}

} // namespace

X11Result MakeX11Presenter(SDL_Window* window, bool own, std::unique_ptr<Presenter>* presenter) {
    SDL_SysWMinfo info;
    // SDL compares this version with its own before filling the structure, so it must be set
    // first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return X11Result::NotX11;
    Display* display = info.info.x11.display;
    const ::Window target = info.info.x11.window;
    XWindowAttributes attributes;
    ImageLayout layout;
    if (!XGetWindowAttributes(display, target, &attributes) ||
        !LayoutOf(display, attributes.depth, &layout))
        return X11Result::Unshowable;
    Visual* visual = attributes.visual;
    const int bits = layout.bitsPerPixel;
    WindowFormat format;
    if (Masked(visual) && (bits == 32 || bits == 16 || bits == 8))
        format = WindowFormat{bits / 8, static_cast<uint32_t>(visual->red_mask),
                              static_cast<uint32_t>(visual->green_mask),
                              static_cast<uint32_t>(visual->blue_mask)};
    else if (!Masked(visual) && bits == 8)
        format = kRgb332;
    else
        return X11Result::Unshowable;
    auto made = std::make_unique<X11Presenter>(window, display, target, visual, attributes.depth,
                                               layout, format);
    if (!Masked(visual)) {
        // An own window of the screen's visual shares the screen's colour map, which shows
        // without a window manager to install another.
        Colormap map = attributes.colormap;
        const int screen = XScreenNumberOfScreen(attributes.screen);
        if (own && visual == DefaultVisual(display, screen)) {
            map = DefaultColormap(display, screen);
            XSetWindowColormap(display, target, map);
        }
        // Done before the presenter is handed out, so no Show can run with the cells still zero.
        made->UseCells(CellsFor(display, map, visual->map_entries));
    }
    *presenter = std::move(made);
    return X11Result::Made;
}

} // namespace plat::sdl
