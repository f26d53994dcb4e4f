// Why Kelvane has its own elementary functions: the C libraries round
// double exp, erfc, asin, sin and cos differently in the last bit (glibc on
// the desktop and musl under WebAssembly disagree for about 3% of the
// arguments of erfc, 6% of asin, 3% of sin and cos and 0.08% of exp), so
// figures computed with them differed between the two builds in their last
// digits. Everything here uses only + - * / and sqrt, which IEEE 754 rounds
// the same everywhere, in a fixed order; the library is compiled with
// -ffp-contract=off so that no multiply-add is fused on a machine that has
// one.
//
// Error bounds are measured against 113-bit references in
// tests/Metrics_Papers/portable_math_test.cpp.
#include "Metrics_Papers/portable_math.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must round to double at every step");
static_assert(std::numeric_limits<double>::is_iec559);

namespace kelvane {
namespace {

// a + b = sum + error exactly (Knuth's TwoSum).
std::pair<double, double> two_sum(double a, double b)
{
    const double sum = a + b;
    const double bPart = sum - a;
    const double aPart = sum - bPart;
    return { sum, (a - aPart) + (b - bPart) };
}

// a * b = product + error exactly, by Dekker's splitting into 26-bit
// halves (no fused multiply-add), for products far from overflow and
// underflow.
std::pair<double, double> two_product(double a, double b)
{
    constexpr double kSplitter = 134217729; // 2^27 + 1
    const double ca = kSplitter * a;
    const double aHigh = ca - (ca - a);
    const double aLow = a - aHigh;
    const double cb = kSplitter * b;
    const double bHigh = cb - (cb - b);
    const double bLow = b - bHigh;
    const double product = a * b;
    return { product, ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow };
}

// 2^k for -1022 <= k <= 1023, from its bits.
double power_of_two(int k)
{
    return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
}

// y * 2^k for -1075 <= k <= 1024 in two exact steps, so that only the last
// multiplication rounds, and only where the result is subnormal.
double scale_by_power_of_two(double y, int k)
{
    const int half = k / 2;
    return y * power_of_two(half) * power_of_two(k - half);
}

// exp: x = k ln 2 + r with |r| <= ln 2 / 2 (Cody and Waite's reduction, ln 2
// in two parts whose first has 32 significant bits, so that k * kLn2High is
// exact), then e^r = 1 + r + r c(r) / (2 - c(r)) with
// c(r) = r - r^2 (P1 + ... + P5 r^8) and 2^k applied exactly. The constants
// and the rational form are those of fdlibm's e_exp.c (Sun Microsystems,
// 1993), whose Remez polynomial errs by under 2^-59 on the interval.
constexpr double kExpOverflow = 7.09782712893383973096e+02; // above: e^x > DBL_MAX
constexpr double kExpUnderflow = -7.45133219101941108420e+02; // below: e^x rounds to 0
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kExpP1 = 1.66666666666666019037e-01;
constexpr double kExpP2 = -2.77777777770155933842e-03;
constexpr double kExpP3 = 6.61375632143793436117e-05;
constexpr double kExpP4 = -1.65339022054652515390e-06;
constexpr double kExpP5 = 4.13813679705723846039e-08;

// e^(-y^2 / 2) with y^2 taken exactly as high + low: e^high (1 + low).
double exp_minus_half_square(double y)
{
    const auto [square, squareError] = two_product(y, y);
    const double e = portable_exp(-0.5 * square);
    return e + e * (-0.5 * squareError);
}

// Phi by W. J. Cody's rational Chebyshev approximations: Cody, W. J. (1969),
// Rational Chebyshev approximations for the error function, Mathematics of
// Computation, 23, 631-637, in the form for the normal distribution of
// Cody, W. J. (1993), Algorithm 715: SPECFUN, ACM Transactions on
// Mathematical Software, 19, 22-32 (ANORM). Three ranges of |x|: a rational
// function of x^2 around 0, and e^(-x^2/2) times a rational function of
// |x|, then of 1/x^2, in the tails, where the lower tail keeps its relative
// accuracy.
constexpr double kCentreLimit = 0.67448975; // about the quartile
constexpr double kMiddleLimit = 5.656854249492380195206754896838; // sqrt(32)
constexpr double kZeroLimit = 38.5; // beyond: Phi(-|x|) < 2^-1075
constexpr double kInvSqrt2Pi = 0.3989422804014327; // 1 / sqrt(2 pi)
constexpr double kCentreNum[5] = { 2.2352520354606839287, 161.02823106855587881, 1067.6894854603709582,
    18154.981253343561249, 0.065682337918207449113 };
constexpr double kCentreDen[4]
    = { 47.20258190468824187, 976.09855173777669322, 10260.932208618978205, 45507.789335026729956 };
constexpr double kMiddleNum[9] = { 0.39894151208813466764, 8.8831497943883759412, 93.506656132177855979,
    597.27027639480026226, 2494.5375852903726711, 6848.1904505362823326, 11602.651437647350124,
    9842.7148383839780218, 1.0765576773720192317e-8 };
constexpr double kMiddleDen[8]
    = { 22.266688044328115691, 235.38790178262499861, 1519.377599407554805, 6485.558298266760755,
          18615.571640885098091, 34900.952721145977266, 38912.003286093271411, 19685.429676859990727 };
constexpr double kTailNum[6] = { 0.21589853405795699, 0.1274011611602473639, 0.022235277870649807,
    0.001421619193227893466, 2.9112874951168792e-5, 0.02307344176494017303 };
constexpr double kTailDen[5] = { 1.28426009614491121, 0.468238212480865118, 0.0659881378689285515,
    0.00378239633202758244, 7.29751555083966205e-5 };

// pi / 2 as 1.5707963267948966 + 6.123233995736766e-17 (hi + lo, the lo part
// the double nearest pi / 2 - hi), and again in three parts for the
// reduction of sin and cos: the first two with 33 significant bits, so that
// n times them is exact for |n| < 2^20.
constexpr double kPio2High = 1.5707963267948966;
constexpr double kPio2Low = 6.123233995736766e-17;
constexpr double kPio2Part1 = 1.5707963267341256;
constexpr double kPio2Part2 = 6.077100506303966e-11;
constexpr double kPio2Part3 = 2.0222662487959506e-21;
constexpr double kTwoOverPi = 0.6366197723675814;

// asin(s) = s + s^3 (c1 + c2 s^2 + ...), c_n = (2n)! / (4^n (n!)^2 (2n + 1)),
// to the term below 2^-62 for s <= 1/2; t is s^2.
double asin_series(double t)
{
    static constexpr double kC[27] = { 0.16666666666666666, 0.075, 0.044642857142857144, 0.030381944444444444,
        0.022372159090909092, 0.017352764423076924, 0.01396484375, 0.011551800896139705, 0.009761609529194078,
        0.008390335809616815, 0.0073125258735988454, 0.006447210311889649, 0.005740037670841924,
        0.005153309682319905, 0.004660143486915096, 0.004240907093679363, 0.003880964558837669,
        0.0035692053938259347, 0.003297059503473485, 0.0030578216492580306, 0.002846178401108942,
        0.00265787063820729, 0.0024894486782468836, 0.002338091892111975, 0.0022014739737101384,
        0.0020776610325181676, 0.0019650336162772837 };
    double sum = kC[26];
    for (int i = 25; i >= 0; --i)
        sum = sum * t + kC[i];
    return sum;
}

// Taylor polynomials of sin and cos on |r| <= pi/4, to the term below
// 2^-62: sin r = r + r^3 S(r^2), cos r = 1 - r^2/2 + r^4 C(r^2).
double sin_series(double z)
{
    static constexpr double kS[9] = { -0.16666666666666666, 0.008333333333333333, -0.0001984126984126984,
        2.7557319223985893e-06, -2.505210838544172e-08, 1.6059043836821613e-10, -7.647163731819816e-13,
        2.8114572543455206e-15, -8.22063524662433e-18 };
    double sum = kS[8];
    for (int i = 7; i >= 0; --i)
        sum = sum * z + kS[i];
    return sum;
}

double cos_series(double z)
{
    static constexpr double kC[9] = { 0.041666666666666664, -0.001388888888888889, 2.48015873015873e-05,
        -2.755731922398589e-07, 2.08767569878681e-09, -1.1470745597729725e-11, 4.779477332387385e-14,
        -1.5619206968586225e-16, 4.110317623312165e-19 };
    double sum = kC[8];
    for (int i = 7; i >= 0; --i)
        sum = sum * z + kC[i];
    return sum;
}

// x = quadrant * pi/2 + r + e, |r| about pi/4 at most and |e| at most half
// an ulp of r (Cody and Waite's reduction with pi/2 in three parts).
struct ReducedAngle {
    int quadrant;
    double r;
    double e;
};

ReducedAngle reduce_by_half_pi(double x)
{
    if (!(std::fabs(x) <= kPortableTrigLimit))
        throw std::domain_error("sine or cosine: argument beyond the exactly reduced range");
    const double n = std::floor(x * kTwoOverPi + 0.5);
    // Both products are exact, and so is the difference (the two are within
    // a factor of two of each other).
    const double t = x - n * kPio2Part1;
    const auto [r, e] = two_sum(t, -(n * kPio2Part2));
    const auto [high, low] = two_sum(r, e - n * kPio2Part3);
    return { static_cast<int>(static_cast<long>(n) & 3), high, low };
}

// sin(r + e) = sin r + e cos r, with cos r taken as 1 (e is below an ulp
// of r).
double sin_kernel(double r, double e)
{
    const double z = r * r;
    return r + (e + r * z * sin_series(z));
}

// cos(r + e) = cos r - e sin r, with sin r taken as r.
double cos_kernel(double r, double e)
{
    const double z = r * r;
    return 1 - (0.5 * z - (z * z * cos_series(z) - r * e));
}

} // namespace

double portable_exp(double x)
{
    if (std::isnan(x))
        return x;
    if (x > kExpOverflow)
        return std::numeric_limits<double>::infinity();
    if (x < kExpUnderflow)
        return 0;
    const double k = std::floor(x * kInvLn2 + 0.5);
    const double high = x - k * kLn2High;
    const double low = k * kLn2Low;
    const double r = high - low;
    const double t = r * r;
    const double c = r - t * (kExpP1 + t * (kExpP2 + t * (kExpP3 + t * (kExpP4 + t * kExpP5))));
    const double y = 1 - ((low - (r * c) / (2 - c)) - high);
    return scale_by_power_of_two(y, static_cast<int>(k));
}

double portable_normal_cdf(double x)
{
    if (std::isnan(x))
        return x;
    const double y = std::fabs(x);
    if (y <= kCentreLimit) {
        const double z = x * x;
        double num = kCentreNum[4] * z;
        double den = z;
        for (int i = 0; i < 3; ++i) {
            num = (num + kCentreNum[i]) * z;
            den = (den + kCentreDen[i]) * z;
        }
        return 0.5 + x * (num + kCentreNum[3]) / (den + kCentreDen[3]);
    }
    double lower = 0; // Phi(-y)
    if (y <= kMiddleLimit) {
        double num = kMiddleNum[8] * y;
        double den = y;
        for (int i = 0; i < 7; ++i) {
            num = (num + kMiddleNum[i]) * y;
            den = (den + kMiddleDen[i]) * y;
        }
        lower = exp_minus_half_square(y) * ((num + kMiddleNum[7]) / (den + kMiddleDen[7]));
    } else if (y <= kZeroLimit) {
        const double z = 1 / (y * y);
        double num = kTailNum[5] * z;
        double den = z;
        for (int i = 0; i < 4; ++i) {
            num = (num + kTailNum[i]) * z;
            den = (den + kTailDen[i]) * z;
        }
        const double correction = z * (num + kTailNum[4]) / (den + kTailDen[4]);
        lower = exp_minus_half_square(y) * ((kInvSqrt2Pi - correction) / y);
    }
    return x < 0 ? lower : 1 - lower;
}

double portable_asin(double x)
{
    const double a = std::fabs(x);
    if (!(a <= 1))
        return std::numeric_limits<double>::quiet_NaN();
    double result = 0;
    if (a <= 0.5) {
        result = a + a * (a * a) * asin_series(a * a);
    } else {
        // asin a = pi/2 - 2 asin s with s = sqrt((1 - a) / 2) <= 1/2; t = s^2
        // is exact, and so is the residual t - s^2, which gives sqrt(t) to
        // twice the precision as s + c.
        const double t = (1 - a) / 2;
        const double s = std::sqrt(t);
        if (s == 0) {
            result = kPio2High;
        } else {
            const auto [square, squareError] = two_product(s, s);
            const double c = ((t - square) - squareError) / (2 * s);
            const auto [high, low] = two_sum(kPio2High, -2 * s);
            result = high + (((low + kPio2Low) - 2 * c) - 2 * s * t * asin_series(t));
        }
    }
    return x < 0 ? -result : result;
}

double portable_sin(double x)
{
    if (x == 0 || !std::isfinite(x))
        return x == 0 ? x : std::numeric_limits<double>::quiet_NaN();
    const ReducedAngle a = reduce_by_half_pi(x);
    switch (a.quadrant) {
    case 0:
        return sin_kernel(a.r, a.e);
    case 1:
        return cos_kernel(a.r, a.e);
    case 2:
        return -sin_kernel(a.r, a.e);
    default:
        return -cos_kernel(a.r, a.e);
    }
}

double portable_cos(double x)
{
    if (!std::isfinite(x))
        return std::numeric_limits<double>::quiet_NaN();
    const ReducedAngle a = reduce_by_half_pi(x);
    switch (a.quadrant) {
    case 0:
        return cos_kernel(a.r, a.e);
    case 1:
        return -sin_kernel(a.r, a.e);
    case 2:
        return -cos_kernel(a.r, a.e);
    default:
        return sin_kernel(a.r, a.e);
    }
}

} // namespace kelvane
