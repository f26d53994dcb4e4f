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

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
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

// 2^k for -1022 <= k <= 1023, from its bits (no library call on the hot
// path).
double power_of_two(int k)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(k + 1023) << 52;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// x rounded to the nearest integer (ties to even) for |x| < 2^51: adding
// and removing 1.5 * 2^52 leaves no fraction bits, in IEEE arithmetic
// alone.
double nearest_integer(double x)
{
    constexpr double kShifter = 0x1.8p52;
    return (x + kShifter) - kShifter;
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

// Phi(-y) for 0 <= y <= 8.5 by the Taylor series around the nearest c of a
// table at steps of 1/16 (|h| = |-y - c| <= 1/32):
// Phi(c + h) = Phi(c) + phi(c) sum_{n>=1} P_{n-1}(c) h^n / n!, where the
// n-th derivative of Phi is phi P_{n-1}, P_0 = 1,
// P_n = -c P_{n-1} - (n - 1) P_{n-2}. The terms shrink like (|c| h)^n / n!
// with |c| h <= 0.27, and the correction is at most about a third of the
// result, so the result keeps the accuracy of the table. For y beyond 8.5,
// Phi(-y) = phi(y) / (y + 1/(y + 2/(y + 3/(y + ...)))) (Laplace's
// continued fraction for the Mills ratio), taken backwards from its 20th
// level, which leaves a truncation error below 2^-60 for y >= 8.5.
constexpr double kTableLimit = 8.5;
constexpr double kZeroLimit = 38.5; // beyond: Phi(-y) < 2^-1075
constexpr int kMillsLevels = 20;
// ln sqrt(2 pi) as high + low.
constexpr double kLnSqrt2PiHigh = 0.9189385332046728;
constexpr double kLnSqrt2PiLow = -3.8782941580672414e-17;

struct NormalTableEntry {
    double cdfHigh; // Phi(c) as high + low
    double cdfLow;
    double density; // phi(c), nearest double
};

// c = 0, -1/16, ..., -8.5; mpmath.ncdf and mpmath.npdf at 200 bits, each
// rounded to nearest.
constexpr NormalTableEntry kNormalTable[137] = {
    { 0.5, 0.0, 0.3989422804014327 }, // 0.0
    { 0.47508233097075275, 2.571930725654931e-17, 0.3981638566868866 }, // -0.0625
    { 0.4502617751698871, 2.741449196009054e-17, 0.39583768694474947 }, // -0.125
    { 0.42563431184410283, -2.370998208801852e-17, 0.3919908982525719 }, // -0.1875
    { 0.4012936743170763, -2.300399437650529e-17, 0.3866681168028492 }, // -0.25
    { 0.37733028152984294, -2.3738301854833975e-17, 0.37993060619862773 }, // -0.3125
    { 0.3538302333272762, 5.487570818299264e-18, 0.3718550938697689 }, // -0.375
    { 0.3308743880408792, -2.8271794193741995e-18, 0.3625323170404452 }, // -0.4375
    { 0.3085375387259869, 1.4568778275699303e-17, 0.35206532676429947 }, // -0.5
    { 0.2868877018163652, 9.870255889758344e-18, 0.3405675943198307 }, // -0.5625
    { 0.26598552904870054, -9.610539379774886e-18, 0.328160968550375 }, // -0.625
    { 0.24588385038026145, 5.474489866275902e-18, 0.3149735354265933 }, // -0.6875
    { 0.2266273523768682, -8.112679639755901e-18, 0.30113743215480443 }, // -0.75
    { 0.20825239328810896, -1.7154294621993104e-18, 0.28678666756641447 }, // -0.8125
    { 0.19078695285251063, -1.6836347137260679e-18, 0.2720549983785435 }, // -0.875
    { 0.17425071188054236, 6.6409294637607216e-18, 0.2570739073467347 }, // -0.9375
    { 0.15865525393145705, 4.9468552901786335e-18, 0.24197072451914334 }, // -1.0
    { 0.14400437900197094, 4.340941021899686e-18, 0.22686692696881264 }, // -1.0625
    { 0.13029451713680887, -1.3760999389742742e-17, 0.21187664577569945 }, // -1.125
    { 0.11751522829321415, 2.3905368057746896e-18, 0.1971054019185873 }, // -1.1875
    { 0.10564977366685525, 3.738036792923343e-18, 0.18264908538902191 }, // -1.25
    { 0.09467574302164258, 4.285233654089574e-18, 0.1685931845181151 }, // -1.3125
    { 0.08456572235133572, -4.061985305754637e-19, 0.1550122654582932 }, // -1.375
    { 0.0752879864124234, 2.1669223223649175e-18, 0.14196969520521552 }, // -1.4375
    { 0.06680720126885807, -5.303515941678518e-18, 0.12951759566589172 }, // -1.5
    { 0.059085122932667544, -3.1671124691715114e-19, 0.11769701122432004 }, // -1.5625
    { 0.05208127941521955, 3.3077561233549083e-19, 0.10653826813058506 }, // -1.625
    { 0.04575362496174111, 2.9253718697553826e-18, 0.09606150090511335 }, // -1.6875
    { 0.04005915686381709, -2.3675377988129856e-18, 0.08627731882651152 }, // -1.75
    { 0.03495448696823474, -2.847659355752154e-18, 0.07718758443971072 }, // -1.8125
    { 0.030396361765261375, -2.6445865165878343e-19, 0.0687862758266919 }, // -1.875
    { 0.02634212668914146, -2.335031461758607e-19, 0.06106040504106634 }, // -1.9375
    { 0.02275013194817921, -1.3849763108389696e-18, 0.05399096651318805 }, // -2.0
    { 0.019580078778377457, -1.695723454866692e-18, 0.04755389126063962 }, // -2.0625
    { 0.016793306448448814, -1.1158862737525173e-18, 0.041720985256338605 }, // -2.125
    { 0.014353021608801655, -7.037975991897919e-19, 0.036460833176192135 }, // -2.1875
    { 0.012224472655044703, 5.289738210594361e-19, 0.03173965183566742 }, // -2.25
    { 0.010375072658058005, -8.58090913989957e-19, 0.027522080802904466 }, // -2.3125
    { 0.008774475095738362, -3.266899845660609e-19, 0.023771900829913803 }, // -2.375
    { 0.007394607110880697, 2.46770501940811e-19, 0.020452673772781396 }, // -2.4375
    { 0.006209665325776135, 3.0265632876609855e-19, 0.017528300493568537 }, // -2.5
    { 0.005196079382091164, 1.7886356109035572e-19, 0.014963495785913945 }, // -2.5625
    { 0.004332448363012558, 2.1666090965041034e-19, 0.012724181596831433 }, // -2.625
    { 0.0035994551144099673, -9.528047339375848e-20, 0.010777801700270904 }, // -2.6875
    { 0.002979763235054557, -8.361096827434876e-20, 0.009093562501591053 }, // -2.75
    { 0.0024579011751966876, -2.8173597907010004e-20, 0.007642605818746402 }, // -2.8125
    { 0.0020201374899460017, -3.1484120929751003e-20, 0.0063981203107235565 }, // -2.875
    { 0.0016543508595475074, -5.2217322697084985e-20, 0.005335398731586315 }, // -2.9375
    { 0.0013498980316300946, -5.053886685858262e-20, 0.0044318484119380075 }, // -3.0
    { 0.0010974823774378647, -8.099897648499409e-20, 0.003666962346294226 }, // -3.0625
    { 0.000889025299108432, 3.320233403716365e-20, 0.003022258035198756 }, // -3.125
    { 0.0007175422898444507, 3.5738237524811434e-22, 0.0024811908361032997 }, // -3.1875
    { 0.000577025042390767, 4.066583524186694e-20, 0.0020290480572997677 }, // -3.25
    { 0.0004623306301886043, -2.1276141699457363e-20, 0.001652829422406258 }, // -3.3125
    { 0.00036907845427506733, -2.1603789302195032e-20, 0.0013411188734903776 }, // -3.375
    { 0.0002935553597519711, -1.991590924358801e-20, 0.0010839519991146518 }, // -3.4375
    { 0.00023262907903552504, -7.606255392464223e-21, 0.00087268269504576 }, // -3.5
    { 0.00018366995423736373, -2.9299327744840754e-21, 0.0006998520109469427 }, // -3.5625
    { 0.00014448072588123576, 6.910958527616908e-21, 0.0005590615222321649 }, // -3.625
    { 0.00011323404682250717, 3.1169342559520504e-21, 0.0004448530041128103 }, // -3.6875
    { 8.841728520080387e-05, -4.8251308255225485e-22, 0.0003525956823674454 }, // -3.75
    { 6.87841146467492e-05, -4.662245378014862e-21, 0.0002783818965983621 }, // -3.8125
    { 5.3312349751096344e-05, 9.69741827432906e-22, 0.0002189316377646121 }, // -3.875
    { 4.116746597159935e-05, -1.4576973911642518e-21, 0.0001715061111947235 }, // -3.9375
    { 3.1671241833119924e-05, -3.0731906018516887e-21, 0.00013383022576488534 }, // -4.0
    { 2.427497385668885e-05, -4.040014861585307e-22, 0.0001040237147676839 }, // -4.0625
    { 1.8536737846201994e-05, -7.68159855154047e-22, 8.054044855559414e-05 }, // -4.125
    { 1.4102201050166802e-05, -1.7305014825982478e-22, 6.211539717041617e-05 }, // -4.1875
    { 1.068852577493442e-05, 5.367763737933911e-23, 4.7718636541204945e-05 }, // -4.25
    { 8.070944122868076e-06, -7.798507584685027e-22, 3.651575823043728e-05 }, // -4.3125
    { 6.071623911330599e-06, -2.153843412478139e-22, 2.783403422921488e-05 }, // -4.375
    { 4.550486098528922e-06, -1.4053068310248432e-22, 2.1133699513445475e-05 }, // -4.4375
    { 3.3976731247300603e-06, 1.5021902648019703e-22, 1.5983741106905475e-05 }, // -4.5
    { 2.527404681784421e-06, -1.7687190393006134e-22, 1.2041619005785495e-05 }, // -4.5625
    { 1.8729920055567095e-06, 3.39879730973164e-23, 9.036387889051372e-06 }, // -4.625
    { 1.3828135064100918e-06, 6.199135804454688e-23, 6.754736076142956e-06 }, // -4.6875
    { 1.0170832425687032e-06, 2.5393515731608594e-24, 5.029507288592445e-06 }, // -4.75
    { 7.452693639045835e-07, 5.184041411936417e-23, 3.7303195482544934e-06 }, // -4.8125
    { 5.440422755749163e-07, -2.62831133750702e-23, 2.755942597549972e-06 }, // -4.875
    { 3.9565203278849396e-07, -9.707869018179623e-24, 2.028139559655964e-06 }, // -4.9375
    { 2.866515718791939e-07, -1.8004269120872359e-25, 1.4867195147342977e-06 }, // -5.0
    { 2.0689703270164973e-07, 7.71618490622624e-24, 1.0855848779373272e-06 }, // -5.0625
    { 1.4876887318776628e-07, 2.175771184388974e-24, 7.895907740693993e-07 }, // -5.125
    { 1.0656796268647949e-07, 2.314943972404681e-24, 5.720630306435564e-07 }, // -5.1875
    { 7.604960516488715e-08, -2.5953102671457972e-24, 4.1284709886299984e-07 }, // -5.25
    { 5.406571334852228e-08, -1.7098880116425684e-24, 2.9678239062112855e-07 }, // -5.3125
    { 3.829134106124428e-08, 2.294191272335313e-24, 2.125154738310288e-07 }, // -5.375
    { 2.701667517982307e-08, -1.0664094818229263e-24, 1.5158161287402448e-07 }, // -5.4375
    { 1.8989562465887718e-08, 1.5092774863741613e-24, 1.0769760042543276e-07 }, // -5.5
    { 1.329685158056389e-08, -1.2594365853161872e-25, 7.622002159282603e-08 }, // -5.5625
    { 9.275398734560822e-09, -5.952773058475797e-25, 5.37323265056915e-08 }, // -5.625
    { 6.44563015906951e-09, 2.288576531740084e-26, 3.773164675293885e-08 }, // -5.6875
    { 4.462172453901612e-09, 2.082911207234231e-25, 2.6392432035705732e-08 }, // -5.75
    { 3.0773341907976776e-09, -4.7774409253091813e-26, 1.8388935987690212e-08 }, // -5.8125
    { 2.114216742440847e-09, -5.572545140649582e-26, 1.2762546203536441e-08 }, // -5.875
    { 1.4470052276663568e-09, 6.342989056300819e-26, 8.82310791037702e-09 }, // -5.9375
    { 9.86587645037698e-10, 5.0182069523925116e-26, 6.075882849823285e-09 }, // -6.0
    { 6.701090416765294e-10, -1.0221654896878508e-26, 4.167741068086771e-09 }, // -6.0625
    { 4.5341803266952844e-10, 1.0453285507945359e-26, 2.847708978296821e-09 }, // -6.125
    { 3.056292350884266e-10, -1.5760893609804927e-26, 1.938179593620309e-09 }, // -6.1875
    { 2.0522634252189388e-10, 3.482325316952975e-27, 1.3140018181558838e-09 }, // -6.25
    { 1.3728173111051323e-10, 1.1878204812637039e-26, 8.873632790643273e-10 }, // -6.3125
    { 9.14814758360861e-11, 2.4962783530067337e-27, 5.969122291434322e-10 }, // -6.375
    { 6.072866172590239e-11, -1.9057779995322776e-27, 3.99965965694357e-10 }, // -6.4375
    { 4.016000583859118e-11, 1.6791104218420475e-28, 2.669556614762852e-10 }, // -6.5
    { 2.6456520269214492e-11, 2.1115708713226786e-28, 1.774838214008524e-10 }, // -6.5625
    { 1.736240895352057e-11, -7.209008954427676e-28, 1.1753898699050296e-10 }, // -6.625
    { 1.1350760591273835e-11, 1.8317904698721897e-29, 7.753693920621598e-11 }, // -6.6875
    { 7.392257778017822e-12, 7.961022989001174e-28, 5.0949379588436835e-11 }, // -6.75
    { 4.795852814058978e-12, -8.026183438236053e-31, 3.334822200422782e-11 }, // -6.8125
    { 3.0994929517572154e-12, 3.1751342343943744e-29, 2.1742526357189667e-11 }, // -6.875
    { 1.995496621877849e-12, -1.9846145748611942e-28, 1.412052563608548e-11 }, // -6.9375
    { 1.279812543885835e-12, 4.238308294129572e-29, 9.134720408364594e-12 }, // -7.0
    { 8.176665790176605e-13, -4.6135829058135675e-29, 5.886310835580747e-12 }, // -7.0625
    { 5.204034400316781e-13, 4.9395577362167026e-29, 3.77828454566409e-12 }, // -7.125
    { 3.299420114665155e-13, 7.556765653745959e-30, 2.4157370995105412e-12 }, // -7.1875
    { 2.0838581586720695e-13, -3.3094760007615446e-30, 1.538537950561275e-12 }, // -7.25
    { 1.3110863951335307e-13, 1.2198424307363538e-29, 9.760460197708043e-13 }, // -7.3125
    { 8.217252607584338e-14, -3.85164257879389e-30, 6.167879968538057e-13 }, // -7.375
    { 5.130429184278669e-14, -5.375705901938269e-31, 3.8824428293552203e-13 }, // -7.4375
    { 3.1908916729108963e-14, -1.2115624948026237e-30, 2.4343205330290096e-13 }, // -7.5
    { 1.9769755960774854e-14, -2.3019587918551925e-31, 1.5203864572264956e-13 }, // -7.5625
    { 1.2201719317899234e-14, 6.145754115995308e-31, 9.458750280786522e-14 }, // -7.625
    { 7.501892313133612e-15, -3.266580770172486e-31, 5.861611956787282e-14 }, // -7.6875
    { 4.5946274357785954e-15, 5.679121632333904e-32, 3.618294451112517e-14 }, // -7.75
    { 2.8032322041968335e-15, -2.5177596035670448e-33, 2.2248169525385583e-14 }, // -7.8125
    { 1.7037142916328733e-15, -8.332907257030934e-32, 1.3626621759770049e-14 }, // -7.875
    { 1.031485225336217e-15, -5.464467652091341e-32, 8.313533563394094e-15 }, // -7.9375
    { 6.220960574271784e-16, 2.491586890683703e-32, 5.052271083536892e-15 }, // -8.0
    { 3.737487301113002e-16, -2.386976792145927e-32, 3.0583780814614486e-15 }, // -8.0625
    { 2.2368120644441053e-16, -2.3065060041788527e-32, 1.8441627154166695e-15 }, // -8.125
    { 1.3335411542308187e-16, 5.662763388746444e-34, 1.1076711372201992e-15 }, // -8.1875
    { 7.919726314642477e-17, 4.110475192042524e-33, 6.627137455968751e-16 }, // -8.25
    { 4.685332584133038e-17, 2.503627627600609e-33, 3.949523069403836e-16 }, // -8.3125
    { 2.7611935907252617e-17, -6.421847079518904e-34, 2.344589784704312e-16 }, // -8.375
    { 1.620985608405761e-17, -1.1592942015538418e-33, 1.3864129910181642e-16 }, // -8.4375
    { 9.479534822203318e-18, 7.041129563898285e-34, 8.16623563166955e-17 }, // -8.5
};

// 1 / n, rounded, for the Taylor series' factorials.
constexpr auto kInverse = [] {
    std::array<double, 61> inverse {};
    for (int n = 1; n < 61; ++n)
        inverse[n] = 1.0 / n;
    return inverse;
}();

// How many points the forms over several points take side by side.
constexpr std::size_t kLanes = 4;

// What the series below needs of a double ...
[[gnu::always_inline]] inline double abs_of(double x)
{
    return std::fabs(x);
}
[[gnu::always_inline]] inline double select(bool which, double a, double b)
{
    return which ? a : b;
}
[[gnu::always_inline]] inline bool and_not(bool a, bool b)
{
    return a && !b;
}
[[gnu::always_inline]] inline bool any(bool which)
{
    return which;
}

// ... and of Lanes: the points that the forms over several points take side
// by side, as one value of the compiler's vector extension (one or more SIMD
// registers). Each lane rounds exactly as a double does: the same operations
// give the same bits.
#if defined(__x86_64__) || defined(__wasm_simd128__)
#define KELVANE_NORMAL_CDF_LANES 1
#if defined(__x86_64__)
// Every function that takes or gives Lanes is inlined where it is used, so
// how a build without AVX would pass them between functions never matters.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));
using LaneMask = decltype(Lanes {} < Lanes {}); // all bits set where true

[[gnu::always_inline]] inline Lanes abs_of(const Lanes& x)
{
    constexpr std::int64_t kAllButSign = 0x7fffffffffffffff;
    return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(x) & kAllButSign);
}
[[gnu::always_inline]] inline Lanes select(const LaneMask& which, const Lanes& a, const Lanes& b)
{
    return reinterpret_cast<Lanes>(
        (reinterpret_cast<LaneMask>(a) & which) | (reinterpret_cast<LaneMask>(b) & ~which));
}
[[gnu::always_inline]] inline LaneMask and_not(const LaneMask& a, const LaneMask& b)
{
    return a & ~b;
}
[[gnu::always_inline]] inline bool any(const LaneMask& which)
{
    for (std::size_t l = 0; l < kLanes; ++l)
        if (which[l] != 0)
            return true;
    return false;
}
#endif

