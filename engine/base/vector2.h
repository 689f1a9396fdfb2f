/*
 * Small constexpr value types whose arithmetic works component by component and whose default
 * value is the origin.
 */
#pragma once
// A 2D point or offset; paths and polygons are vectors of CVector2<double>.

namespace neet {

template <typename T>
struct CVector2 {
  T x{};
  T y{};

  constexpr CVector2() = default;
  constexpr CVector2(T x_, T y_) : x(x_), y(y_) {}

  constexpr void Set(T x_, T y_) {
    x = x_;
    y = y_;
  }

  constexpr CVector2 operator+(const CVector2& o) const { return {x + o.x, y + o.y}; }
  constexpr CVector2 operator-(const CVector2& o) const { return {x - o.x, y - o.y}; }
  constexpr CVector2 operator-() const { return {-x, -y}; }
  // The factor converts to T first, so a CVector2<int> times 0.5 is multiplied by 0.
  constexpr CVector2 operator*(T s) const { return {x * s, y * s}; }
  constexpr CVector2& operator+=(const CVector2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr CVector2& operator-=(const CVector2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr CVector2& operator*=(T s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Compares exactly, without a tolerance, so computed double points that differ by rounding are
  // unequal.
  constexpr bool operator==(const CVector2& o) const = default;
};

// T is deduced from both arguments and must agree: 2.0 * v compiles for a CVector2<double>, 2 * v
// does not.
template <typename T>
constexpr CVector2<T> operator*(T s, const CVector2<T>& v) {
  return v * s;
}

// An integer point.
struct IPOINT {
  int x = 0;
  int y = 0;
  constexpr bool operator==(const IPOINT& o) const = default;
};

}  // namespace neet
