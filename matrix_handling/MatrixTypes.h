// Fixed-capacity vectors and matrices of the statistics, indexed from 1.
// Every routine works on the leading n entries or n-by-n block, so nothing
// is ever allocated. The entries are extended reals (extended/Extended.h).
#pragma once

#include "extended/Extended.h"

#include <array>
#include <cassert>

namespace kelvane {

inline constexpr int kMaxEntries = 20;

template <typename T> class FixedVector {
public:
    T& operator[](int i)
    {
        assert(i >= 1 && i <= kMaxEntries);
        return m_data[i - 1];
    }
    const T& operator[](int i) const
    {
        assert(i >= 1 && i <= kMaxEntries);
        return m_data[i - 1];
    }
    bool operator==(const FixedVector&) const = default;

private:
    std::array<T, kMaxEntries> m_data {};
};

template <typename T> class FixedMatrix {
public:
    // Row i, column j.
    T& operator()(int i, int j)
    {
        assert(i >= 1 && i <= kMaxEntries && j >= 1 && j <= kMaxEntries);
        return m_data[(i - 1) * kMaxEntries + (j - 1)];
    }
    const T& operator()(int i, int j) const
    {
        assert(i >= 1 && i <= kMaxEntries && j >= 1 && j <= kMaxEntries);
        return m_data[(i - 1) * kMaxEntries + (j - 1)];
    }
    bool operator==(const FixedMatrix&) const = default;

private:
    std::array<T, kMaxEntries * kMaxEntries> m_data {};
};

using tVector = FixedVector<extended>;
using tMatrix = FixedMatrix<extended>;
using tBoolean_vector = FixedVector<bool>;
using tBoolean_matrix = FixedMatrix<bool>;

} // namespace kelvane
