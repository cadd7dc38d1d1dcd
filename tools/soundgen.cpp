// Synthesises every sound of Reel Deep into 16-bit mono WAV files, so the repository carries no
// recordings and a build always produces the same bytes.
//
//   reeldeep_soundgen OUTPUT_FOLDER [--stats]
//
// --stats prints level, DC, brightness and (for loops) the seam jump of each file.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// PCG32: its output is fixed by the seed on every compiler, which <random>'s distributions are not.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(0), inc_((seed << 1u) | 1u) {
        Next();
        state_ += seed;
        Next();
    }
    uint32_t Next() {
        const uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
    }
    double Uniform() { return Next() / 4294967296.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // Log-uniform, so that pitches spread evenly to the ear.
    double LogRange(double lo, double hi) { return lo * std::pow(hi / lo, Uniform()); }
    float White() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

private:
    uint64_t state_;
    uint64_t inc_;
};

// Paul Kellet's economy pink filter: water and wind sound natural with a 1/f slope, harsh when white.
class Pink {
public:
    float operator()(Rng& rng) {
        const float w = rng.White();
        b0_ = 0.99765f * b0_ + w * 0.0990460f;
        b1_ = 0.96300f * b1_ + w * 0.2965164f;
        b2_ = 0.57000f * b2_ + w * 1.0526913f;
        return (b0_ + b1_ + b2_ + w * 0.1848f) * 0.2f;
    }

private:
    float b0_ = 0, b1_ = 0, b2_ = 0;
};

// Integrated white noise with a leak, so it rumbles without wandering off.
class Brown {
public:
    float operator()(Rng& rng) {
        y_ = 0.995f * y_ + 0.1f * rng.White();
        return y_;
    }

private:
    float y_ = 0;
};

// Zavalishin's topology-preserving state-variable filter: it stays stable and quiet while its
// cutoff is swept every sample, which the water sounds do all the time.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Out operator()(float x, double cutoff, double q) {
        cutoff = std::clamp(cutoff, 10.0, kRate * 0.45);
        const double g = std::tan(kPi * cutoff / kRate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k * v1 - v2)};
    }

private:
    double ic1_ = 0, ic2_ = 0;
};

class DcBlocker {
public:
    float operator()(float x) {
        const float y = x - x1_ + 0.995f * y1_;
        x1_ = x;
        y1_ = y;
        return y;
    }

private:
    float x1_ = 0, y1_ = 0;
};

// A loop buffer wraps writes past its end to the start, so an event near the seam continues
// after it and the file loops without a cut.
void Put(Buffer& b, long index, float value, bool wrap) {
    const long n = static_cast<long>(b.size());
    if (wrap) index = ((index % n) + n) % n;
    if (index >= 0 && index < n) b[static_cast<size_t>(index)] += value;
}

// A gas bubble rings at its resonance, and the pitch rises as it nears the surface and shrinks
// (van den Doel's model of liquid sounds). `rise` is the relative pitch gain per second.
void AddBubble(Buffer& b, double at, double freq, double amp, double decay, double rise, bool wrap,
               double attack = 0.0015) {
    const long start = std::lround(at * kRate);
    const int length = Samples(decay * 7.0);
    double phase = 0.0;
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = freq * (1.0 + rise * t);
        if (f >= kRate * 0.45) break;
        phase += 2.0 * kPi * f / kRate;
        const double env = (1.0 - std::exp(-t / attack)) * std::exp(-t / decay);
        Put(b, start + i, static_cast<float>(amp * env * std::sin(phase)), wrap);
    }
}

struct Partial {
    double ratio;
    double amp;
    double decay;
};

// A struck tone as a sum of decaying partials (a bell, a chime bar, a mallet).
void AddStrike(Buffer& b, double at, double freq, double amp, const std::vector<Partial>& partials,
               double attack = 0.0015) {
    const long start = std::lround(at * kRate);
    for (const Partial& p : partials) {
        const double f = freq * p.ratio;
        if (f >= kRate * 0.45) continue;
        const int length = Samples(p.decay * 8.0);
        for (int i = 0; i < length; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double env = (1.0 - std::exp(-t / attack)) * std::exp(-t / p.decay);
            Put(b, start + i, static_cast<float>(amp * p.amp * env * std::sin(2.0 * kPi * f * t)), false);
        }
    }
}

