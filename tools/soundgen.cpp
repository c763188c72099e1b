// Synthesises every sound effect and the music of the game from short recipes and
// writes them as 16-bit mono PCM WAV files.  Usage: soundgen [output-dir]
// The output is deterministic (fixed noise seeds), so re-running it reproduces the
// committed files bit for bit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFxRate = 44100;
// At 105 bpm this rate gives 22050 * 60 / 105 = 12600 samples per beat, so the beats and eighths
// (6300 samples) of music() land on whole samples. Changing the rate or the tempo alone can break
// that.
constexpr int kMusicRate = 22050;

// MIDI note to hertz in equal temperament: 69 gives 440, 81 gives 880. The argument is a double,
// so pitches between semitones work too.
double mtof(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Major pentatonic degree above a root: never a sour note, whatever the order.
int penta(int degree, int root) {
    // Semitone offsets inside one octave; degree / 5 picks the octave. penta(13, 60) is 60 + 12 *
    // 2 + steps[3] = 91. The degree must not be negative, because % would then yield a negative
    // index.
    static const int steps[5] = {0, 2, 4, 7, 9};
    return root + 12 * (degree / 5) + steps[degree % 5];
}

// Small xorshift generator: fixed seeds keep every build's sounds identical.
struct Rng {
    // Must be seeded with a non-zero value: shifts and xors of zero stay zero, and the noise would
    // turn into a constant.
    std::uint32_t state;
    double uni() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The result lies above 0 and reaches 1.0 inclusive, when state is 0xFFFFFFFF. Code that
        // turns it into an index has to allow for that top value, as sparkle() does.
        return static_cast<double>(state) / 4294967295.0;
    }
    double bi() { return uni() * 2.0 - 1.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * uni(); }
};

// A mono buffer.  A looping buffer wraps writes past its end to its start, so note
// tails and echoes of the last bar ring on into the first one and the seam is seamless.
struct Sound {
    int rate;
    bool loop;
    std::vector<double> s;
    // The length is rounded to the nearest sample and the buffer starts silent. Recipes mix into
    // it by addition, so layers can be written in different orders of time.
    Sound(int r, double secs, bool looped = false)
        : rate(r), loop(looped), s(static_cast<std::size_t>(std::lround(secs * r))) {}
    long size() const { return static_cast<long>(s.size()); }
    long index(double t) const { return std::lround(t * rate); }
    void add(long i, double v) {
        if (loop) {
            // The second modulo handles negative indices: with size 100, -3 % 100 is -3, which
            // becomes 97. A looping buffer must hold at least one sample, or the modulo would
            // divide by zero.
            i = ((i % size()) + size()) % size();
        } else if (i < 0 || i >= size()) {
            // In a one-shot, whatever falls outside the buffer is dropped, so notes may ring past
            // the end without a check by the caller.
            return;
        }
        s[static_cast<std::size_t>(i)] += v;
    }
};

// Raised-cosine ramp from 0 to 1 over len seconds: edges without clicks.
double ramp(double t, double len) {
    if (t <= 0.0) return 0.0;
    if (t >= len) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * t / len);
}
// Percussive envelope: a short fade-in multiplied by an exponential fall. decay is a time
// constant, not a length: after decay seconds the level is down to about 37 percent.
double perc(double t, double attack, double decay) {
    return ramp(t, attack) * std::exp(-t / decay);
}
// Cubic ease from 0 to 1 with zero slope at both ends. The clamp lets callers pass t / duration
// beyond 1, so a glide simply holds its final value.
double smooth(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// Partials above this only add hiss on small speakers.
double maxFreq(int rate) {
    // At 44100 Hz the 12000 limit applies; at 22050 Hz it is 0.45 * 22050 = 9922.5, which keeps
    // partials under the 11025 Hz where they would alias.
    return std::min(0.45 * rate, 12000.0);
}

// ratio multiplies the note's fundamental, amp is a linear level, and decay is the time constant
// in seconds of this partial's exponential fall.
struct Partial {
    double ratio, amp, decay;
};
using Timbre = std::vector<Partial>;

// In these tables the upper partials mostly die sooner than the fundamental, so a note starts
// bright and ends nearly pure. Ratios that are not whole numbers, such as 3.93, give the
// struck-bar character.
const Timbre kMarimba{{1.0, 1.0, 0.30}, {3.93, 0.28, 0.045}, {10.2, 0.06, 0.012}};
const Timbre kGlock{{1.0, 1.0, 0.75}, {2.76, 0.28, 0.20}, {5.40, 0.10, 0.08}, {8.93, 0.04, 0.04}};
const Timbre kKalimba{{1.0, 1.0, 0.42}, {2.0, 0.10, 0.15}, {5.95, 0.20, 0.035}, {11.8, 0.04, 0.012}};
const Timbre kBell{{0.5, 0.18, 1.2},  {1.0, 1.0, 0.95},   {2.0, 0.40, 0.50},
                   {3.0, 0.18, 0.35}, {4.16, 0.12, 0.22}, {5.43, 0.06, 0.14}};
const Timbre kPluck{
    {1.0, 1.0, 0.45}, {2.0, 0.45, 0.22}, {3.0, 0.22, 0.13}, {4.0, 0.10, 0.08}, {5.0, 0.05, 0.05}};
const Timbre kVibe{{1.0, 1.0, 0.9}, {4.0, 0.10, 0.18}, {10.0, 0.025, 0.04}};
const Timbre kBass{{1.0, 1.0, 0.40}, {2.0, 0.40, 0.16}, {3.0, 0.12, 0.08}};
const Timbre kWood{{1.0, 1.0, 0.035}, {2.92, 0.30, 0.012}};

// A struck or plucked note: every partial rings down on its own; len cuts it with a short release.
void note(Sound& o, double t0, double midi, const Timbre& tb, double amp, double len = 4.0,
          double attack = 0.003) {
    const double f = mtof(midi);
    double longest = 0.0;
    for (const Partial& p : tb) longest = std::max(longest, p.decay);
    // Rendering stops at whichever comes first: the end of the release, or nine time constants of
    // the slowest partial, where it has fallen to about 0.0001. A marimba note with the default
    // len stops at 0.30 * 9 = 2.7 s rather than 4.03 s.
    const double end = std::min(len + 0.03, longest * 9.0);
    const long start = o.index(t0);
    const long count = static_cast<long>(end * o.rate);
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / o.rate;
        double v = 0.0;
        for (const Partial& p : tb) {
            // Partials over the limit are left out one by one. For MIDI 96 (2093 Hz) the
            // glockenspiel's 8.93 partial would be near 18690 Hz and is skipped, while the lower
            // ones still sound.
            if (f * p.ratio > maxFreq(o.rate)) continue;
            v += p.amp * std::exp(-t / p.decay) * std::sin(2.0 * kPi * f * p.ratio * t);
        }
        // Past len the note fades over 30 ms, the same 0.03 that is added to end above. Change
        // both together, or the note is cut before it reaches silence.
        const double release = t > len ? 1.0 - ramp(t - len, 0.03) : 1.0;
        o.add(start + i, amp * ramp(t, attack) * release * v);
    }
}

