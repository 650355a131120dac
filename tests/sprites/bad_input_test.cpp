// Requests that are empty, inverted or outside the target go through the whole pipeline,
// real blits included, without painting anything or touching memory outside a surface.
#include "tests/sprites/sprite_fixture.h"

#include <gtest/gtest.h>

#include <climits>

using namespace display_test;

namespace {

// Sends draw requests that cover no pixel through a real sprite and a real Present, and checks
// that the back surface keeps its picture. Each request runs twice, as a plain copy and with a
// transition at half opacity. The surface is first filled with a pattern that depends on position,
// then compared pixel by pixel after the draw and again after the sprite is destroyed, since
// destruction queues an erase of its own.
struct BadRequest {
    const char* name;
    int x;
    int y;
    bool part;
    RECT source;
};

// Makes a failing test print the request's name instead of the raw bytes of the struct.
void PrintTo(const BadRequest& c, std::ostream* out) {
    *out << c.name;
}

// Right and bottom edges are exclusive, so a 32-pixel sprite at x = -32 ends at 0 and covers
// nothing. The sources at 40 start beyond the 32-pixel surface. The INT_MIN and INT_MAX rows aim
// at the arithmetic: INT_MAX + 32 doesn't fit an int.
const BadRequest kBadRequests[] = {
    {"BeyondTheRight", 700, 0, false, {}},
    {"BelowTheBottom", 0, 500, false, {}},
    {"TouchingTheLeft", -32, 0, false, {}},
    {"AtTheCorner", 640, 480, false, {}},
    {"FarNegative", INT_MIN, INT_MIN, false, {}},
    {"FarPositive", INT_MAX, INT_MAX, false, {}},
    {"FarLeft", INT_MIN, 0, false, {}},
    {"InvertedSource", 0, 0, true, {20, 20, 10, 10}},
    {"SourceBeforeTheSurface", 0, 0, true, {-100, -100, -50, -50}},
    {"SourceAfterTheSurface", 0, 0, true, {40, 40, 100, 100}},
    {"ExtremeSource", 0, 0, true, {INT_MIN, INT_MIN, INT_MIN, INT_MIN}},
    {"EmptySource", 5, 5, true, {3, 3, 3, 3}},
};

// Plain copies and a transition through the software path.
class BadInputTest : public SpriteTest,
                     public ::testing::WithParamInterface<std::tuple<BadRequest, int>> {};

// Neighbouring pixels differ by 3 across and 5 down, so a shifted copy shows up as well as a
// painted one. Pixel (639, 479) gives 1917 + 2395 = 4312, well within 16 bits.
uint32_t Picture(int x, int y) {
    return static_cast<uint32_t>((x * 3 + y * 5) & 0xFFFF);
}

int WrongPixels(IDirectDrawSurface7* surface) {
    // Stays -1 if the surface can't be locked and the callback doesn't run, so the comparison with
    // 0 fails instead of passing unchecked.
    int wrong = -1;
    WithLocked(surface, [&](uint8_t* bits, int pitch, int, int width, int height) {
        wrong = 0;
        for (int y = 0; y < height; ++y) {
            // The pitch is in bytes, so the row is found before the cast to 16-bit pixels.
            const auto* row = reinterpret_cast<const uint16_t*>(bits + y * pitch);
            for (int x = 0; x < width; ++x)
                wrong += row[x] != Picture(x, y);
        }
    });
    return wrong;
}

TEST_P(BadInputTest, PaintsNothing) {
    const auto& [request, transition] = GetParam();
    auto sprite = std::make_unique<qelSprite>();
    ASSERT_EQ(sprite->Create("SPRITE", 0, 32, 32, 0, 0, 0), 1);
    // White lies far from the low values of the pattern, so a stray pixel would be counted.
    ASSERT_EQ(sprite->Fill(nullptr, RGB(255, 255, 255)), 1);
    sprite->m_transition = transition;
    sprite->SetAlpha(transition ? 0.5f : 1.0f);
    Paint(BackSurface(), Picture);

    // A request with nothing to show still counts as a success.
    EXPECT_EQ(request.part ? sprite->DrawPart(request.x, request.y, &request.source)
                           : sprite->Draw(request.x, request.y),
              1);
    EXPECT_EQ(display->Present(0, 0), 1);
    EXPECT_EQ(WrongPixels(BackSurface()), 0);

    sprite.reset(); // the erase record clears nothing either
    EXPECT_EQ(display->Present(0, 0), 1);
    EXPECT_EQ(WrongPixels(BackSurface()), 0);
}

INSTANTIATE_TEST_SUITE_P(Requests, BadInputTest,
                         ::testing::Combine(::testing::ValuesIn(kBadRequests),
                                            ::testing::Values(0, 5)),
                         [](const auto& info) {
                             // Gives names such as FarLeftPlain and FarLeftTransition, which keeps
                             // the two runs of a request apart.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Transition" : "Plain");
                         });

} // namespace
