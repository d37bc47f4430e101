#pragma once
// The changes that the font editing screen makes to its glyph cells, straight
// on the frame buffer, which is the working copy of the font.
#include <cstdint>

namespace ed {

// Row `row` of the cell of glyph `code` in the frame buffer.
uint8_t* CellRow(int code, int row);

void ClearGlyph(int code, int cellWidth, int height);
void MirrorGlyphs(int cellWidth, int height);  // every glyph, left to right
void InvertGlyphs(int cellWidth, int height);  // every glyph
// Copies all 8 columns of the cell, whatever its width.
void CopyGlyph(int source, int target, int height);
// The glyph clipboard (state.glyphClipboard) takes the glyph's 8 columns and `height`
// rows; put back, it loses what lies beyond the cell and leaves clear what it
// does not reach. An empty clipboard clears the cell.
void TakeGlyph(int code, int height);
void PasteGlyph(int code, int cellWidth, int height);

}  // namespace ed
