// A sprite whose blits are recorded instead of performed, so that the compositor's calls can be
// checked on their own.
#pragma once

#include "sprites/sprite.h"

#include <ostream>
#include <vector>

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

struct BlitCall {
    const qelSprite* sprite;
    RECT dest;
    RECT src;
    bool operator==(const BlitCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const BlitCall& call) {
    return out << "blit " << call.sprite << " " << call.dest << " from " << call.src;
}

class RecordingSprite : public qelSprite {
public:
    explicit RecordingSprite(std::vector<BlitCall>* log) : m_log(log) {}
    int Blit(const RECT& destRect, const RECT& srcRect) override {
        m_log->push_back({this, destRect, srcRect});
        return 1;
    }

private:
    std::vector<BlitCall>* m_log;
};
