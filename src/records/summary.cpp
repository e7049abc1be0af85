// The one pass of ComputeSummary and the number texts of the summary.
#include "records/summary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/triprecord.h"
#include "records/tripblocks.h"
#include "tui/tui.h"

namespace records {
namespace {

using app::TripField;

// Records per read: about 770 KB, so a log of 50,000 trips takes 49 reads
// instead of one length check and one read per record.
constexpr std::size_t BLOCK_RECORDS = 1024;

constexpr int At(TripField f) { return app::FieldInfo(f).Offset; }

// Widened to 64 bits here, so that the sums over a long log do not overflow.
std::int64_t Int(const std::uint8_t* rec, TripField f) { return tui::GetInt16LE(rec + At(f)); }

// A weight pair as signed ounces: negative when either part is.
std::int64_t SignedOunces(const std::uint8_t* rec, TripField lbsField, TripField ozField) {
  std::int64_t lbs = Int(rec, lbsField), oz = Int(rec, ozField);
  // The sign applies to the whole weight: -2 lbs 5 oz gives -37, not -27.
  std::int64_t ounces = std::llabs(lbs) * 16 + std::llabs(oz);
  return (lbs < 0 || oz < 0) ? -ounces : ounces;
}

// What one pass gathers besides the totals themselves.
struct Pass {
  // Weights are summed in plain ounces; the carry into pounds is made once, in Finish.
  std::int64_t catchOz = 0, bonusOz = 0, penaltyOz = 0;
  double sizeSum = 0;
  std::int64_t sizeCount = 0;
  double maxSize = 0;
  std::int64_t largestSum = 0, largestCount = 0;
};

// Adds one whole record to the running sums. Both forms of ComputeSummary feed it, and the
// averages mean nothing until Finish has run.
void AddRecord(const std::uint8_t* rec, SummaryTotals& t, Pass& p) {
  t.TotalFish += Int(rec, TripField::FishCaught);
  std::int64_t place = Int(rec, TripField::PlacePoints);
  std::int64_t bonus = Int(rec, TripField::BonusPoints);
  std::int64_t penalty = Int(rec, TripField::PenaltyPoints);
  t.TotalPlacePoints += place;
  t.TotalBonusPoints += bonus;
  t.TotalPenaltyPoints += penalty;
  t.NetPoints += place + bonus - penalty;

  p.catchOz += SignedOunces(rec, TripField::CatchWeightLbs, TripField::CatchWeightOz);
  p.bonusOz += SignedOunces(rec, TripField::BonusWeightLbs, TripField::BonusWeightOz);
  p.penaltyOz += SignedOunces(rec, TripField::PenaltyWeightLbs, TripField::PenaltyWeightOz);

  double size = tui::GetDoubleLE(rec + At(TripField::LargestSize));
  // A trip with no positive size is left out of the average as well as the maximum, so blanks do
  // not pull the average down.
  if (size > 0) {
    p.sizeSum += size;
    ++p.sizeCount;
    if (size > p.maxSize) p.maxSize = size;
  }

  std::int64_t lbs = Int(rec, TripField::LargestWeightLbs);
  std::int64_t oz = Int(rec, TripField::LargestWeightOz);
  if (lbs > 0 || oz > 0) {
    p.largestSum += lbs * 16 + oz;
    ++p.largestCount;
    // Pounds first: 0 lbs 20 oz does not beat 1 lb 2 oz.
    if (lbs > t.MaxWeightLbs) {
      // Both parts are replaced together, since the ounces belong to the same fish: 1 lb 2 oz
      // after 0 lbs 20 oz leaves 2 oz, not 20.
      t.MaxWeightLbs = lbs;
      t.MaxWeightOz = oz;
    } else if (lbs == t.MaxWeightLbs && oz > t.MaxWeightOz) {
      t.MaxWeightOz = oz;
    }
  }
}

// Turns the sums into the figures shown, once, after the last record. With no records each
// division is skipped and those averages stay 0.
void Finish(SummaryTotals& t, const Pass& p) {
  t.MaxSize = float(p.maxSize);
  t.AvgSize = p.sizeCount > 0 ? float(p.sizeSum / double(p.sizeCount)) : 0.0f;

  t.AvgLargestLbs = 0;
  t.AvgLargestOz = 0;
  if (p.largestCount > 0) {
    // Largest weights of 35 and 50 oz average 42.5 oz, which SplitOunces turns into 2 lbs 10.5 oz.
    t.AvgLargestOz = float(double(p.largestSum) / double(p.largestCount));
    SplitOunces(t.AvgLargestLbs, t.AvgLargestOz);
  }

  t.TotalCatchLbs = 0, t.TotalCatchOz = p.catchOz;
  NormaliseTotal(t.TotalCatchLbs, t.TotalCatchOz);
  t.TotalBonusLbs = 0, t.TotalBonusOz = p.bonusOz;
  NormaliseTotal(t.TotalBonusLbs, t.TotalBonusOz);
  t.TotalPenaltyLbs = 0, t.TotalPenaltyOz = p.penaltyOz;
  NormaliseTotal(t.TotalPenaltyLbs, t.TotalPenaltyOz);

  t.AvgFishWeightLbs = 0;
  t.AvgFishWeightOz = 0;
  t.AvgFishPerTrip = 0;
  // A positive fish total means at least one trip was read, so TripCount is not 0 in the division
  // below.
  if (t.TotalFish > 0) {
    t.AvgFishWeightOz = float(double(p.catchOz) / double(t.TotalFish));
    SplitOunces(t.AvgFishWeightLbs, t.AvgFishWeightOz);
    t.AvgFishPerTrip = float(double(t.TotalFish) / double(t.TripCount));
  }

  t.NetWeightLbs = 0;
  // Netted in ounces before the split, so borrowing between pounds and ounces never arises; a
  // larger penalty gives a negative net.
  t.NetWeightOz = p.catchOz - p.penaltyOz + p.bonusOz;
  NormaliseTotal(t.NetWeightLbs, t.NetWeightOz);
}

}  // namespace

SummaryTotals ComputeSummary(const std::string& fileName) {
  SummaryTotals t;
  Pass p;
  int fd = -1;
  std::int64_t size = 0;
  if (!tui::OpenFile(fileName, O_RDONLY, fd) || !tui::FileSize(fd, size)) {
    tui::CloseFile(fd);
    t.ReadError = true;
    return t;
  }
  // The division drops an incomplete record at the end of the file.
  t.TripCount = size / app::TRIP_RECORD_SIZE;
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

  // A small log needs no more room than it has trips.
  std::vector<std::uint8_t> block(std::size_t(std::min<std::int64_t>(t.TripCount, BLOCK_RECORDS)) *
                                  app::TRIP_RECORD_SIZE);
  std::int64_t left = t.TripCount;
  while (left > 0) {
    std::size_t records = std::size_t(std::min<std::int64_t>(left, BLOCK_RECORDS));
    std::size_t want = records * app::TRIP_RECORD_SIZE, got = 0;
    bool ok = bool(tui::ReadNext(fd, block.data(), want, got));
    std::size_t whole = got / app::TRIP_RECORD_SIZE;
    for (std::size_t i = 0; i < whole; ++i)
      AddRecord(block.data() + i * app::TRIP_RECORD_SIZE, t, p);
    left -= std::int64_t(whole);
    // A short read has to end the loop: with no whole record got, `left` would never shrink. The
    // trips already added stay in the totals, flagged by ReadError.
    if (!ok || got < want) {
      t.ReadError = true;
      break;
    }
  }
  tui::CloseFile(fd);
  Finish(t, p);
  return t;
}

SummaryTotals ComputeSummary(const std::string& fileName,
                             const std::vector<std::uint32_t>* places) {
  // Null means the whole log; an empty list is not null and goes on to the selected pass.
  if (!places) return ComputeSummary(fileName);
  SummaryTotals t;
  Pass p;
  bool ok = ReadTripBlocks(fileName, places, [&](const std::uint8_t* records, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) AddRecord(records + i * app::TRIP_RECORD_SIZE, t, p);
    // Trips are counted as their blocks arrive, not taken from the size of the list.
    t.TripCount += std::int64_t(count);
  });
  t.ReadError = !ok;
  Finish(t, p);
  return t;
}

