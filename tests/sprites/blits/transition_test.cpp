// The 31 transition modes against the per-pixel model, the coverage the modes promise at the
// ends of the alpha range, patterns fixed to the image, and the wipes of wide sprites.
#include "tests/sprites/blits/reference_model.h"

#include <cmath>
#include <tuple>

namespace {

const float kJustBelowOne = std::nextafter(1.0f, 0.0f);

enum class Config { kPlain, kKeyed, kMaskedKeyed };

// A sprite whose every seventh pixel is the key colour 0, drawn onto a system-memory target.
class TransitionTest : public DisplayTest {
protected:
    qelSprite* KeyedSprite(int width, int height, int colorKeyed, bool masked) {
        qelSprite* sprite = NewSprite(width, height, true, colorKeyed);
        Image source = Read(sprite);
        for (size_t n = 0; n < source.pixels.size(); n += 7)
            source.pixels[n] = 0;
        Write(sprite, source);
        if (masked) {
            auto* mask = new TestMask(width, height);
            mask->Paint([](int x, int y) { return BYTE(x * 7 + y * 3 + (x * y) % 5); });
            sprite->m_mask = mask;
        }
        return sprite;
    }

    // Draws srcRect at dest of a fresh target and returns the target's pixels.
    Image DrawOnce(qelSprite* sprite, int targetWidth, int targetHeight, const RECT& dest,
                   const RECT& src) {
        qelSprite* target = NewTarget(targetWidth, targetHeight);
        sprite->m_target = target;
        EXPECT_EQ(sprite->Blit(dest, src), 1);
        return Read(target);
    }
};

class TransitionModelTest : public TransitionTest,
                            public testing::WithParamInterface<std::tuple<int, Config>> {};

TEST_P(TransitionModelTest, MatchesTheModelOverTheAlphaRange) {
    const auto [type, config] = GetParam();
    const float alphas[] = {0.0f,  0.1f,          0.25f, 0.5f, 0.77f, 0.9375f,
                            0.98f, kJustBelowOne, -0.5f, 1.5f, 3.0f};
    // The whole sprite, and a part of it whose corner is not on any cell boundary.
    const RECT parts[][2] = {{{13, 9, 113, 99}, {0, 0, 100, 90}},
                             {{3, 4, 82, 77}, {21, 17, 100, 90}}};
    qelSprite* sprite =
        KeyedSprite(100, 90, config != Config::kPlain, config == Config::kMaskedKeyed);
    sprite->m_transition = type;
    const Image source = Read(sprite);
    for (float alpha : alphas) {
        for (const auto& part : parts) {
            SCOPED_TRACE(testing::Message()
                         << "alpha " << alpha << " source left " << part[1].left);
            sprite->m_alpha = alpha;
            const Image actual = DrawOnce(sprite, 128, 112, part[0], part[1]);
            const Image before{128, 112, std::vector<WORD>(128 * 112, kTargetFill)};
            const Image expected = ModelBlit(before, source, ModelOf(*sprite), part[0], part[1]);
            ASSERT_EQ(actual, expected) << Differences(expected, actual);
            // Whatever the pattern, key pixels and zero mask bytes are never drawn.
            const auto* mask = static_cast<const TestMask*>(sprite->m_mask);
            for (int y = part[1].top; y < part[1].bottom; ++y) {
                for (int x = part[1].left; x < part[1].right; ++x) {
                    bool kept = (config != Config::kPlain && source.At(x, y) == 0) ||
                                (mask && mask->At(x, y) == 0);
                    if (!kept)
                        continue;
                    ASSERT_EQ(
                        actual.At(part[0].left + x - part[1].left, part[0].top + y - part[1].top),
                        kTargetFill)
                        << "image pixel (" << x << ", " << y << ")";
                }
            }
        }
    }
}

std::string CaseName(const testing::TestParamInfo<std::tuple<int, Config>>& info) {
    const char* configs[] = {"plain", "keyed", "masked_keyed"};
    return "type" + std::to_string(std::get<0>(info.param)) + "_" +
           configs[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(AllTypes, TransitionModelTest,
                         testing::Combine(testing::Range(1, 32),
                                          testing::Values(Config::kPlain, Config::kKeyed,
                                                          Config::kMaskedKeyed)),
                         CaseName);

// What the modes promise at alpha 0 and just below 1, counted on sprites whose sizes are
// multiples of every period involved.
struct CoverageCase {
    int firstType, lastType;
    int width, height;
    float alpha;
    // Undrawn pixels expected, from the area and the type.
    int (*undrawn)(int type, int area, int height);
};

int None(int, int, int) {
    return 0;
}
int All(int, int area, int) {
    return area;
}
int AllButOneSixteenth(int, int area, int) {
    return area - area / 16;
}
int AllButOneSixtyFourth(int, int area, int) {
    return area - area / 64;
}
int Band(int type) {
    return (type - 12) % 3 == 0 ? 30 : (type - 12) % 3 == 1 ? 20 : 10;
}
int BrickSize(int type) {
    return type <= 27 ? 80 : 40;
}
// Blinds 12 to 14 leave the top two rows of every band, 15 to 17 the last one.
int BlindRows(int type, int area, int height) {
    return area / height * (height / Band(type)) * (type <= 14 ? 2 : 1);
}
// Bricks filling from the far side leave two lines of each brick, the others one.
int BrickLines(int type, int area, int) {
    return area / BrickSize(type) * ((type - 24) % 2 == 1 ? 2 : 1);
}

TEST_F(TransitionTest, CoverageAtTheEndsOfTheRange) {
    const CoverageCase cases[] = {
        {2, 4, 32, 16, 0.0f, AllButOneSixteenth},      // the cells holding 0
        {2, 4, 32, 16, 0.9375f, None},                 // every cell from 15/16 on
        {9, 11, 160, 160, 0.0f, AllButOneSixtyFourth}, // the first cell of every tile
        {18, 23, 160, 160, 0.0f, AllButOneSixtyFourth},
        {9, 11, 160, 160, 63.0f / 64, None},
        {18, 23, 160, 160, 63.0f / 64, None},
        {5, 8, 60, 50, 0.0f, All}, // nothing within the span
        {5, 8, 60, 50, kJustBelowOne, None},
        {12, 17, 8, 60, 0.0f, All},
        {12, 17, 8, 60, kJustBelowOne, BlindRows},
        {24, 31, 80, 80, 0.0f, All},
        {24, 31, 80, 80, kJustBelowOne, BrickLines},
    };
    for (const CoverageCase& c : cases) {
        for (int type = c.firstType; type <= c.lastType; ++type) {
            SCOPED_TRACE(testing::Message() << "type " << type << " alpha " << c.alpha);
            qelSprite* sprite = NewSprite(c.width, c.height, true);
            sprite->m_transition = type;
            sprite->m_alpha = c.alpha;
            const Image actual = DrawOnce(sprite, c.width, c.height, {0, 0, c.width, c.height},
                                          {0, 0, c.width, c.height});
            int undrawn = 0;
            for (WORD pixel : actual.pixels)
                undrawn += pixel == kTargetFill;
            EXPECT_EQ(undrawn, c.undrawn(type, c.width * c.height, c.height));
        }
    }
}

TEST_F(TransitionTest, FadeAtAlphaZeroBlendsEveryPixelWithWeightZero) {
    qelSprite* sprite = NewSprite(16, 16, true);
    sprite->m_transition = 1;
    sprite->m_alpha = 0.0f;
    const Image actual = DrawOnce(sprite, 16, 16, {0, 0, 16, 16}, {0, 0, 16, 16});
    for (WORD pixel : actual.pixels)
        ASSERT_EQ(pixel, 0xF7BE); // 31/32 of the white destination
}

// Drawing in two dirty rectangles, or at another place, shows the same image pixels.
TEST_F(TransitionTest, PatternsAreFixedToTheImage) {
    for (int type = 1; type <= 31; ++type) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        qelSprite* sprite = KeyedSprite(90, 70, 1, true);
        sprite->m_transition = type;
        sprite->m_alpha = 0.55f;
        const Image whole = DrawOnce(sprite, 100, 80, {5, 3, 95, 73}, {0, 0, 90, 70});

        qelSprite* target = NewTarget(100, 80);
        sprite->m_target = target;
        EXPECT_EQ(sprite->Blit({5, 3, 42, 73}, {0, 0, 37, 70}), 1);
        EXPECT_EQ(sprite->Blit({42, 3, 95, 26}, {37, 0, 90, 23}), 1);
        EXPECT_EQ(sprite->Blit({42, 26, 95, 73}, {37, 23, 90, 70}), 1);
        EXPECT_EQ(Read(target), whole) << Differences(whole, Read(target));

        const Image moved = DrawOnce(sprite, 100, 80, {8, 10, 98, 80}, {0, 0, 90, 70});
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 90; ++x)
                ASSERT_EQ(moved.At(8 + x, 10 + y), whole.At(5 + x, 3 + y))
                    << "image pixel (" << x << ", " << y << ")";
    }
}

struct WideCase {
    int type;
    int width, height;
    bool horizontal;
};

// The span of a wipe is at most the display's size: beyond span + 128 a low wipe never draws
// before alpha 1, and beyond span + 128 a high wipe draws from alpha 0 on.
TEST_F(TransitionTest, WipesOfSpritesLargerThanTheDisplay) {
    const WideCase cases[] = {
        {5, 800, 4, true}, {6, 800, 4, true}, {8, 4, 700, false}, {7, 4, 700, false}};
    for (const WideCase& c : cases) {
        for (float alpha : {0.0f, 0.3f, 0.7f, kJustBelowOne}) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << " alpha " << alpha);
            qelSprite* sprite = NewSprite(c.width, c.height, true);
            sprite->m_transition = c.type;
            sprite->m_alpha = alpha;
            const Image actual = DrawOnce(sprite, c.width, c.height, {0, 0, c.width, c.height},
                                          {0, 0, c.width, c.height});
            const int span = c.horizontal ? 640 : 480;
            const int length = c.horizontal ? c.width : c.height;
            const bool low = c.type == 5 || c.type == 8;
            for (int n = span + 128; n < length; ++n) {
                const int x = c.horizontal ? n : 1;
                const int y = c.horizontal ? 1 : n;
                const bool drawn = actual.At(x, y) != kTargetFill;
                if (low) {
                    ASSERT_FALSE(drawn) << "line " << n;
                } else if (n >= span + 129) {
                    ASSERT_TRUE(drawn) << "line " << n;
                }
            }
            Image before{c.width, c.height, std::vector<WORD>(actual.pixels.size(), kTargetFill)};
            Image expected = ModelBlit(before, Read(sprite), ModelOf(*sprite),
                                       {0, 0, c.width, c.height}, {0, 0, c.width, c.height});
            EXPECT_EQ(actual, expected) << Differences(expected, actual);
        }
    }
}

} // namespace
