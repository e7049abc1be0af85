// All trips of a log, two to a page: a page of two trips is 62 lines (head 6,
// two blocks of 27, the star rule and the footer), the last page of an odd
// count 63 (28 empty lines stand in for the second block).
#include <algorithm>
#include <string>

#include "app/triprecord.h"
#include "print/printouts.h"
#include "records/comments.h"
#include "tui/tui.h"

namespace print {
namespace {

using app::TripField;

// Counts twice in the height of a block, for the comment lines and for the empty lines under them:
// 15 + 6 + 6 = 27.
constexpr int COMMENT_LINES = 6;
// Two more than the 74 columns of the comments box (79 - 2 - 3), so a comment can break at other
// words on paper than on the screen.
constexpr int COMMENT_WIDTH = 76;
// Tied to the height of RecordBlock, 27 lines plus one: a line added there needs one here too.
constexpr int FILLER_LINES = 28;

// A negative count turned into size_t would ask for an enormous string, so it becomes 0; PageHead
// gets there with a name longer than 35 characters.
std::string Blanks(int n) { return std::string(std::size_t(std::max(n, 0)), ' '); }

// A text field as printed, full width, with its control bytes as blanks.
std::string Field(const app::TripRecord& r, TripField f) { return FieldText(r.Text(f)); }

// A number printed on its own: its number text and one blank.
std::string Item(int value) { return tui::NumberText(value) + " "; }

// Returns false when the printout stops at its cancel check.
bool PageHead(Printout& p, const std::string& shortName, const std::string& date) {
  PrintLine(p);
  if (Cancelled(p)) return false;
  PrintLine(p, Blanks(29) + "Creelbox File Records");
  PrintLine(p);
  PrintLine(p);
  // The label takes 26 columns and name plus blanks 35, so the date's label starts at column 62; a
  // longer name pushes it right.
  PrintLine(p, " File Record Contents for " + shortName + Blanks(35 - int(shortName.size())) +
                   "Date : " + date);
  PrintLine(p, StarRule());
  return true;
}

// Returns false when the printout stops at its cancel check.
bool RecordBlock(Printout& p, const app::TripRecord& r, long i, long n) {
  PrintText(p, Blanks(63));
  if (Cancelled(p)) return false;
  auto weight = [&](const char* picture, TripField lbs, TripField oz, TripField points) {
    PrintLine(p, tui::FormatPicture(picture, {r.Int(lbs), r.Int(oz), r.Int(points)}));
  };
  PrintLine(p, tui::FormatPicture("Rec: ### of ###", {i, n}));
  PrintLine(p, " Date: " + Field(r, TripField::TripDate) +
                   "  Location: " + Field(r, TripField::Location));
  PrintLine(p, " Tournament Name: " + Field(r, TripField::TournamentName));
  PrintLine(p);
  PrintLine(p, " Fishing Partners: " + Field(r, TripField::FishingPartners));
  PrintLine(p, tui::FormatPicture(" Water Temp: ### F   Water Ph: ##.#  Water Conditions: ",
                                  {r.WaterTemp(), double(r.WaterPh())}) +
                   Field(r, TripField::WaterConditions));
  PrintLine(p, tui::FormatPicture(" Air Temp: ### F   Barometer: ##.## in  Weather Conditions: ",
                                  {r.AirTemp(), double(r.Barometer())}) +
                   Field(r, TripField::WeatherConditions));
  PrintLine(p, " Best Lure: " + Field(r, TripField::BestLure) +
                   "  Best Color: " + Field(r, TripField::BestColor) +
                   tui::FormatPicture("  Depth: ### Ft!", {r.Depth(), "."}));
  PrintLine(p, " Species: " + Field(r, TripField::Species) +
                   tui::FormatPicture("  Total Fish Caught: ##", {r.FishCaught()}) +
                   "  Number Released: " + Item(r.NumberReleased()));
  PrintLine(p);
  PrintLine(p, tui::FormatPicture(
                   " Largest Fish   Weight: ### lbs  ## oz     Largest Fish  Size: ##.## in!  ",
                   {r.Int(TripField::LargestWeightLbs), r.Int(TripField::LargestWeightOz),
                    r.LargestSize(), "."}));
  weight("          Catch Weight: ### lbs  ## oz        Place Points: #####",
         TripField::CatchWeightLbs, TripField::CatchWeightOz, TripField::PlacePoints);
  weight("          Bonus Weight: ### lbs  ## oz        Bonus Points: #####",
         TripField::BonusWeightLbs, TripField::BonusWeightOz, TripField::BonusPoints);
  weight("        Penalty Weight: ### lbs  ## oz      Penalty Points: #####",
         TripField::PenaltyWeightLbs, TripField::PenaltyWeightOz, TripField::PenaltyPoints);
  PrintLine(p, DashRule());
  // Comments that need more than six lines lose the rest.
  std::string text = tui::Trim(FieldText(r.Comments()));
  for (int line = 0; line < COMMENT_LINES; ++line) {
    std::string rest;
    records::WrapLine(text, rest, COMMENT_WIDTH);
    PrintLine(p, "  " + text);
    text = rest;
  }
  for (int line = 0; line < COMMENT_LINES; ++line) PrintLine(p);
  return true;
}

}  // namespace

void PrintRecordPages(Printout& p, const std::string& fileName, const std::string& shortName,
                      const std::string& date, bool& readError,
                      const std::vector<std::uint32_t>* places) {
  app::TripFile file;
  if (!file.OpenReadOnly(fileName)) {
    readError = true;
    return;
  }
  const long n = places ? long(places->size()) : file.Count();
  app::TripRecord rec;
  for (long i = 1; i <= n; ++i) {
    if (!file.Read(places ? long((*places)[std::size_t(i - 1)]) + 1 : i, rec)) {
      readError = true;
      return;
    }
    if (i % 2 == 1 && !PageHead(p, shortName, date)) return;
    if (!RecordBlock(p, rec, i, n)) return;
    if (i % 2 == 0 || i == n) {
      if (i % 2 == 1) {
        for (int line = 0; line < FILLER_LINES; ++line) {
          PrintLine(p);
          if (Cancelled(p)) return;
        }
      }
      PrintLine(p, StarRule());
      PrintText(p, std::string(PRINT_TITLE_LINE) + FORM_FEED);
    }
  }
}

}  // namespace print
