// Statistics shared by the benchmarks: the p-value of a chi-square statistic.
#pragma once

#include <cmath>

namespace Bench {

// Regularised upper incomplete gamma Q(a, x), for the chi-square p-value.
inline double gammaQ(double a, double x)
{
    if (x <= 0)
        return 1.0;
    const double lnA = std::lgamma(a);
    if (x < a + 1) {
        double sum = 1.0 / a, term = sum;
        for (int n = 1; n < 100000; ++n) {
            term *= x / (a + n);
            sum += term;
            if (std::fabs(term) < std::fabs(sum) * 1e-15)
                break;
        }
        return 1.0 - sum * std::exp(-x + a * std::log(x) - lnA);
    }
    double b = x + 1 - a, c = 1e300, d = 1 / b, h = d;
    for (int i = 1; i < 100000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < 1e-300)
            d = 1e-300;
        c = b + an / c;
        if (std::fabs(c) < 1e-300)
            c = 1e-300;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < 1e-15)
            break;
    }
    return std::exp(-x + a * std::log(x) - lnA) * h;
}

} // namespace Bench
