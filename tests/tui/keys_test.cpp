// Terminal input decoding and terminal output encoding of the terminal backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/screen_keys.h"
#include "tui/screen_term_output.h"
#include "tui/tui_keys.h"

namespace {

using tui::keys::Decode;
using tui::keys::Input;
using tui::screen::Key;
using tui::screen::MouseAction;
using tui::screen::MouseButton;
using tui::screen::MouseReport;
// Shift-state flags for the third field of a Key. Shifted keys are expected with the left-Shift
// flag, and Show prints the field, so a decoder that set another flag would fail.
constexpr std::uint8_t ALT = tui::screen::SHIFT_ALT;
constexpr std::uint8_t CTRL = tui::screen::SHIFT_CTRL;
constexpr std::uint8_t SHIFT = tui::screen::SHIFT_LEFT;

// Leaves every field but the key at its default. The scan code is compared too, so K('a') demands
// scan 0 for a plain character, not just the right letter.
Input K(std::uint8_t ch, std::uint8_t scan = 0, std::uint8_t shift = 0) {
  Input in;
  in.key = Key{ch, scan, shift};
  return in;
}
// An extended key: character 0, told apart by its scan code alone. Alt letters are expected in
// this form as well, so ESC followed by m must give X(50, ALT) and not the character m.
Input X(std::uint8_t scan, std::uint8_t shift = 0) { return K(0, scan, shift); }
Input R() {  // a character code page 437 cannot store
  Input in;
  in.refused = true;
  return in;
}
// Takes the row before the column, while SGR and X10 mouse reports send the column first:
// "\x1b[<0;10;5M" is row 5, column 10. Swapped arguments here would hide a swap in the decoder.
Input M(MouseAction a, MouseButton b, int row, int col) {
  Input in;
  in.isMouse = true;
  in.mouse = MouseReport{a, b, row, col};
  return in;
}

// Flattens the inputs to text, so that two lists compare as strings and a failure prints both
// readably. K('a') becomes "key(97,0,0) ". The order of the tests matters: a refused input prints
// just that word, and whatever its key and mouse fields hold is left out of the comparison.
std::string Show(const std::vector<Input>& v) {
  std::string s;
  for (const auto& in : v) {
    if (in.refused)
      s += "refused ";
    else if (in.isMouse)
      s += "mouse(" + std::to_string(int(in.mouse.action)) + "," +
           std::to_string(int(in.mouse.button)) + "," + std::to_string(in.mouse.row) + "," +
           std::to_string(in.mouse.col) + ") ";
    else
      s += "key(" + std::to_string(in.key.ch) + "," + std::to_string(in.key.scan) + "," +
           std::to_string(in.key.shift) + ") ";
  }
  return s;
}

// One decoding example: the raw bytes a terminal sends and the inputs expected from them, in
// order. An empty want means that the bytes are consumed without producing anything.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<Input> want;
};