// The sum of P_{n-1}(c) h^n / n! over n >= 1 below, for one point (V a
// double) or for kLanes points side by side (V Lanes): a lane whose sum is
// done keeps it while the others go on, so each lane gives the bits of the
// one-point series.
template <typename V> [[gnu::always_inline]] inline V taylor_sum(const V& c, const V& h)
{
    V previousP = h - h; // 0
    V p = previousP + 1;
    V power = h; // h^n / n!
    V sum = h;
    V previousTerm = h;
    auto summing = h == h; // true in every lane
    // Until two terms in a row are negligible (every other P_n is 0 at c = 0).
    for (int n = 1; n < 60; ++n) {
        const V nextP = -c * p - (n - 1) * previousP;
        const V nextPower = power * h * kInverse[n + 1];
        const V term = nextP * nextPower;
        const V nextSum = sum + term;
        const auto negligible = abs_of(term) + abs_of(previousTerm) <= 0x1p-60 * abs_of(nextSum);
        previousP = select(summing, p, previousP);
        p = select(summing, nextP, p);
        power = select(summing, nextPower, power);
        sum = select(summing, nextSum, sum);
        previousTerm = select(summing, term, previousTerm);
        summing = and_not(summing, negligible);
        if (!any(summing))
            break;
    }
    return sum;
}

