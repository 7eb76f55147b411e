#include "game/rules/BitBoard.h"

#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#define QUARN_LINE_LANES 1
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define QUARN_LINE_LANES 1
#else
#define QUARN_LINE_LANES 0
#endif

#include "game/rules/HardwareBits.h"

namespace Quarn {

namespace {

#if defined(__SSE2__)
using Lanes = __m128i;  // eight 16-bit lanes
Lanes Load(const unsigned char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
Lanes Splat(uint16_t v) { return _mm_set1_epi16(short(v)); }
Lanes Or(Lanes a, Lanes b) { return _mm_or_si128(a, b); }
Lanes Equal(Lanes a, Lanes b) { return _mm_cmpeq_epi16(a, b); }
Lanes AndNot(Lanes a, Lanes b) { return _mm_andnot_si128(b, a); }  // a and not b
// Bit k for lane k of a, bit 8 + k for lane k of b: each lane all ones or all zeros.
uint32_t TopBits(Lanes a, Lanes b) { return uint32_t(_mm_movemask_epi8(_mm_packs_epi16(a, b))); }
#elif defined(__wasm_simd128__)
using Lanes = v128_t;
Lanes Load(const unsigned char* at) { return wasm_v128_load(at); }
Lanes Splat(uint16_t v) { return wasm_i16x8_splat(int16_t(v)); }
Lanes Or(Lanes a, Lanes b) { return wasm_v128_or(a, b); }
Lanes Equal(Lanes a, Lanes b) { return wasm_i16x8_eq(a, b); }
Lanes AndNot(Lanes a, Lanes b) { return wasm_v128_andnot(a, b); }
uint32_t TopBits(Lanes a, Lanes b) { return wasm_i8x16_bitmask(wasm_i8x16_narrow_i16x8(a, b)); }
#endif

}  // namespace

#if QUARN_LINE_LANES
// All twenty lines tested at once: the rows and then the columns lie in memory as twenty 16-bit
// lanes, read as three 8-lane vectors (lanes 0-7, 8-15 and 12-19, the last two overlapping), each
// compared with a full line, narrowed to bytes and gathered into bit k for lane k. Every x86-64
// CPU has SSE2 and the browser build has WebAssembly's SIMD; elsewhere the loops below do the
// same line by line.
LineSet BitBoard::FullLinesTouching(const BitBoard& board, const BitBoard* cells) {
    static_assert(offsetof(BitBoard, m_Columns) == offsetof(BitBoard, m_Rows) + sizeof(m_Rows));
    static_assert(sizeof(m_Rows) + sizeof(m_Columns) == 40);
    const Lanes full = Splat(kFullLine), zero = Splat(0);
    auto lanes = [&](size_t byte) {
        const auto at = [byte](const BitBoard& b) {
            return reinterpret_cast<const unsigned char*>(b.m_Rows.data()) + byte;
        };
        const Lanes filled = Load(at(board));
        if (!cells) return Equal(filled, full);
        const Lanes added = Load(at(*cells));
        return AndNot(Equal(Or(filled, added), full), Equal(added, zero));
    };
    const uint32_t bits = TopBits(lanes(0), lanes(16)) | TopBits(lanes(24), zero) << 12;
    return {uint16_t(bits & kFullLine), uint16_t(bits >> kSize)};
}
#endif

void BitBoard::Fill(int x, int y) {
    if (!Inside(x, y)) return;
    m_Rows[size_t(y)] |= uint16_t(1u << x);
    m_Columns[size_t(x)] |= uint16_t(1u << y);
}

void BitBoard::Empty(int x, int y) {
    if (!Inside(x, y)) return;
    m_Rows[size_t(y)] &= uint16_t(~(1u << x));
    m_Columns[size_t(x)] &= uint16_t(~(1u << y));
}

void BitBoard::EmptyAll() {
    m_Rows = {};
    m_Columns = {};
}

void BitBoard::FillAll() {
    m_Rows.fill(kFullLine);
    m_Columns.fill(kFullLine);
}

QUARN_POPCNT_CLONES int BitBoard::FilledCount() const {
    int n = 0;
    for (uint16_t row : m_Rows) n += std::popcount(row);
    return n;
}

bool BitBoard::FitsAnywhere(const ShapeMask& shape) const {
    for (int y = 0; y < kSize; ++y)
        if (AnchorsInRow(shape, y)) return true;
    return false;
}

LineSet BitBoard::FullLines() const {
#if QUARN_LINE_LANES
    return FullLinesTouching(*this, nullptr);
#else
    LineSet lines;
    for (int i = 0; i < kSize; ++i) {
        if (m_Rows[size_t(i)] == kFullLine) lines.rows |= uint16_t(1u << i);
        if (m_Columns[size_t(i)] == kFullLine) lines.columns |= uint16_t(1u << i);
    }
    return lines;
#endif
}

LineSet BitBoard::LinesCompletedBy(const BitBoard& cells) const {
#if QUARN_LINE_LANES
    return FullLinesTouching(*this, &cells);
#else
    LineSet lines;
    for (int i = 0; i < kSize; ++i) {
        const size_t k = size_t(i);
        if (cells.m_Rows[k] && (m_Rows[k] | cells.m_Rows[k]) == kFullLine) lines.rows |= uint16_t(1u << i);
        if (cells.m_Columns[k] && (m_Columns[k] | cells.m_Columns[k]) == kFullLine) lines.columns |= uint16_t(1u << i);
    }
    return lines;
#endif
}

void BitBoard::Place(const ShapeMask& shape, int x, int y) {
    const int x0 = x + shape.minX(), y0 = y + shape.minY();
    for (int r = 0; r < shape.height(); ++r) m_Rows[size_t(y0 + r)] |= uint16_t(shape.RowBits(r) << x0);
    for (int c = 0; c < shape.width(); ++c) m_Columns[size_t(x0 + c)] |= uint16_t(shape.ColumnBits(c) << y0);
}

void BitBoard::Clear(LineSet lines) {
    for (int i = 0; i < kSize; ++i) {
        const size_t k = size_t(i);
        // A cell goes if its row or its column is listed. Clearing row 2 and column 4 zeroes
        // m_Rows[2] and m_Columns[4], takes bit 4 from the other rows and bit 2 from the other
        // columns, so both sets still agree.
        m_Rows[k] = lines.HasRow(i) ? 0 : uint16_t(m_Rows[k] & ~lines.columns);
        m_Columns[k] = lines.HasColumn(i) ? 0 : uint16_t(m_Columns[k] & ~lines.rows);
    }
}

}  // namespace Quarn
