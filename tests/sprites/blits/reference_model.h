// A slow, obvious model of the software blits: the per-channel blend, the coverage of every
// transition type pixel by pixel, and the expected target after a blit.
#pragma once

#include "tests/sprites/blits/blit_fixture.h"

#include <functional>

struct Layout {
    DWORD red, green, blue;
};
constexpr Layout k565{0xF800, 0x07E0, 0x001F};
constexpr Layout k555{0x7C00, 0x03E0, 0x001F};

// floor((source channel x k + destination channel x (31 - k)) / 32) for each channel, k the
// top five bits of the weight.
WORD ModelBlend(WORD source, WORD destination, int weight, const Layout& layout = k565);

// What the transitions see of a sprite.
struct ModelSprite {
    int type = 0;
    float alpha = 1.0f;
    int colorKeyed = 0;
    WORD key = 0;
    const TestMask* mask = nullptr; // addressed in image coordinates
    int matrix[4][4] = {};          // [cell column][cell row]
    int width = 0;                  // the sprite's surface
    int height = 0;
    int displayWidth = 640;
    int displayHeight = 480;
};

ModelSprite ModelOf(const qelSprite& sprite);

// Whether the pattern of transition type 2 to 31 covers image pixel (x, y).
bool ModelCovers(const ModelSprite& sprite, int x, int y);

// The target after a blit of srcRect at destRect's corner: a transition type 1 to 31, or
// (type 0) the masked blit, which covers every pixel.
Image ModelBlit(const Image& target, const Image& source, const ModelSprite& sprite,
                const RECT& destRect, const RECT& srcRect);

// Prints the first differing pixels of two images.
std::string Differences(const Image& expected, const Image& actual);
