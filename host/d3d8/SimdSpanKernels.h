#pragma once

// The span kernels over a vector of Lanes::kPixels pixels, one template for every
// instruction set. Lanes gives the loads, stores and 16-bit lane arithmetic of one set:
//
//   Pixels  kPixels pixels, a byte a channel      Words  half of them, 16 bits a channel
//   Load, Store, LoadPart, StorePart (fewer than kPixels), Or, RepeatPixel, Ramp (0, step, 2 step ...)
//   PickPairs (texels of a window), FindPairs (where texels lie, for both rows), LoadPairs
//   Widen (low and high halves), Narrow, RepeatPerPixel (each 32-bit value over its pixel's lanes)
//   Add, Sub, MulLow, MulHigh, ShiftLeft8, ShiftRight8, Splat, RepeatChannels (four 16-bit lanes),
//   BroadcastAlpha
//   And, Add32, Min32, Max32, GreaterThan32, Same32 (every lane equal), ShiftLeft32<bits>,
//   ShiftRight32<bits>, ShiftRightSigned32<bits> on 32-bit lanes
//
// A file that includes this one for a wider instruction set than the build's is compiled
// for that set, so everything here is a template over Lanes, and each file's Lanes is its
// own: no function of this header is shared between files built for different sets.

#include <algorithm>
#include <cstdint>

#include "host/d3d8/SpanKernels.h"

namespace host::d3d8::simd {

template <typename Lanes>
struct WordPair {
    typename Lanes::Words low;
    typename Lanes::Words high;
};

template <typename Lanes>
struct PixelPair {
    typename Lanes::Pixels first;
    typename Lanes::Pixels second;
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

// a x (256 - weight) + b x weight over 256, rounded down, on every lane, as Sampler::Lerp:
// a x 256 + (b - a) x weight is exact modulo 2^16 and lies in 0 to 65280.
template <typename Lanes>
typename Lanes::Words Lerp(typename Lanes::Words a, typename Lanes::Words b, typename Lanes::Words weight) {
    return Lanes::ShiftRight8(Lanes::Add(Lanes::ShiftLeft8(a), Lanes::MulLow(Lanes::Sub(b, a), weight)));
}

template <typename Lanes>
WordPair<Lanes> Lerp(PixelPair<Lanes> pixels, WordPair<Lanes> weight) {
    const WordPair<Lanes> a = Lanes::Widen(pixels.first);
    const WordPair<Lanes> b = Lanes::Widen(pixels.second);
    return {Lerp<Lanes>(a.low, b.low, weight.low), Lerp<Lanes>(a.high, b.high, weight.high)};
}

// The texels of a span, kPixels at a time (fewer at a span's end), as pixels or widened:
// read one after another,
template <typename Lanes>
class TexelSource {
public:
    explicit TexelSource(const std::uint32_t* texels) : texels_(texels) {}
    typename Lanes::Pixels Load(int at, int count) const {
        return count == Lanes::kPixels ? Lanes::Load(texels_ + at) : Lanes::LoadPart(texels_ + at, count);
    }
    WordPair<Lanes> LoadWords(int at, int count) const { return Lanes::Widen(Load(at, count)); }

private:
    const std::uint32_t* texels_;
};

// or sampled along a row of a texture.
template <typename Lanes>
class SampledTexelSource {
public:
    using Pixels = typename Lanes::Pixels;

    explicit SampledTexelSource(const RowSampling& sampling)
        : sampling_(sampling),
          lastLaneStep_((Lanes::kPixels - 1) * sampling.step),
          laneSteps_(Lanes::Ramp(sampling.step)),
          pairOffset_(Lanes::RepeatPixel(static_cast<std::uint32_t>(sampling.pairOffset))),
          rowWeight_(Lanes::Splat(static_cast<std::uint16_t>(sampling.rowWeight))) {}

