// Runs part of a test where a folder without permissions cannot be read.
// Tests often run as root, who reads such folders all the same: the part then
// runs in a child process that gives up its rights first. The test fails when
// the part's expectations do.
#pragma once

#ifndef _WIN32
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace prueba {

template <typename F>
void sin_privilegios(F parte) {
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
            parte();
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace prueba
#endif
