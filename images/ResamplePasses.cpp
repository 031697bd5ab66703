#include "images/ResamplePasses.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CORVINA_HAVE_AVX2_PASSES 1
#endif

namespace corvina::images::passes {

namespace {

// Clamped to 0..255, then rounded to the nearest whole number (halves away from zero).
inline uint8_t RoundClamp(float sum) {
  if (sum > 255.0f) return 255;
  if (!(sum >= 0.0f)) return 0;
  const int whole = static_cast<int>(sum);
  return static_cast<uint8_t>(whole + (sum - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// Rows are filtered eight at a time: the block is transposed so that the 24 channel values of
// one source column lie side by side, and every lane sums its own contributors in list order,
// which keeps each sum exactly the sequential single-precision sum.
constexpr int kBlockRows = 8;
constexpr int kLanes = kBlockRows * 3;

// Wider vectors where the processor has them; lanes stay independent, so the sums are the
// same in every version (no fused multiply-add: "avx2" does not bring FMA).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__OPTIMIZE__)
#define CORVINA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define CORVINA_VECTOR_CLONES
#endif

// Columns: every channel value of a destination row has the same contributors, so the row is
// summed tap by tap; strips keep the sums in the first-level cache.
constexpr size_t kStrip = 4096;

}  // namespace

CORVINA_VECTOR_CLONES void FilterRowsPlain(const Image& src, Image& work, const Contributors& contrib,
                                           int32_t rowBegin, int32_t rowEnd) {
  const int32_t sw = src.width;
  const int32_t dw = work.width;
  std::vector<float> block(static_cast<size_t>(sw) * kLanes, 0.0f);
  for (int32_t y0 = rowBegin; y0 < rowEnd; y0 += kBlockRows) {
    const int rows = std::min<int32_t>(kBlockRows, rowEnd - y0);
    for (int r = 0; r < rows; ++r) {
      const uint8_t* s = src.Row(y0 + r);
      float* b = block.data() + r * 3;
      for (int32_t n = 0; n < sw; ++n, s += 3, b += kLanes) {
        b[0] = s[0];
        b[1] = s[1];
        b[2] = s[2];
      }
    }
    for (int32_t i = 0; i < dw; ++i) {
      float acc[kLanes] = {};
      for (int32_t k = contrib.first[i]; k < contrib.first[i + 1]; ++k) {
        const float w = contrib.weight[k];
        const float* p = block.data() + static_cast<size_t>(contrib.index[k]) * kLanes;
        for (int l = 0; l < kLanes; ++l) acc[l] += w * p[l];
      }
      for (int r = 0; r < rows; ++r) {
        uint8_t* d = work.Row(y0 + r) + static_cast<size_t>(i) * 3;
        d[0] = RoundClamp(acc[r * 3]);
        d[1] = RoundClamp(acc[r * 3 + 1]);
        d[2] = RoundClamp(acc[r * 3 + 2]);
      }
    }
  }
}

CORVINA_VECTOR_CLONES void FilterColumnsPlain(const Image& work, Image& dst, const Contributors& contrib,
                                              int32_t rowBegin, int32_t rowEnd) {
  const size_t rowBytes = dst.Stride();
  std::vector<float> acc(std::min(rowBytes, kStrip));
  for (int32_t y = rowBegin; y < rowEnd; ++y) {
    uint8_t* d = dst.Row(y);
    for (size_t x0 = 0; x0 < rowBytes; x0 += kStrip) {
      const size_t len = std::min(kStrip, rowBytes - x0);
      float* a = acc.data();
      std::fill(a, a + len, 0.0f);
      for (int32_t k = contrib.first[y]; k < contrib.first[y + 1]; ++k) {
        const float w = contrib.weight[k];
        const uint8_t* s = work.Row(contrib.index[k]) + x0;
        for (size_t x = 0; x < len; ++x) a[x] += w * static_cast<float>(s[x]);
      }
      for (size_t x = 0; x < len; ++x) d[x0 + x] = RoundClamp(a[x]);
    }
  }
}

#ifdef CORVINA_HAVE_AVX2_PASSES

bool VectorPassesAvailable() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

namespace {

#define CORVINA_AVX2 __attribute__((target("avx2")))

// The scalar RoundClamp on eight lanes: max/min return their second operand for NaN, so a
// NaN sum becomes 0 as there; below 256 truncation is the floor and the fraction is exact.
CORVINA_AVX2 inline __m256i RoundClamp8(__m256 sum) {
  const __m256 v = _mm256_min_ps(_mm256_max_ps(sum, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
  const __m256i whole = _mm256_cvttps_epi32(v);
  const __m256 fraction = _mm256_sub_ps(v, _mm256_cvtepi32_ps(whole));
  const __m256 up = _mm256_cmp_ps(fraction, _mm256_set1_ps(0.5f), _CMP_GE_OQ);
  return _mm256_sub_epi32(whole, _mm256_castps_si256(up));  // the mask is -1 where rounding up
}

// Four vectors of values 0..255 as 32 bytes in lane order.
CORVINA_AVX2 inline __m256i PackBytes(__m256i a, __m256i b, __m256i c, __m256i d) {
  const __m256i ab = _mm256_packus_epi32(a, b);
  const __m256i cd = _mm256_packus_epi32(c, d);
  const __m256i bytes = _mm256_packus_epi16(ab, cd);
  return _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

CORVINA_AVX2 inline __m128 PixelToFloats(uint32_t bgrx) {
  return _mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(bgrx))));
}

// Source pixel n of the block's eight rows as the block's 24 lanes of column n, written in
// order: each row's four floats overlap the next row's three, and the last row's fourth float
// lands on the next column's first lane, which the next column writes afterwards (the block
// has one spare lane at its end for the last column).
CORVINA_AVX2 void LoadBlockColumns(const uint8_t* const* rows, int rowCount, int32_t sw, float* block) {
  const int32_t whole = sw - 1;  // the last pixel has no fourth byte to read
  for (int32_t n = 0; n < sw; ++n) {
    float* b = block + static_cast<size_t>(n) * kLanes;
    const size_t at = static_cast<size_t>(n) * 3;
    for (int r = 0; r < rowCount; ++r) {
      uint32_t bgrx;
      if (n < whole)
        std::memcpy(&bgrx, rows[r] + at, 4);
      else
        bgrx = rows[r][at] | (uint32_t{rows[r][at + 1]} << 8) | (uint32_t{rows[r][at + 2]} << 16);
      _mm_storeu_ps(b + r * 3, PixelToFloats(bgrx));
    }
  }
}

struct Lanes {
  __m256 v0, v1, v2;
};

CORVINA_AVX2 inline void AddTap(Lanes& acc, const float* block, int32_t index, float weight) {
  const __m256 w = _mm256_set1_ps(weight);
  const float* p = block + static_cast<size_t>(index) * kLanes;
  acc.v0 = _mm256_add_ps(acc.v0, _mm256_mul_ps(w, _mm256_loadu_ps(p)));
  acc.v1 = _mm256_add_ps(acc.v1, _mm256_mul_ps(w, _mm256_loadu_ps(p + 8)));
  acc.v2 = _mm256_add_ps(acc.v2, _mm256_mul_ps(w, _mm256_loadu_ps(p + 16)));
}

CORVINA_AVX2 inline void StoreColumn(const Lanes& acc, Image& work, int32_t y0, int rows, int32_t i) {
  alignas(32) uint8_t bytes[32];
  _mm256_store_si256(reinterpret_cast<__m256i*>(bytes),
                     PackBytes(RoundClamp8(acc.v0), RoundClamp8(acc.v1), RoundClamp8(acc.v2), _mm256_setzero_si256()));
  for (int r = 0; r < rows; ++r) std::memcpy(work.Row(y0 + r) + static_cast<size_t>(i) * 3, bytes + r * 3, 3);
}

CORVINA_AVX2 inline Lanes ZeroLanes() { return {_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()}; }

// 8 bytes of a row as eight floats.
CORVINA_AVX2 inline __m256 BytesToFloats(const uint8_t* s) {
  return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s))));
}

}  // namespace

