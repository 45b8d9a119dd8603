#pragma once

// The Y'CbCr 4:2:0 to BGRA block kernel, one template for every instruction set. Lanes
// gives, for a vector of kLanes 16-bit lanes (kLanes / 2 of 32 bits):
//
//   LoadBytes          2 x kLanes bytes
//   WidenLow, WidenHigh  the first and second half of the bytes, within each 128-bit half,
//                      as 16-bit lanes
//   LoadChroma         see ConvertBlocks
//   ShiftLeft16, MultiplyAdd (pairs of 16-bit lanes into 32), Add32,
//   ShiftLeft32, ShiftRight32, Set32, SetPairs
//   JoinHalves         the low halves of the first vector's 32-bit lanes with the high
//                      halves of the second's
//   PackBytes          two vectors of 16-bit lanes clamped to bytes, in order
//   StoreBGRA          blue, green and red bytes of the block, with alpha 255
//
// A file that includes this one for a wider instruction set than the build's is compiled
// for that set, so everything here is a template over Lanes, and each file's Lanes is its
// own: no function of this header is shared between files built for different sets.
//
// Each channel is the tables' sum, (38142 y + Q) >> 15 clamped, where Q holds the chroma
// terms and the luma offset. Q is odd whatever the samples and 38142 y is even, so the
// channel is also (76284 y + 4q) >> 16 with q = (Q - 1) / 2: the high half of a 32-bit sum.
// Each chroma sample serves a pair of pixels, the two 16-bit halves of a 32-bit lane of
// widened luma, so a multiply-add by (19071, 0) of the luma taken four times gives the
// even pixels' 76284 y, one by (0, 19071) the odd pixels'; with 4q added, the even sums
// shifted down join the odd ones, a pair's channels in the low and high half of a lane.

#include <cstdint>

#include "engine/media/YCbCrKernels.h"

namespace kol::impl::simd {

// 4q for each channel from 32-bit lanes of Cb (low half) and four times Cr (high half):
// 132252 u - 18148788 = (u << 17) + 1180 u - 18148788 for blue, 8879180 - 25624 u - 13320 x 4v
// for green, and 104596 v - 14608820 = 26149 x 4v - 14608820 for red.
template <typename Lanes>
struct ChromaTerms {
    using Vector = typename Lanes::Vector;

    Vector blue;
    Vector green;
    Vector red;

    explicit ChromaTerms(Vector pairs) : blue(Blue(pairs)), green(Green(pairs)), red(Red(pairs)) {}

private:
    static Vector Blue(Vector pairs) {
        return Lanes::Add32(
            Lanes::ShiftLeft32(pairs, 17),
            Lanes::Add32(Lanes::MultiplyAdd(pairs, Lanes::SetPairs(1180, 0)), Lanes::Set32(-18148788)));
    }
    static Vector Green(Vector pairs) {
        return Lanes::Add32(Lanes::MultiplyAdd(pairs, Lanes::SetPairs(-25624, -13320)),
                            Lanes::Set32(8879180));
    }
    static Vector Red(Vector pairs) {
        return Lanes::Add32(Lanes::MultiplyAdd(pairs, Lanes::SetPairs(0, 26149)), Lanes::Set32(-14608820));
    }
};

// 76284 y of the even and of the odd pixels, from 16-bit lanes of luma: 4y in each half of
// a 32-bit lane, times 19071 for the one or the other.
template <typename Lanes>
struct LumaTerms {
    typename Lanes::Vector even;
    typename Lanes::Vector odd;

    explicit LumaTerms(typename Lanes::Vector luma) {
        const typename Lanes::Vector fourTimes = Lanes::ShiftLeft16(luma, 2);
        even = Lanes::MultiplyAdd(fourTimes, Lanes::SetPairs(19071, 0));
        odd = Lanes::MultiplyAdd(fourTimes, Lanes::SetPairs(0, 19071));
    }
};

// One channel of a vector of pixel pairs as 16-bit lanes, in order: the even pixel's sum
// shifted down beside the odd pixel's.
template <typename Lanes>
typename Lanes::Vector Channel(const LumaTerms<Lanes>& luma, typename Lanes::Vector chroma) {
    return Lanes::JoinHalves(Lanes::ShiftRight32(Lanes::Add32(luma.even, chroma), 16),
                             Lanes::Add32(luma.odd, chroma));
}

// Inlined into both rows' places in ConvertBlocks, each with its own registers.
template <typename Lanes>
[[gnu::always_inline]] inline void ConvertBlock(const uint8_t* luma, const ChromaTerms<Lanes>& first,
                                                const ChromaTerms<Lanes>& second, uint8_t* bgra) {
    const typename Lanes::Vector bytes = Lanes::LoadBytes(luma);
    const LumaTerms<Lanes> low(Lanes::WidenLow(bytes));
    const LumaTerms<Lanes> high(Lanes::WidenHigh(bytes));
    const typename Lanes::Vector blue =
        Lanes::PackBytes(Channel<Lanes>(low, first.blue), Channel<Lanes>(high, second.blue));
    const typename Lanes::Vector green =
        Lanes::PackBytes(Channel<Lanes>(low, first.green), Channel<Lanes>(high, second.green));
    const typename Lanes::Vector red =
        Lanes::PackBytes(Channel<Lanes>(low, first.red), Channel<Lanes>(high, second.red));
    Lanes::StoreBGRA(bgra, blue, green, red);
}

// Blocks of 2 x kLanes pixels, their chroma terms worked out once for both rows. LoadChroma
// gives kLanes Cb and Cr samples as pairs in 32-bit lanes, Cb in the low half and four times Cr
// in the high half, in the order of the pixel pairs of WidenLow's and WidenHigh's luma. The rows are copied
// first: the stores, of bytes, could otherwise be taken to change them.
template <typename Lanes>
int ConvertBlocks(const YCbCrRows& given, int pixels) {
    const YCbCrRows rows = given;
    constexpr int kBlock = 2 * Lanes::kLanes;
    int done = 0;
    for (; done + kBlock <= pixels; done += kBlock) {
        typename Lanes::Vector firstPairs;
        typename Lanes::Vector secondPairs;
        Lanes::LoadChroma(rows.cb + done / 2, rows.cr + done / 2, firstPairs, secondPairs);
        const ChromaTerms<Lanes> first(firstPairs);
        const ChromaTerms<Lanes> second(secondPairs);
        ConvertBlock<Lanes>(rows.luma[0] + done, first, second, rows.bgra[0] + 4 * done);
        if (rows.count == 2) {
            ConvertBlock<Lanes>(rows.luma[1] + done, first, second, rows.bgra[1] + 4 * done);
        }
    }
    return done;
}

}  // namespace kol::impl::simd