// Joins the tail past `length` onto the head with an equal-power fade, which keeps the level of
// uncorrelated noise steady through the join; the last sample then runs straight into the first.
Buffer Loop(const Buffer& raw, int length, int fade) {
    Buffer out(raw.begin(), raw.begin() + length);
    for (int i = 0; i < fade; ++i) {
        const double t = (i + 0.5) / fade;
        out[static_cast<size_t>(i)] = static_cast<float>(raw[static_cast<size_t>(i)] * std::sin(t * kPi / 2) +
                                                         raw[static_cast<size_t>(length + i)] * std::cos(t * kPi / 2));
    }
    return out;
}

// Noise layers are rendered with a lead-in that is thrown away, so filters have settled by the
// first kept sample.
Buffer Render(int count, const std::function<float(double)>& sample) {
    const int lead = Samples(0.3);
    Buffer out(static_cast<size_t>(count));
    for (int i = -lead; i < count; ++i) {
        const float v = sample(static_cast<double>(i) / kRate);
        if (i >= 0) out[static_cast<size_t>(i)] = v;
    }
    return out;
}

void Mix(Buffer& into, const Buffer& from, float gain) {
    for (size_t i = 0; i < into.size() && i < from.size(); ++i) into[i] += gain * from[i];
}

void RemoveMean(Buffer& b) {
    double sum = 0;
    for (float v : b) sum += v;
    const auto mean = static_cast<float>(sum / static_cast<double>(b.size()));
    for (float& v : b) v -= mean;
}

void Normalize(Buffer& b, float peak) {
    float max = 0;
    for (float v : b) max = std::max(max, std::abs(v));
    if (max <= 0) return;
    for (float& v : b) v *= peak / max;
}

// One-shots start and end on silence, or the mixer would click at both ends.
void FadeEnds(Buffer& b, double in, double out) {
    const int nIn = std::min(Samples(in), static_cast<int>(b.size()));
    const int nOut = std::min(Samples(out), static_cast<int>(b.size()));
    for (int i = 0; i < nIn; ++i) b[static_cast<size_t>(i)] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / nIn));
    for (int i = 0; i < nOut; ++i) {
        const double g = 0.5 - 0.5 * std::cos(kPi * i / nOut);
        b[b.size() - 1 - static_cast<size_t>(i)] *= static_cast<float>(g);
    }
}

double Sine(double t, double period, double phase = 0.0) { return std::sin(2.0 * kPi * t / period + phase); }

// ---- the sounds ----

// A gentle river: a pink wash whose band drifts slowly, a low body, a soft hiss, and the babble of
// small bubbles that comes and goes.
Buffer River() {
    const int length = Samples(4.0);
    const int fade = Samples(0.6);
    Rng rng(0x5151);
    Pink pinkWash, pinkHiss;
    Brown brown;
    Svf wash, hiss, body, bodyHigh, top;
    DcBlocker dc;
    Buffer bed = Render(length + fade, [&](double t) {
        // Periods divide the loop, so the drift lines up across the seam as well.
        const double drift = 0.6 * Sine(t, 4.0) + 0.4 * Sine(t, 4.0 / 3.0, 1.0);
        const float w = wash(pinkWash(rng), 800.0 * std::pow(2.0, 0.5 * drift), 0.8).band;
        const float h = hiss(pinkHiss(rng), 3200.0, 0.6).band;
        const float b = bodyHigh(body(brown(rng), 320.0, 0.7).low, 50.0, 0.7).high;
        const float level = static_cast<float>(0.8 + 0.12 * Sine(t, 2.0, 0.4) + 0.08 * Sine(t, 1.0, 2.1));
        const float mix = level * (w + 0.35f * h) + 0.08f * b;
        return dc(top(mix, 6000.0, 0.7).low);
    });
    Buffer out = Loop(bed, length, fade);

    Buffer babble(static_cast<size_t>(length));
    for (double t = 0.0;;) {
        // Babbling thickens and thins with the flow, so the stream does not sound like a machine.
        const double density = 40.0 * (0.7 + 0.3 * Sine(t, 4.0, 2.0));
        t += -std::log(1.0 - rng.Uniform()) / density;
        if (t >= 4.0) break;
        const double u = rng.Uniform();
        // Drawn last to first, the order in which the shipped sounds were first made.
        const double rise = rng.Range(3.0, 14.0);
        const double decay = rng.Range(0.006, 0.022);
        const double freq = rng.LogRange(380.0, 1500.0);
        AddBubble(babble, t, freq, 0.05 + 0.25 * u * u * u, decay, rise, true);
    }
    Mix(out, babble, 1.6f);
    RemoveMean(out);
    Normalize(out, 0.5f);
    return out;
}

