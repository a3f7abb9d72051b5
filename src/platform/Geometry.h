#pragma once
#include <cmath>
#include <cstdint>

namespace korvane {

// Logical coordinates: x to the right, y downward, origin at the top-left of the parent rect.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
};

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    friend constexpr bool operator==(Color, Color) = default;
    static constexpr Color White() { return {255, 255, 255, 255}; }
    static constexpr Color Black() { return {0, 0, 0, 255}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Rgb(uint32_t rgb, uint8_t alpha = 255) {
        return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha};
    }
};

// An axis-aligned rectangle.
struct RectF {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    friend constexpr bool operator==(RectF, RectF) = default;
};

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This after other: (this * other)(p) = this(other(p)).
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // The inverse; a degenerate map (zero scale) has none and answers false.
    bool Inverse(Affine2D& out) const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return false;
        float id = 1.0f / det;
        out = {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
        return true;
    }
    static Affine2D Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Degrees, clockwise on screen (y points down).
    static Affine2D Rotate(float degrees) {
        float r = degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
};

} // namespace korvane