namespace {

// The block's eight rows filtered across: two neighbouring destination columns are summed
// together (six independent chains of additions), each lane in its own list order; `store`
// receives each column's 24 sums.
template <class Store>
CORVINA_AVX2 inline void FilterBlock(const float* b, int32_t dw, const Contributors& contrib, Store& store) {
  const int32_t* first = contrib.first.data();
  const int32_t* index = contrib.index.data();
  const float* weight = contrib.weight.data();
  int32_t i = 0;
  for (; i + 1 < dw; i += 2) {
    Lanes a = ZeroLanes(), c = ZeroLanes();
    int32_t ka = first[i], kc = first[i + 1];
    const int32_t ea = first[i + 1], ec = first[i + 2];
    for (; ka < ea && kc < ec; ++ka, ++kc) {
      AddTap(a, b, index[ka], weight[ka]);
      AddTap(c, b, index[kc], weight[kc]);
    }
    for (; ka < ea; ++ka) AddTap(a, b, index[ka], weight[ka]);
    for (; kc < ec; ++kc) AddTap(c, b, index[kc], weight[kc]);
    store(i, a);
    store(i + 1, c);
  }
  if (i < dw) {
    Lanes a = ZeroLanes();
    for (int32_t k = first[i]; k < first[i + 1]; ++k) AddTap(a, b, index[k], weight[k]);
    store(i, a);
  }
}

struct StoreBytes {
  Image& work;
  int32_t y0;
  int rows;
  CORVINA_AVX2 void operator()(int32_t i, const Lanes& acc) { StoreColumn(acc, work, y0, rows, i); }
};

// The rounded values as floats into rows of the ring.
struct StoreFloats {
  float* const* rows;
  int count;
  CORVINA_AVX2 void operator()(int32_t i, const Lanes& acc) {
    alignas(32) float v[32];
    _mm256_store_ps(v, _mm256_cvtepi32_ps(RoundClamp8(acc.v0)));
    _mm256_store_ps(v + 8, _mm256_cvtepi32_ps(RoundClamp8(acc.v1)));
    _mm256_store_ps(v + 16, _mm256_cvtepi32_ps(RoundClamp8(acc.v2)));
    for (int r = 0; r < count; ++r) std::memcpy(rows[r] + static_cast<size_t>(i) * 3, v + r * 3, 3 * sizeof(float));
  }
};

}  // namespace

