// The blank score sheet (menu choice 306): the fields of a printed trip with
// lines to fill in by hand at the lake, room for comments, a signature and a
// witness. It needs no trip log.
#pragma once

namespace print {

// Prints the sheet: 60 lines, the title line and a form feed. No window is
// shown; a printer error shows its dialog for the failing line.
void PrintBlankSheet();

}  // namespace print
