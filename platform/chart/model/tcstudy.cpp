// Studies: groups, moving windows, oscillators and least squares.
#include "chart/model/tcstudy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "win32/bigpages.h"

namespace tchart {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void push(StudyPoints* out, double x, double y) {
    out->x.push_back(x);
    const bool bad = !std::isfinite(y);
    out->y.push_back(bad ? 0 : y);
    out->null.push_back(bad ? 1 : 0);
}

// The non-null points of a source.
void valid(const StudySource& s, std::vector<double>* xs, std::vector<double>* ys) {
    const std::size_t n = std::min(s.x->size(), s.y->size());
    xs->reserve(n);
    ys->reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (s.null && i < s.null->size() && (*s.null)[i]) continue;
        xs->push_back((*s.x)[i]);
        ys->push_back((*s.y)[i]);
    }
}

double fold(int type, const double* v, std::size_t n) {
    if (n == 0) return kNaN;
    double r = v[0];
    switch (type) {
    case 0: return v[n - 1];
    case 1:
    case 5:
        r = 0;
        for (std::size_t i = 0; i < n; ++i) r += v[i];
        return type == 5 ? r / static_cast<double>(n) : r;
    case 2:
        for (std::size_t i = 1; i < n; ++i) r -= v[i];
        return r;
    case 3:
        for (std::size_t i = 1; i < n; ++i) r *= v[i];
        return r;
    case 4:
        for (std::size_t i = 1; i < n; ++i) {
            if (v[i] == 0) return kNaN;
            r /= v[i];
        }
        return r;
    case 6:
        for (std::size_t i = 1; i < n; ++i) r = std::max(r, v[i]);
        return r;
    case 7:
        for (std::size_t i = 1; i < n; ++i) r = std::min(r, v[i]);
        return r;
    case 16: return static_cast<double>(n);
    }
    return kNaN;
}

// Least squares polynomial of degree deg through (x, y): coefficients low
// to high; false when singular.
bool polyfit(const std::vector<double>& x, const std::vector<double>& y, int deg, std::vector<double>* c) {
    const int m = deg + 1;
    std::vector<double> a(static_cast<std::size_t>(m * (m + 1)), 0);
    for (std::size_t k = 0; k < x.size(); ++k) {
        std::vector<double> p(static_cast<std::size_t>(2 * m), 1);
        for (int j = 1; j < 2 * m; ++j)
            p[static_cast<std::size_t>(j)] = p[static_cast<std::size_t>(j - 1)] * x[k];
        for (int r = 0; r < m; ++r) {
            for (int col = 0; col < m; ++col)
                a[static_cast<std::size_t>(r * (m + 1) + col)] += p[static_cast<std::size_t>(r + col)];
            a[static_cast<std::size_t>(r * (m + 1) + m)] += p[static_cast<std::size_t>(r)] * y[k];
        }
    }
    for (int col = 0; col < m; ++col) {
        int piv = col;
        for (int r = col + 1; r < m; ++r)
            if (std::fabs(a[static_cast<std::size_t>(r * (m + 1) + col)]) >
                std::fabs(a[static_cast<std::size_t>(piv * (m + 1) + col)]))
                piv = r;
        if (std::fabs(a[static_cast<std::size_t>(piv * (m + 1) + col)]) < 1e-300) return false;
        for (int j = 0; j <= m; ++j)
            std::swap(a[static_cast<std::size_t>(col * (m + 1) + j)],
                      a[static_cast<std::size_t>(piv * (m + 1) + j)]);
        for (int r = 0; r < m; ++r) {
            if (r == col) continue;
            const double f = a[static_cast<std::size_t>(r * (m + 1) + col)] /
                             a[static_cast<std::size_t>(col * (m + 1) + col)];
            for (int j = col; j <= m; ++j)
                a[static_cast<std::size_t>(r * (m + 1) + j)] -=
                    f * a[static_cast<std::size_t>(col * (m + 1) + j)];
        }
    }
    c->assign(static_cast<std::size_t>(m), 0);
    for (int r = 0; r < m; ++r)
        (*c)[static_cast<std::size_t>(r)] =
            a[static_cast<std::size_t>(r * (m + 1) + m)] / a[static_cast<std::size_t>(r * (m + 1) + r)];
    return true;
}

}  // namespace

bool study_known(int t) noexcept {
    switch (t) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 18:
    case 21:
    case 23: return true;
    }
    return false;
}

