#include "board_ui/arrow_geometry.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace board_ui {

namespace {

using Real = long double;
constexpr Real Pi = std::numbers::pi_v<long double>;

enum class Quadrant { RightDown, RightUp, LeftDown, LeftUp };

Real Direction(int fx, int fy, int tx, int ty)
{
    Real theta = 0;
    const int dx = tx - fx;
    const int dy = ty - fy;
    if (fx == tx)
        theta = ty > fy ? Pi / 2 : 3 * Pi / 2;
    if (fy == ty)
        theta = tx > fx ? 0 : Pi;
    if (std::abs(dx) == std::abs(dy) && dx != 0) {
        if (dx > 0 && dy > 0)
            theta = Pi / 4;
        else if (dx > 0 && dy < 0)
            theta = 7 * Pi / 4;
        else if (dx < 0 && dy > 0)
            theta = 3 * Pi / 4;
        else
            theta = 5 * Pi / 4;
    }
    const bool knightTall = std::abs(dx) == 1 && std::abs(dy) == 2;
    const bool knightWide = std::abs(dx) == 2 && std::abs(dy) == 1;
    if (knightTall || knightWide) {
        const Real alpha = knightTall ? std::atan2(2.0L, 1.0L) : std::atan2(0.5L, 1.0L);
        if (dx > 0 && dy > 0)
            theta = alpha;
        else if (dx > 0)
            theta = 2 * Pi - alpha;
        else if (dy > 0)
            theta = Pi - alpha;
        else
            theta = Pi + alpha;
    }
    return theta;
}

Quadrant QuadrantOf(Real theta)
{
    constexpr Real eps = 0.001L;
    if (theta < eps || std::fabs(theta - 3 * Pi / 2) < eps)
        return Quadrant::RightDown;
    if (std::fabs(theta - Pi / 2) < eps || std::fabs(theta - Pi) < eps)
        return Quadrant::LeftUp;
    if (theta < Pi / 2)
        return Quadrant::RightUp;
    if (theta < Pi)
        return Quadrant::LeftUp;
    if (theta < 3 * Pi / 2)
        return Quadrant::LeftDown;
    return Quadrant::RightDown;
}

struct Vec {
    Real x, y;
};

// Screen direction of an angle (screen y grows downward).
Vec U(Real phi) { return { std::cos(phi), -std::sin(phi) }; }

ArrowPoint Round(Vec v)
{
    return { static_cast<int>(std::nearbyint(v.x)), static_cast<int>(std::nearbyint(v.y)) };
}

Vec Add(Vec a, Vec b, Real k = 1) { return { a.x + k * b.x, a.y + k * b.y }; }

} // namespace

ArrowShape MoveArrow(rules::SquareCode from, rules::SquareCode to, int whiteAtBottom)
{
    int fx = rules::FileOf(from) & 7;
    int fy = rules::RankOf(from) & 7;
    int tx = rules::FileOf(to) & 7;
    int ty = rules::RankOf(to) & 7;
    if (whiteAtBottom == 0) {
        fx = 7 - fx;
        fy = 7 - fy;
        tx = 7 - tx;
        ty = 7 - ty;
    }
    ArrowShape shape {};
    shape.theta = Direction(fx, fy, tx, ty);
    switch (QuadrantOf(shape.theta)) {
    case Quadrant::RightDown:
        shape.left = 50 * fx, shape.top = 50 * (7 - fy), shape.width = 50 * (tx - fx + 1),
        shape.height = 50 * (fy - ty + 1);
        break;
    case Quadrant::RightUp:
        shape.left = 50 * fx, shape.top = 50 * (7 - ty), shape.width = 50 * (tx - fx + 1),
        shape.height = 50 * (ty - fy + 1);
        break;
    case Quadrant::LeftDown:
        shape.left = 50 * tx, shape.top = 50 * (7 - fy), shape.width = 50 * (fx - tx + 1),
        shape.height = 50 * (fy - ty + 1);
        break;
    case Quadrant::LeftUp:
        shape.left = 50 * tx, shape.top = 50 * (7 - ty), shape.width = 50 * (fx - tx + 1),
        shape.height = 50 * (ty - fy + 1);
        break;
    }
    // Square centres inside the block.
    const Vec s { static_cast<Real>(25 + 50 * fx - shape.left),
        static_cast<Real>(25 + 50 * (7 - fy) - shape.top) };
    const Vec t { static_cast<Real>(25 + 50 * tx - shape.left),
        static_cast<Real>(25 + 50 * (7 - ty) - shape.top) };
    constexpr Real L = 20;
    constexpr Real h = 2.4L;
    const Real rho = std::asin(0.375L);
    const Real theta = shape.theta;
    const Vec h1 = Add(t, U(theta + Pi - rho), L);
    const Vec h2 = Add(t, U(theta + Pi + rho), L);
    const Vec neck = Add(t, U(theta + Pi), L * std::cos(rho));
    const Vec n1 = Add(neck, U(theta + 3 * Pi / 2), h);
    const Vec n2 = Add(neck, U(theta + Pi / 2), h);
    const Vec b1 = Add(s, U(theta + 3 * Pi / 2), h);
    const Vec b2 = Add(s, U(theta + Pi / 2), h);
    shape.polygon = { Round(t), Round(h2), Round(n1), Round(b1), Round(b2), Round(n2), Round(h1) };
    return shape;
}

} // namespace board_ui