// Cuts without rounding, so 2.999 gives 2.99, and keeps an exponent: 1.23456E+10 gives 1.23E+10.
std::string TwoDecimals(float value) {
  std::string text = tui::NumberText(value);
  std::size_t point = text.find('.');
  if (point == std::string::npos) return text;
  std::size_t exponent = text.find('E');
  // Stopping at the exponent matters for short fractions: 1.5E+10 would otherwise be cut to "1.5E"
  // and get its exponent twice. With no exponent, npos is the larger and point + 3 wins.
  std::string cut = text.substr(0, std::min(point + 3, exponent));
  if (exponent != std::string::npos) cut += text.substr(exponent);
  return cut;
}

std::string IntegerText(std::int64_t value) {
  std::string digits = std::to_string(value);
  // The blank stands where a minus would, so 42 and -42 take the same width.
  return value < 0 ? digits : " " + digits;
}

// Carries full pounds out of the ounces and adds them to `pounds`, so Finish sets that to 0 first.
// Magnitudes are added and the sign put back on both parts: 0 and -42.5 give -2 and -10.5.
void SplitOunces(std::int64_t& pounds, float& ounces) {
  float b = std::fabs(ounces);
  std::int64_t d = std::llabs(pounds);
  if (b >= 16) {
    float q = std::floor(b / 16);
    d += std::int64_t(q);
    b -= 16 * q;
  }
  // The sign is read before either argument is overwritten.
  bool negative = ounces < 0 || pounds < 0;
  pounds = negative ? -d : d;
  ounces = negative ? -b : b;
}

// The whole-ounce counterpart of SplitOunces, with the same sign rule: 0 lbs -37 oz becomes -2 lbs
// -5 oz.
void NormaliseTotal(std::int64_t& pounds, std::int64_t& ounces) {
  std::int64_t c = std::llabs(ounces);
  std::int64_t d = std::llabs(pounds);
  if (c >= 16) {
    d += c / 16;
    c %= 16;
  }
  bool negative = ounces < 0 || pounds < 0;
  pounds = negative ? -d : d;
  ounces = negative ? -c : c;
}

}  // namespace records