// strum delays each further note in list order: four notes with 0.02 start at 0, 0.02, 0.04 and
// 0.06 s. With the default 0 they start together.
void chord(Sound& o, double t0, const std::vector<double>& midis, const Timbre& tb, double amp,
           double len = 4.0, double strum = 0.0) {
    for (std::size_t k = 0; k < midis.size(); ++k)
        note(o, t0 + strum * static_cast<double>(k), midis[k], tb, amp, len);
}

// A tone whose pitch and level follow functions of local time; the phase is accumulated so glides stay
// smooth.
template <class Freq, class Env>
void sweep(Sound& o, double t0, double dur, Freq freqAt, Env envAt, const std::vector<double>& harm = {1.0}) {
    const long start = o.index(t0);
    const long count = static_cast<long>(dur * o.rate);
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / o.rate;
        const double f = freqAt(t);
        double v = 0.0;
        for (std::size_t h = 0; h < harm.size(); ++h) {
            // Harmonic frequencies rise with h, so once one is over the limit the rest are too and
            // the loop can end.
            if (f * static_cast<double>(h + 1) > maxFreq(o.rate)) break;
            v += harm[h] * std::sin(phase * static_cast<double>(h + 1));
        }
        // A 3 ms fade-in and a 6 ms fade-out are applied on top of envAt, so an envelope that has
        // not reached zero at dur still ends without a click.
        o.add(start + i, envAt(t) * ramp(t, 0.003) * ramp(dur - t, 0.006) * v);
        // Advancing by the current frequency keeps the wave continuous when the pitch changes.
        // Wrapping at 2 pi is inaudible because the harmonics are whole multiples of the phase.
        phase = std::fmod(phase + 2.0 * kPi * f / o.rate, 2.0 * kPi);
    }
}

// Soft "brass" pad: a band-limited saw with slow attack and a touch of vibrato, for fanfare chords.
void horn(Sound& o, double t0, double dur, double midi, double amp) {
    const double f = mtof(midi);
    sweep(
        o, t0, dur + 0.25,
        [f](double t) { return f * (1.0 + 0.004 * std::sin(2.0 * kPi * 5.5 * t) * ramp(t, 0.3)); },
        [amp, dur](double t) {
            // After the 40 ms attack the level sinks to 75 percent of amp by 0.3 s, holds there,
            // and from dur on fades to zero.
            return amp * ramp(t, 0.04) * (1.0 - 0.25 * ramp(t, 0.3)) * (1.0 - ramp(t - dur, 0.25));
        },
        {1.0, 0.42, 0.22, 0.12, 0.06, 0.03});
}