    // Lanes beyond count read columns inside the rows too, and are not painted. Inlined into
    // each kernel's loop, which keeps the texels in registers.
    [[gnu::always_inline]] WordPair<Lanes> LoadWords(int at, int) const {
        std::int32_t firstPosition = sampling_.fraction + at * sampling_.step;
        std::int32_t lastPosition = firstPosition + lastLaneStep_;
        Pixels position =
            Lanes::Add32(laneSteps_, Lanes::RepeatPixel(static_cast<std::uint32_t>(firstPosition)));
        // Lanes from the restart on moved; in a step across it, columns a texel either way
        // from the first and the last lane's.
        std::int32_t across = 0;
        if (at >= sampling_.restart) {
            position = Lanes::Add32(position,
                                    Lanes::RepeatPixel(static_cast<std::uint32_t>(sampling_.restartShift)));
            firstPosition += sampling_.restartShift;
            lastPosition += sampling_.restartShift;
        } else if (at + Lanes::kPixels > sampling_.restart) {
            const Pixels moved = Lanes::GreaterThan32(
                Lanes::Add32(Lanes::Ramp(1), Lanes::RepeatPixel(static_cast<std::uint32_t>(at))),
                Lanes::RepeatPixel(static_cast<std::uint32_t>(sampling_.restart - 1)));
            position = Lanes::Add32(
                position,
                Lanes::And(moved, Lanes::RepeatPixel(static_cast<std::uint32_t>(sampling_.restartShift))));
            lastPosition += sampling_.restartShift;
            across = 1;
        }
        // Bits 8 to 15 of each position, in both halves of its lane.
        const Pixels weight = Lanes::template ShiftRight32<24>(Lanes::template ShiftLeft32<16>(position));
        const WordPair<Lanes> weights =
            Lanes::RepeatPerPixel(Lanes::Or(weight, Lanes::template ShiftLeft32<16>(weight)));
        // The columns of the first and the last lane, the leftmost and the rightmost: on a
        // wrapped row, moved by whole turns to the turn of the leftmost.
        const std::int32_t firstLane = sampling_.firstColumn + (firstPosition >> 16);
        const std::int32_t lastLane = sampling_.firstColumn + (lastPosition >> 16);
        const std::int32_t leftmost = std::min(firstLane, lastLane) - across;
        const std::int32_t turns = (leftmost & sampling_.columnMask) - leftmost;
        const std::int32_t beyondRightmost =
            std::max(firstLane, lastLane) + across + sampling_.pairOffset + turns;
        // Every lane's two columns, clamped, in one turn and in one window from the first
        // of them: everywhere but at a wrapped row's seam and on rows walked at two texels
        // a pixel or more.
        const std::int32_t start = std::min(Clamp(leftmost + turns), sampling_.lastWindowStart);
        if ((beyondRightmost & sampling_.columnMask) == beyondRightmost &&
            Clamp(beyondRightmost) - start < kTexelWindow) {
            const Pixels inWindow = Lanes::Add32(
                Lanes::template ShiftRightSigned32<16>(position),
                Lanes::RepeatPixel(static_cast<std::uint32_t>(sampling_.firstColumn + turns - start)));
            const Pixels lowest =
                Lanes::RepeatPixel(static_cast<std::uint32_t>(sampling_.lowestColumn - start));
            const Pixels highest =
                Lanes::RepeatPixel(static_cast<std::uint32_t>(sampling_.highestColumn - start));
            const Pixels first = Lanes::Min32(Lanes::Max32(inWindow, lowest), highest);
            const Pixels second =
                Lanes::Min32(Lanes::Max32(Lanes::Add32(inWindow, pairOffset_), lowest), highest);
            const WordPair<Lanes> upper =
                Lerp<Lanes>(Lanes::PickPairs(sampling_.upper + start, first, second), weights);
            if (sampling_.rowWeight == 0) {
                return upper;
            }
            return LerpRows(upper,
                            Lerp<Lanes>(Lanes::PickPairs(sampling_.lower + start, first, second), weights));
        }
        WordPair<Lanes> texels;
        LoadAddressed(position, weights, texels);
        return texels;
    }
    [[gnu::always_inline]] Pixels Load(int at, int count) const {
        const WordPair<Lanes> words = LoadWords(at, count);
        return Lanes::Narrow(words.low, words.high);
    }

private:
    std::int32_t Clamp(std::int32_t column) const {
        return std::min(std::max(column, sampling_.lowestColumn), sampling_.highestColumn);
    }
    WordPair<Lanes> LerpRows(WordPair<Lanes> upper, WordPair<Lanes> lower) const {
        return {Lerp<Lanes>(upper.low, lower.low, rowWeight_),
                Lerp<Lanes>(upper.high, lower.high, rowWeight_)};
    }

