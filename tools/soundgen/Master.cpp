/*
 * Measures a clip's level, brings it to a target loudness, trims and fades its ends, and stores it
 * as 16-bit PCM. The measured loudness feeds the gain in Master, so the two must agree on the
 * value that stands for silence. Trimming and fading work on the raw levels and come before that
 * gain, while the file writer only clamps and rounds what it is given. No state is kept between
 * calls.
 */
#include "Master.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace sg {

double PeakDb(const Buffer& b) {
    double p = 0;
    for (double x : b.s) p = std::max(p, std::abs(x));
    return GainToDb(p);
}

double ActiveRmsDb(const Buffer& b) {
    const size_t win = kRate / 20;
    std::vector<double> energy;
    for (size_t at = 0; at < b.size(); at += win) {
        size_t end = std::min(b.size(), at + win);
        double e = 0;
        for (size_t i = at; i < end; ++i) e += b.s[i] * b.s[i];
        // The last window may be shorter than the others, so each sum is divided by its own
        // length.
        energy.push_back(e / static_cast<double>(end - at));
    }
    double loudest = 0;
    for (double e : energy) loudest = std::max(loudest, e);
    // An empty or all-zero buffer would end in log10(0); -240 is the marker that Master catches
    // with its -200 test.
    if (loudest <= 0) return -240;
    double floor = loudest * 1e-3;  // 30 dB below
    double sum = 0;
    size_t n = 0;
    for (double e : energy)
        if (e >= floor) {
            sum += e;
            ++n;
        }
    // n is at least 1 here, since the loudest window passes its own floor.
    return 10 * std::log10(sum / static_cast<double>(n));
}

void Master(Buffer& b, double targetRmsDb) {
    double now = ActiveRmsDb(b);
    if (now <= -200) return;
    double g = DbToGain(targetRmsDb - now);
    const double ceiling = DbToGain(kCeilingDb - 0.2);
    const double knee = ceiling * 0.75;
    for (double& x : b.s) {
        double y = x * g;
        double a = std::abs(y);
        // A sample at 0.9 after the gain, with the knee near 0.617 and the ceiling near 0.822,
        // gives over = 1.38 and lands near 0.80. Tanh starts with slope 1, so the curve leaves the
        // knee without a corner.
        if (a > knee) {
            // above the knee the level approaches the ceiling but never reaches it
            double over = (a - knee) / (ceiling - knee);
            a = knee + (ceiling - knee) * std::tanh(over);
            y = std::copysign(a, y);
        }
        x = y;
    }
}

void TrimAndFade(Buffer& b, double fadeInSeconds, double fadeOutSeconds) {
    // "silent" is judged against the clip's own peak: levels are set only later
    double peak = 0;
    for (double x : b.s) peak = std::max(peak, std::abs(x));
    // In an all-zero buffer quiet is 0 and no sample lies below it, so nothing is trimmed.
    const double quiet = peak * DbToGain(-62);
    size_t end = b.size();
    while (end > 0 && std::abs(b.s[end - 1]) < quiet) --end;
    end = std::min(b.size(), end + static_cast<size_t>(0.02 * kRate));
    b.s.resize(end);
    size_t fi = std::min(b.size(), static_cast<size_t>(fadeInSeconds * kRate));
    for (size_t i = 0; i < fi; ++i) b.s[i] *= static_cast<double>(i) / static_cast<double>(fi);
    size_t fo = std::min(b.size(), static_cast<size_t>(fadeOutSeconds * kRate));
    for (size_t i = 0; i < fo; ++i) {
        double k = static_cast<double>(i) / static_cast<double>(fo);
        b.s[b.size() - 1 - i] *= k * k;
    }
}

namespace {
void Put16(std::string& o, unsigned v) {
    o.push_back(char(v & 0xff));
    o.push_back(char((v >> 8) & 0xff));
}
void Put32(std::string& o, unsigned v) {
    Put16(o, v & 0xffff);
    Put16(o, v >> 16);
}
}  // namespace

bool WriteWav(const std::string& path, const Buffer& b, std::string& error) {
    std::string data;
    data.reserve(b.size() * 2);
    for (double x : b.s) {
        long v = std::lround(std::clamp(x, -1.0, 1.0) * 32767.0);
        Put16(data, static_cast<unsigned>(static_cast<uint16_t>(static_cast<int16_t>(v))));
    }
    std::string out = "RIFF";
    // 36 counts the bytes between this field and the samples: 4 for WAVE, 24 for the format chunk,
    // 8 for the data header.
    Put32(out, static_cast<unsigned>(36 + data.size()));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);  // bytes per second
    Put16(out, 2);          // block align
    Put16(out, 16);         // bits
    out += "data";
    Put32(out, static_cast<unsigned>(data.size()));
    out += data;

    std::string tmp = path + ".part";
    {
        // The stream lives in its own block so that the file is closed before the rename.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            error = "cannot write " + tmp;
            return false;
        }
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!f.flush()) {
            error = "cannot write " + tmp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot replace " + path + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace sg