// Zero-delay-feedback state-variable filter: stable while its cutoff moves every sample.
struct Svf {
    // The filter's memory between samples. One Svf serves one continuous signal; a fresh signal
    // needs a fresh object.
    double ic1 = 0.0, ic2 = 0.0;
    struct Out {
        double low, band;
    };
    Out run(double x, double fc, double q, int rate) {
        // The clamp keeps tan() away from its pole at half the sample rate, so callers may pass
        // cutoffs that are too high, as noise() can with fc * 2.
        const double g = std::tan(kPi * std::clamp(fc, 10.0, 0.45 * rate) / rate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        const double v3 = x - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
        // Both states are updated after v1 and v2 have been computed from the old ones; the order
        // of these lines matters.
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        // The band output is scaled by k = 1 / q, so a higher q narrows the band without raising
        // the gain at its centre.
        return {v2, k * v1};
    }
};

enum class Band { Low, Pass };

// Filtered noise with a moving cutoff.  Noise that fills a whole looping buffer is
// filtered twice round the loop so the filter state at the seam matches.
template <class Cut, class Env>
void noise(Sound& o, double t0, double dur, Rng& rng, Band band, double q, Cut cutAt, Env envAt) {
    const long start = o.index(t0);
    const long count = static_cast<long>(dur * o.rate);
    // Only noise covering the full loop gets the seamless treatment. A short burst in a looping
    // buffer keeps its faded edges and wraps through add().
    const bool whole = o.loop && count >= o.size();
    // The random samples are drawn once and stored, so both passes filter the same noise. This
    // takes count values from rng, so altering a duration also alters what later calls on that
    // generator draw.
    std::vector<double> white(static_cast<std::size_t>(count));
    for (double& w : white) w = rng.bi();
    // A second low-pass stage keeps the hiss above the band out of small speakers.
    Svf f, tame;
    for (int pass = whole ? 0 : 1; pass < 2; ++pass) {
        for (long i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / o.rate;
            const double fc = cutAt(t);
            const Svf::Out y = f.run(white[static_cast<std::size_t>(i)], fc, q, o.rate);
            // For Band::Pass the extra low-pass sits at twice the cutoff, which trims the hiss
            // above the band while leaving the band itself mostly intact.
            const double v = band == Band::Low ? tame.run(y.low, fc, 0.707, o.rate).low
                                               : tame.run(y.band, fc * 2.0, 0.707, o.rate).low;
            // The warm-up pass produces filter state only; adding its output as well would double
            // the noise.
            if (pass == 0) continue;
            // Noise that fills the loop gets no fades, since they would leave an audible dip at
            // the seam. Its envAt and cutAt must then match at both ends of the loop.
            const double edge = whole ? 1.0 : ramp(t, 0.003) * ramp(dur - t, 0.006);
            o.add(start + i, envAt(t) * edge * v);
        }
    }
}

// Mono comb/allpass reverb.  On a looping buffer it first runs once round the loop
// so the tail of the end is already ringing at the start.
void reverb(Sound& o, double mix, double room, double damp) {
    // Delay lengths are given in samples at 44100 Hz. Scaling keeps the delay times equal at other
    // rates: 1116 becomes 558 at 22050.
    const double scale = o.rate / 44100.0;
    std::vector<std::vector<double>> combs, passes;
    for (int len : {1116, 1188, 1277, 1356, 1422, 1491})
        combs.emplace_back(static_cast<std::size_t>(len * scale), 0.0);
    for (int len : {556, 441, 341}) passes.emplace_back(static_cast<std::size_t>(len * scale), 0.0);
    std::vector<std::size_t> ci(combs.size(), 0), ai(passes.size(), 0);
    std::vector<double> store(combs.size(), 0.0);
    // Feeds one sample through the combs in parallel, then the allpass stages in series, and
    // returns the wet signal alone. The comb lengths differ so that their echoes do not pile up at
    // the same moments.
    auto run = [&](double x) {
        double wet = 0.0;
        for (std::size_t k = 0; k < combs.size(); ++k) {
            const double out = combs[k][ci[k]];
            // One-pole low-pass inside the feedback path, so high frequencies fade faster than low
            // ones. A larger damp gives a darker tail; room is the loop gain and must stay below 1
            // for the tail to die away.
            store[k] = out * (1.0 - damp) + store[k] * damp;
            combs[k][ci[k]] = x + store[k] * room;
            ci[k] = (ci[k] + 1) % combs[k].size();
            wet += out;
        }
        wet /= static_cast<double>(combs.size());
        for (std::size_t k = 0; k < passes.size(); ++k) {
            const double buf = passes[k][ai[k]];
            passes[k][ai[k]] = wet + buf * 0.5;
            ai[k] = (ai[k] + 1) % passes[k].size();
            wet = buf - wet;
        }
        return wet;
    };
    // The return value is dropped here because this round is meant to fill the delay lines; the
    // buffer stays dry until the next loop.
    if (o.loop)
        for (double v : o.s) run(v);
    // Works in place and does not lengthen the buffer, so a one-shot needs spare time at its end
    // for the tail. Run it after the notes are mixed in, since later additions stay dry.
    for (double& v : o.s) v += mix * run(v);
}

void echo(Sound& o, double delay, double feedback, double mix) {
    // The delay must amount to at least one sample, because p wraps by line.size().
    std::vector<double> line(static_cast<std::size_t>(delay * o.rate), 0.0);
    std::size_t p = 0;
    for (double& v : o.s) {
        const double e = line[p];
        // The line is fed with the dry sample plus a share of the old echo, before v is changed.
        // With mix and feedback both 0.25 the repeats come at 0.25, 0.0625 and so on.
        line[p] = v + e * feedback;
        p = (p + 1) % line.size();
        v += mix * e;
    }
}

// Removes DC, fades the edges of one-shots, and scales the peak to peakDb.
void finish(Sound& o, double peakDb) {
    // Coefficient of a one-pole high-pass near 15 Hz, about 0.9979 at 44100 Hz: it removes offset
    // while leaving audible bass almost untouched.
    const double r = 1.0 - 2.0 * kPi * 15.0 / o.rate;
    double x1 = 0.0, y1 = 0.0;
    // A loop is run through once without being changed, so the filter enters the real pass with
    // the state it has at the loop's end and no step appears at the seam.
    for (int pass = o.loop ? 0 : 1; pass < 2; ++pass) {
        for (double& v : o.s) {
            const double y = v - x1 + r * y1;
            // x1 must take the unfiltered input before v is overwritten two lines below.
            x1 = v;
            y1 = y;
            if (pass == 1) v = y;
        }
    }
    if (!o.loop) {
        const double dur = static_cast<double>(o.size()) / o.rate;
        // The closing fade is 15 percent of the length, at most 0.12 s: a 0.1 s click gets 15 ms,
        // while sounds of 0.8 s and longer get the full 0.12 s.
        const double out = std::min(0.12, 0.15 * dur);
        for (long i = 0; i < o.size(); ++i) {
            const double t = static_cast<double>(i) / o.rate;
            o.s[static_cast<std::size_t>(i)] *= ramp(t, 0.004) * ramp(dur - t, out);
        }
    }
    // The tiny start value avoids a division by zero for a silent buffer. The peak is measured
    // after the filter and the fades, so it is that of the final signal.
    double peak = 1e-9;
    for (double v : o.s) peak = std::max(peak, std::abs(v));
    // Decibels to linear gain: -3 gives about 0.708 and -6 about 0.501. Because of this scaling,
    // the amplitudes in a recipe matter only relative to one another.
    const double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (double& v : o.s) v *= gain;
}

bool writeWav(const std::filesystem::path& path, const Sound& o) {
    std::ofstream f(path, std::ios::binary);
    // Writes the low byte first, as WAV requires, whatever the byte order of the machine running
    // the tool.
    auto put = [&f](std::uint32_t v, int bytes) {
        for (int b = 0; b < bytes; ++b) f.put(static_cast<char>((v >> (8 * b)) & 0xFFu));
    };
    const auto data = static_cast<std::uint32_t>(o.s.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: the header is 44 bytes, hence 36
    // plus the sample data.
    put(36 + data, 4);
    f.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<std::uint32_t>(o.rate), 4);
    // Bytes per second, then bytes per frame, then bits per sample. These follow from mono 16-bit
    // and must change together with the sample format.
    put(static_cast<std::uint32_t>(o.rate * 2), 4);
    put(2, 2);
    put(16, 2);
    f.write("data", 4);
    put(data, 4);
    for (double v : o.s) {
        const long q = std::clamp(std::lround(v * 32767.0), -32767L, 32767L);
        // The casts keep the 16-bit two's complement pattern of negative samples: -1 is written as
        // FF FF.
        put(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(q))), 2);
    }
    return static_cast<bool>(f);
}