// c, the nearest table point to -y, and h = -y - c, exact: y and -c differ
// by at most 1/32.
struct TablePoint {
    int j; // c = -j / 16
    double c;
    double h;
};

TablePoint table_point(double y)
{
    const double j = nearest_integer(y * 16);
    const double c = -j / 16;
    return { static_cast<int>(j), c, -y - c };
}

double from_table(const TablePoint& point, double sum)
{
    const NormalTableEntry& entry = kNormalTable[point.j];
    return entry.cdfHigh + (entry.cdfLow + entry.density * sum);
}

double lower_normal_cdf_near_table(double y)
{
    const TablePoint point = table_point(y);
    return from_table(point, taylor_sum(point.c, point.h));
}

// e^x in each of W lanes, every x within [kExpUnderflow, kExpOverflow].
template <std::size_t W> void exp_in_range(const double* x, double* e)
{
    for (std::size_t l = 0; l < W; ++l) {
        const double k = nearest_integer(x[l] * kInvLn2);
        const double high = x[l] - k * kLn2High;
        const double low = k * kLn2Low;
        const double r = high - low;
        const double t = r * r;
        const double c = r - t * (kExpP1 + t * (kExpP2 + t * (kExpP3 + t * (kExpP4 + t * kExpP5))));
        const double y = 1 - ((low - (r * c) / (2 - c)) - high);
        e[l] = scale_by_power_of_two(y, static_cast<int>(k));
    }
}

