// Run-length coding of saved screen areas: the window manager's save buffer
// and the stored screens of the help library use the same two streams.
//
// An area of n cells becomes its n attribute bytes, then its n character
// bytes, each stream coded on its own: a run of four or more equal bytes is
// written as marker, byte, 16-bit little-endian count (marker 0x88 in the
// attribute stream, 0x1C in the character stream); shorter runs are copied,
// except that a byte equal to its stream's marker is always written as a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen.h"

namespace tui::detail {

constexpr std::uint8_t ATTR_MARKER = 0x88;
constexpr std::uint8_t CHAR_MARKER = 0x1C;

// Appends the coded form of one stream to `out`; returns its length in bytes.
std::size_t CompressStream(const std::uint8_t* bytes, std::size_t n, std::uint8_t marker,
                           std::vector<std::uint8_t>& out);

// Decodes one stream into exactly `n` bytes at `dest`, reading at most `len`
// coded bytes. Returns false (leaving what was decoded) when the coded data
// ends early or a run would pass the end of `dest`.
bool DecompressStream(const std::uint8_t* coded, std::size_t len, std::uint8_t marker,
                      std::uint8_t* dest, std::size_t n);

// Both streams of `n` cells: attributes first, then characters.
struct CompressedArea {
  std::vector<std::uint8_t> bytes;
  std::size_t attrLen = 0;
  std::size_t charLen = 0;
};
CompressedArea CompressCells(const screen::Cell* cells, std::size_t n);
// Decodes into `n` cells; false when either stream is short or overruns.
bool DecompressCells(const std::uint8_t* coded, std::size_t attrLen, std::size_t charLen,
                     screen::Cell* cells, std::size_t n);

}  // namespace tui::detail