// Complete input (the terminal has gone quiet): every form decodes fully.
TEST(KeyDecoder, DecodesTheFormsTerminalsSend) {
  // Some literals are split in two because a hex escape swallows each hex digit after it: "\x1bF"
  // would be one escape, not ESC and F. The number after the semicolon in xterm sequences is 1
  // plus the modifier bits (Shift 1, Alt 2, Ctrl 4), so 5 is Ctrl. In mouse reports 32 marks
  // motion: 32 is a drag with the left button, 35 is motion with none. X10 bytes carry an offset
  // of 32, so 33 + 4 is column 5.
  const std::vector<Case> cases = {
      {"printable", "aZ7 ", {K('a'), K('Z'), K('7'), K(' ')}},
      {"enter tab", "\r\t", {K(13), K(9)}},
      {"backspace DEL", "\x7f", {K(8)}},
      {"backspace BS", "\x08", {K(8)}},
      {"ctrl letters reach the program", "\x03\x11\x13\x1a", {K(3), K(17), K(19), K(26)}},
      {"shift-tab", "\x1b[Z", {X(15, SHIFT)}},
      // xterm
      {"xterm arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {X(72), X(80), X(77), X(75)}},
      {"xterm SS3 arrows", "\x1bOA\x1bOD", {X(72), X(75)}},
      {"xterm home end", "\x1b[H\x1b[F\x1bOH\x1bOF", {X(71), X(79), X(71), X(79)}},
      {"xterm ctrl arrows", "\x1b[1;5D\x1b[1;5C", {X(115, CTRL), X(116, CTRL)}},
      {"xterm ctrl home end", "\x1b[1;5H\x1b[1;5F", {X(119, CTRL), X(117, CTRL)}},
      {"xterm ctrl pgup pgdn", "\x1b[5;5~\x1b[6;5~", {X(132, CTRL), X(118, CTRL)}},
      {"xterm editing keys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {X(82), X(83), X(73), X(81)}},
      {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {X(59), X(60), X(61), X(62)}},
      {"xterm F5-F10",
       "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {X(63), X(64), X(65), X(66), X(67), X(68)}},
      {"F11 F12", "\x1b[23~\x1b[24~", {X(133), X(134)}},
      {"shift-F1 ctrl-F2 alt-F3",
       "\x1b[1;2P\x1b[1;5Q\x1b[1;3R",
       {X(84, SHIFT), X(95, CTRL), X(106, ALT)}},
      {"shifted arrow keeps its code", "\x1b[1;2A", {X(72, SHIFT)}},
      // tmux / screen
      {"screen home end", "\x1b[1~\x1b[4~", {X(71), X(79)}},
      {"tmux ctrl left", "\x1b[1;5D", {X(115, CTRL)}},
      // Linux console
      {"console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {X(59), X(60), X(61), X(62), X(63)}},
      {"console home end", "\x1b[1~\x1b[4~", {X(71), X(79)}},
      // rxvt
      {"rxvt home end", "\x1b[7~\x1b[8~", {X(71), X(79)}},
      {"rxvt ctrl arrows", "\x1bOd\x1bOc", {X(115, CTRL), X(116, CTRL)}},
      {"rxvt ctrl home pgup", "\x1b[7^\x1b[5^", {X(119, CTRL), X(132, CTRL)}},
      // Alt
      {"alt letter by ESC prefix",
       "\x1bm\x1b"
       "F",
       {X(50, ALT), X(33, ALT)}},
      {"alt digit minus equals",
       "\x1b"
       "1\x1b-\x1b=",
       {X(120, ALT), X(130, ALT), X(131, ALT)}},
      {"alt by meta bit", "\xed", {X(50, ALT)}},
      {"alt-O is not an SS3 key", "\x1bO", {X(24, ALT)}},
      {"two escapes", "\x1b\x1b", {K(27), K(27)}},
      {"ESC then a char with no Alt form", "\x1b!", {K(27), K('!')}},
      {"lone ESC", "\x1b", {K(27)}},
      {"unfinished sequence is Esc and its bytes", "\x1b[1;", {K(27), K('['), K('1'), K(';')}},
      // UTF-8
      {"utf-8 latin",
       "\xc3\xa9"
       "\xc3\xb1",
       {K(0x82), K(0xA4)}},
      {"utf-8 box drawing",
       "\xe2\x95\x94"
       "\xe2\x96\x88",
       {K(0xC9), K(0xDB)}},
      {"utf-8 with no CP437 form is refused",
       "\xe2\x82\xac"
       "x",
       {R(), K('x')}},
      // mouse
      {"sgr press release",
       "\x1b[<0;10;5M\x1b[<0;10;5m",
       {M(MouseAction::Press, MouseButton::Left, 5, 10),
        M(MouseAction::Release, MouseButton::Left, 5, 10)}},
      {"sgr right press", "\x1b[<2;1;1M", {M(MouseAction::Press, MouseButton::Right, 1, 1)}},
      {"sgr drag", "\x1b[<32;12;7M", {M(MouseAction::Move, MouseButton::Left, 7, 12)}},
      {"sgr motion no button",
       "\x1b[<35;40;20M",
       {M(MouseAction::Move, MouseButton::None, 20, 40)}},
      {"sgr outside the screen is clamped",
       "\x1b[<0;120;40m",
       {M(MouseAction::Release, MouseButton::Left, 25, 80)}},
      {"sgr wheel notches are keys",
       "\x1b[<64;5;5M\x1b[<65;5;5M",
       {X(tui::scan::WHEEL_UP), X(tui::scan::WHEEL_DOWN)}},
      {"sgr sideways wheel ignored", "\x1b[<66;5;5M\x1b[<67;5;5M", {}},
      {"x10 wheel down",
       std::string("\x1b[M") + char(32 + 65) + char(33 + 4) + char(33 + 2),
       {X(tui::scan::WHEEL_DOWN)}},
      {"x10 press",
       std::string("\x1b[M") + char(32) + char(33 + 4) + char(33 + 2),
       {M(MouseAction::Press, MouseButton::Left, 3, 5)}},
      {"unknown sequences are dropped", "\x1b[?1;2c\x1b[200~a", {K('a')}},
      // A long digit run (pasted, or line noise) must not overflow the modifier.
      {"ss3 with an overlong modifier", "\x1bO" + std::string(30, '9') + "x", {K('8')}},
  };
  for (const auto& c : cases) {
    std::vector<Input> got;
    // The second argument says that no more bytes are coming, so nothing may be held back: even a
    // sequence that is dropped or unfinished has to count as used.
    std::size_t used = Decode(c.bytes, true, got);
    EXPECT_EQ(used, c.bytes.size()) << c.name;
    EXPECT_EQ(Show(got), Show(c.want)) << c.name;
  }
}

// While the terminal may still be sending, an ESC or a partial sequence or a
// partial UTF-8 character waits; the same bytes decode once complete.
TEST(KeyDecoder, WaitsForTheRestOfASequence) {
  // Each entry stops inside an escape sequence or a UTF-8 character. The last one holds two of the
  // three bytes of a box-drawing character.
  const std::vector<std::string> partial = {"\x1b",       "\x1b[",  "\x1b[1;5", "\x1bO",
                                            "\x1b[<0;10", "\x1b[[", "\xe2\x95"};
  for (const auto& p : partial) {
    std::vector<Input> got;
    // The leading 'a' shows that complete input before the partial sequence is delivered at once.
    // The return value 1 covers that byte alone, so the caller keeps the rest and offers it again
    // with what arrives next.
    EXPECT_EQ(Decode("a" + p, false, got), 1u) << Show(got);
    EXPECT_EQ(Show(got), Show({K('a')}));
  }
  // A lone ESC is ambiguous until the terminal goes quiet. The same vector serves both calls, and
  // since Decode appends to it, the single Esc at the end also proves that the first call added
  // nothing.
  std::vector<Input> got;
  std::size_t used = Decode("\x1b", false, got);
  EXPECT_EQ(used, 0u);
  used = Decode("\x1b", true, got);
  EXPECT_EQ(used, 1u);
  EXPECT_EQ(Show(got), Show({K(27)}));
}

// Inside a bracketed paste every byte is text: Enter, Tab and Esc sequences
// are not keys there; the paste may arrive in pieces split anywhere.
TEST(KeyDecoder, APasteIsTextEvenWhenSplit) {
  // Within the paste CR LF becomes one blank, Tab becomes a blank, and the ESC of "\x1b[A" is
  // dropped while its "[A" stays as text. The CR after the end marker is a real Enter again, hence
  // the final K(13).
  const std::string bytes = "x\x1b[200~a\r\nb\x1b[Ac\td\x1b[201~\r";
  const std::string want =
      Show({K('x'), K('a'), K(' '), K('b'), K('['), K('A'), K('c'), K(' '), K('d'), K(13)});
  // Tries each split point, both ends included, so the cut also falls inside the paste markers and
  // between CR and LF, which must still give a single blank.
  for (std::size_t split = 0; split <= bytes.size(); ++split) {
    SCOPED_TRACE(split);
    // The state carries the paste mode from one Decode call to the next. It is new for each split,
    // so that one round can't influence another.
    tui::keys::DecodeState state;
    std::vector<Input> got;
    std::string pending = bytes.substr(0, split);
    // Removes just the bytes the first call used. An unfinished sequence stays at the front of
    // pending and is decoded together with the second piece.
    pending.erase(0, Decode(pending, false, got, nullptr, &state));
    pending += bytes.substr(split);
    EXPECT_EQ(Decode(pending, true, got, nullptr, &state), pending.size());
    EXPECT_EQ(Show(got), want);
    // Were the paste mode still on after the end marker, keys typed later would be taken as text.
    EXPECT_FALSE(state.pasting);
  }
}

// A character code page 437 cannot store is refused (the backend beeps for
// it) instead of vanishing; one it can store is its byte. Typed or pasted.
TEST(KeyDecoder, CharactersWithoutACodePageFormAreRefused) {
  const Input refused = R();
  const std::vector<Case> cases = {
      {"euro",
       "a\xe2\x82\xac"
       "b",
       {K('a'), refused, K('b')}},
      {"o double acute", "\xc5\x91", {refused}},
      {"emoji", "\xf0\x9f\x90\x9f", {refused}},
      {"em dash", "\xe2\x80\x94", {refused}},
      {"e acute is stored", "\xc3\xa9", {K(0x82)}},
      {"in a paste", "\x1b[200~\xe2\x82\xac\xc3\xa9\x1b[201~", {refused, K(0x82)}},
  };
  // The state is passed because the last case opens a paste. The euro sign must be refused there
  // just as it is when typed, and must not stop the character after it from being decoded.
  for (const auto& c : cases) {
    tui::keys::DecodeState state;
    std::vector<Input> got;
    EXPECT_EQ(Decode(c.bytes, true, got, nullptr, &state), c.bytes.size()) << c.name;
    EXPECT_EQ(Show(got), Show(c.want)) << c.name;
  }
}

// The extra table has to win over the built-in forms. "\x1bOx" shows it: the built-in decoding of
// an SS3 sequence ending in x gives the character 8, as the overlong-modifier case expects, but
// here the table turns it into scan code 72.
TEST(KeyDecoder, TerminfoSequencesComeFirst) {
  std::vector<tui::keys::ExtraSequence> extra = {{"\x1b[11^", Key{0, 94, CTRL}},
                                                 {"\x1bOx", Key{0, 72, 0}}};
  std::vector<Input> got;
  Decode("\x1b[11^\x1bOx", true, got, &extra);
  EXPECT_EQ(Show(got), Show({X(94, CTRL), X(72)}));
}

using tui::screen::Cell;
using tui::screen::COLS;
using tui::screen::MakeCell;
using tui::screen::ROWS;
using namespace tui::term;

// A blank grey-on-black screen to draw on. Cells are stored row by row.
struct Screen {
  std::vector<Cell> cells = std::vector<Cell>(ROWS * COLS, MakeCell(' ', 0x07));
  // The frame points into the vector and copies nothing, so it is valid only while this Screen
  // lives. Later writes through At show up in a frame made earlier.
  Frame F() const {
    Frame f;
    f.cells = cells.data();
    return f;
  }
  // Row and column count from 1: At(10, 20) is index 9 * 80 + 19 = 739. Nothing checks the range.
  Cell& At(int r, int c) { return cells[(r - 1) * COLS + c - 1]; }
};

// The TerminalState remembers what the terminal already shows, so each expected string depends on
// the frames encoded before it. EncodeFrame appends to its output, which is why out is cleared
// between steps.
TEST(OutputEncoder, SendsOnlyWhatChanged) {
  Screen s;
  TerminalState st;
  OutputOptions opt;
  std::string out;
  EncodeFrame(s.F(), st, opt, out);
  EXPECT_GT(out.size(), std::size_t(ROWS * COLS));  // first frame: everything

  out.clear();
  EncodeFrame(s.F(), st, opt, out);
  EXPECT_EQ(out, "") << "no change, no bytes";

  s.At(10, 20) = MakeCell(0xC9, 0x1E);  // ╔ yellow on blue
  EncodeFrame(s.F(), st, opt, out);
  // Colour 14 on 1 gives 93 and 44. There is no leading reset, because the attribute left by the
  // first frame is known to be 0x07 and both colours differ from it.
  EXPECT_EQ(out, "\x1b[10;20H\x1b[93;44m\xe2\x95\x94");

  out.clear();
  // After the write at column 20 the terminal's cursor stands at column 21, so one step right
  // reaches column 22 without a full position. The attribute is still 0x1E, so no colour is sent.
  s.At(10, 22) = MakeCell('x', 0x1E);  // one unchanged cell between: rewritten? no, it is grey
  EncodeFrame(s.F(), st, opt, out);
  EXPECT_EQ(out,
            "\x1b[C"
            "x");

  out.clear();
  s.At(25, 80) = MakeCell(0xFF, 0x07);  // 255 shows as a blank
  EncodeFrame(s.F(), st, opt, out);
  EXPECT_EQ(out, "\x1b[25;80H\x1b[37;40m ");
}

// The mouse pointer is drawn by changing a cell's colours, while the text cursor is the terminal's
// own and is set with escape sequences.
TEST(OutputEncoder, PointerAndCursor) {
  Screen s;
  TerminalState st;
  OutputOptions opt;
  std::string out;
  EncodeFrame(s.F(), st, opt, out);
  out.clear();
  Frame f = s.F();
  f.pointerShown = true;
  f.pointerRow = 2;
  f.pointerCol = 3;
  EncodeFrame(f, st, opt, out);
  EXPECT_EQ(out, "\x1b[2;3H\x1b[30;47m ") << "attribute 0x07 XOR 0x77 = 0x70";

  out.clear();
  f.cursorShown = true;
  f.cursorRow = 5;
  f.cursorCol = 6;
  f.cursorBlock = true;
  EncodeFrame(f, st, opt, out);
  // The pointer cell was sent with the previous frame and isn't repeated. Just the cursor's shape,
  // position and visibility go out, in that order.
  EXPECT_EQ(out, "\x1b[2 q\x1b[5;6H\x1b[?25h") << "overwrite: a steady block";
  out.clear();
  EncodeFrame(f, st, opt, out);
  EXPECT_EQ(out, "");
  // Only the shape changes here, so neither the position nor the show sequence is sent again.
  f.cursorBlock = false;
  EncodeFrame(f, st, opt, out);
  EXPECT_EQ(out, "\x1b[1 q") << "insert and other objects: a blinking block, never an underline";
}

TEST(OutputEncoder, ColourMapping) {
  // DOS colour n -> ANSI [0,4,2,6,1,5,3,7][n]
  const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // The low four bits of an attribute are the foreground and the next three the background, so a
  // background has just eight colours. For n = 12 the attribute is 0x4C: foreground 90 + ansi[4] =
  // 91, background 40 + 1 = 41. A previous attribute of -1 means unknown, which forces the leading
  // reset 0.
  for (int n = 0; n < 16; ++n) {
    int fg = n < 8 ? 30 + ansi[n] : 90 + ansi[n - 8];
    int bg = 40 + ansi[n & 7];
    EXPECT_EQ(Sgr((n & 7) << 4 | n, -1, ColourMode::Ansi16),
              "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m")
        << n;
  }
  EXPECT_EQ(Sgr(0x9F, -1, ColourMode::Ansi16), "\x1b[0;97;44;5m") << "bit 7 blinks";
  EXPECT_EQ(Sgr(0x1F, 0x17, ColourMode::Ansi16), "\x1b[97m") << "only what differs";
  EXPECT_EQ(Sgr(0x17, 0x97, ColourMode::Ansi16), "\x1b[25m");
  EXPECT_EQ(Sgr(0x1E, -1, ColourMode::BoldBright), "\x1b[0;1;33;44m") << "Linux console: bold";
  // From 0x1E to 0x16 the hue stays 6 and only the bright bit goes, so switching bold off is
  // enough.
  EXPECT_EQ(Sgr(0x16, 0x1E, ColourMode::BoldBright), "\x1b[22m");
  EXPECT_EQ(Sgr(0x70, -1, ColourMode::Mono), "\x1b[0;7m");
  EXPECT_EQ(Sgr(0x01, -1, ColourMode::Mono), "\x1b[0;4m");
  EXPECT_EQ(Sgr(0x0F, -1, ColourMode::Mono), "\x1b[0;1m");
}

// The text screen's own colours: exact in direct colour, the nearest fixed
// colour of the 256-colour palette otherwise (never one of its first 16,
// which are the terminal's own palette again).
TEST(OutputEncoder, TheTextScreensOwnColours) {
  // Entries must stay in colour order from 0, because the loop also looks up the background by its
  // number in this table.
  struct Case {
    int colour;
    const char* rgb;
    int index;
  } cases[] = {
      {0, "0;0;0", 16},         {1, "0;0;170", 19},      {2, "0;170;0", 34},
      {3, "0;170;170", 37},     {4, "170;0;0", 124},     {5, "170;0;170", 127},
      {6, "170;85;0", 130},     {7, "170;170;170", 248}, {8, "85;85;85", 240},
      {9, "85;85;255", 63},     {10, "85;255;85", 83},   {11, "85;255;255", 87},
      {12, "255;85;85", 203},   {13, "255;85;255", 207}, {14, "255;255;85", 227},
      {15, "255;255;255", 231},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    // Backgrounds keep three bits: colour 12 is tested on background 4, attribute 0x4C. Its
    // palette index 203 is 16 + 5 * 36 + 1 * 6 + 1 in the 6 x 6 x 6 colour cube, the closest match
    // to 255;85;85.
    const int bg = c.colour & 7;
    const std::string bgRgb = cases[bg].rgb;
    EXPECT_EQ(Sgr(bg << 4 | c.colour, -1, ColourMode::Direct),
              "\x1b[0;38;2;" + std::string(c.rgb) + ";48;2;" + bgRgb + "m");
    EXPECT_EQ(Sgr(bg << 4 | c.colour, -1, ColourMode::Indexed256),
              "\x1b[0;38;5;" + std::to_string(c.index) + ";48;5;" +
                  std::to_string(cases[bg].index) + "m");
  }
  EXPECT_EQ(Sgr(0x1F, 0x17, ColourMode::Direct), "\x1b[38;2;255;255;255m") << "only what differs";
  EXPECT_EQ(Sgr(0x9F, 0x1F, ColourMode::Indexed256), "\x1b[5m") << "blink as before";
  EXPECT_EQ(Sgr(0x1F, 0x1F, ColourMode::Direct), "") << "nothing sent when nothing changes";
}

TEST(OutputEncoder, TheColourModeFollowsTheTerminal) {
  using tui::term::ChooseColourMode;
  // A null colorterm stands for an unset variable. The rows also fix the precedence: noColour
  // beats a direct-colour promise, and so does the Linux console.
  struct Case {
    bool noColour;
    int colours;
    bool linux;
    const char* colorterm;
    ColourMode mode;
  } cases[] = {
      {false, 8, false, nullptr, ColourMode::Ansi16},         // xterm, vt220 with colours
      {false, 16, false, nullptr, ColourMode::Ansi16},        //
      {false, 256, false, nullptr, ColourMode::Indexed256},   // xterm-256color, tmux-256color
      {false, 8, false, "truecolor", ColourMode::Direct},     // COLORTERM wins over terminfo
      {false, 256, false, "24bit", ColourMode::Direct},       //
      {false, 256, false, "yes", ColourMode::Indexed256},     // not a direct-colour promise
      {false, 8, true, "truecolor", ColourMode::BoldBright},  // the Linux console
      {true, 256, false, "truecolor", ColourMode::Mono},      // NO_COLOR
      {false, 2, false, nullptr, ColourMode::Mono},           // vt100
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseColourMode(c.noColour, c.colours, c.linux, c.colorterm), c.mode)
        << c.colours << " " << (c.colorterm ? c.colorterm : "-") << " " << c.linux;
}

// Outside the 80 x 25 screen a larger window is painted black: the columns
// right of it on its 25 rows, and the rows below it, whole.
TEST(OutputEncoder, TheMarginOfALargerWindowIsBlack) {
  using tui::term::PaintMargin;
  // A window of exactly the screen's size has no margin, so not even a colour sequence is sent.
  EXPECT_EQ(PaintMargin(80, 25, ColourMode::Direct), "");
  const std::string out = PaintMargin(100, 30, ColourMode::Direct);
  EXPECT_EQ(out.rfind("\x1b[0;38;2;170;170;170;48;2;0;0;0m", 0), 0u) << "black behind";
  // At 100 x 30 the strip on the right is 100 - 80 = 20 blanks wide and starts at column 81; the
  // rows below take all 100 columns.
  const std::string right(20, ' '), below(100, ' ');
  std::string want = Sgr(0x07, -1, ColourMode::Direct);
  for (int r = 1; r <= 25; ++r) want += "\x1b[" + std::to_string(r) + ";81H" + right;
  for (int r = 26; r <= 30; ++r) want += "\x1b[" + std::to_string(r) + ";1H" + below;
  EXPECT_EQ(out, want);
  EXPECT_EQ(PaintMargin(80, 27, ColourMode::Ansi16).substr(0, 10), "\x1b[0;37;40m") << "black";
}

}  // namespace

namespace {

// The notice's visible lines: the bytes after the clearing prefix, split at CR LF.
std::vector<std::string> NoticeLines(const std::string& out) {
  // Resets the colours, moves home, clears the screen and hides the cursor. A wrong prefix is
  // reported and the split goes on, but output shorter than the prefix makes the substr below
  // throw.
  const std::string prefix = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
  EXPECT_EQ(out.substr(0, prefix.size()), prefix);
  std::vector<std::string> lines;
  std::string rest = out.substr(prefix.size());
  // Each round takes the text up to CR LF and then erases it with its two-byte break. What is left
  // is the last line, so a notice without any break still yields one line.
  for (std::size_t at; (at = rest.find("\r\n")) != std::string::npos; rest.erase(0, at + 2))
    lines.push_back(rest.substr(0, at));
  lines.push_back(rest);
  return lines;
}

TEST(SizeNotice, FitsTheTerminalItIsShownIn) {
  const std::string whole = "Creelbox needs 80 x 25; this is ";
  EXPECT_EQ(NoticeLines(SizeNotice(70, 20)),
            (std::vector<std::string>{whole + "70 x 20. Ctrl+Q quits."}))
      << "one line where it fits, with the way out";
  EXPECT_EQ(NoticeLines(SizeNotice(60, 20)),
            (std::vector<std::string>{whole + "60 x 20. Ctrl+Q quits."}))
      << "still one line at 60 columns";
  // The first line has 28 characters; adding " is" would make 31, one more than the terminal's 30
  // columns.
  EXPECT_EQ(
      NoticeLines(SizeNotice(30, 10)),
      (std::vector<std::string>{"Creelbox needs 80 x 25; this", "is 30 x 10. Ctrl+Q quits."}));
  // With the third argument set, the question takes the place of the Ctrl+Q hint and starts a line
  // of its own.
  EXPECT_EQ(NoticeLines(SizeNotice(70, 20, true)),
            (std::vector<std::string>{
                whole + "70 x 20.", "Are you sure you want to quit? Y = Yes, any other key = No"}));
  EXPECT_EQ(NoticeLines(SizeNotice(70, 20, true)).back(),
            "Are you sure you want to quit? Y = Yes, any other key = No");
  // Sizes where the text may not fit as a whole, down to a single cell. Only the limits are
  // checked: no more lines than rows and no line wider than the terminal, since a longer one would
  // wrap or scroll.
  struct Case {
    int cols, rows;
  } cases[] = {{30, 25}, {12, 8}, {5, 3}, {1, 1}, {79, 2}};
  for (const auto& c : cases) {
    const auto lines = NoticeLines(SizeNotice(c.cols, c.rows));
    EXPECT_LE(lines.size(), std::size_t(c.rows)) << c.cols << " x " << c.rows;
    for (const auto& line : lines) EXPECT_LE(line.size(), std::size_t(c.cols)) << line;
  }
  // Wrapping replaces one blank by a line break, so joining the lines with blanks must give the
  // sentence back. This works because no word is longer than 30 characters.
  const auto lines = NoticeLines(SizeNotice(30, 25));
  std::string joined;
  for (const auto& line : lines) joined += (joined.empty() ? "" : " ") + line;
  EXPECT_EQ(joined, whole + "30 x 25. Ctrl+Q quits.") << "nothing lost when there are rows enough";
}

}  // namespace

namespace {

// Blanks at a break are dropped, even two in a row, and empty text gives no lines at all. When a
// long word is cut, its remainder shares a line with what follows: at width 3 "abcdefg h" ends in
// "g h".
TEST(WrapWords, BreaksAtBlanksAndCutsOnlyAWordLongerThanALine) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"needs a terminal; TERM is \"dumb\".", 80, {"needs a terminal; TERM is \"dumb\"."}},
      {"needs a terminal; TERM is \"dumb\".", 28, {"needs a terminal; TERM is", "\"dumb\"."}},
      {"ab  cd", 3, {"ab", "cd"}},
      {"abcdefg h", 3, {"abc", "def", "g h"}},
      {"", 10, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(tui::term::WrapWords(c.text, c.width), c.lines) << c.text;
}

}  // namespace