// Under the surface: a muffled low rumble that swells and settles, and now and then a soft
// cluster of rising bubbles.
Buffer Underwater() {
    const int length = Samples(4.0);
    const int fade = Samples(0.8);
    Rng rng(0xdeeb);
    Pink pink;
    Brown brown;
    Svf rumble, rumbleHigh, swell, muffle;
    DcBlocker dc;
    Buffer bed = Render(length + fade, [&](double t) {
        const double surge = 0.5 + 0.5 * Sine(t, 4.0, -kPi / 2);
        const double ripple = 0.5 + 0.5 * Sine(t, 2.0, 0.7);
        const float r = rumbleHigh(rumble(brown(rng), 200.0, 0.8).low, 35.0, 0.7).high;
        const float s = swell(pink(rng), 110.0 + 90.0 * surge, 2.0).band;
        const float level = static_cast<float>(0.6 + 0.3 * surge + 0.1 * ripple);
        return dc(muffle(level * (r + 0.9f * s * static_cast<float>(0.4 + 0.6 * surge)), 900.0, 0.7).low);
    });
    Buffer out = Loop(bed, length, fade);

    Buffer bubbles(static_cast<size_t>(length));
    for (double cluster : {0.35, 1.55, 2.4, 3.45}) {
        double t = cluster + rng.Range(-0.1, 0.1);
        const int count = 3 + static_cast<int>(rng.Uniform() * 4);
        for (int i = 0; i < count; ++i) {
            // Soft attacks keep them muffled, as heard through water.
            const double rise = rng.Range(1.0, 4.0);
            const double decay = rng.Range(0.02, 0.05);
            const double amp = rng.Range(0.12, 0.28);
            const double freq = rng.LogRange(180.0, 520.0);
            AddBubble(bubbles, t, freq, amp, decay, rise, true, 0.005);
            t += rng.Range(0.03, 0.11);
        }
    }
    Mix(out, bubbles, 1.0f);
    RemoveMean(out);
    Normalize(out, 0.5f);
    return out;
}

// A reel winding in: a pawl clicking over the gear 24 times a second, accented by the uneven spool,
// over a slight whir.
Buffer ReelLine() {
    const double seconds = 1.5;
    const int length = Samples(seconds);
    const int fade = Samples(0.25);
    constexpr int kClicks = 36;      // 24 a second
    constexpr int kPerTurn = 9;      // four turns of the spool per loop
    Rng rng(0x2ee1);

    Buffer clicks(static_cast<size_t>(length));
    for (int k = 0; k < kClicks; ++k) {
        // Half a period in, so the seam falls between two clicks.
        const double at = (k + 0.5) * seconds / kClicks + rng.Range(-0.0012, 0.0012);
        const double accent = 0.75 + 0.25 * std::cos(2.0 * kPi * k / kPerTurn) + rng.Range(-0.05, 0.05);
        const double detune = rng.Range(0.98, 1.02);
        const long start = std::lround(at * kRate);
        struct Mode {
            double freq, amp, decay;
        };
        for (const Mode& m : {Mode{2350.0, 1.0, 0.005}, Mode{3900.0, 0.6, 0.003}, Mode{5600.0, 0.35, 0.002},
                              Mode{820.0, 0.3, 0.004}}) {
            for (int i = 0; i < Samples(m.decay * 7.0); ++i) {
                const double t = static_cast<double>(i) / kRate;
                const double env = (1.0 - std::exp(-t / 0.0002)) * std::exp(-t / m.decay);
                const double ring = std::sin(2 * kPi * m.freq * detune * t);
                Put(clicks, start + i, static_cast<float>(accent * m.amp * env * ring), true);
            }
        }
        for (int i = 0; i < Samples(0.002); ++i)
            Put(clicks, start + i, static_cast<float>(0.3 * accent * std::exp(-i / (0.0004 * kRate)) * rng.White()),
                true);
    }

    Pink pink;
    Svf whirBand;
    DcBlocker dc;
    const double turn = seconds / (kClicks / kPerTurn);
    Buffer whir = Render(length + fade, [&](double t) {
        const double wobble = 0.7 + 0.3 * Sine(t, turn);
        // The gear mesh hums at nine times the spool's turn rate: a whole number of cycles per loop.
        const double hum = 0.04 * Sine(t, 1.0 / (kPerTurn * kClicks / seconds));
        return dc(static_cast<float>(wobble * (whirBand(pink(rng), 1300.0, 1.5).band + hum)));
    });
    Buffer out = Loop(whir, length, fade);
    Mix(out, clicks, 1.6f);
    RemoveMean(out);
    Normalize(out, 0.6f);
    return out;
}

