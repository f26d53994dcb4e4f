// Checks that a call raises EArgumentError with exactly the given message;
// the message is what the user reads, so its type alone proves little.
#pragma once

#include "distrib/ArgumentError.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvane::test_support {

template <typename Call>
::testing::AssertionResult RaisesArgumentError(Call&& call, const std::string& expectedMessage)
{
    try {
        call();
    } catch (const EArgumentError& error) {
        if (error.what() == expectedMessage)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "EArgumentError with message \"" << error.what()
                                             << "\", expected \"" << expectedMessage << "\"";
    } catch (const std::exception& error) {
        return ::testing::AssertionFailure() << "other exception: " << error.what();
    }
    return ::testing::AssertionFailure()
        << "no exception, expected EArgumentError \"" << expectedMessage << "\"";
}

} // namespace kelvane::test_support