// ---- building blocks shared by several recipes ----

// A few random high glockenspiel pings on the pentatonic scale.
void sparkle(Sound& o, double t0, double dur, int count, Rng& rng, double amp, int lowDegree = 10,
             int highDegree = 17) {
    for (int k = 0; k < count; ++k) {
        // Truncation spreads the picks evenly over the degrees, both ends included. A uni() of
        // exactly 1.0 would give highDegree + 1, which the std::min below folds back.
        const int degree = lowDegree + static_cast<int>(rng.uni() * (highDegree - lowDegree + 1));
        note(o, t0 + rng.uni() * dur, penta(std::min(degree, highDegree), 60), kGlock,
             amp * rng.range(0.4, 1.0), 0.6);
    }
}

// Fast pentatonic harp-like run between two scale degrees.
void gliss(Sound& o, double t0, int fromDegree, int toDegree, double step, const Timbre& tb, double amp) {
    const int dir = toDegree >= fromDegree ? 1 : -1;
    // The loop stops one step beyond toDegree, so both ends are played in either direction: 17 to
    // 10 gives eight notes, and equal degrees give one.
    for (int d = fromDegree, k = 0; d != toDegree + dir; d += dir, ++k)
        note(o, t0 + step * k, penta(d, 60), tb, amp, 0.5);
}

// A water-drop pop: a sine that quickly rises in pitch.
void pop(Sound& o, double t0, double f0, double f1, double amp, double decay = 0.03) {
    // The pitch closes in on f1 with a time constant of 0.7 * decay, so most of the rise happens
    // while the drop is still loud. At six decays the level is down to about 0.25 percent.
    sweep(
        o, t0, decay * 6.0, [=](double t) { return f0 + (f1 - f0) * (1.0 - std::exp(-t / (decay * 0.7))); },
        [=](double t) { return amp * perc(t, 0.002, decay); }, {1.0, 0.12});
}

void airSweep(Sound& o, double t0, double dur, Rng& rng, double fromHz, double peakHz, double toHz,
              double amp) {
    noise(
        o, t0, dur, rng, Band::Pass, 1.3,
        [=](double t) {
            const double x = t / dur;
            // Two eased halves that meet at peakHz at mid-time. The middle value need not be the
            // highest: sparkleWhoosh() uses 2500, 1800, 500 for a steady fall.
            return x < 0.5 ? fromHz + (peakHz - fromHz) * smooth(x * 2.0)
                           : peakHz + (toHz - peakHz) * smooth(x * 2.0 - 1.0);
        },
        [=](double t) { return amp * std::pow(std::sin(kPi * t / dur), 2.0); });
}

// ---- recipes ----

using Recipe = Sound (*)();

Sound sparklyArpeggio() {  // TaskSound1
    // As in the other one-shots, the seconds given to Sound fix the file's length; tails beyond it
    // are lost, and finish() fades what remains at the end.
    Sound o(kFxRate, 0.95);
    Rng rng{11};
    // The degrees are 10, 12, 14, 15 and 17, since the last two are pulled down by one; that gives
    // MIDI 84, 88, 93, 96 and 100.
    for (int k = 0; k < 5; ++k)
        note(o, 0.06 * k, penta(10 + 2 * k - (k > 2 ? 1 : 0), 60), kGlock, 0.40 + 0.05 * k, 0.7);
    chord(o, 0.0, {72, 76, 79}, kPluck, 0.15, 0.6, 0.05);
    sparkle(o, 0.25, 0.35, 6, rng, 0.12, 13, 17);
    reverb(o, 0.35, 0.80, 0.35);
    return o;
}

Sound bubblyPops() {  // TaskSound2
    Sound o(kFxRate, 0.65);
    for (int k = 0; k < 6; ++k) {
        // Degrees 5 to 10 climb from MIDI 72 to 84. Each drop glides from 0.7 to 1.4 times its
        // note, so it passes through the scale pitch instead of starting on it.
        const double f = mtof(penta(5 + k, 60));
        pop(o, 0.07 * k, f * 0.7, f * 1.4, 0.5, 0.028);
    }
    reverb(o, 0.25, 0.70, 0.4);
    return o;
}

Sound fanfareArpeggio() {  // TaskSound3
    Sound o(kFxRate, 1.7);
    Rng rng{33};
    note(o, 0.00, 67, kMarimba, 0.45);
    note(o, 0.10, 72, kMarimba, 0.45);
    note(o, 0.20, 76, kMarimba, 0.45);
    chord(o, 0.32, {72, 76, 79, 84}, kMarimba, 0.35);
    chord(o, 0.32, {84, 88}, kBell, 0.12);
    note(o, 0.32, 48, kBass, 0.4, 0.9);
    for (double m : {60.0, 64.0, 67.0}) horn(o, 0.32, 0.8, m, 0.07);
    gliss(o, 0.34, 10, 18, 0.025, kGlock, 0.12);
    sparkle(o, 0.5, 0.7, 8, rng, 0.10);
    reverb(o, 0.30, 0.84, 0.3);
    return o;
}

Sound glockChime() {  // TaskSound4
    Sound o(kFxRate, 0.9);
    note(o, 0.00, 91, kGlock, 0.5, 0.8);
    note(o, 0.12, 96, kGlock, 0.55, 0.8);
    note(o, 0.12, 84, kVibe, 0.2, 0.8);
    reverb(o, 0.35, 0.80, 0.3);
    return o;
}

Sound kalimbaPair() {  // TaskSound5
    Sound o(kFxRate, 0.75);
    note(o, 0.00, 74, kKalimba, 0.5);
    note(o, 0.13, 81, kKalimba, 0.5);
    // The echo comes before the reverb so that the repeats are reverberated as well.
    echo(o, 0.11, 0.25, 0.25);
    reverb(o, 0.25, 0.75, 0.4);
    return o;
}