double lower_normal_cdf_beyond_table(double y)
{
    double fraction = y;
    for (int k = kMillsLevels; k >= 1; --k)
        fraction = y + k / fraction;
    // phi(y) = e^(-y^2/2 - ln sqrt(2 pi)), the exponent taken as high + low:
    // e^high (1 + low).
    const auto [square, squareError] = two_product(y, y);
    const auto [high, low] = two_sum(-0.5 * square, -kLnSqrt2PiHigh);
    const double e = portable_exp(high);
    return (e + e * ((low - 0.5 * squareError) - kLnSqrt2PiLow)) / fraction;
}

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
    const double n = nearest_integer(x * kTwoOverPi);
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

#ifdef KELVANE_NORMAL_CDF_LANES
// Phi at each point, kLanes points side by side where every one of them
// lies in the table's range, and one at a time otherwise (and for the last
// few points).
[[gnu::always_inline]] inline void normal_cdf_lanes(std::span<const double> x, std::span<double> p)
{
    std::size_t i = 0;
    for (; i + kLanes <= x.size(); i += kLanes) {
        std::array<TablePoint, kLanes> points;
        bool nearTable = true; // false for NaN too
        Lanes c;
        Lanes h;
        for (std::size_t l = 0; l < kLanes; ++l) {
            const double y = std::fabs(x[i + l]);
            nearTable = nearTable && y <= kTableLimit;
            points[l] = table_point(nearTable ? y : 0);
            c[l] = points[l].c;
            h[l] = points[l].h;
        }
        if (nearTable) {
            const Lanes sum = taylor_sum(c, h);
            for (std::size_t l = 0; l < kLanes; ++l) {
                const double lower = from_table(points[l], sum[l]);
                p[i + l] = x[i + l] < 0 ? lower : 1 - lower;
            }
        } else {
            for (std::size_t l = 0; l < kLanes; ++l)
                p[i + l] = portable_normal_cdf(x[i + l]);
        }
    }
    for (; i < x.size(); ++i)
        p[i] = portable_normal_cdf(x[i]);
}

