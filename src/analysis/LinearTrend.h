#pragma once

// Ordinary least-squares line y = a + b x with the inference on its slope that the progression
// analysis reports: the standard error of b, its 95 % confidence interval and the two-sided
// p-value of the test b = 0, both from Student's t distribution with n - 2 degrees of freedom
// (the textbook regression of one predictor, e.g. Draper & Smith, Applied Regression Analysis,
// 3rd ed., Wiley 1998, ch. 1 and 3).

#include <optional>
#include <vector>

struct LinearTrend {
    int n = 0;
    double slope = 0;
    double intercept = 0;
    double slopeSE = 0;
    double ciLow = 0; // 95 % interval of the slope
    double ciHigh = 0;
    double p = 1; // two-sided, H0: slope = 0
};

// The fit of y on x; none with fewer than three pairs (no residual degree of freedom left for
// an error estimate) or when every x is the same. Raises VzError when the sizes differ or a
// value is not finite (NaN or infinite).
std::optional<LinearTrend> FitLinearTrend(const std::vector<double>& x,
                                          const std::vector<double>& y);

namespace StudentT {
// P(|T| >= |t|) for T with df degrees of freedom (df > 0); NaN for a t that is NaN.
double TwoSidedP(double t, double df);
// The t with P(T <= t) = q, for 0.5 <= q < 1.
double Quantile(double q, double df);
} // namespace StudentT