Sound fanfareRepeat() {  // TaskSound6
    Sound o(kFxRate, 1.65);
    Rng rng{66};
    for (int k = 0; k < 3; ++k) {
        note(o, 0.11 * k, 76, kMarimba, 0.4);
        horn(o, 0.11 * k, 0.07, 64, 0.08);
    }
    chord(o, 0.36, {72, 76, 79, 84}, kMarimba, 0.32);
    chord(o, 0.36, {84, 91}, kBell, 0.13);
    note(o, 0.36, 48, kBass, 0.4, 0.9);
    for (double m : {60.0, 64.0, 67.0, 72.0}) horn(o, 0.36, 0.75, m, 0.06);
    sparkle(o, 0.45, 0.75, 9, rng, 0.10);
    reverb(o, 0.30, 0.84, 0.3);
    return o;
}

Sound slideWhistle() {  // TaskSound7
    Sound o(kFxRate, 0.75);
    Rng rng{77};
    // span is in octaves: 19 semitones, from MIDI 74 up to 93, covered in the first half second.
    const double f0 = mtof(74), span = 19.0 / 12.0;
    auto freq = [=](double t) {
        return f0 * std::pow(2.0, span * smooth(t / 0.5)) * (1.0 + 0.012 * std::sin(2.0 * kPi * 6.0 * t));
    };
    auto env = [](double t) { return 0.5 * ramp(t, 0.05) * (1.0 - ramp(t - 0.5, 0.18)); };
    sweep(o, 0.0, 0.7, freq, env, {1.0, 0.08, 0.03});
    // The breath noise reuses freq as its cutoff and env as its level, so it follows the whistle
    // through glide, vibrato and release.
    noise(o, 0.0, 0.7, rng, Band::Pass, 5.0, freq, [&](double t) { return 0.25 * env(t); });
    reverb(o, 0.2, 0.70, 0.4);
    return o;
}

Sound bellChord() {  // TaskSound8
    Sound o(kFxRate, 1.2);
    chord(o, 0.0, {72, 76, 79, 84}, kBell, 0.28, 4.0, 0.02);
    note(o, 0.08, 96, kGlock, 0.15);
    reverb(o, 0.35, 0.82, 0.3);
    return o;
}

Sound fanfareRun() {  // TaskSound9
    Sound o(kFxRate, 1.8);
    Rng rng{99};
    for (int k = 0; k < 6; ++k) note(o, 0.055 * k, penta(5 + k, 60), kMarimba, 0.4);
    chord(o, 0.35, {65, 69, 72}, kMarimba, 0.3, 0.3);
    note(o, 0.35, 41, kBass, 0.4, 0.26);
    for (double m : {65.0, 69.0, 72.0}) horn(o, 0.35, 0.2, m, 0.07);
    chord(o, 0.62, {72, 76, 79, 84}, kMarimba, 0.32);
    chord(o, 0.62, {84, 88, 91}, kBell, 0.1);
    note(o, 0.62, 48, kBass, 0.45, 1.0);
    for (double m : {60.0, 64.0, 67.0, 72.0}) horn(o, 0.62, 0.8, m, 0.06);
    gliss(o, 0.64, 10, 18, 0.022, kGlock, 0.11);
    sparkle(o, 0.8, 0.7, 8, rng, 0.09);
    reverb(o, 0.30, 0.85, 0.3);
    return o;
}

Sound twinkle() {  // TaskSound10
    Sound o(kFxRate, 0.95);
    Rng rng{10};
    const int tune[8] = {88, 84, 91, 88, 93, 91, 96, 93};
    for (int k = 0; k < 8; ++k) note(o, 0.065 * k, tune[k], kGlock, 0.4 * (1.0 - 0.07 * k), 0.5);
    sparkle(o, 0.2, 0.4, 5, rng, 0.1, 13, 17);
    reverb(o, 0.4, 0.82, 0.3);
    return o;
}

Sound softBoing() {  // TaskSound11
    Sound o(kFxRate, 0.55);
    sweep(
        o, 0.0, 0.55,
        [](double t) {
            // The base pitch climbs from 170 to 230 Hz in 0.1 s, while a 13 Hz wobble that dies
            // away gives the spring effect.
            return (170.0 + 60.0 * smooth(t / 0.1)) *
                   (1.0 + 0.22 * std::exp(-t / 0.16) * std::sin(2.0 * kPi * 13.0 * t));
        },
        [](double t) { return 0.5 * perc(t, 0.006, 0.17); }, {1.0, 0.3, 0.1});
    reverb(o, 0.15, 0.6, 0.5);
    return o;
}

Sound chimeCascade() {  // TaskSound12
    Sound o(kFxRate, 1.15);
    const int tune[7] = {96, 93, 91, 88, 86, 84, 79};
    for (int k = 0; k < 7; ++k) note(o, 0.06 * k, tune[k], k % 2 ? kBell : kGlock, 0.3, 0.8);
    reverb(o, 0.4, 0.84, 0.3);
    return o;
}

Sound marimbaTaDa() {  // TaskSound13
    Sound o(kFxRate, 0.9);
    note(o, 0.00, 67, kMarimba, 0.45, 0.12);
    chord(o, 0.14, {72, 76, 79, 84}, kMarimba, 0.32, 4.0, 0.008);
    note(o, 0.14, 96, kGlock, 0.12);
    note(o, 0.14, 48, kBass, 0.3, 0.5);
    reverb(o, 0.28, 0.78, 0.35);
    return o;
}

