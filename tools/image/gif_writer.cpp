// Animated GIF output through giflib, into a file that appears only when complete.
#include "tools/image/gif_writer.h"

#include "platform/files/printable.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace image {

namespace {

// Encodes frames one behind their arrival, because a GIF frame carries its own delay, known only
// when the next one comes. AddFrame writes the waiting frame through WritePending, then reduces
// the new one to colour indices and a map of at most 256 entries, which wait in m_pendingIndices
// and m_pendingColors. Close writes the last frame, ends the encoder and commits the file. An
// encoding failure sets m_failed, after which AddFrame refuses frames and Close abandons the
// output.
const int kMaxColors = 256;
const int kMaxDelay = 0xFFFF; // centiseconds in the 16-bit field
const int kMaxSide = 0xFFFF;

// The frame's own colours, when there are at most 256 of them. rgb: packed 8-bit triples.
bool ExactColors(const std::vector<uint8_t>& rgb, std::vector<uint8_t>& indices,
                 std::vector<uint8_t>& colors) {
    // Maps a packed colour to its index, given in order of first appearance: pixels red, red, blue
    // give indices 0, 0, 1 and six bytes of colors.
    std::unordered_map<uint32_t, uint8_t> known;
    colors.clear();
    // Most pixels repeat their left neighbour (the sky), which skips the lookup.
    uint32_t lastKey = 0xFFFFFFFF;
    uint8_t lastIndex = 0;
    for (size_t i = 0; i < indices.size(); ++i) {
        const uint8_t* p = &rgb[i * 3];
        const uint32_t key = p[0] << 16 | p[1] << 8 | p[2];
        if (key != lastKey) {
            auto found = known.find(key);
            if (found == known.end()) {
                // The 257th colour ends the attempt with indices and colors partly filled;
                // QuantisedColors then overwrites both.
                if (known.size() == kMaxColors)
                    return false;
                found = known.emplace(key, static_cast<uint8_t>(known.size())).first;
                colors.insert(colors.end(), p, p + 3);
            }
            lastKey = key;
            lastIndex = found->second;
        }
        indices[i] = lastIndex;
    }
    return true;
}

// The median-cut colour map of the frame.
bool QuantisedColors(const std::vector<uint8_t>& rgb, int width, int height,
                     std::vector<uint8_t>& indices, std::vector<uint8_t>& colors) {
    const size_t count = indices.size();
    // GifQuantizeBuffer wants red, green and blue as three separate planes, so the triples are
    // split into one buffer laid end to end.
    std::vector<GifByteType> planes(count * 3);
    for (size_t i = 0; i < count; ++i) {
        planes[i] = rgb[i * 3];
        planes[count + i] = rgb[i * 3 + 1];
        planes[2 * count + i] = rgb[i * 3 + 2];
    }
    // Goes in as the limit and comes back as the number of entries in use, which may be smaller.
    int size = kMaxColors;
    std::vector<GifColorType> map(kMaxColors);
    if (GifQuantizeBuffer(width, height, &size, planes.data(), planes.data() + count,
                          planes.data() + 2 * count, indices.data(), map.data()) != GIF_OK)
        return false;
    colors.clear();
    for (int i = 0; i < size; ++i)
        colors.insert(colors.end(), {map[i].Red, map[i].Green, map[i].Blue});
    return true;
}

// The whole file loops for ever (the application extension browsers understand).
bool PutLoopExtension(GifFileType* file) {
    const unsigned char loop[3] = {1, 0, 0};
    return EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(file, 11, "NETSCAPE2.0") == GIF_OK &&
           EGifPutExtensionBlock(file, 3, loop) == GIF_OK &&
           EGifPutExtensionTrailer(file) == GIF_OK;
}

// Rounds to the nearest hundredth of a second for times from 0 up: 14 ms gives 1, 15 ms gives 2.
int64_t Centiseconds(int64_t ms) {
    return (ms + 5) / 10;
}

// giflib's output: the stream of the output file; a short write fails the encoder's call.
int Put(GifFileType* file, const GifByteType* bytes, int length) {
    FILE* stream = static_cast<FILE*>(file->UserData);
    return std::fwrite(bytes, 1, static_cast<size_t>(length), stream) == static_cast<size_t>(length)
               ? length
               : 0;
}

} // namespace

// Closing may still write through Put, so it has to come before m_output is destroyed, which
// happens after this body.
GifWriter::~GifWriter() {
    if (m_file)
        EGifCloseFile(m_file, nullptr);
}

