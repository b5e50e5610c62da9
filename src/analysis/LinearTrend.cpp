#include "analysis/LinearTrend.h"

#include "core/VzError.h"

#include <cmath>

namespace {

// The continued fraction of the regularized incomplete beta function, evaluated by the
// modified Lentz method (Press et al., Numerical Recipes, 3rd ed., section 6.4).
double BetaFraction(double a, double b, double x) {
    constexpr int kMaxTerms = 300;
    constexpr double kEpsilon = 1e-15;
    constexpr double kTiny = 1e-300;
    const double qab = a + b, qap = a + 1, qam = a - 1;
    double c = 1;
    double d = 1 - qab * x / qap;
    if (std::fabs(d) < kTiny)
        d = kTiny;
    d = 1 / d;
    double h = d;
    for (int m = 1; m <= kMaxTerms; ++m) {
        const int m2 = 2 * m;
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < kTiny)
            d = kTiny;
        c = 1 + aa / c;
        if (std::fabs(c) < kTiny)
            c = kTiny;
        d = 1 / d;
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < kTiny)
            d = kTiny;
        c = 1 + aa / c;
        if (std::fabs(c) < kTiny)
            c = kTiny;
        d = 1 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1) < kEpsilon)
            break;
    }
    return h;
}

// I_x(a, b).
double RegularizedBeta(double a, double b, double x) {
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                  a * std::log(x) + b * std::log1p(-x));
    // The fraction converges fast only on its own side of the mean.
    if (x < (a + 1) / (a + b + 2))
        return front * BetaFraction(a, b, x) / a;
    return 1 - front * BetaFraction(b, a, 1 - x) / b;
}

} // namespace

double StudentT::TwoSidedP(double t, double df) {
    if (std::isnan(t))
        return t;
    if (std::isinf(t))
        return 0;
    return RegularizedBeta(df / 2, 0.5, df / (df + t * t));
}

double StudentT::Quantile(double q, double df) {
    if (q <= 0.5)
        return 0;
    const double target = 2 * (1 - q); // the two-sided tail of the quantile
    double low = 0, high = 1;
    while (TwoSidedP(high, df) > target)
        high *= 2;
    // Bisection to the last bit: the tail falls monotonically with t.
    for (int i = 0; i < 200 && high - low > 1e-13 * high; ++i) {
        const double mid = (low + high) / 2;
        (TwoSidedP(mid, df) > target ? low : high) = mid;
    }
    return (low + high) / 2;
}

std::optional<LinearTrend> FitLinearTrend(const std::vector<double>& x,
                                          const std::vector<double>& y) {
    if (x.size() != y.size())
        throw VzError(
            QStringLiteral("Regressão com %1 idades e %2 valores").arg(x.size()).arg(y.size()));
    const int n = static_cast<int>(x.size());
    // A value that is not a number would pass through the sums as one and come out "certain".
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(x[i]))
            throw VzError(QStringLiteral("Regressão com idade não finita (%1) no par %2")
                              .arg(x[i])
                              .arg(i + 1));
        if (!std::isfinite(y[i]))
            throw VzError(QStringLiteral("Regressão com valor não finito (%1) no par %2")
                              .arg(y[i])
                              .arg(i + 1));
    }
    if (n < 3)
        return std::nullopt;
    double mx = 0, my = 0;
    for (int i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= n;
    my /= n;
    double sxx = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    if (sxx <= 0)
        return std::nullopt;
    LinearTrend fit;
    fit.n = n;
    fit.slope = sxy / sxx;
    fit.intercept = my - fit.slope * mx;
    double sse = 0;
    for (int i = 0; i < n; ++i) {
        const double r = y[i] - fit.intercept - fit.slope * x[i];
        sse += r * r;
    }
    const double df = n - 2;
    fit.slopeSE = std::sqrt(sse / df / sxx);
    const double half = StudentT::Quantile(0.975, df) * fit.slopeSE;
    fit.ciLow = fit.slope - half;
    fit.ciHigh = fit.slope + half;
    // A perfect line has no error: its slope is certain unless it is flat.
    fit.p = fit.slopeSE > 0 ? StudentT::TwoSidedP(fit.slope / fit.slopeSE, df)
                            : (fit.slope == 0 ? 1.0 : 0.0);
    return fit;
}