    // Each lane's columns clamped or wrapped, each texel or pair of texels loaded on its own.
    // Kept out of the kernels' loops, and so taking and giving its vectors by reference.
    [[gnu::noinline]] void LoadAddressed(const Pixels& position, const WordPair<Lanes>& weights,
                                         WordPair<Lanes>& texels) const {
        auto address = [this](Pixels at) {
            return Lanes::Min32(
                Lanes::Max32(
                    Lanes::And(at, Lanes::RepeatPixel(static_cast<std::uint32_t>(sampling_.columnMask))),
                    Lanes::RepeatPixel(static_cast<std::uint32_t>(sampling_.lowestColumn))),
                Lanes::RepeatPixel(static_cast<std::uint32_t>(sampling_.highestColumn)));
        };
        const Pixels column =
            Lanes::Add32(Lanes::template ShiftRightSigned32<16>(position),
                         Lanes::RepeatPixel(static_cast<std::uint32_t>(sampling_.firstColumn)));
        const typename Lanes::PairColumns columns =
            Lanes::FindPairs(address(column), address(Lanes::Add32(column, pairOffset_)));
        texels = Lerp<Lanes>(Lanes::LoadPairs(sampling_.upper, columns), weights);
        if (sampling_.rowWeight != 0) {
            texels = LerpRows(texels, Lerp<Lanes>(Lanes::LoadPairs(sampling_.lower, columns), weights));
        }
    }

    const RowSampling& sampling_;
    std::int32_t lastLaneStep_;
    Pixels laneSteps_;
    Pixels pairOffset_;
    typename Lanes::Words rowWeight_;
};

// or lerped between two rows filtered along the span's walk, but for the steps that its
// restart moves into other columns or weights, which are sampled.
template <typename Lanes>
class FilteredTexelSource {
public:
    using Pixels = typename Lanes::Pixels;

    explicit FilteredTexelSource(const FilteredTexels& texels)
        : upper_(texels.upper),
          lower_(texels.lower),
          sampling_(*texels.sampling),
          sampled_(*texels.sampling),
          laneSteps_(Lanes::Ramp(texels.sampling->step)),
          rowWeight_(Lanes::Splat(static_cast<std::uint16_t>(texels.sampling->rowWeight))) {}

    [[gnu::always_inline]] WordPair<Lanes> LoadWords(int at, int count) const {
        if (at + Lanes::kPixels > sampling_.restart && Moved(at)) {
            return sampled_.LoadWords(at, count);
        }
        auto load = [at, count](const std::uint32_t* row) {
            return Lanes::Widen(count == Lanes::kPixels ? Lanes::Load(row + at)
                                                        : Lanes::LoadPart(row + at, count));
        };
        const WordPair<Lanes> upper = load(upper_);
        if (sampling_.rowWeight == 0) {
            return upper;
        }
        const WordPair<Lanes> lower = load(lower_);
        return {Lerp<Lanes>(upper.low, lower.low, rowWeight_),
                Lerp<Lanes>(upper.high, lower.high, rowWeight_)};
    }
    [[gnu::always_inline]] Pixels Load(int at, int count) const {
        const WordPair<Lanes> words = LoadWords(at, count);
        return Lanes::Narrow(words.low, words.high);
    }

private:
    // Whether the restart's shift moves any lane of the step from at into another column
    // or weight: bits 8 and up of its position.
    bool Moved(int at) const {
        const Pixels position = Lanes::Add32(
            laneSteps_,
            Lanes::RepeatPixel(static_cast<std::uint32_t>(sampling_.fraction + at * sampling_.step)));
        const Pixels restarted = Lanes::GreaterThan32(
            Lanes::Add32(Lanes::Ramp(1), Lanes::RepeatPixel(static_cast<std::uint32_t>(at))),
            Lanes::RepeatPixel(static_cast<std::uint32_t>(sampling_.restart - 1)));
        const Pixels moved = Lanes::Add32(
            position,
            Lanes::And(restarted, Lanes::RepeatPixel(static_cast<std::uint32_t>(sampling_.restartShift))));
        return !Lanes::Same32(Lanes::template ShiftRightSigned32<8>(position),
                              Lanes::template ShiftRightSigned32<8>(moved));
    }