namespace {

// The moving values: put(i, value) for each point that has one, in order.
template <class Put>
void sma_each(const std::vector<double>& v, int n, Put&& put) {
    if (n < 1) return;
    double sum = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        sum += v[i];
        if (i >= static_cast<std::size_t>(n)) sum -= v[i - static_cast<std::size_t>(n)];
        if (i + 1 >= static_cast<std::size_t>(n)) put(i, sum / n);
    }
}

template <class Put>
void ema_each(const std::vector<double>& v, int n, Put&& put) {
    if (n < 1 || v.size() < static_cast<std::size_t>(n)) return;
    const double a = 2.0 / (n + 1);
    double e = 0;
    for (int i = 0; i < n; ++i) e += v[static_cast<std::size_t>(i)];
    e /= n;
    put(static_cast<std::size_t>(n - 1), e);
    for (std::size_t i = static_cast<std::size_t>(n); i < v.size(); ++i) {
        e = a * v[i] + (1 - a) * e;
        put(i, e);
    }
}

template <class Put>
void rsi_each(const std::vector<double>& v, int n, Put&& put) {
    if (n < 1 || v.size() <= static_cast<std::size_t>(n)) return;
    double gain = 0, loss = 0;
    for (int i = 1; i <= n; ++i) {
        const double d = v[static_cast<std::size_t>(i)] - v[static_cast<std::size_t>(i - 1)];
        (d > 0 ? gain : loss) += std::fabs(d);
    }
    gain /= n;
    loss /= n;
    auto value = [](double g, double l) { return l == 0 ? 100.0 : 100 - 100 / (1 + g / l); };
    put(static_cast<std::size_t>(n), value(gain, loss));
    for (std::size_t i = static_cast<std::size_t>(n) + 1; i < v.size(); ++i) {
        const double d = v[i] - v[i - 1];
        gain = (gain * (n - 1) + (d > 0 ? d : 0)) / n;
        loss = (loss * (n - 1) + (d < 0 ? -d : 0)) / n;
        put(i, value(gain, loss));
    }
}

// Room for n values in v. Room of megabytes is offered to the system for
// huge pages: a fresh study of a million points otherwise takes thousands
// of page faults, which cost more than working the study out.
template <class T>
void room(std::vector<T>& v, std::size_t n) {
    if (v.capacity() >= n) return;
    v.reserve(n);
    win32::offerhugepages(v.data(), n * sizeof(T));
}

// The points of a study into out, sized for n values and cut by finish()
// to those given: (xs[i], y) for every y that is not NaN; an infinite y is
// a null point. out's earlier points are written over, so room that is
// already there is not cleared first. The extent of the points is noted on
// the way and given to out when X ascended.
class Emit {
public:
    Emit(const std::vector<double>& xs, std::size_t n, StudyPoints* out) : xs_(xs.data()), out_(out) {
        room(out->x, n);
        room(out->y, n);
        room(out->null, n);
        out->x.resize(n);
        out->y.resize(n);
        out->null.resize(n);
        x_ = out->x.data();
        y_ = out->y.data();
        null_ = out->null.data();
    }
    Emit(const Emit&) = delete;
    Emit& operator=(const Emit&) = delete;
    [[gnu::always_inline]] void operator()(std::size_t i, double y) {
        if (std::isnan(y)) return;
        const double x = xs_[i];
        x_[k_] = x;
        // Out of order, or a NaN X: the series scans its points itself.
        odd_ |= (x < last_) | (x != x);
        const double gap = x - last_;  // NaN before the first point
        gap_ = gap > 0 && (gap_ == 0 || gap < gap_) ? gap : gap_;
        last_ = x;
        if (!std::isfinite(y)) [[unlikely]] {
            y_[k_] = 0;
            null_[k_++] = 1;
            return;
        }
        y_[k_] = y;
        null_[k_++] = 0;
        ylo_ = y < ylo_ ? y : ylo_;
        yhi_ = y > yhi_ ? y : yhi_;
    }
    void all(const std::vector<double>& v) {
        for (std::size_t i = 0; i < v.size(); ++i) (*this)(i, v[i]);
    }
    // The number of points given so far.
    std::size_t count() const noexcept { return k_; }
    // Cuts the points to those given.
    void finish() {
        out_->x.resize(k_);
        out_->y.resize(k_);
        out_->null.resize(k_);
        if (odd_) return;
        StudyPoints::Extent& e = out_->extent;
        e.known = true;
        e.min_gap = gap_;
        // X ascends: its ends are those of the first and last non-null
        // points.
        std::size_t lo = 0, hi = k_;
        while (lo < k_ && null_[lo]) ++lo;
        while (hi > lo && null_[hi - 1]) --hi;
        if (lo == hi) return;
        e.any = true;
        e.xmin = x_[lo];
        e.xmax = x_[hi - 1];
        e.ymin = ylo_;
        e.ymax = yhi_;
    }

private:
    const double* xs_;
    StudyPoints* out_;
    double* x_;
    double* y_;
    unsigned char* null_;
    std::size_t k_ = 0;
    bool odd_ = false;
    double last_ = std::numeric_limits<double>::quiet_NaN(), gap_ = 0;
    double ylo_ = std::numeric_limits<double>::infinity(), yhi_ = -std::numeric_limits<double>::infinity();
};

