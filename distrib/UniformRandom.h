// The uniform random source: a combined multiplicative congruential
// generator whose two seeds are the state every simulation starts from and
// continues. Each thread has its own; the program's runs are all on one.
#pragma once

#include "matrix_handling/MatrixTypes.h"

#include <cstdint>

namespace kelvane {

// Next value of the combined multiplicative congruential generator, in (0, 1).
extended UniformRandom();

// The generator's two seeds. They start at 897183450 and 1841323562 once per
// thread; only UniformRandom and SetUniformState change them.
struct UniformState {
    std::int32_t seed1;
    std::int32_t seed2;
    bool operator==(const UniformState&) const = default;
};
inline constexpr UniformState kUniformStartState { 897183450, 1841323562 };
UniformState GetUniformState();
void SetUniformState(UniformState state);

} // namespace kelvane