Sound deliveryFanfare() {  // TaskSound14
    Sound o(kFxRate, 2.2);
    Rng rng{14};
    note(o, 0.00, 67, kMarimba, 0.4);
    note(o, 0.09, 69, kMarimba, 0.4);
    note(o, 0.18, 71, kMarimba, 0.4);
    const std::vector<std::vector<double>> chords{{65, 69, 72}, {67, 71, 74}};
    // Two short chords at 0.30 and 0.56 s lead to the final one at 0.85 s. The bass notes 41 and
    // 43 follow the chord roots, and the horns double the chords an octave down.
    for (int k = 0; k < 2; ++k) {
        const double t = 0.30 + 0.26 * k;
        chord(o, t, chords[static_cast<std::size_t>(k)], kMarimba, 0.3, 0.25);
        note(o, t, k ? 43 : 41, kBass, 0.4, 0.24);
        for (double m : chords[static_cast<std::size_t>(k)]) horn(o, t, 0.18, m - 12, 0.07);
    }
    for (int k = 0; k < 12; ++k) note(o, 0.85 + 0.06 * k, 84, kMarimba, 0.22 * (1.0 - 0.06 * k), 0.2);
    chord(o, 0.85, {72, 76, 79}, kMarimba, 0.3);
    chord(o, 0.85, {84, 88, 91}, kBell, 0.12);
    note(o, 1.05, 96, kBell, 0.12);
    note(o, 0.85, 48, kBass, 0.5, 1.2);
    for (double m : {60.0, 64.0, 67.0, 72.0}) horn(o, 0.85, 1.0, m, 0.07);
    gliss(o, 0.86, 10, 19, 0.02, kGlock, 0.1);
    sparkle(o, 1.0, 0.9, 12, rng, 0.09);
    reverb(o, 0.32, 0.86, 0.3);
    return o;
}

Sound softClick() {  // ButtonSound1
    Sound o(kFxRate, 0.1);
    Rng rng{21};
    sweep(
        o, 0.0, 0.06, [](double t) { return 1300.0 - 300.0 * smooth(t / 0.02); },
        [](double t) { return 0.5 * perc(t, 0.001, 0.012); }, {1.0, 0.2});
    noise(
        o, 0.0, 0.01, rng, Band::Low, 0.7, [](double) { return 3000.0; },
        [](double t) { return 0.15 * perc(t, 0.0008, 0.002); });
    return o;
}

Sound uiPop() {  // ButtonSound2
    // The buffer is exactly as long as the pop: six decays of 0.03 s.
    Sound o(kFxRate, 0.18);
    pop(o, 0.0, 350.0, 900.0, 0.5, 0.03);
    reverb(o, 0.15, 0.6, 0.5);
    return o;
}

Sound tick() {  // ButtonSound3
    Sound o(kFxRate, 0.25);
    note(o, 0.0, 84, kWood, 0.5);
    note(o, 0.01, 100, kGlock, 0.08, 0.2);
    reverb(o, 0.18, 0.65, 0.4);
    return o;
}

Sound whooshPop() {  // ButtonSound4
    Sound o(kFxRate, 0.42);
    Rng rng{24};
    airSweep(o, 0.0, 0.26, rng, 500.0, 2500.0, 3000.0, 0.35);
    pop(o, 0.22, mtof(72), mtof(84), 0.5, 0.03);
    reverb(o, 0.2, 0.7, 0.4);
    return o;
}

Sound sparkleWhoosh() {  // ButtonSound5
    Sound o(kFxRate, 0.85);
    Rng rng{25};
    airSweep(o, 0.0, 0.45, rng, 2500.0, 1800.0, 500.0, 0.3);
    gliss(o, 0.08, 17, 10, 0.045, kGlock, 0.18);
    reverb(o, 0.35, 0.82, 0.3);
    return o;
}

Sound pickUp() {  // ClickSound
    Sound o(kFxRate, 0.12);
    pop(o, 0.0, 500.0, 760.0, 0.5, 0.03);
    note(o, 0.0, 79, kKalimba, 0.15, 0.1);
    return o;
}

Sound menuJingle() {  // bgsound
    Sound o(kFxRate, 2.5);
    Rng rng{2};
    // t and m are read in parallel, start time and MIDI note, so they must keep the same length as
    // the loops' 8.
    const double t[8] = {0.0, 0.15, 0.3, 0.45, 0.7, 0.85, 1.0, 1.15};
    const int m[8] = {72, 76, 79, 84, 81, 79, 76, 79};
    for (int k = 0; k < 8; ++k) note(o, t[k], m[k], kMarimba, 0.4, 0.3);
    for (int k = 0; k < 8; ++k) note(o, t[k], m[k] + 12, kGlock, 0.08, 0.3);
    chord(o, 0.0, {60, 64, 67}, kVibe, 0.1, 0.65);
    chord(o, 0.7, {60, 65, 69}, kVibe, 0.1, 0.3);
    chord(o, 1.0, {59, 62, 67}, kVibe, 0.1, 0.4);
    note(o, 0.0, 48, kBass, 0.35, 0.6);
    note(o, 0.7, 41, kBass, 0.35, 0.3);
    note(o, 1.0, 43, kBass, 0.35, 0.4);
    chord(o, 1.4, {72, 76, 79, 84}, kMarimba, 0.3);
    chord(o, 1.4, {84, 88, 91}, kBell, 0.1);
    note(o, 1.4, 48, kBass, 0.4, 1.0);
    for (double mm : {60.0, 64.0, 67.0}) horn(o, 1.4, 0.7, mm, 0.05);
    gliss(o, 1.42, 10, 18, 0.022, kGlock, 0.09);
    sparkle(o, 1.6, 0.6, 6, rng, 0.08);
    reverb(o, 0.3, 0.84, 0.3);
    return o;
}

// Octaves are counted from C, which is why A is 9: "A4" is 12 * 5 + 9 = 69. Expects a capital A to
// G, an optional # and a one-digit octave; nothing is checked, so rests must be filtered out
// first.
int parseNote(const std::string& token) {
    static const int offsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const bool sharp = token.size() > 2 && token[1] == '#';
    const int octave = token.back() - '0';
    return 12 * (octave + 1) + offsets[token[0] - 'A'] + (sharp ? 1 : 0);
}

