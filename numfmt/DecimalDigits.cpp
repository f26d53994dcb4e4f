// Exact binary-to-decimal conversion. With v = significand * 2^e and a guess k
// of the decimal exponent of v, the wanted digits are q = floor(v * 10^s),
// s = count - 1 - k, which is a quotient of two integers:
//     v * 10^s = (significand * 5^s * 2^(e+s)) / 1  for s >= 0, e+s >= 0,
// and likewise with the factors of negative power moved below the line. The
// guess is corrected until q has exactly `count` digits; the remainder then
// decides the rounding of the last digit. Every step is integer arithmetic on
// numbers of at most kCapacityWords 32-bit words, so the result is exact for
// every finite 80-bit value (down to 2^-16445, up to 2^16384).
#include "numfmt/detail/DecimalDigits.h"

#include <array>
#include <bit>
#include <stdexcept>

namespace kelvane::detail {
namespace {

// Bits needed at the extremes: the smallest subnormal needs 5^4968 times the
// significand (about 11 600 bits); the largest value needs 2^11405 times a
// 64-bit significand over 5^4915. 384 words (12 288 bits) hold both with room.
constexpr int kCapacityWords = 384;

// 5^13, the largest power of five below 2^32.
constexpr std::uint32_t kFivePow13 = 1220703125;
constexpr int kFivePow13Exponent = 13;

constexpr std::array<std::uint64_t, kMaxSignificantDigits + 1> kPowersOfTen = [] {
    std::array<std::uint64_t, kMaxSignificantDigits + 1> powers {};
    std::uint64_t p = 1;
    for (auto& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

// An unsigned integer of fixed capacity, least significant word first, with
// no leading zero words.
class BigUnsigned {
public:
    explicit BigUnsigned(std::uint64_t value)
    {
        m_words[0] = static_cast<std::uint32_t>(value);
        m_words[1] = static_cast<std::uint32_t>(value >> 32);
        m_size = m_words[1] != 0 ? 2 : m_words[0] != 0 ? 1 : 0;
    }

    void MultiplySmall(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (int i = 0; i < m_size; ++i) {
            const std::uint64_t product = static_cast<std::uint64_t>(m_words[i]) * factor + carry;
            m_words[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            Append(static_cast<std::uint32_t>(carry));
    }

    void MultiplyByPowerOfFive(int power)
    {
        for (; power >= kFivePow13Exponent; power -= kFivePow13Exponent)
            MultiplySmall(kFivePow13);
        std::uint32_t factor = 1;
        for (; power > 0; --power)
            factor *= 5;
        MultiplySmall(factor);
    }

    void ShiftLeft(int bits)
    {
        if (m_size == 0 || bits == 0)
            return;
        const int wordShift = bits / 32;
        const int bitShift = bits % 32;
        const int newSize = m_size + wordShift + 1;
        if (newSize > kCapacityWords)
            throw std::logic_error("RoundToSignificantDigits: integer capacity exceeded");
        m_words[newSize - 1] = 0;
        for (int i = m_size - 1; i >= 0; --i) {
            const std::uint64_t word = static_cast<std::uint64_t>(m_words[i]) << bitShift;
            m_words[i + wordShift + 1] |= static_cast<std::uint32_t>(word >> 32);
            m_words[i + wordShift] = static_cast<std::uint32_t>(word);
        }
        for (int i = 0; i < wordShift; ++i)
            m_words[i] = 0;
        m_size = newSize;
        Trim();
    }

    int Compare(const BigUnsigned& other) const
    {
        if (m_size != other.m_size)
            return m_size < other.m_size ? -1 : 1;
        for (int i = m_size - 1; i >= 0; --i)
            if (m_words[i] != other.m_words[i])
                return m_words[i] < other.m_words[i] ? -1 : 1;
        return 0;
    }

    bool IsZero() const { return m_size == 0; }
    int Size() const { return m_size; }
    std::uint64_t Word(int i) const { return m_words[static_cast<std::size_t>(i)]; }

    static BigUnsigned FromWords(const std::uint32_t* words, int count)
    {
        BigUnsigned value(0);
        for (int i = 0; i < count; ++i)
            value.m_words[static_cast<std::size_t>(i)] = words[i];
        value.m_size = count;
        value.Trim();
        return value;
    }

    int BitLength() const
    {
        return m_size == 0 ? 0 : 32 * (m_size - 1) + std::bit_width(m_words[m_size - 1]);
    }

    bool Bit(int index) const
    {
        const int word = index / 32;
        return word < m_size && ((m_words[word] >> (index % 32)) & 1) != 0;
    }

    // Whether any bit below `index` is set.
    bool AnyBitBelow(int index) const
    {
        const int word = index / 32;
        for (int i = 0; i < word && i < m_size; ++i)
            if (m_words[i] != 0)
                return true;
        return word < m_size && (m_words[word] & ((std::uint32_t { 1 } << (index % 32)) - 1)) != 0;
    }

    // The 64 bits from `index` up: the value shifted right by `index`, when
    // that fits in 64 bits.
    std::uint64_t BitsFrom(int index) const
    {
        std::uint64_t bits = 0;
        for (int b = 63; b >= 0; --b)
            bits = bits << 1 | (Bit(index + b) ? 1 : 0);
        return bits;
    }

private:
    void Append(std::uint32_t word)
    {
        if (m_size == kCapacityWords)
            throw std::logic_error("RoundToSignificantDigits: integer capacity exceeded");
        m_words[m_size++] = word;
    }
    void Trim()
    {
        while (m_size > 0 && m_words[m_size - 1] == 0)
            --m_size;
    }

    std::array<std::uint32_t, kCapacityWords> m_words {};
    int m_size = 0;
};

// Where the dropped remainder lies against half a unit of the last digit.
enum class Remainder { Zero, BelowHalf, Half, AboveHalf };

struct Quotient {
    bool tooLarge = false; // 2^64 or more
    std::uint64_t value = 0;
    Remainder remainder = Remainder::Zero;
};

// floor(num / 2^shift) and its remainder.
Quotient ShiftQuotient(const BigUnsigned& num, int shift)
{
    Quotient q;
    if (num.BitLength() - shift > 64) {
        q.tooLarge = true;
        return q;
    }
    q.value = num.BitsFrom(shift);
    if (shift > 0) {
        const bool half = num.Bit(shift - 1);
        const bool below = num.AnyBitBelow(shift - 1);
        q.remainder = half ? (below ? Remainder::AboveHalf : Remainder::Half)
                           : (below ? Remainder::BelowHalf : Remainder::Zero);
    }
    return q;
}

Remainder CompareTwice(const BigUnsigned& remainder, const BigUnsigned& divisor)
{
    if (remainder.IsZero())
        return Remainder::Zero;
    BigUnsigned twice = remainder;
    twice.ShiftLeft(1);
    const int against = twice.Compare(divisor);
    return against < 0 ? Remainder::BelowHalf : against == 0 ? Remainder::Half : Remainder::AboveHalf;
}

// floor(num / den) and its remainder, by long division on 32-bit digits
// (Knuth, The Art of Computer Programming, vol. 2, 4.3.1, Algorithm D).
Quotient DivideQuotient(const BigUnsigned& num, const BigUnsigned& den)
{
    constexpr std::uint64_t kBase = std::uint64_t { 1 } << 32;
    Quotient q;
    const int m = num.Size();
    const int n = den.Size();
    if (m < n)
        return q; // zero, which the caller corrects
    // num >= 2^(32(m-1)) and den < 2^(32n): more than 64 quotient bits.
    if (m - n >= 3) {
        q.tooLarge = true;
        return q;
    }
    std::uint32_t quotient[3] = {};
    if (n == 1) {
        const std::uint64_t d = den.Word(0);
        std::uint64_t rest = 0;
        for (int i = m - 1; i >= 0; --i) {
            const std::uint64_t current = rest << 32 | num.Word(i);
            quotient[i] = static_cast<std::uint32_t>(current / d);
            rest = current % d;
        }
        q.remainder = rest == 0 ? Remainder::Zero
            : 2 * rest < d      ? Remainder::BelowHalf
            : 2 * rest == d     ? Remainder::Half
                                : Remainder::AboveHalf;
    } else {
        // Normalise so that the divisor's top digit has its high bit set; the
        // remainder is then scaled alike, which keeps its ratio to the divisor.
        const int shift = std::countl_zero(static_cast<std::uint32_t>(den.Word(n - 1)));
        BigUnsigned v = den;
        v.ShiftLeft(shift);
        std::array<std::uint32_t, kCapacityWords + 1> u {};
        {
            BigUnsigned shifted = num;
            shifted.ShiftLeft(shift);
            for (int i = 0; i < shifted.Size(); ++i)
                u[static_cast<std::size_t>(i)] = shifted.Word(i);
        }
        const auto U = [&](int i) -> std::uint32_t& { return u[static_cast<std::size_t>(i)]; };
        for (int j = m - n; j >= 0; --j) {
            const std::uint64_t top = static_cast<std::uint64_t>(U(j + n)) << 32 | U(j + n - 1);
            std::uint64_t qhat = top / v.Word(n - 1);
            std::uint64_t rhat = top % v.Word(n - 1);
            while (qhat >= kBase || qhat * v.Word(n - 2) > (rhat << 32 | U(j + n - 2))) {
                --qhat;
                rhat += v.Word(n - 1);
                if (rhat >= kBase)
                    break;
            }
            std::int64_t borrow = 0;
            std::int64_t t = 0;
            for (int i = 0; i < n; ++i) {
                const std::uint64_t product = qhat * v.Word(i);
                t = static_cast<std::int64_t>(U(i + j)) - borrow
                    - static_cast<std::int64_t>(product & 0xFFFFFFFFu);
                U(i + j) = static_cast<std::uint32_t>(t);
                borrow = static_cast<std::int64_t>(product >> 32) - (t >> 32);
            }
            t = static_cast<std::int64_t>(U(j + n)) - borrow;
            U(j + n) = static_cast<std::uint32_t>(t);
            quotient[j] = static_cast<std::uint32_t>(qhat);
            if (t < 0) {
                // qhat was one too large: add the divisor back.
                --quotient[j];
                std::uint64_t carry = 0;
                for (int i = 0; i < n; ++i) {
                    const std::uint64_t sum = static_cast<std::uint64_t>(U(i + j)) + v.Word(i) + carry;
                    U(i + j) = static_cast<std::uint32_t>(sum);
                    carry = sum >> 32;
                }
                U(j + n) += static_cast<std::uint32_t>(carry);
            }
        }
        q.remainder = CompareTwice(BigUnsigned::FromWords(u.data(), n), v);
    }
    if (quotient[2] != 0) {
        q.tooLarge = true;
        return q;
    }
    q.value = static_cast<std::uint64_t>(quotient[1]) << 32 | quotient[0];
    return q;
}

// floor(significand * 2^binaryExponent * 10^decimalScale).
Quotient ScaledQuotient(std::uint64_t significand, int binaryExponent, int decimalScale)
{
    BigUnsigned num(significand);
    BigUnsigned den(1);
    if (decimalScale >= 0)
        num.MultiplyByPowerOfFive(decimalScale);
    else
        den.MultiplyByPowerOfFive(-decimalScale);
    const int twos = binaryExponent + decimalScale;
    if (twos >= 0)
        num.ShiftLeft(twos);
    if (decimalScale >= 0)
        return ShiftQuotient(num, twos >= 0 ? 0 : -twos);
    if (twos < 0)
        den.ShiftLeft(-twos);
    return DivideQuotient(num, den);
}

// A lower bound of floor(x * log10(2)), exact or one below for every x the
// 80-bit range gives: the first guess of the decimal exponent. The constant is
// log10(2) * 2^32, taken down for positive x and up for negative x.
int GuessPowerOfTen(int x)
{
    constexpr std::int64_t kLog10Of2Times2Pow32Below = 1292913986;
    constexpr std::int64_t kLog10Of2Times2Pow32Above = 1292913987;
    const std::int64_t factor = x >= 0 ? kLog10Of2Times2Pow32Below : kLog10Of2Times2Pow32Above;
    return static_cast<int>((static_cast<std::int64_t>(x) * factor) >> 32);
}

// Drops the last digit of q into its remainder.
void DropLastDigit(Quotient& q)
{
    const int digit = static_cast<int>(q.value % 10);
    q.value /= 10;
    if (digit > 5 || (digit == 5 && q.remainder != Remainder::Zero))
        q.remainder = Remainder::AboveHalf;
    else if (digit == 5)
        q.remainder = Remainder::Half;
    else if (digit > 0 || q.remainder != Remainder::Zero)
        q.remainder = Remainder::BelowHalf;
}

} // namespace

DecimalDigits RoundToSignificantDigits(std::uint64_t significand, int binaryExponent, int count)
{
    if (significand == 0 || count < 1 || count > kMaxSignificantDigits)
        throw std::invalid_argument("RoundToSignificantDigits: a zero value or a digit count out of range");
    const std::uint64_t lowest = kPowersOfTen[static_cast<std::size_t>(count - 1)];
    const std::uint64_t limit = kPowersOfTen[static_cast<std::size_t>(count)];

    // The value lies in [2^(b-1), 2^b) for b = binaryExponent + bit width, so
    // its decimal exponent is the guess or the one above: q then has `count`
    // or count + 1 digits (below 10^19 < 2^64), and one digit is dropped.
    // Should the guess be off further, it is corrected and q computed again.
    int exponent = GuessPowerOfTen(binaryExponent + std::bit_width(significand) - 1);
    Quotient q;
    for (;;) {
        q = ScaledQuotient(significand, binaryExponent, count - 1 - exponent);
        if (q.tooLarge)
            exponent += 2;
        else if (q.value < lowest)
            --exponent;
        else
            break;
    }
    while (q.value >= limit) {
        DropLastDigit(q);
        ++exponent;
    }
    std::uint64_t digits = q.value;
    if (q.remainder == Remainder::AboveHalf || (q.remainder == Remainder::Half && digits % 2 == 1))
        ++digits;
    if (digits == limit) {
        digits = lowest;
        ++exponent;
    }
    DecimalDigits result;
    result.exponent = exponent;
    result.digits.resize(static_cast<std::size_t>(count));
    for (int i = count - 1; i >= 0; --i) {
        result.digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    return result;
}

} // namespace kelvane::detail