// The types whose points go through Emit.
bool emitted(int type) noexcept {
    switch (type) {
    case 8:
    case 9:
    case 10:
    case 12:
    case 14:
    case 18:
    case 21:
    case 23: return true;
    }
    return false;
}

void clear_points(StudyPoints* out) {
    out->x.clear();
    out->y.clear();
    out->null.clear();
    out->extra.clear();
}

}  // namespace

std::vector<double> study_sma(const std::vector<double>& v, int n) {
    std::vector<double> r(v.size(), kNaN);
    sma_each(v, n, [&r](std::size_t i, double y) { r[i] = y; });
    return r;
}
std::vector<double> study_ema(const std::vector<double>& v, int n) {
    std::vector<double> r(v.size(), kNaN);
    ema_each(v, n, [&r](std::size_t i, double y) { r[i] = y; });
    return r;
}
std::vector<double> study_rsi(const std::vector<double>& v, int n) {
    std::vector<double> r(v.size(), kNaN);
    rsi_each(v, n, [&r](std::size_t i, double y) { r[i] = y; });
    return r;
}

bool compute_study(int type, const std::vector<StudySource>& sources, double period, const double params[3],
                   StudyPoints* out) {
    // The types that emit their points write over the earlier ones; the
    // others start empty. Either way the room of earlier results is kept.
    out->extent = StudyPoints::Extent{};
    if (!emitted(type)) clear_points(out);
    if (type != 21 && type != 23) out->extra.clear();
    if (!study_known(type)) return false;
    if (sources.empty()) {
        clear_points(out);
        return true;
    }
    const int p = period >= 1 && period < 1e9 ? static_cast<int>(period) : 0;
    // Several sources of the group kinds: point by point.
    if (sources.size() > 1 && (type <= 7 || type == 16)) {
        std::size_t n = static_cast<std::size_t>(-1);
        for (const StudySource& s : sources) n = std::min(n, std::min(s.x->size(), s.y->size()));
        std::vector<double> v;
        for (std::size_t i = 0; i < n; ++i) {
            v.clear();
            bool null = false;
            for (const StudySource& s : sources) {
                if (s.null && i < s.null->size() && (*s.null)[i]) null = true;
                v.push_back((*s.y)[i]);
            }
            push(out, (*sources[0].x)[i], null ? kNaN : fold(type, v.data(), v.size()));
        }
        return true;
    }
    // The source's own values when it has no null point, else a copy of
    // its non-null points.
    std::vector<double> kept_x, kept_y;
    const StudySource& s0 = sources[0];
    const bool whole =
        s0.x->size() == s0.y->size() &&
        (!s0.null || s0.null->empty() || std::memchr(s0.null->data(), 1, s0.null->size()) == nullptr);
    if (!whole) valid(s0, &kept_x, &kept_y);
    const std::vector<double>& xs = whole ? *s0.x : kept_x;
    const std::vector<double>& ys = whole ? *s0.y : kept_y;
    const std::size_t n = ys.size();
    if (n == 0) {
        clear_points(out);
        return true;
    }
    if (type <= 7 || type == 16) {
        if (p <= 0) {
            // One group of all points, flat across the source's X range.
            const double v = fold(type, ys.data(), n);
            const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
            push(out, *lo, v);
            push(out, *hi, v);
            return true;
        }
        for (std::size_t g = 0; g < n; g += static_cast<std::size_t>(p)) {
            const std::size_t len = std::min(static_cast<std::size_t>(p), n - g);
            push(out, xs[g + len - 1], fold(type, ys.data() + g, len));
        }
        return true;
    }
    // Each value goes straight to the points as it is worked out.
    switch (type) {
    case 8:
    case 9:
    case 12:
    case 18: {
        Emit emit(xs, n, out);
        if (type == 8)
            sma_each(ys, p, emit);
        else if (type == 12)
            rsi_each(ys, p, emit);
        else
            ema_each(ys, p, emit);
        emit.finish();
        break;
    }
    case 10: {
        std::vector<double> v(n, kNaN);
        for (std::size_t i = static_cast<std::size_t>(p); p >= 1 && i < n; ++i)
            v[i] = ys[i] - ys[i - static_cast<std::size_t>(p)];
        Emit emit(xs, n, out);
        emit.all(v);
        emit.finish();
        break;
    }
    case 14: {
        std::vector<double> v(n, kNaN);
        const std::size_t w = p >= 2 ? static_cast<std::size_t>(p) : n;
        for (std::size_t i = w - 1; w >= 2 && i < n; ++i) {
            double m = 0;
            for (std::size_t k = i + 1 - w; k <= i; ++k) m += ys[k];
            m /= static_cast<double>(w);
            double q = 0;
            for (std::size_t k = i + 1 - w; k <= i; ++k) q += (ys[k] - m) * (ys[k] - m);
            v[i] = std::sqrt(q / static_cast<double>(w - 1));
            if (p < 2) break;
        }
        Emit emit(xs, n, out);
        emit.all(v);
        emit.finish();
        break;
    }
    case 11:
    case 13: {
        int deg = type == 13 ? 1 : std::min<int>(3, static_cast<int>(n) - 1);
        std::vector<double> c;
        out->x.reserve(n);
        out->y.reserve(n);
        out->null.reserve(n);
        if (deg < 1) {
            push(out, xs[0], ys[0]);
            break;
        }
        if (!polyfit(xs, ys, deg, &c)) break;
        for (std::size_t i = 0; i < n; ++i) {
            double y = 0, xp = 1;
            for (double k : c) {
                y += k * xp;
                xp *= xs[i];
            }
            push(out, xs[i], y);
        }
        break;
    }
    case 21: {
        int slow = static_cast<int>(params[1]), fast = static_cast<int>(params[0]);
        if (fast <= 0 || slow <= 0 || fast >= slow) {
            fast = 12;
            slow = 26;
        }
        const int sig = params[2] > 0 ? static_cast<int>(params[2]) : 9;
        const std::vector<double> ef = study_ema(ys, fast), es = study_ema(ys, slow);
        std::vector<double> m(n, kNaN), line;
        for (std::size_t i = 0; i < n; ++i) m[i] = ef[i] - es[i];
        std::vector<double> defined;
        for (double v : m)
            if (!std::isnan(v)) defined.push_back(v);
        const std::vector<double> s = study_ema(defined, sig);
        Emit emit(xs, n, out);
        emit.all(m);
        emit.finish();
        out->extra.resize(1);
        out->extra[0].assign(out->x.size(), kNaN);
        for (std::size_t i = 0; i < s.size() && i < out->x.size(); ++i) out->extra[0][i] = s[i];
        break;
    }
    case 23: {
        const double k = params[0] > 0 ? params[0] : 2;
        out->extra.resize(2);
        // The bands are written over earlier ones like the points, one
        // beside each point.
        room(out->extra[0], n);
        room(out->extra[1], n);
        out->extra[0].resize(n);
        out->extra[1].resize(n);
        double* up = out->extra[0].data();
        double* down = out->extra[1].data();
        // The window's sums of (y - c) and (y - c)^2 move along with it;
        // c is the window's mean, taken anew (and the sums summed anew)
        // every 256 points, so rounding never builds up.
        const std::size_t w = static_cast<std::size_t>(p);
        double c = 0, s1 = 0, s2 = 0;
        Emit emit(xs, n, out);
        sma_each(ys, p, [&](std::size_t i, double m) {
            const std::size_t at = emit.count();
            emit(i, m);
            if (std::isnan(m)) return;
            if (i + 1 == w || (i + 1 - w) % 256 == 0) {
                c = m;
                s1 = s2 = 0;
                for (std::size_t j = i + 1 - w; j <= i; ++j) {
                    s1 += ys[j] - c;
                    s2 += (ys[j] - c) * (ys[j] - c);
                }
            } else {
                const double in = ys[i] - c, gone = ys[i - w] - c;
                s1 += in - gone;
                s2 += in * in - gone * gone;
            }
            const double mean = s1 / p;
            const double sd = std::sqrt(std::max(0.0, s2 / p - mean * mean));
            up[at] = m + k * sd;
            down[at] = m - k * sd;
        });
        out->extra[0].resize(emit.count());
        out->extra[1].resize(emit.count());
        emit.finish();
        break;
    }
    }
    return true;
}

}  // namespace tchart