bool GifWriter::Open(const std::string& path, std::string& error) {
    if (m_file) {
        error = "cannot write " + files::Printable(path) + ": an animation is open";
        return false;
    }
    if (!m_output.Open(path, error))
        return false;
    m_path = path;
    m_file = EGifOpen(m_output.Stream(), Put, nullptr);
    if (!m_file) {
        m_output.Abandon();
        error = "cannot write " + files::Printable(path) + ": out of memory";
        return false;
    }
    // Chooses the GIF89 signature, which the extensions for delay and looping need. It must be set
    // before EGifPutScreenDesc writes the header.
    EGifSetGifVersion(m_file, true);
    return true;
}

bool GifWriter::AddFrame(const plat::PixelBuffer& pixels, const PALETTEENTRY* palette,
                         int64_t atMs) {
    if (!m_file || m_failed)
        return false;
    if (m_frames == 0) {
        m_width = pixels.width;
        m_height = pixels.height;
        m_firstMs = atMs;
        // The order is that of the format: screen descriptor, loop extension, then the frames.
        // There is no global colour map, since each frame brings its own.
        m_failed = m_width <= 0 || m_height <= 0 || m_width > kMaxSide || m_height > kMaxSide ||
                   EGifPutScreenDesc(m_file, m_width, m_height, 8, 0, nullptr) != GIF_OK ||
                   !PutLoopExtension(m_file);
        if (m_failed)
            return false;
    } else if (pixels.width != m_width || pixels.height != m_height) {
        // Leaves m_failed alone: a frame of another size is dropped, and the waiting frame and the
        // animation go on.
        return false;
    }
    // Must run before the buffers below are refilled, as they still hold the earlier frame.
    if (m_hasPending && !WritePending(atMs))
        return false;
    ++m_frames;
    const std::vector<uint8_t> rgb = plat::ToRgb8(pixels, palette);
    m_pendingIndices.resize(static_cast<size_t>(m_width) * m_height);
    if (!ExactColors(rgb, m_pendingIndices, m_pendingColors) &&
        !QuantisedColors(rgb, m_width, m_height, m_pendingIndices, m_pendingColors)) {
        m_failed = true;
        return false;
    }
    m_pendingMs = atMs;
    m_hasPending = true;
    return true;
}

bool GifWriter::WritePending(int64_t untilMs) {
    m_hasPending = false;
    GraphicsControlBlock control = {};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    // Subtracts rounded times instead of rounding the difference. Frames at 0, 16, 32 and 48 ms
    // fall on 0, 2, 3 and 5, giving delays of 2, 1 and 2, in total 5; rounding each 16 ms alone
    // would give 6.
    control.DelayTime = static_cast<int>(std::clamp<int64_t>(
        Centiseconds(untilMs - m_firstMs) - Centiseconds(m_pendingMs - m_firstMs), 0, kMaxDelay));
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);

    // A colour map holds a power of two entries.
    const int used = static_cast<int>(m_pendingColors.size() / 3);
    // Five colours need 3 bits and so get 8 entries, the last three black and used by no pixel.
    std::vector<GifColorType> colors(1u << GifBitSize(used), GifColorType{0, 0, 0});
    for (int i = 0; i < used; ++i)
        colors[i] = {m_pendingColors[i * 3], m_pendingColors[i * 3 + 1],
                     m_pendingColors[i * 3 + 2]};
    // EGifPutImageDesc keeps a copy of its own, so the map is freed here whether or not the writes
    // succeed.
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
    bool ok = map &&
              EGifPutExtension(m_file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                               extension) == GIF_OK &&
              EGifPutImageDesc(m_file, 0, 0, m_width, m_height, false, map) == GIF_OK;
    for (int y = 0; ok && y < m_height; ++y)
        ok = EGifPutLine(m_file, &m_pendingIndices[static_cast<size_t>(y) * m_width], m_width) ==
             GIF_OK;
    GifFreeMapObject(map);
    m_failed = !ok;
    return ok;
}

bool GifWriter::Close(int64_t endMs, std::string& error) {
    if (!m_file) {
        error = "cannot write " + files::Printable(m_path) + ": no animation is open";
        return false;
    }
    const bool framed = m_frames > 0;
    // The waiting frame must go out before EGifCloseFile, which runs in every case because it also
    // frees the encoder.
    bool ok = !m_failed && framed && (!m_hasPending || WritePending(endMs));
    ok = EGifCloseFile(m_file, nullptr) == GIF_OK && ok;
    // Keeps the destructor from closing the encoder a second time.
    m_file = nullptr;
    if (!ok) {
        // A write that failed left its reason in the stream's error state and errno.
        error = "cannot write " + files::Printable(m_path) + ": " +
                (!framed                          ? "no frame"
                 : std::ferror(m_output.Stream()) ? std::strerror(errno)
                                                  : "the encoder failed");
        // Comes after the message, which still reads the stream's error state.
        m_output.Abandon();
        return false;
    }
    return m_output.Commit(error);
}

} // namespace image
