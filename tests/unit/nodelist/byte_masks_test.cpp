#include "nodelist/byte_masks.h"

#include <gtest/gtest.h>

#include <bit>
#include <iterator>
#include <random>
#include <vector>

namespace nodapex {
namespace {

// Comparison results: 0xFF where `set` says so.
Bytes16 MaskOf(std::uint32_t set) {
  Bytes16 m{};
  for (int j = 0; j < 16; ++j)
    if (set & (1u << j)) m[j] = 0xFF;
  return m;
}

// The answers as the bytes give them one by one.
int FirstByte(std::uint32_t low, std::uint32_t high) {
  std::uint32_t all = low | high << 16;
  for (int j = 0; j < 32; ++j)
    if (all & (1u << j)) return j;
  return -1;
}

template <class Masks>
class ByteMasks : public ::testing::Test {};

using Forms = ::testing::Types<PortableMasks
#if NODAPEX_SSE2_MASKS
                               , Sse2Masks
#endif
#if NODAPEX_NEON_MASKS
                               , NeonMasks
#endif
                               >;
TYPED_TEST_SUITE(ByteMasks, Forms);

// Every form answers as the bytes do: none, each byte alone, its neighbours,
// and masks of any bytes, in either half of a 32-byte step.
TYPED_TEST(ByteMasks, AnswerAsTheBytesDo) {
  std::vector<std::uint32_t> sets = {0, 0xFFFF, 0x8001, 0x5555, 0xAAAA};
  for (int j = 0; j < 16; ++j) {
    sets.push_back(1u << j);
    sets.push_back(0xFFFFu << j & 0xFFFF);
  }
  std::mt19937 random(16);
  for (int n = 0; n < 200; ++n) sets.push_back(random() & 0xFFFF);
  for (std::uint32_t low : sets) {
    Bytes16 m = MaskOf(low);
    EXPECT_EQ(TypeParam::AnySet(m), low != 0) << std::hex << low;
    EXPECT_EQ(CountSet<TypeParam>(m), std::popcount(low)) << std::hex << low;
    for (std::uint32_t high : {0u, 1u, 0x8000u, low, 0xFFFFu}) {
      if ((low | high) == 0) continue;
      EXPECT_EQ(FirstSet<TypeParam>(m, MaskOf(high)), FirstByte(low, high))
          << std::hex << low << " " << high;
    }
  }
}

// The search uses the processor's own form where the build has one.
TEST(ByteMasks, TheProcessorsOwnFormComesFirst) {
#if defined(__SSE2__)
  EXPECT_EQ(kNativeMaskForm, MaskForm::kSse2);
#elif defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  EXPECT_EQ(kNativeMaskForm, MaskForm::kNeon);
#else
  EXPECT_EQ(kNativeMaskForm, MaskForm::kPortable);
#endif
  EXPECT_EQ(kMaskForms[std::size(kMaskForms) - 1], MaskForm::kPortable);
}

}  // namespace
}  // namespace nodapex