CORVINA_AVX2 void FilterRowsVector(const Image& src, Image& work, const Contributors& contrib, int32_t rowBegin,
                                   int32_t rowEnd) {
  const int32_t sw = src.width;
  std::vector<float> block(static_cast<size_t>(sw) * kLanes + 4, 0.0f);
  for (int32_t y0 = rowBegin; y0 < rowEnd; y0 += kBlockRows) {
    const int rows = std::min<int32_t>(kBlockRows, rowEnd - y0);
    const uint8_t* rowData[kBlockRows];
    for (int r = 0; r < rows; ++r) rowData[r] = src.Row(y0 + r);
    LoadBlockColumns(rowData, rows, sw, block.data());
    StoreBytes store{work, y0, rows};
    FilterBlock(block.data(), work.width, contrib, store);
  }
}

namespace {

// 32 channel values of a destination row at a time, four chains of additions; the last few
// values of a row go through the plain sum.  `Row(t)` gives tap t's row of the intermediate
// picture, `Value` reads 8 of its values as floats.
template <class RowOf, class Load8, class Load1>
CORVINA_AVX2 inline void SumRow(uint8_t* d, size_t rowBytes, const float* weight, int32_t taps, RowOf row,
                                Load8 load8, Load1 load1) {
  size_t x = 0;
  for (; x + 32 <= rowBytes; x += 32) {
    __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
    for (int32_t t = 0; t < taps; ++t) {
      const __m256 w = _mm256_set1_ps(weight[t]);
      const auto s = row(t) + x;
      a0 = _mm256_add_ps(a0, _mm256_mul_ps(w, load8(s)));
      a1 = _mm256_add_ps(a1, _mm256_mul_ps(w, load8(s + 8)));
      a2 = _mm256_add_ps(a2, _mm256_mul_ps(w, load8(s + 16)));
      a3 = _mm256_add_ps(a3, _mm256_mul_ps(w, load8(s + 24)));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x),
                        PackBytes(RoundClamp8(a0), RoundClamp8(a1), RoundClamp8(a2), RoundClamp8(a3)));
  }
  for (; x + 8 <= rowBytes; x += 8) {
    __m256 a = _mm256_setzero_ps();
    for (int32_t t = 0; t < taps; ++t) a = _mm256_add_ps(a, _mm256_mul_ps(_mm256_set1_ps(weight[t]), load8(row(t) + x)));
    alignas(32) int32_t whole[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(whole), RoundClamp8(a));
    for (int l = 0; l < 8; ++l) d[x + l] = static_cast<uint8_t>(whole[l]);
  }
  for (; x < rowBytes; ++x) {
    float a = 0.0f;
    for (int32_t t = 0; t < taps; ++t) a += weight[t] * load1(row(t) + x);
    d[x] = RoundClamp(a);
  }
}