// The bait hits the water: a burst whose brightness falls away fast, the plunk of the cavity
// closing, droplets falling back, and the surface settling.
Buffer Splash() {
    const int length = Samples(0.8);
    Rng rng(0x5b1a);
    Svf impact, body, settle;
    Buffer out = Render(length, [&](double t) {
        if (t < 0) return 0.0f;
        const float n = rng.White();
        const double cutoff = 600.0 + 5400.0 * std::exp(-t / 0.06);
        const double burst = (1.0 - std::exp(-t / 0.002)) * std::exp(-t / 0.07);
        const double wash = (1.0 - std::exp(-t / 0.02)) * std::exp(-t / 0.22);
        return static_cast<float>(burst * (impact(n, cutoff, 0.9).low + 0.6 * body(n, cutoff * 0.5, 1.5).band) +
                                  0.25 * wash * settle(n, 1100.0, 0.7).low);
    });
    AddBubble(out, 0.025, 420.0, 0.45, 0.04, 9.0, false, 0.003);
    for (int i = 0; i < 14; ++i) {
        const double t = 0.07 + 0.53 * std::pow(rng.Uniform(), 1.8);
        const double fall = std::pow(1.0 - (t - 0.07) / 0.6, 1.5);
        const double rise = rng.Range(15.0, 40.0);
        const double decay = rng.Range(0.004, 0.012);
        const double amp = 0.3 * fall * rng.Range(0.4, 1.0);
        const double freq = rng.LogRange(900.0, 2800.0);
        AddBubble(out, t, freq, amp, decay, rise, false);
    }
    DcBlocker dc;
    for (float& v : out) v = dc(v);
    FadeEnds(out, 0.001, 0.08);
    Normalize(out, 0.8f);
    return out;
}

// A fish takes the bait: a quick rising bloop under a bright plucked note.
Buffer Catch() {
    const int length = Samples(0.42);
    Buffer out(static_cast<size_t>(length));
    double phase = 0.0;
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = 300.0 * std::pow(1100.0 / 300.0, std::min(t / 0.09, 1.0));
        phase += 2.0 * kPi * f / kRate;
        const double env = (1.0 - std::exp(-t / 0.003)) * std::exp(-t / 0.06);
        out[static_cast<size_t>(i)] += static_cast<float>(0.7 * env * std::sin(phase));
    }
    // Karplus-Strong string at G5: a noise burst circulating in a delay line that a soft average
    // darkens on every pass, as a plucked string loses its overtones.
    Rng rng(0xca7c);
    const int period = static_cast<int>(std::lround(kRate / 783.99));
    Buffer line(static_cast<size_t>(period));
    float smooth = 0;
    for (float& v : line) v = smooth += 0.6f * (rng.White() - smooth);
    const long start = Samples(0.03);
    for (long i = 0; start + i < length; ++i) {
        const auto at = static_cast<size_t>(i % period);
        const float current = line[at];
        line[at] = 0.4985f * (current + line[(at + 1) % static_cast<size_t>(period)]);
        out[static_cast<size_t>(start + i)] += 0.55f * current;
    }
    DcBlocker dc;
    for (float& v : out) v = dc(v);
    FadeEnds(out, 0.001, 0.06);
    Normalize(out, 0.7f);
    return out;
}

// A coin: a short ding and a longer, higher one a fourth above.
Buffer Coin() {
    Buffer out(static_cast<size_t>(Samples(0.5)));
    const auto bell = [](double decay) {
        return std::vector<Partial>{{1.0, 1.0, decay}, {2.0, 0.35, decay * 0.6}, {3.0, 0.18, decay * 0.45},
                                    {4.01, 0.08, decay * 0.35}};
    };
    AddStrike(out, 0.0, 987.77, 0.8, bell(0.05));
    AddStrike(out, 0.075, 1318.51, 1.0, bell(0.16));
    FadeEnds(out, 0.0005, 0.05);
    Normalize(out, 0.7f);
    return out;
}