// Light bouncy loop: 105 bpm (an exact 12600 samples per beat), eight bars of oom-pah
// bass and chords under a marimba tune; everything is written round the loop.
Sound music() {
    constexpr double beat = 60.0 / 105.0, eighth = beat / 2.0;
    Sound o(kMusicRate, 32 * beat, true);
    Rng rng{105};
    // One token per eighth, 64 in total for the eight bars. Both "." and "-" add no note; note
    // lengths are fixed below. Tokens beyond 64 would wrap round onto the start.
    const char* tune =
        "E5 . G5 A5 G5 . E5 .  C5 . E5 . D5 C5 A4 .  A4 . C5 D5 E5 . C5 .  D5 . B4 . G4 - - .  "
        "E5 G5 C6 . A5 G5 E5 .  A5 . G5 E5 C5 . E5 .  F5 . A5 . G5 . D5 .  C5 . E5 . C5 - - .";
    std::istringstream in(tune);
    std::string tok;
    // k also counts the skipped tokens, which is what keeps the notes on the grid.
    for (int k = 0; in >> tok; ++k) {
        if (tok == "." || tok == "-") continue;
        const double t = k * eighth;
        const int m = parseNote(tok);
        note(o, t, m, kMarimba, 0.30, 0.5);
        note(o, t, m + 12, kKalimba, k >= 32 ? 0.09 : 0.05, 0.4);
    }
    // One chord per half bar: root for the bass, triad for the off-beat stabs.
    struct Harmony {
        int root;
        std::vector<double> triad;
    };
    const Harmony C{48, {60, 64, 67}}, Am{45, {60, 64, 69}}, F{41, {60, 65, 69}}, G{43, {59, 62, 67}};
    // Sixteen entries of two beats each fill the 32 beats of the buffer.
    const Harmony* halves[16] = {&C, &C, &Am, &Am, &F, &F, &G, &G, &C, &C, &Am, &Am, &F, &G, &C, &C};
    for (int h = 0; h < 16; ++h) {
        const double t = h * 2 * beat;
        note(o, t, halves[h]->root, kBass, 0.40, eighth * 1.6);
        // Seven semitones above the root is the fifth: root 48 is answered by 55 one beat later.
        note(o, t + beat, halves[h]->root + 7, kBass, 0.32, eighth * 0.9);
        chord(o, t + eighth, halves[h]->triad, kPluck, 0.07, eighth * 0.7);
        chord(o, t + 3 * eighth, halves[h]->triad, kPluck, 0.06, eighth * 0.7);
        sweep(
            o, t, 0.25, [](double x) { return 45.0 + 70.0 * std::exp(-x / 0.025); },
            [](double x) { return 0.32 * perc(x, 0.002, 0.07); });  // soft kick on 1 and 3
        noise(
            o, t + beat, 0.12, rng, Band::Pass, 1.5, [](double) { return 1800.0; },
            [](double x) { return 0.10 * perc(x, 0.002, 0.025); });  // finger snap on 2 and 4
    }
    for (int e = 0; e < 64; ++e)  // shaker on every eighth, off-beats a little louder
        noise(
            o, e * eighth, 0.1, rng, Band::Pass, 1.2, [](double) { return 6500.0; },
            [e](double x) { return (e % 2 ? 0.05 : 0.03) * perc(x, 0.004, 0.02); });
    reverb(o, 0.18, 0.80, 0.4);
    return o;
}

// Conveyor: motor hum, a gentle whirr and soft roller clacks, all on whole cycles of the 2 s loop.
Sound belt() {
    Sound o(kFxRate, 2.0, true);
    Rng rng{40};
    noise(
        o, 0.0, 2.0, rng, Band::Low, 0.7, [](double) { return 180.0; }, [](double) { return 0.5; });
    noise(
        o, 0.0, 2.0, rng, Band::Pass, 2.5, [](double) { return 900.0; },
        [](double t) { return 0.10 * (0.6 + 0.4 * std::sin(2.0 * kPi * 8.0 * t)); });
    // Every sine here must complete whole cycles in 2 s or the seam clicks: 55 Hz makes 110
    // cycles, and the 8 Hz pulsing of the whirr above makes 16.
    for (long i = 0; i < o.size(); ++i) {
        const double t = static_cast<double>(i) / o.rate;
        o.s[static_cast<std::size_t>(i)] += 0.12 * std::sin(2.0 * kPi * 55.0 * t) +
                                            0.07 * std::sin(2.0 * kPi * 110.0 * t) +
                                            0.03 * std::sin(2.0 * kPi * 165.0 * t);
    }
    for (int k = 0; k < 8; ++k)
        sweep(
            o, 0.25 * k, 0.15, [](double t) { return 90.0 + 90.0 * std::exp(-t / 0.02); },
            [](double t) { return 0.25 * perc(t, 0.002, 0.03); }, {1.0, 0.3});
    return o;
}

// Pour: a low water stream with bubbles rising through it; loops for as long as a pour lasts.
Sound water() {
    Sound o(kFxRate, 3.0, true);
    Rng rng{50};
    noise(
        o, 0.0, 3.0, rng, Band::Low, 0.8, [](double) { return 500.0; }, [](double) { return 0.25; });
    // The cutoff drifts at 2 Hz, six whole cycles in 3 s, so it meets itself at the seam.
    noise(
        o, 0.0, 3.0, rng, Band::Pass, 2.0,
        [](double t) { return 900.0 + 250.0 * std::sin(2.0 * kPi * 2.0 * t); }, [](double) { return 0.15; });
    for (int k = 0; k < 45; ++k) {
        const double f = rng.range(450.0, 1300.0);
        // Bubbles starting near 3.0 s run on into the beginning of the loop through add().
        pop(o, rng.range(0.0, 3.0), f, f * 1.6, rng.range(0.08, 0.2), rng.range(0.015, 0.035));
    }
    return o;
}

// Colouring machine: a humming motor with a soft chug, looping.
Sound machine() {
    Sound o(kFxRate, 2.0, true);
    Rng rng{60};
    for (long i = 0; i < o.size(); ++i) {
        const double t = static_cast<double>(i) / o.rate;
        // The 4 Hz swell fits the 2 s loop eight times, in step with the chugs placed every 0.25 s
        // below.
        o.s[static_cast<std::size_t>(i)] +=
            (0.12 * std::sin(2.0 * kPi * 98.0 * t) + 0.05 * std::sin(2.0 * kPi * 196.0 * t)) *
            (0.8 + 0.2 * std::sin(2.0 * kPi * 4.0 * t));
    }
    noise(
        o, 0.0, 2.0, rng, Band::Pass, 3.0, [](double) { return 1200.0; },
        [](double t) { return 0.12 * (0.5 + 0.5 * std::sin(2.0 * kPi * 6.0 * t)); });
    for (int k = 0; k < 8; ++k)
        noise(
            o, 0.25 * k, 0.12, rng, Band::Low, 1.5, [](double) { return 400.0; },
            [](double t) { return 0.5 * perc(t, 0.004, 0.03); });
    return o;
}