struct LoadFloats {
  CORVINA_AVX2 __m256 operator()(const float* p) const { return _mm256_loadu_ps(p); }
};
struct LoadBytes {
  CORVINA_AVX2 __m256 operator()(const uint8_t* p) const { return BytesToFloats(p); }
};

CORVINA_AVX2 void ToFloats(const uint8_t* s, size_t count, float* f) {
  size_t x = 0;
  for (; x + 8 <= count; x += 8) _mm256_storeu_ps(f + x, BytesToFloats(s + x));
  for (; x < count; ++x) f[x] = s[x];
}

// Largest float copy of intermediate rows kept per thread; beyond it (extreme reductions of
// wide pictures) the bytes are converted at every tap instead.
constexpr size_t kMaxRowCacheBytes = size_t{16} << 20;

}  // namespace

// Every row of the intermediate picture is converted to floats once, into a ring of slots
// indexed by row number: the rows one destination row needs lie within a range no longer
// than the ring, so they never share a slot.
CORVINA_AVX2 void FilterColumnsVector(const Image& work, Image& dst, const Contributors& contrib, int32_t rowBegin,
                                      int32_t rowEnd) {
  const size_t rowBytes = dst.Stride();
  const int32_t span = RowSpan(contrib, rowBegin, rowEnd);
  size_t slots = 1;
  while (slots < static_cast<size_t>(span)) slots *= 2;
  const bool cached = slots * rowBytes * sizeof(float) <= kMaxRowCacheBytes;

  std::vector<float> cache(cached ? slots * rowBytes : 0);
  std::vector<int32_t> holds(cached ? slots : 0, -1);
  std::vector<const float*> floatRows;
  std::vector<const uint8_t*> byteRows;
  for (int32_t y = rowBegin; y < rowEnd; ++y) {
    const int32_t k0 = contrib.first[y], k1 = contrib.first[y + 1];
    const float* weight = contrib.weight.data() + k0;
    const int32_t taps = k1 - k0;
    uint8_t* d = dst.Row(y);
    if (cached) {
      floatRows.clear();
      for (int32_t k = k0; k < k1; ++k) {
        const int32_t index = contrib.index[k];
        const size_t slot = static_cast<size_t>(index) & (slots - 1);
        float* f = cache.data() + slot * rowBytes;
        if (holds[slot] != index) {
          ToFloats(work.Row(index), rowBytes, f);
          holds[slot] = index;
        }
        floatRows.push_back(f);
      }
      SumRow(
          d, rowBytes, weight, taps, [&](int32_t t) { return floatRows[t]; },
          LoadFloats{}, [](const float* p) { return *p; });
    } else {
      byteRows.clear();
      for (int32_t k = k0; k < k1; ++k) byteRows.push_back(work.Row(contrib.index[k]));
      SumRow(
          d, rowBytes, weight, taps, [&](int32_t t) { return byteRows[t]; }, LoadBytes{},
          [](const uint8_t* p) { return static_cast<float>(*p); });
    }
  }
}

