// Skips a test in the WebAssembly build, whose tests run under Node, when the
// test needs what Node does not have: child processes, named pipes, file
// modes that bind root, floating-point environments other than the default
// one. Written as a test's first line, the mark travels with the test when
// it is renamed or moved.
#pragma once

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define KELVANE_SKIP_UNDER_NODE(needs) GTEST_SKIP() << "Node has no " needs
#else
#define KELVANE_SKIP_UNDER_NODE(needs) static_cast<void>(0)
#endif