Sound whoosh() {
    Sound o(kFxRate, 0.5);
    Rng rng{70};
    airSweep(o, 0.0, 0.48, rng, 400.0, 2200.0, 700.0, 0.5);
    noise(
        o, 0.0, 0.48, rng, Band::Low, 0.7, [](double) { return 350.0; },
        [](double t) { return 0.3 * std::pow(std::sin(kPi * t / 0.48), 2.0); });
    reverb(o, 0.15, 0.7, 0.4);
    return o;
}

Sound jump() {
    Sound o(kFxRate, 0.42);
    sweep(
        o, 0.0, 0.42,
        [](double t) {
            return (200.0 + 140.0 * smooth(t / 0.06)) *
                   (1.0 + 0.15 * std::exp(-t / 0.12) * std::sin(2.0 * kPi * 18.0 * t));
        },
        [](double t) { return 0.5 * perc(t, 0.004, 0.13); }, {1.0, 0.35, 0.12});
    reverb(o, 0.15, 0.6, 0.5);
    return o;
}

// Held slime: wet squelches (resonant low-passed noise) under bloopy sines that wobble in pitch.
Sound slime() {
    Sound o(kFxRate, 1.5);
    Rng rng{80};
    const double times[9] = {0.0, 0.16, 0.30, 0.48, 0.62, 0.80, 0.96, 1.12, 1.28};
    for (double t0 : times) {
        // One random factor per squelch scales both the noise cutoff and the sine's pitch, so the
        // two layers move together.
        const double lift = rng.range(0.8, 1.25);
        noise(
            o, t0, 0.2, rng, Band::Low, 5.0,
            [lift](double t) { return lift * (300.0 + 1100.0 * std::sin(kPi * std::min(t / 0.14, 1.0))); },
            [](double t) { return 0.35 * perc(t, 0.01, 0.05); });
        sweep(
            o, t0 + 0.01, 0.22,
            [lift](double t) {
                return lift * (140.0 + 160.0 * std::sin(kPi * std::min(t / 0.12, 1.0))) *
                       (1.0 + 0.08 * std::sin(2.0 * kPi * 25.0 * t));
            },
            [](double t) { return 0.3 * perc(t, 0.008, 0.06); }, {1.0, 0.3});
    }
    reverb(o, 0.2, 0.6, 0.5);
    return o;
}

Sound adReward() {
    Sound o(kFxRate, 0.8);
    Rng rng{90};
    // The zeros silence the even harmonics, leaving 1, 3 and 5 for a hollow, chip-like tone.
    const std::vector<double> coin{1.0, 0.0, 0.25, 0.0, 0.1};
    // The envelope has no decay of its own; the closing ramp in sweep() ends the tone just as the
    // second one, started at 0.08 s, comes in.
    sweep(
        o, 0.0, 0.085, [](double) { return mtof(83); }, [](double t) { return 0.35 * ramp(t, 0.003); }, coin);
    sweep(
        o, 0.08, 0.7, [](double) { return mtof(88); }, [](double t) { return 0.35 * perc(t, 0.003, 0.16); },
        coin);
    gliss(o, 0.12, 12, 17, 0.04, kGlock, 0.1);
    sparkle(o, 0.2, 0.3, 4, rng, 0.07, 13, 18);
    reverb(o, 0.25, 0.78, 0.35);
    return o;
}

struct Output {
    const char* file;
    Recipe make;
    double peakDb;
};

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "assets/sounds";
    std::error_code ec;
    // The error_code overload does not throw. If the directory cannot be made, opening the files
    // in it fails and is reported per file below.
    std::filesystem::create_directories(dir, ec);
    // The four looping sounds are scaled to -6 dB and the one-shots to -3, so continuous sounds
    // sit below the effects.
    const Output outputs[] = {
        {"TaskSound1.wav", sparklyArpeggio, -3},
        {"TaskSound2.wav", bubblyPops, -3},
        {"TaskSound3.wav", fanfareArpeggio, -3},
        {"TaskSound4.wav", glockChime, -3},
        {"TaskSound5.wav", kalimbaPair, -3},
        {"TaskSound6.wav", fanfareRepeat, -3},
        {"TaskSound7.wav", slideWhistle, -3},
        {"TaskSound8.wav", bellChord, -3},
        {"TaskSound9.wav", fanfareRun, -3},
        {"TaskSound10.wav", twinkle, -3},
        {"TaskSound11.wav", softBoing, -3},
        {"TaskSound12.wav", chimeCascade, -3},
        {"TaskSound13.wav", marimbaTaDa, -3},
        {"TaskSound14.wav", deliveryFanfare, -3},
        {"ButtonSound1.wav", softClick, -3},
        {"ButtonSound2.wav", uiPop, -3},
        {"ButtonSound3.wav", tick, -3},
        {"ButtonSound4.wav", whooshPop, -3},
        {"ButtonSound5.wav", sparkleWhoosh, -3},
        {"ClickSound.wav", pickUp, -3},
        {"bgsound.wav", menuJingle, -3},
        {"music.wav", music, -6},
        {"belt.wav", belt, -6},
        {"WaterSound1.wav", water, -6},
        {"MachineSound.wav", machine, -6},
        {"whoosh.wav", whoosh, -3},
        {"jump.wav", jump, -3},
        {"slime.wav", slime, -3},
        {"ad_reward.wav", adReward, -3},
    };
    int failures = 0;
    for (const Output& out : outputs) {
        Sound sound = out.make();
        finish(sound, out.peakDb);
        if (!writeWav(dir / out.file, sound)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", (dir / out.file).string().c_str());
            ++failures;
            // A failed file does not stop the run; the others are still written, and the exit code
            // becomes 1.
            continue;
        }
        std::printf("%-18s %6.3f s\n", out.file, static_cast<double>(sound.size()) / sound.rate);
    }
    return failures == 0 ? 0 : 1;
}