// A soft interface click: a tiny dark tick and a short falling blip.
Buffer Tap() {
    const int length = Samples(0.06);
    Buffer out(static_cast<size_t>(length));
    Rng rng(0x7a9);
    Svf tick;
    double phase = 0.0;
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2.0 * kPi * (700.0 + 300.0 * std::exp(-t / 0.008)) / kRate;
        const double blip = (1.0 - std::exp(-t / 0.0008)) * std::exp(-t / 0.01) * std::sin(phase);
        const double noise = std::exp(-t / 0.002) * tick(rng.White(), 3000.0, 0.7).low;
        out[static_cast<size_t>(i)] = static_cast<float>(0.8 * blip + 0.5 * noise);
    }
    FadeEnds(out, 0.0005, 0.015);
    Normalize(out, 0.5f);
    return out;
}

// A missed cast: a soft, low bloop that sinks, quiet beside the grades' cheer.
Buffer Miss() {
    const int length = Samples(0.32);
    Buffer out(static_cast<size_t>(length));
    double phase = 0.0;
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2.0 * kPi * (420.0 * std::exp(-t / 0.25) + 140.0) / kRate;
        const double env = (1.0 - std::exp(-t / 0.006)) * std::exp(-t / 0.09);
        out[static_cast<size_t>(i)] = static_cast<float>(env * (std::sin(phase) + 0.2 * std::sin(2.0 * phase)));
    }
    FadeEnds(out, 0.001, 0.05);
    Normalize(out, 0.4f);
    return out;
}

// A refused tap (an upgrade the coins do not cover): two soft low knocks, "uh-uh".
Buffer Refused() {
    const int length = Samples(0.26);
    Buffer out(static_cast<size_t>(length));
    for (const double start : {0.0, 0.12}) {
        double phase = 0.0;
        for (int i = Samples(start); i < length; ++i) {
            const double t = static_cast<double>(i) / kRate - start;
            phase += 2.0 * kPi * (start > 0.0 ? 190.0 : 230.0) / kRate;
            const double env = (1.0 - std::exp(-t / 0.003)) * std::exp(-t / 0.035);
            out[static_cast<size_t>(i)] += static_cast<float>(env * std::sin(phase));
        }
    }
    FadeEnds(out, 0.0005, 0.03);
    Normalize(out, 0.4f);
    return out;
}

// An upgrade: C, E and G rising on chime bars (the free bar's modes: 1, 2.76 and 5.40).
Buffer Upgrade() {
    Buffer out(static_cast<size_t>(Samples(0.9)));
    const std::vector<Partial> bar{{1.0, 1.0, 0.35}, {2.756, 0.35, 0.12}, {5.404, 0.12, 0.05}};
    const double notes[] = {1046.50, 1318.51, 1567.98};
    for (int i = 0; i < 3; ++i) AddStrike(out, 0.11 * i, notes[i], 0.7 + 0.15 * i, bar);
    FadeEnds(out, 0.0005, 0.12);
    Normalize(out, 0.7f);
    return out;
}

// A reward: a quick major arpeggio on a warm mallet, the last note ringing with a little sparkle.
Buffer Reward() {
    Buffer out(static_cast<size_t>(Samples(1.0)));
    const double notes[] = {523.25, 659.26, 783.99, 1046.50, 1318.51};
    for (int i = 0; i < 5; ++i) {
        const double decay = i == 4 ? 0.4 : 0.18;
        const std::vector<Partial> mallet{{1.0, 1.0, decay}, {2.0, 0.25, decay * 0.5}, {3.0, 0.1, decay * 0.3},
                                          {1.0017, 0.5, decay}};  // a slightly detuned twin warms the tone
        AddStrike(out, 0.07 * i, notes[i], 0.8, mallet, 0.002);
    }
    Rng rng(0x4e3a);
    for (int i = 0; i < 5; ++i) {
        const double freq = rng.LogRange(2400.0, 4200.0);
        const double at = 0.3 + 0.05 * i + rng.Range(0.0, 0.02);
        AddStrike(out, at, freq, 0.12, {{1.0, 1.0, 0.04}});
    }
    FadeEnds(out, 0.0005, 0.15);
    Normalize(out, 0.7f);
    return out;
}

// A notification's "boing": a plucked spring, its pitch wobbling fast and settling as it dies away.
Buffer Boing() {
    Buffer out(static_cast<size_t>(Samples(0.8)));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double wobble = 0.45 * std::exp(-t / 0.22) * std::sin(2.0 * kPi * 13.0 * t);
        const double pitch = 170.0 * (1.0 + 0.25 * std::exp(-t / 0.05)) * (1.0 + wobble);
        phase += 2.0 * kPi * pitch / kRate;
        const double body = std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.12 * std::sin(3.0 * phase);
        out[i] = static_cast<float>((1.0 - std::exp(-t / 0.002)) * std::exp(-t / 0.2) * body);
    }
    FadeEnds(out, 0.0005, 0.1);
    Normalize(out, 0.7f);
    return out;
}

