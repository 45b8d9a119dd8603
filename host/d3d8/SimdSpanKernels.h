#pragma once

// The span kernels over a vector of Lanes::kPixels pixels, one template for every
// instruction set. Lanes gives the loads, stores and 16-bit lane arithmetic of one set:
//
//   Pixels  kPixels pixels, a byte a channel      Words  half of them, 16 bits a channel
//   Load, Store, LoadPart, StorePart (fewer than kPixels), Or, RepeatPixel
//   Widen (low and high halves), Narrow
//   Add, Sub, MulLow, MulHigh, Splat, RepeatChannels (four 16-bit lanes), BroadcastAlpha
//
// A file that includes this one for a wider instruction set than the build's is compiled
// for that set, so everything here is a template over Lanes, and each file's Lanes is its
// own: no function of this header is shared between files built for different sets.

#include <cstdint>

#include "host/d3d8/SpanKernels.h"

namespace host::d3d8::simd {

template <typename Lanes>
struct WordPair {
    typename Lanes::Words low;
    typename Lanes::Words high;
};

// Divide255 on every lane, exact for lanes up to 255 x 255: (x + 128) x 257 / 65536.
template <typename Lanes>
typename Lanes::Words Divide255(typename Lanes::Words lanes) {
    return Lanes::MulHigh(Lanes::Add(lanes, Lanes::Splat(128)), Lanes::Splat(257));
}

// Shades by the chain's form: its steps and whether it adds constants.
template <typename Lanes, int Steps, bool AddsConstants>
class Chain {
public:
    explicit Chain(const SpanShading& shading) : constants_(Lanes::RepeatChannels(shading.constants)) {
        for (int step = 0; step < Steps; ++step) {
            factors_[step] = Lanes::RepeatChannels(shading.factors[step]);
        }
    }

    WordPair<Lanes> operator()(WordPair<Lanes> color) const {
        for (int step = 0; step < Steps; ++step) {
            color.low = Divide255<Lanes>(Lanes::MulLow(color.low, factors_[step]));
            color.high = Divide255<Lanes>(Lanes::MulLow(color.high, factors_[step]));
        }
        if constexpr (AddsConstants) {
            color.low = Lanes::Add(color.low, constants_);
            color.high = Lanes::Add(color.high, constants_);
        }
        return color;
    }

private:
    typename Lanes::Words factors_[Steps > 0 ? Steps : 1];
    typename Lanes::Words constants_;
};

// Source x alpha + destination x (255 - alpha), divided by 255.
template <typename Lanes>
typename Lanes::Words BlendOver(typename Lanes::Words source, typename Lanes::Words destination) {
    const typename Lanes::Words alpha = Lanes::BroadcastAlpha(source);
    const typename Lanes::Words keep = Lanes::Sub(Lanes::Splat(255), alpha);
    return Divide255<Lanes>(Lanes::Add(Lanes::MulLow(source, alpha), Lanes::MulLow(destination, keep)));
}

template <typename Lanes>
WordPair<Lanes> BlendOver(WordPair<Lanes> source, typename Lanes::Pixels destination) {
    const WordPair<Lanes> old = Lanes::Widen(destination);
    return {BlendOver<Lanes>(source.low, old.low), BlendOver<Lanes>(source.high, old.high)};
}

// paint(texels, pixels) gives the new pixels of each step of kPixels. The last step ends
// at the span's end, overlapping the one before: it is painted from the pixels as they
// were, before the others, so the pixels both write get the same value twice.
template <typename Lanes, typename Paint>
void ForEachStep(const std::uint32_t* texels, std::uint32_t* row, int count, const Paint& paint) {
    constexpr int kPixels = Lanes::kPixels;
    if (count < kPixels) {
        if (count > 0) {
            Lanes::StorePart(row, paint(Lanes::LoadPart(texels, count), Lanes::LoadPart(row, count)), count);
        }
        return;
    }
    const int last = count - kPixels;
    const typename Lanes::Pixels lastPixels = paint(Lanes::Load(texels + last), Lanes::Load(row + last));
    for (int done = 0; done < last; done += kPixels) {
        Lanes::Store(row + done, paint(Lanes::Load(texels + done), Lanes::Load(row + done)));
    }
    Lanes::Store(row + last, lastPixels);
}

// Shaded texels written (Blend false) or blended over the pixels by their alpha.
template <typename Lanes, bool Blend, int Steps, bool AddsConstants>
void Paint(const SpanShading& shading, const std::uint32_t* texels, std::uint32_t* row, int count) {
    using Pixels = typename Lanes::Pixels;
    const Chain<Lanes, Steps, AddsConstants> chain(shading);
    const Pixels fill = Lanes::RepeatPixel(shading.fill);
    if constexpr (!Blend && Steps == 0 && !AddsConstants) {
        ForEachStep<Lanes>(texels, row, count, [&](Pixels texel, Pixels) { return Lanes::Or(texel, fill); });
    } else {
        ForEachStep<Lanes>(texels, row, count, [&](Pixels texel, Pixels old) {
            WordPair<Lanes> color = chain(Lanes::Widen(texel));
            if constexpr (Blend) {
                color = BlendOver<Lanes>(color, old);
            }
            return Lanes::Or(Lanes::Narrow(color.low, color.high), fill);
        });
    }
}

template <typename Lanes>
constexpr SpanKernels kSpanKernels = {{{&Paint<Lanes, false, 0, false>, &Paint<Lanes, false, 0, true>},
                                       {&Paint<Lanes, false, 1, false>, &Paint<Lanes, false, 1, true>},
                                       {&Paint<Lanes, false, 2, false>, &Paint<Lanes, false, 2, true>},
                                       {&Paint<Lanes, false, 3, false>, &Paint<Lanes, false, 3, true>}},
                                      {{&Paint<Lanes, true, 0, false>, &Paint<Lanes, true, 0, true>},
                                       {&Paint<Lanes, true, 1, false>, &Paint<Lanes, true, 1, true>},
                                       {&Paint<Lanes, true, 2, false>, &Paint<Lanes, true, 2, true>},
                                       {&Paint<Lanes, true, 3, false>, &Paint<Lanes, true, 3, true>}}};

}  // namespace host::d3d8::simd
