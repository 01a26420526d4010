#include "engine/core/Trig.h"

#include <cmath>
#include <cstdint>
#include <limits>

// The kernels and their coefficients are the classic freely distributable
// ones (Sun's fdlibm), evaluated here for float arguments only.
namespace engine::Trig {
namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 in three parts; n times either of the first two is exact for the
// multiples used here, so the reduction loses nothing that matters.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiMiddle = 6.07710050630396597660e-11;
constexpr double kHalfPiLow = 2.02226624879595063154e-21;
// Past this the quadrant count would lose exactness; such angles are first
// brought into one turn (exactly, by fmod).
constexpr double kLargestReduced = 1048576.0;

// sin on [-pi/4, pi/4].
double SinKernel(double x) {
    constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                     S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                     S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
    const double z = x * x;
    const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
    return x + z * x * (S1 + z * r);
}

// cos on [-pi/4, pi/4].
double CosKernel(double x) {
    constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                     C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                     C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
    const double z = x * x;
    const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    return 1.0 - (0.5 * z - z * r);
}

// The argument less a whole number of quarter turns, and that number mod 4.
double ReduceToQuarterTurn(float radians, int& quadrant) {
    double x = radians;
    if (std::fabs(x) >= kLargestReduced) x = std::fmod(x, 4.0 * kHalfPi);
    const double n = std::floor(x * kTwoOverPi + 0.5);
    quadrant = static_cast<int>(static_cast<std::int64_t>(n) & 3);
    return ((x - n * kHalfPiHigh) - n * kHalfPiMiddle) - n * kHalfPiLow;
}

// atan of any double.
double Atan(double x) {
    static constexpr double kAtanHigh[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                           9.82793723247329054082e-01, 1.57079632679489655800e+00};
    static constexpr double kAtanLow[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                          1.39033110312309984516e-17, 6.12323399573676603587e-17};
    static constexpr double kT[] = {
        3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
        -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
        6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
        -3.65315727442169155270e-02, 1.62858201153657823623e-02};
    const bool negative = x < 0.0;
    double a = std::fabs(x);
    int range = -1;  // which of the tables' points the argument is taken about
    if (a >= 0.4375) {
        if (a < 0.6875) {
            range = 0;
            a = (2.0 * a - 1.0) / (2.0 + a);
        } else if (a < 1.1875) {
            range = 1;
            a = (a - 1.0) / (a + 1.0);
        } else if (a < 2.4375) {
            range = 2;
            a = (a - 1.5) / (1.0 + 1.5 * a);
        } else {
            range = 3;
            a = -1.0 / a;
        }
    }
    const double z = a * a;
    const double w = z * z;
    const double s1 = z * (kT[0] + w * (kT[2] + w * (kT[4] + w * (kT[6] + w * (kT[8] + w * kT[10])))));
    const double s2 = w * (kT[1] + w * (kT[3] + w * (kT[5] + w * (kT[7] + w * kT[9]))));
    if (range < 0) return negative ? -(a - a * (s1 + s2)) : a - a * (s1 + s2);
    const double result = kAtanHigh[range] - ((a * (s1 + s2) - kAtanLow[range]) - a);
    return negative ? -result : result;
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
    if (std::isinf(x) && std::isinf(y)) {
        const double angle = x > 0.0 ? 0.25 * kPi : 0.75 * kPi;
        return y > 0.0 ? angle : -angle;
    }
    if (x == 0.0 || std::isinf(y)) {
        if (y == 0.0) return std::signbit(x) ? std::copysign(kPi, y) : std::copysign(0.0, y);
        return y > 0.0 ? kHalfPi : -kHalfPi;
    }
    const double angle = Atan(y / x);
    if (x > 0.0) return angle;
    return std::signbit(y) ? angle - kPi : angle + kPi;
}

}  // namespace

float Sin(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    int quadrant = 0;
    const double r = ReduceToQuarterTurn(radians, quadrant);
    switch (quadrant) {
        case 0:
            return static_cast<float>(SinKernel(r));
        case 1:
            return static_cast<float>(CosKernel(r));
        case 2:
            return static_cast<float>(-SinKernel(r));
        default:
            return static_cast<float>(-CosKernel(r));
    }
}

float Cos(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    int quadrant = 0;
    const double r = ReduceToQuarterTurn(radians, quadrant);
    switch (quadrant) {
        case 0:
            return static_cast<float>(CosKernel(r));
        case 1:
            return static_cast<float>(-SinKernel(r));
        case 2:
            return static_cast<float>(-CosKernel(r));
        default:
            return static_cast<float>(SinKernel(r));
    }
}

float Atan2(float y, float x) {
    return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x)));
}

float Asin(float value) {
    const double v = value;
    if (!(std::fabs(v) <= 1.0)) return std::numeric_limits<float>::quiet_NaN();
    // Both factors and their product are exact in double for a float value.
    return static_cast<float>(Atan2(v, std::sqrt((1.0 - v) * (1.0 + v))));
}

}  // namespace engine::Trig