// ---- output ----

void PutLe(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

bool WriteWav(const std::filesystem::path& file, const Buffer& samples) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    PutLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, kRate, 4);
    PutLe(out, kRate * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, dataBytes, 4);
    for (float v : samples) {
        const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        PutLe(out, static_cast<uint32_t>(static_cast<int16_t>(q)) & 0xffffu, 2);
    }
    return static_cast<bool>(out.flush());
}

// Mean frequency weighted by magnitude over Hann-windowed frames: a rough number for "how bright".
double SpectralCentroid(const Buffer& b) {
    constexpr size_t kFrame = 1024;
    double weighted = 0, total = 0;
    std::vector<std::complex<double>> x(kFrame);
    for (size_t start = 0; start + kFrame <= b.size(); start += kFrame / 2) {
        for (size_t i = 0; i < kFrame; ++i)
            x[i] = b[start + i] * (0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / kFrame));
        for (size_t i = 1, j = 0; i < kFrame; ++i) {
            size_t bit = kFrame >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(x[i], x[j]);
        }
        for (size_t len = 2; len <= kFrame; len <<= 1) {
            const std::complex<double> step = std::polar(1.0, -2 * kPi / static_cast<double>(len));
            for (size_t i = 0; i < kFrame; i += len) {
                std::complex<double> w(1.0);
                for (size_t k = 0; k < len / 2; ++k, w *= step) {
                    const auto u = x[i + k];
                    const auto v = x[i + k + len / 2] * w;
                    x[i + k] = u + v;
                    x[i + k + len / 2] = u - v;
                }
            }
        }
        for (size_t k = 1; k < kFrame / 2; ++k) {
            const double magnitude = std::abs(x[k]);
            weighted += magnitude * static_cast<double>(k) * kRate / kFrame;
            total += magnitude;
        }
    }
    return total > 0 ? weighted / total : 0.0;
}

void PrintStats(const std::string& name, const Buffer& b, bool loop) {
    double sum = 0, squares = 0, peak = 0, steepest = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        sum += b[i];
        squares += static_cast<double>(b[i]) * b[i];
        peak = std::max(peak, static_cast<double>(std::abs(b[i])));
        if (i > 0) steepest = std::max(steepest, static_cast<double>(std::abs(b[i] - b[i - 1])));
    }
    const double n = static_cast<double>(b.size());
    std::printf("%-16s %5.2f s  rms %6.1f dBFS  peak %6.1f dBFS  dc %+.5f  centroid %5.0f Hz", name.c_str(),
                n / kRate, 20 * std::log10(std::sqrt(squares / n)), 20 * std::log10(peak), sum / n,
                SpectralCentroid(b));
    if (loop) std::printf("  seam %.4f (steepest step %.4f)", std::abs(b.back() - b.front()), steepest);
    std::printf("\n");
}

struct Sound {
    const char* file;
    Buffer (*make)();
    bool loop;
};

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder;
    bool stats = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--stats") stats = true;
        else if (folder.empty() && !arg.starts_with("-")) folder = arg;
        else {
            std::fprintf(stderr, "reeldeep_soundgen: unexpected argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (folder.empty()) {
        std::fprintf(stderr, "usage: reeldeep_soundgen OUTPUT_FOLDER [--stats]\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "reeldeep_soundgen: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }

    const Sound sounds[] = {
        {"river.wav", River, true},   {"underwater.wav", Underwater, true}, {"reel_line.wav", ReelLine, true},
        {"splash.wav", Splash, false}, {"catch.wav", Catch, false},          {"coin.wav", Coin, false},
        {"tap.wav", Tap, false},       {"upgrade.wav", Upgrade, false},     {"reward.wav", Reward, false},
        {"miss.wav", Miss, false},     {"refused.wav", Refused, false},
        {"boing.wav", Boing, false},
    };
    for (const Sound& sound : sounds) {
        const Buffer samples = sound.make();
        if (!WriteWav(folder / sound.file, samples)) {
            std::fprintf(stderr, "reeldeep_soundgen: cannot write %s\n", (folder / sound.file).c_str());
            return 1;
        }
        if (stats) PrintStats(sound.file, samples, sound.loop);
    }
    return 0;
}
