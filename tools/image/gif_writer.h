// Animated GIFs of platform pixel buffers: each frame gets its own colour map (exact when the
// frame has at most 256 colours, quantised otherwise) and a delay taken from the clock.
#pragma once

#include "platform/core/pixels.h"
#include "platform/files/output_file.h"

#include <cstdint>
#include <string>
#include <vector>

struct GifFileType;

namespace image {

class GifWriter {
public:
    GifWriter() = default;
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;
    ~GifWriter(); // abandons an unfinished file

    // Starts a looping animation in a file that appears only complete (files::OutputFile);
    // the first frame fixes its size. False with the reason in error.
    bool Open(const std::string& path, std::string& error);
    // A frame shown from atMs on (milliseconds, never decreasing). Its delay is known, and it
    // is written, when the next frame or Close comes. Frames of another size than the first
    // are refused.
    bool AddFrame(const plat::PixelBuffer& pixels, const PALETTEENTRY* palette, int64_t atMs);
    // Shows the last frame until endMs and finishes the file; false with the reason in error
    // when it has no frame or a write failed, and then nothing is left of it.
    bool Close(int64_t endMs, std::string& error);

private:
    bool WritePending(int64_t untilMs);

    files::OutputFile m_output;
    std::string m_path;
    GifFileType* m_file = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_failed = false;
    bool m_hasPending = false;
    int m_frames = 0;
    int64_t m_firstMs = 0;   // delays are rounded against this, so that errors do not add up
    int64_t m_pendingMs = 0; // when the pending frame appears
    std::vector<uint8_t> m_pendingIndices;
    std::vector<uint8_t> m_pendingColors; // r, g, b per map entry
};

} // namespace image
