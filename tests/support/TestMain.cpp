// The main of every test program: the process takes the locale of its environment, as
// the program does once its Qt window starts, so that running the tests under
// LC_ALL=de_DE.UTF-8 meets every reader and writer with a decimal comma.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