int32_t RowSpan(const Contributors& contrib, int32_t rowBegin, int32_t rowEnd) {
  int32_t span = 1;
  for (int32_t y = rowBegin; y < rowEnd; ++y) {
    const auto first = contrib.index.begin() + contrib.first[y], last = contrib.index.begin() + contrib.first[y + 1];
    if (first == last) continue;
    const auto [lo, hi] = std::minmax_element(first, last);
    span = std::max(span, *hi - *lo + 1);
  }
  return span;
}

size_t StreamSlots(int32_t span) {
  size_t slots = 1;
  while (slots < static_cast<size_t>(span) + kBlockRows) slots *= 2;
  return slots;
}

// Destination rows [rowBegin, rowEnd) straight from the source: the intermediate rows they
// need are filtered across eight at a time into a ring of float rows indexed by row number
// and kept while later destination rows still use them.  The rows one destination row needs,
// with the block each was filtered in, lie within span + 7 consecutive rows, fewer than the
// ring has slots, so they never displace each other.
CORVINA_AVX2 void ResampleStreamedVector(const Image& src, Image& dst, const Contributors& across,
                                         const Contributors& down, int32_t rowBegin, int32_t rowEnd) {
  const int32_t sw = src.width, sh = src.height;
  const size_t values = dst.Stride();
  const size_t slots = StreamSlots(RowSpan(down, rowBegin, rowEnd));
  std::vector<float> block(static_cast<size_t>(sw) * kLanes + 4, 0.0f);
  std::vector<float> ring(slots * values);
  std::vector<int32_t> holds(slots, -1);
  std::vector<const float*> taps;
  auto slotOf = [&](int32_t row) { return ring.data() + (static_cast<size_t>(row) & (slots - 1)) * values; };
  for (int32_t y = rowBegin; y < rowEnd; ++y) {
    const int32_t k0 = down.first[y], k1 = down.first[y + 1];
    taps.clear();
    for (int32_t k = k0; k < k1; ++k) {
      const int32_t j = down.index[k];
      if (holds[static_cast<size_t>(j) & (slots - 1)] != j) {
        const int rows = std::min<int32_t>(kBlockRows, sh - j);
        const uint8_t* rowData[kBlockRows];
        float* ringRows[kBlockRows];
        for (int r = 0; r < rows; ++r) {
          rowData[r] = src.Row(j + r);
          ringRows[r] = slotOf(j + r);
          holds[static_cast<size_t>(j + r) & (slots - 1)] = j + r;
        }
        LoadBlockColumns(rowData, rows, sw, block.data());
        StoreFloats store{ringRows, rows};
        FilterBlock(block.data(), dst.width, across, store);
      }
      taps.push_back(slotOf(j));
    }
    SumRow(
        dst.Row(y), values, down.weight.data() + k0, k1 - k0, [&](int32_t t) { return taps[t]; }, LoadFloats{},
        [](const float* p) { return *p; });
  }
}

#else

bool VectorPassesAvailable() { return false; }
int32_t RowSpan(const Contributors&, int32_t, int32_t) { return 1; }
size_t StreamSlots(int32_t) { return 0; }
void ResampleStreamedVector(const Image&, Image&, const Contributors&, const Contributors&, int32_t, int32_t) {}

void FilterRowsVector(const Image& src, Image& work, const Contributors& contrib, int32_t rowBegin, int32_t rowEnd) {
  FilterRowsPlain(src, work, contrib, rowBegin, rowEnd);
}

void FilterColumnsVector(const Image& work, Image& dst, const Contributors& contrib, int32_t rowBegin,
                         int32_t rowEnd) {
  FilterColumnsPlain(work, dst, contrib, rowBegin, rowEnd);
}

#endif

}  // namespace corvina::images::passes