    const std::uint32_t* upper_;
    const std::uint32_t* lower_;
    const RowSampling& sampling_;
    SampledTexelSource<Lanes> sampled_;
    Pixels laneSteps_;
    typename Lanes::Words rowWeight_;
};

template <typename Lanes>
TexelSource<Lanes> SourceOf(const std::uint32_t* texels) {
    return TexelSource<Lanes>(texels);
}

template <typename Lanes>
SampledTexelSource<Lanes> SourceOf(const RowSampling& texels) {
    return SampledTexelSource<Lanes>(texels);
}

template <typename Lanes>
FilteredTexelSource<Lanes> SourceOf(const FilteredTexels& texels) {
    return FilteredTexelSource<Lanes>(texels);
}

// paint(at, count, pixels) gives the new pixels of each step of kPixels from at, count
// kPixels but at a span shorter than that. The last step ends at the span's end,
// overlapping the one before: it is painted from the pixels as they were, before the
// others, so the pixels both write get the same value twice. Paint is inlined (the
// compiler would not always), so that what it keeps stays in registers across steps.
template <typename Lanes, typename Paint>
void ForEachStep(std::uint32_t* row, int count, const Paint& paint) {
    constexpr int kPixels = Lanes::kPixels;
    if (count < kPixels) {
        if (count > 0) {
            Lanes::StorePart(row, paint(0, count, Lanes::LoadPart(row, count)), count);
        }
        return;
    }
    const int last = count - kPixels;
    const typename Lanes::Pixels lastPixels = paint(last, kPixels, Lanes::Load(row + last));
    for (int done = 0; done < last; done += kPixels) {
        Lanes::Store(row + done, paint(done, kPixels, Lanes::Load(row + done)));
    }
    Lanes::Store(row + last, lastPixels);
}

// Shaded texels written (Blend false) or blended over the pixels by their alpha; the
// texels read one after another (Texels a pointer to them), sampled (RowSampling) or from
// filtered rows (FilteredTexels).
template <typename Lanes, bool Blend, int Steps, bool AddsConstants, typename Texels>
void Paint(const SpanShading& shading, Texels texels, std::uint32_t* row, int count) {
    using Pixels = typename Lanes::Pixels;
    const auto source = SourceOf<Lanes>(texels);
    const Chain<Lanes, Steps, AddsConstants> chain(shading);
    const Pixels fill = Lanes::RepeatPixel(shading.fill);
    if constexpr (!Blend && Steps == 0 && !AddsConstants) {
        ForEachStep<Lanes>(
            row, count, [&](int at, int part, Pixels) __attribute__((always_inline)) {
                return Lanes::Or(source.Load(at, part), fill);
            });
    } else {
        ForEachStep<Lanes>(
            row, count, [&](int at, int part, Pixels old) __attribute__((always_inline)) {
                WordPair<Lanes> color = chain(source.LoadWords(at, part));
                if constexpr (Blend) {
                    color = BlendOver<Lanes>(color, old);
                }
                return Lanes::Or(Lanes::Narrow(color.low, color.high), fill);
            });
    }
}

// A row of the texture filtered along a planned walk, kPixels texels at a time.
template <typename Lanes>
void FilterRow(const PlannedStep* steps, int stepCount, const std::uint32_t* row, std::uint32_t* filtered) {
    static_assert(kPlanStep % Lanes::kPixels == 0);
    auto load = [](const auto* values) {
        return Lanes::Load(reinterpret_cast<const std::uint32_t*>(values));
    };
    for (int at = 0; at < stepCount; ++at) {
        const PlannedStep& step = steps[at];
        for (int lane = 0; lane < kPlanStep; lane += Lanes::kPixels) {
            const typename Lanes::Pixels first = load(step.first + lane);
            const typename Lanes::Pixels second = load(step.second + lane);
            const PixelPair<Lanes> texels = step.windowStart != kNoWindow
                                                ? Lanes::PickPairs(row + step.windowStart, first, second)
                                                : Lanes::LoadPairs(row, Lanes::FindPairs(first, second));
            const WordPair<Lanes> lerped =
                Lerp<Lanes>(texels, Lanes::RepeatPerPixel(load(step.weights + lane)));
            Lanes::Store(filtered + at * kPlanStep + lane, Lanes::Narrow(lerped.low, lerped.high));
        }
    }
}

template <typename Lanes, bool Blend, typename Texels>
constexpr ChainForms<void (*)(const SpanShading&, Texels, std::uint32_t*, int)> kChainForms = {
    {{&Paint<Lanes, Blend, 0, false, Texels>, &Paint<Lanes, Blend, 0, true, Texels>},
     {&Paint<Lanes, Blend, 1, false, Texels>, &Paint<Lanes, Blend, 1, true, Texels>},
     {&Paint<Lanes, Blend, 2, false, Texels>, &Paint<Lanes, Blend, 2, true, Texels>},
     {&Paint<Lanes, Blend, 3, false, Texels>, &Paint<Lanes, Blend, 3, true, Texels>}}};

template <typename Lanes>
constexpr SpanKernels kSpanKernels = {kChainForms<Lanes, false, const std::uint32_t*>,
                                      kChainForms<Lanes, true, const std::uint32_t*>,
                                      kChainForms<Lanes, false, const RowSampling&>,
                                      kChainForms<Lanes, true, const RowSampling&>,
                                      kChainForms<Lanes, false, const FilteredTexels&>,
                                      kChainForms<Lanes, true, const FilteredTexels&>,
                                      &FilterRow<Lanes>};

}  // namespace host::d3d8::simd
