/*
 * Computes the teal move arrow in pixels. The two squares become 0–7 display coordinates, a
 * direction angle is picked from the move's shape, and the angle's quadrant decides which squares
 * bound the drawing block. The seven polygon corners are then laid around the two square centres
 * in the block's own coordinates, with 50-pixel squares; the block itself is placed relative to
 * the playing area's top-left corner.
 */
#include "board_ui/arrow_geometry.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace board_ui {

namespace {

using Real = long double;
constexpr Real Pi = std::numbers::pi_v<long double>;

// Only straight, diagonal and knight moves get their own angle, and any other move keeps 0,
// pointing right; y grows up the board here, so dy > 0 means upward.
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
        // atan2(2,1) ≈ 1.107 rad is the steep knight hop and atan2(0.5,1) ≈ 0.464 rad the flat
        // one; the signs of dx and dy mirror it into its quadrant, e.g. dx=-1, dy=2 gives Pi -
        // 1.107 ≈ 2.034.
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

// The quadrant of a direction; the axes belong to the right-down and left-up quadrants.
struct Quadrant {
    bool right;
    bool up;
};

Quadrant QuadrantOf(Real theta)
{
    // The tolerance catches angles that are meant to equal an axis but were computed from
    // multiples of Pi.
    constexpr Real eps = 0.001L;
    if (theta < eps || std::fabs(theta - 3 * Pi / 2) < eps)
        return { true, false };
    if (std::fabs(theta - Pi / 2) < eps || std::fabs(theta - Pi) < eps)
        return { false, true };
    if (theta < Pi / 2)
        return { true, true };
    if (theta < Pi)
        return { false, true };
    if (theta < 3 * Pi / 2)
        return { false, false };
    return { true, false };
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
    // & 7 keeps each coordinate in 0..7.
    int fx = rules::FileOf(from) & 7;
    int fy = rules::RankOf(from) & 7;
    int tx = rules::FileOf(to) & 7;
    int ty = rules::RankOf(to) & 7;
    // With black at the bottom both axes are mirrored, so everything below works in display
    // coordinates only.
    if (whiteAtBottom == 0) {
        fx = 7 - fx;
        fy = 7 - fy;
        tx = 7 - tx;
        ty = 7 - ty;
    }
    ArrowShape shape {};
    shape.theta = Direction(fx, fy, tx, ty);
    // The block runs from the square the arrow leaves on its back side to the one it points
    // at, on both axes.
    const Quadrant q = QuadrantOf(shape.theta);
    // E.g. e2–e4 with white at bottom: fx=tx=4, fy=1, ty=3; Pi/2 is in the left-up quadrant, so
    // left=right=file 4, topRank=3, bottomRank=1, giving a 50×150 block at left 200, top 200.
    const int leftFile = q.right ? fx : tx;
    const int rightFile = q.right ? tx : fx;
    const int topRank = q.up ? ty : fy;
    const int bottomRank = q.up ? fy : ty;
    shape.left = 50 * leftFile;
    shape.top = 50 * (7 - topRank);
    shape.width = 50 * (rightFile - leftFile + 1);
    shape.height = 50 * (topRank - bottomRank + 1);
    // Square centres inside the block.
    const Vec s { static_cast<Real>(25 + 50 * fx - shape.left),
        static_cast<Real>(25 + 50 * (7 - fy) - shape.top) };
    const Vec t { static_cast<Real>(25 + 50 * tx - shape.left),
        static_cast<Real>(25 + 50 * (7 - ty) - shape.top) };
    // L is the head's side length, h half the shaft's width, and rho the head's half-angle,
    // asin(0.375) ≈ 0.384 rad, which puts the barbs L·sin(rho) = 7.5 pixels off the axis.
    constexpr Real L = 20;
    constexpr Real h = 2.4L;
    const Real rho = std::asin(0.375L);
    const Real theta = shape.theta;
    const Vec h1 = Add(t, U(theta + Pi - rho), L);
    const Vec h2 = Add(t, U(theta + Pi + rho), L);
    // The neck lies on the axis level with the barbs, L·cos(rho) ≈ 18.5 pixels back from the tip.
    const Vec neck = Add(t, U(theta + Pi), L * std::cos(rho));
    // theta+3Pi/2 is the right-hand side of the direction and theta+Pi/2 the left; each side of
    // the shaft is h away from the axis.
    const Vec n1 = Add(neck, U(theta + 3 * Pi / 2), h);
    const Vec n2 = Add(neck, U(theta + Pi / 2), h);
    const Vec b1 = Add(s, U(theta + 3 * Pi / 2), h);
    const Vec b2 = Add(s, U(theta + Pi / 2), h);
    // The corners go round the outline in one sweep starting at the tip, so the polygon does not
    // cross itself.
    shape.polygon = { Round(t), Round(h2), Round(n1), Round(b1), Round(b2), Round(n2), Round(h1) };
    return shape;
}

} // namespace board_ui
