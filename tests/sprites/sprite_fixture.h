// A created 640 x 480 x 16 display and sprites that record their blits.
#pragma once

#include "tests/display/display_fixture.h"
#include "tests/sprites/recording_sprite.h"

#include <memory>

class SpriteTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_EQ(CreateDisplay(), 1);
    }

    // A blank, colour-keyed sprite with a surface of its own, drawn onto the back buffer.
    std::unique_ptr<RecordingSprite> MakeSprite(const char* name = "SPRITE", int width = 32,
                                                int height = 32) {
        auto sprite = std::make_unique<RecordingSprite>(&blits);
        EXPECT_EQ(sprite->Create(name, 0, width, height, 0, 1, 0), 1);
        return sprite;
    }

    std::vector<BlitCall> blits;
};
