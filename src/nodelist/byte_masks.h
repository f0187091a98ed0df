// Sixteen bytes at once, as the processor's vector registers hold them, and
// the two questions the nodelist search asks of a comparison's result, whose
// bytes are each 0 or 0xFF: is any set, and which. The byte comparisons are
// GCC vector extensions, which every target compiles to its own vector code;
// the two questions have no such form, so each has one for SSE2 (x86), one
// for NEON (aarch64) and a portable loop for every other machine.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define NODAPEX_SSE2_MASKS 1
#elif defined(__ARM_NEON) && defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#include <arm_neon.h>
#define NODAPEX_NEON_MASKS 1
#endif

namespace nodapex {

using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

inline Bytes16 Load16(const char* p) {
  Bytes16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Each form: AnySet(m), whether any byte of m is set, and BitsOf(m), a number
// with kBitsPerByte bits for each byte, all set where the byte is, the first
// byte's the lowest.
struct PortableMasks {
  static constexpr int kBitsPerByte = 1;
  static bool AnySet(Bytes16 m) {
    std::uint64_t half[2];
    std::memcpy(half, &m, sizeof half);
    return (half[0] | half[1]) != 0;
  }
  static std::uint64_t BitsOf(Bytes16 m) {
    std::uint64_t bits = 0;
    for (int j = 0; j < 16; ++j)
      if (m[j] != 0) bits |= std::uint64_t{1} << j;
    return bits;
  }
};

#if NODAPEX_SSE2_MASKS
// The top bit of each byte, as one instruction gathers them.
struct Sse2Masks {
  static constexpr int kBitsPerByte = 1;
  static bool AnySet(Bytes16 m) { return BitsOf(m) != 0; }
  static std::uint64_t BitsOf(Bytes16 m) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(m)));
  }
};
#endif

#if NODAPEX_NEON_MASKS
// NEON has no instruction that gathers one bit a byte: a shift right by four
// of each pair of bytes, narrowed to its low byte, leaves four bits of each
// byte in one 64-bit number; any set is the largest byte not 0.
struct NeonMasks {
  static constexpr int kBitsPerByte = 4;
  static bool AnySet(Bytes16 m) { return vmaxvq_u8(reinterpret_cast<uint8x16_t>(m)) != 0; }
  static std::uint64_t BitsOf(Bytes16 m) {
    uint8x8_t nibbles = vshrn_n_u16(vreinterpretq_u16_u8(reinterpret_cast<uint8x16_t>(m)), 4);
    return vget_lane_u64(vreinterpret_u64_u8(nibbles), 0);
  }
};
#endif

// The forms a build has: the processor's own, if any, first.
enum class MaskForm { kSse2, kNeon, kPortable };
inline constexpr MaskForm kMaskForms[] = {
#if NODAPEX_SSE2_MASKS
    MaskForm::kSse2,
#elif NODAPEX_NEON_MASKS
    MaskForm::kNeon,
#endif
    MaskForm::kPortable,
};
inline constexpr MaskForm kNativeMaskForm = kMaskForms[0];

// Of the 32 bytes `low` and `high` (a mask each), the place of the first set;
// one must be set.
template <class Masks>
inline int FirstSet(Bytes16 low, Bytes16 high) {
  constexpr int kPer = Masks::kBitsPerByte;
  if constexpr (32 * kPer <= 64) {
    return std::countr_zero(Masks::BitsOf(low) | Masks::BitsOf(high) << 16 * kPer) / kPer;
  } else {
    std::uint64_t bits = Masks::BitsOf(low);
    return bits != 0 ? std::countr_zero(bits) / kPer
                     : 16 + std::countr_zero(Masks::BitsOf(high)) / kPer;
  }
}

// How many bytes of the mask `m` are set.
template <class Masks>
inline int CountSet(Bytes16 m) {
  return std::popcount(Masks::BitsOf(m)) / Masks::kBitsPerByte;
}

}  // namespace nodapex
