// Builders for the fixed-capacity containers in tests: a vector, a matrix or
// a flag vector from its leading entries, counted from 1; every other entry
// stays 0 (or false).
#pragma once

#include "matrix_handling/MatrixTypes.h"

#include <initializer_list>

namespace kelvane::test_support {

inline tVector VectorFrom(std::initializer_list<extended> values)
{
    tVector v;
    int i = 0;
    for (extended value : values)
        v[++i] = value;
    return v;
}

inline tBoolean_vector FlagsFrom(std::initializer_list<bool> values)
{
    tBoolean_vector flags;
    int i = 0;
    for (bool value : values)
        flags[++i] = value;
    return flags;
}

inline tMatrix MatrixFrom(std::initializer_list<std::initializer_list<extended>> rows)
{
    tMatrix m;
    int i = 0;
    for (const auto& row : rows) {
        ++i;
        int j = 0;
        for (extended value : row)
            m(i, ++j) = value;
    }
    return m;
}

// Every one of the first five Indexes.
inline const tBoolean_vector kAllFive = FlagsFrom({ true, true, true, true, true });

} // namespace kelvane::test_support