#endif

#if defined(__x86_64__)
// With SSE2 alone the lanes' selections cost more than they save (measured),
// so the lanes run where AVX2 holds all four in one register. AVX2 adds no
// fused multiply-add, and each lane still rounds every operation as a double.
[[gnu::target("avx2")]] void normal_cdf_lanes_avx2(std::span<const double> x, std::span<double> p)
{
    normal_cdf_lanes(x, p);
}

bool processor_has_avx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}
#endif

} // namespace

double portable_exp(double x)
{
    if (std::isnan(x))
        return x;
    if (x > kExpOverflow)
        return std::numeric_limits<double>::infinity();
    if (x < kExpUnderflow)
        return 0;
    double e = 0;
    exp_in_range<1>(&x, &e);
    return e;
}

double portable_normal_cdf(double x)
{
    if (std::isnan(x))
        return x;
    const double y = std::fabs(x);
    double lower = 0; // Phi(-y)
    if (y <= kTableLimit)
        lower = lower_normal_cdf_near_table(y);
    else if (y <= kZeroLimit)
        lower = lower_normal_cdf_beyond_table(y);
    return x < 0 ? lower : 1 - lower;
}

void portable_exp(std::span<const double> x, std::span<double> e)
{
    std::size_t i = 0;
    for (; i + kLanes <= x.size(); i += kLanes) {
        bool inRange = true; // false for NaN too
        for (std::size_t l = 0; l < kLanes; ++l)
            inRange = inRange && x[i + l] >= kExpUnderflow && x[i + l] <= kExpOverflow;
        if (inRange) {
            exp_in_range<kLanes>(&x[i], &e[i]);
        } else {
            for (std::size_t l = 0; l < kLanes; ++l)
                e[i + l] = portable_exp(x[i + l]);
        }
    }
    for (; i < x.size(); ++i)
        e[i] = portable_exp(x[i]);
}

void portable_normal_cdf(std::span<const double> x, std::span<double> p)
{
#if defined(__x86_64__)
    static const bool avx2 = processor_has_avx2();
    if (avx2) {
        normal_cdf_lanes_avx2(x, p);
        return;
    }
#elif defined(__wasm_simd128__)
    normal_cdf_lanes(x, p);
    return;
#endif
    for (std::size_t i = 0; i < x.size(); ++i)
        p[i] = portable_normal_cdf(x[i]);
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
    return std::copysign(result, x);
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
