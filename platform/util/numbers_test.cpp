// Numbers as text: printf's forms exactly, in any process locale, and readers that
// take their forms and nothing else.
#include "platform/util/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/Locale.h"

namespace {

// The reference result: snprintf in whatever locale is current, '*' taking the precision before
// the value. 512 bytes hold the longest case here, a 309-digit fixed max double with 25 decimals.
std::string Printf(const char* format, int precision, double value) {
    char text[512];
    std::snprintf(text, sizeof text, format, precision, value);
    return text;
}

// Values where rounding, sign and size are easy to get wrong.
std::vector<double> Samples() {
    // 0.125 and 0.0625 are exact binary ties at 2 and 3 decimals; 1.005 and 2.675 are stored just
    // below their written half; 5e-324 is the smallest subnormal, and max gives 309 integer
    // digits.
    std::vector<double> v = {0.0,
                             -0.0,
                             0.5,
                             1.5,
                             2.5,
                             -2.5,
                             0.125,
                             0.0625,
                             1.005,
                             2.675,
                             1e-7,
                             -1e-7,
                             1.0 / 3.0,
                             -12345.678901234,
                             4095.0,
                             99.995,
                             100.0,
                             1e15,
                             123456789012345678.0,
                             1e300,
                             -1e300,
                             5e-324,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::nan("")};
    // A fixed seed makes the random samples, and so any failure, the same on every run.
    std::mt19937_64 random(20110501);
    std::uniform_real_distribution<double> uniform(-5000.0, 5000.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    // Two values per round, one plain in plus or minus 5000 and one scaled by a power of two from
    // -30 to 30, so with the 26 fixed values there are 626 samples.
    for (int i = 0; i < 300; ++i) {
        v.push_back(uniform(random));
        v.push_back(std::ldexp(uniform(random), exponent(random)));
    }
    return v;
}

TEST(Numbers, FormatsAsPrintfDoesInTheCLocale) {
    // The C locale makes printf write a decimal point, so it can serve as the reference.
    const dmv7test::ScopedLocale c("C");  // for printf, whatever the tests run in
    for (double value : Samples()) {
        // 0 drops the point, 17 is enough to round-trip a double, and 25 asks for more digits than
        // a double holds.
        for (int digits : {0, 1, 2, 3, 5, 6, 10, 17, 25}) {
            EXPECT_EQ(util::FormatFixed(value, digits), Printf("%.*f", digits, value))
                << value << " with " << digits;
        }
        for (int digits : {1, 6, 15, 16, 17, 20}) {
            EXPECT_EQ(util::FormatGeneral(value, digits), Printf("%.*g", digits, value))
                << value << " with " << digits;
        }
    }
    // printf's rules for the odd precisions.
    EXPECT_EQ(util::FormatFixed(2.5, -1), "2.500000");
    // A precision of 0 counts as 1, so 2.5 rounds to "2" by ties to even.
    EXPECT_EQ(util::FormatGeneral(2.5, 0), "2");
    EXPECT_EQ(util::FormatGeneral(1e-7, 16), "1e-07");
    // The value rounds to zero but keeps its sign.
    EXPECT_EQ(util::FormatFixed(-0.0004, 3), "-0.000");
}

// The Qt window puts the process into the desktop's locale; a German one makes printf
// write a decimal comma. The helpers must not notice.
TEST(Numbers, GermanProcessLocaleChangesNothing) {
    const std::vector<double> values = Samples();
    // The C-locale results are taken first and compared after the switch.
    const dmv7test::ScopedLocale c("C");
    std::vector<std::string> inC;
    for (double value : values) {
        inC.push_back(util::FormatFixed(value, 3) + " " + util::FormatGeneral(value, 16));
    }
    DMV7_GERMAN_LOCALE(german);
    // Proves printf now writes a comma, so equal helper output below means the helpers ignore the
    // locale.
    ASSERT_EQ(Printf("%.*f", 1, 0.5), "0,5") << "the German locale is not in force";
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(util::FormatFixed(values[i], 3) + " " + util::FormatGeneral(values[i], 16),
                  inC[i]);
    }
    double d = 0.0;
    EXPECT_TRUE(util::ParseDecimal("0.5", &d));
    EXPECT_EQ(d, 0.5);
    EXPECT_FALSE(util::ParseDecimal("0,5", &d));
    EXPECT_TRUE(util::ParseNumber("-1.25e-3", &d));
    EXPECT_EQ(d, -1.25e-3);
    EXPECT_FALSE(util::ParseNumber("1.000,5", &d));
}

TEST(Numbers, ParseDecimalTakesSignDigitsAndOnePoint) {
    const struct {
        const char* text;
        double value;
    } accepted[] = {
        {"0", 0.0},       {"5", 5.0},       {"-5", -5.0},       {"+5", 5.0},
        {"12.5", 12.5},   {"-0.25", -0.25}, {"3.", 3.0},        {".5", 0.5},
        {"-.5", -0.5},    {"007.50", 7.5},  {"100.00", 100.0},  {"0.00015", 0.00015},
        {"4095", 4095.0}, {"-0", -0.0},     {"99.995", 99.995},
    };
    for (const auto& a : accepted) {
        // The sentinel shows that an accepted text overwrote it; for refused texts it must
        // survive.
        double value = 1234.5;
        EXPECT_TRUE(util::ParseDecimal(a.text, &value)) << a.text;
        EXPECT_EQ(value, a.value) << a.text;
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is checked apart.
        EXPECT_EQ(std::signbit(value), std::signbit(a.value)) << a.text;
    }
    const char* const refused[] = {
        "",   "-",  "+",   ".",   "-.",   "+-5",  "--5",   "5-",    "1.2.3", "1,5",
        " 5", "5 ", "5\t", "1e5", "1E-3", "0x10", "nan",   "inf",   "-inf",  "5a",
        "a5", "١٢", "½",   "5..", "..5",  "+.",   "1'000", "1 000",
    };
    for (const char* text : refused) {
        double value = 1234.5;
        EXPECT_FALSE(util::ParseDecimal(text, &value)) << text;
        EXPECT_EQ(value, 1234.5) << text;
    }
    double value = 1.0;
    // 400 nines exceed the largest double and are refused; 300 nines stay within range.
    EXPECT_FALSE(util::ParseDecimal(std::string(400, '9'), &value));  // beyond a double
    EXPECT_TRUE(util::ParseDecimal(std::string(300, '9'), &value));
    // The string_view keeps the NUL, which counts as a character after the number.
    EXPECT_FALSE(util::ParseDecimal(std::string_view("5\0", 2), &value));
    EXPECT_FALSE(util::ParseDecimal("5", nullptr));
}

TEST(Numbers, ParseIntegerTakesSignAndDigitsWithinInt) {
    // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 is not an int.
    const struct {
        const char* text;
        int value;
    } accepted[] = {
        {"0", 0},
        {"49", 49},
        {"-1", -1},
        {"+7", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"0007", 7},
    };
    for (const auto& a : accepted) {
        int value = 99;
        EXPECT_TRUE(util::ParseInteger(a.text, &value)) << a.text;
        EXPECT_EQ(value, a.value) << a.text;
    }
    // Each end of int plus one is refused by from_chars' range check, not by the syntax check.
    const char* const refused[] = {"",           "-",           "+",          "+-1", "1.0",
                                   "1e3",        "0x1F",        " 1",         "1 ",  "1,",
                                   "2147483648", "-2147483649", "99999999999"};
    for (const char* text : refused) {
        int value = 99;
        EXPECT_FALSE(util::ParseInteger(text, &value)) << text;
        EXPECT_EQ(value, 99) << text;
    }
}

TEST(Numbers, ParseNumberAlsoTakesAnExponent) {
    const struct {
        const char* text;
        double value;
    } accepted[] = {
        {"1e-07", 1e-7},
        {"2.5E3", 2500.0},
        {"-1.5e+2", -150.0},
        {"+4.095", 4.095},
        {"0.5", 0.5},
        {"10", 10.0},
        {"1e300", 1e300},
        {"5e-324", 5e-324},
        {"0.3333333333333333", 1.0 / 3.0},
        {"-12345.678901234", -12345.678901234},
    };
    for (const auto& a : accepted) {
        double value = 0.0;
        EXPECT_TRUE(util::ParseNumber(a.text, &value)) << a.text;
        EXPECT_EQ(value, a.value) << a.text;
    }
    // "1e999" passes the syntax check but is refused as not finite; "0x1p3" fails at the 'x'.
    const char* const refused[] = {"",    "e5",    "1e",    "1e+", "1e5.5", "1.5e3x", "inf",
                                   "nan", "1e999", "0x1p3", " 1",  "1 ",    "4,095",  "1..2"};
    for (const char* text : refused) {
        double value = 7.0;
        EXPECT_FALSE(util::ParseNumber(text, &value)) << text;
        EXPECT_EQ(value, 7.0) << text;
    }
}

// What one helper writes, its reader takes back exactly.
TEST(Numbers, WrittenNumbersReadBackExactly) {
    for (double value : Samples()) {
        // The readers refuse nan and inf, so only finite values can round-trip.
        if (!std::isfinite(value)) {
            continue;
        }
        double back = 0.0;
        // 17 significant digits identify every double, so the value must come back exactly.
        ASSERT_TRUE(util::ParseNumber(util::FormatGeneral(value, 17), &back)) << value;
        EXPECT_EQ(back, value);
        // Three decimals lose digits, so only acceptance is checked; even max double's 309 integer
        // digits fit ParseDecimal's syntax.
        ASSERT_TRUE(util::ParseDecimal(util::FormatFixed(value, 3), &back)) << value;
    }
}

}  // namespace
