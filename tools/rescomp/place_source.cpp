/*
 * Turns tab-separated place tables into a sorted, fixed-width location list and a table of time
 * zones to go with it. ParsePlaces checks the rows and appends the good ones to a vector that
 * several tables can share, with the errors collected beside it. LocationList then shortens the
 * names, drops places listed twice, makes names unique within their state, and sorts and lays out
 * the lines. LocationFile joins those lines into the list's text, while ZoneTable pairs the start
 * of each line with its zone, so the two outputs match only when made from the same LocationList
 * result.
 */
#include "place_source.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace rescomp {
namespace {

// Empty fields are kept, so a field's index matches its column in the header: two tabs in a row
// yield an empty field between them.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// The whole field must be a number: 12x and an empty field fail, and isfinite turns away nan, inf
// and overflow, which strtod lets through. The copy gives strtod the terminating zero that a view
// need not have.
bool ParseNumber(std::string_view text, double& value) {
  std::string s(text);
  if (s.empty()) return false;
  char* end = nullptr;
  value = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(value);
}

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Squeezes runs of blanks to one and strips leading blanks and trailing blanks and hyphens, which
// tidies what removing a word leaves behind.
std::string Collapse(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '-')) out.pop_back();
  return out;
}

// Replaces `word` where it stands as a whole word (between blanks, hyphens
// and the ends).
std::string ReplaceWord(std::string s, std::string_view word, std::string_view by) {
  // Only whole words count: North in Northfield is followed by f, so the search moves on past it.
  // After a replacement the search resumes behind the new text, which is therefore not searched
  // again.
  for (std::size_t at = s.find(word); at != std::string::npos; at = s.find(word, at)) {
    const std::size_t end = at + word.size();
    const bool before = at == 0 || s[at - 1] == ' ' || s[at - 1] == '-';
    const bool after = end == s.size() || s[end] == ' ' || s[end] == '-';
    if (before && after) {
      s.replace(at, word.size(), by);
      at += by.size();
    } else {
      at = end;
    }
  }
  return Collapse(s);
}

// Abbreviations tried in turn while a name is too long, the least telling
// words first.
struct Abbreviation {
  std::string_view word, by;
};
constexpr Abbreviation ABBREVIATIONS[] = {
    {"Metropolitan Government of", ""},
    {"City of", ""},
    {"Reservoir", "Res."},
    {"Township", "Twp."},
    {"National", "Nat."},
    {"Court House", "C. H."},
    {"Springs", "Spgs."},
    {"Heights", "Hts."},
    {"Gardens", "Gdns."},
    {"Mountain", "Mtn."},
    {"Mount", "Mt."},
    {"Saint", "St."},
    {"Fort", "Ft."},
    {"Park", "Pk."},
    {"Number", "No."},
    {"Colonia", "Col."},
    {"Lake", "L."},
    {"North", "N."},
    {"South", "S."},
    {"East", "E."},
    {"West", "W."},
};

// Drops initials ("F.") that stand between other words.
std::string DropInitials(const std::string& s) {
  std::string out;
  std::size_t start = 0;
  while (start < s.size()) {
    std::size_t end = s.find(' ', start);
    if (end == std::string::npos) end = s.size();
    std::string_view w(s.data() + start, end - start);
    // An initial is one capital and a point. The first word is kept, so "J. F. Smith" becomes "J.
    // Smith". Shortened words such as N. or L. have the same form and are dropped too unless they
    // come first.
    const bool initial =
        w.size() == 2 && std::isupper(static_cast<unsigned char>(w[0])) && w[1] == '.';
    if (!initial || start == 0) out += std::string(w) + " ";
    start = end + 1;
  }
  return Collapse(out);
}

// resize also cuts a text that is too long, so the columns after it do not shift.
std::string Padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

// The same town listed twice in the data: one name, a few miles apart.
bool SamePlace(const Place& a, const Place& b) {
  // Names are not compared here: LocationList calls this only for places filed under the same
  // state and name.
  return a.Water == b.Water && std::fabs(a.Latitude - b.Latitude) < 0.2 &&
         std::fabs(a.Longitude - b.Longitude) < 0.2;
}

// Shortens the name rather than the suffix, so the result stays within PLACE_NAME_WIDTH. The
// suffix must not be longer than that width, because the subtraction is unsigned.
std::string WithSuffix(const std::string& name, const std::string& suffix) {
  std::string base = name.substr(0, PLACE_NAME_WIDTH - suffix.size());
  return Collapse(base) + suffix;
}

// A tz database name: Area/Location, letters, digits, "_", "+", "-".
bool ZoneName(const std::string& zone) {
  // Checks the form only, not whether the zone exists: America/New_York and UTC pass, while /UTC
  // and a name with a blank fail.
  if (zone.empty() || zone.size() > 40 || zone.front() == '/' || zone.back() == '/') return false;
  if (zone.find("..") != std::string::npos || zone.find("//") != std::string::npos) return false;
  return std::all_of(zone.begin(), zone.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '+' ||
           c == '-';
  });
}

}  // namespace

void ParsePlaces(std::string_view fileName, std::string_view text, std::vector<Place>& places,
                 std::vector<std::string>& errors) {
  auto error = [&](int line, const std::string& message) {
    errors.push_back(std::string(fileName) + ":" + std::to_string(line) + ": " + message);
  };
  // Stays empty until the header is read, which is how the loop tells the header line from the
  // rows.
  std::map<std::string, std::size_t> column;
  int number = 0;
  while (!text.empty()) {
    std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    // On a last line without a newline eol + 1 would wrap to 0, nothing would be removed and the
    // loop would not end; hence the npos case.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    std::vector<std::string_view> fields = SplitTabs(line);
    if (column.empty()) {
      for (std::size_t i = 0; i < fields.size(); ++i) column[std::string(fields[i])] = i;
      for (const char* need : {"state", "name", "lat", "lon_east"})
        if (!column.count(need)) error(number, std::string("no column \"") + need + "\"");
      if (!errors.empty()) return;
      continue;
    }
    // A missing column or a short row reads as empty, so the checks below report it where the
    // field is required.
    auto field = [&](const char* name) -> std::string_view {
      auto it = column.find(name);
      return it == column.end() || it->second >= fields.size() ? std::string_view()
                                                               : fields[it->second];
    };
    Place p;
    p.Name = std::string(field("name"));
    p.State = std::string(field("state"));
    p.Kind = std::string(field("kind"));
    p.Zone = std::string(field("tz"));
    p.Water = column.count("kind") != 0;
    double lat = 0, lonEast = 0;
    if (Collapse(p.Name).empty()) {
      error(number, "a place without a name");
    } else if (std::any_of(p.Name.begin(), p.Name.end(), [](char c) {
                 return static_cast<unsigned char>(c) >= 0x7F ||
                        static_cast<unsigned char>(c) < 0x20;
               })) {
      // A control character (a CR) would end the list's line early.
      error(number, "name \"" + p.Name + "\" is not plain ASCII");
    } else if (ShortName(p.Name).empty()) {
      // The list's reader skips the blanks a line starts with.
      error(number, "name \"" + p.Name + "\" leaves nothing to show in the list");
    } else if (p.State.size() != 2 || !std::isupper(static_cast<unsigned char>(p.State[0])) ||
               !std::isupper(static_cast<unsigned char>(p.State[1]))) {
      error(number, "state \"" + p.State + "\" is not two capital letters");
    } else if (column.count("tz") && !ZoneName(p.Zone)) {
      error(number, "time zone \"" + p.Zone + "\" is not a zone name");
    } else if (!ParseNumber(field("lat"), lat) || lat < -90 || lat > 90) {
      error(number, "latitude \"" + std::string(field("lat")) + "\" is not one");
    } else if (!ParseNumber(field("lon_east"), lonEast) || lonEast < -180 || lonEast > 180) {
      error(number, "longitude \"" + std::string(field("lon_east")) + "\" is not one");
    } else {
      p.Latitude = lat;
      p.Longitude = lonEast == 0 ? 0 : -lonEast;  // the list counts west positive
      double population = 0;
      // The population is optional: a missing or unreadable one is no error.
      if (ParseNumber(field("population"), population)) p.Population = long(population);
      places.push_back(p);
    }
  }
  if (column.empty()) error(number, "no header line");
}

// Cuts at the first comma, drops quoted nicknames and balance notes, then shortens step by step
// only while the name is wider than PLACE_NAME_WIDTH. ParsePlaces calls it just to see that
// something is left; LocationList keeps the result.
std::string ShortName(std::string_view name) {
  std::string s(name.substr(0, name.find(',')));
  // A nickname in quotes: William "Bill" Dannelly.
  for (std::size_t q = s.find('"'); q != std::string::npos; q = s.find('"')) {
    std::size_t close = s.find('"', q + 1);
    // A quote without a partner takes the rest of the name with it.
    s.erase(q, close == std::string::npos ? std::string::npos : close - q + 1);
  }
  for (std::string_view balance : {"(balance)", "(Balance)"}) {
    std::size_t at = s.find(balance);
    if (at != std::string::npos) s.erase(at, balance.size());
  }
  s = Collapse(s);
  for (const Abbreviation& a : ABBREVIATIONS) {
    if (s.size() <= std::size_t(PLACE_NAME_WIDTH)) return s;
    s = ReplaceWord(s, a.word, a.by);
  }
  if (s.size() > std::size_t(PLACE_NAME_WIDTH)) s = DropInitials(s);
  if (s.size() > std::size_t(PLACE_NAME_WIDTH)) {
    // Cut at the last word that fits when that keeps most of the name.
    std::size_t cut = s.rfind(' ', PLACE_NAME_WIDTH);
    // The blank may stand at index PLACE_NAME_WIDTH itself, which leaves a name of exactly full
    // width. With no blank at index 14 or later, the name is cut at the full width, even inside a
    // word.
    s = Collapse(s.substr(0, cut != std::string::npos && cut >= 14 ? cut : PLACE_NAME_WIDTH));
  }
  return s;
}

// Gives up decimals until the text fits in six characters: 104.99 fits as it is, but -104.99 has
// seven and becomes -105.0. A value that rounds to zero loses its minus sign.
std::string CoordinateText(double degrees) {
  char buf[32];
  for (int decimals = 2; decimals >= 0; --decimals) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, degrees);
    std::string text = buf;
    if (text.find_first_not_of("-0.") == std::string::npos) text = decimals ? "0.00" : "0";
    if (text.size() <= 6) return text;
  }
  return buf;
}

// Names are shortened before they are compared, because two different long names can become alike.
// The stable sort leaves ties in input order, so of two equal towns the earlier row keeps the
// plain name.
std::vector<LocationLine> LocationList(std::vector<Place> places) {
  for (Place& p : places) p.Name = ShortName(p.Name);
  // Towns before lakes, the larger town first: they keep the plain name.
  std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
    if (a.Water != b.Water) return !a.Water;
    return a.Population > b.Population;
  });
  std::map<std::string, std::vector<const Place*>> taken;  // by state and upper-case name
  std::vector<Place> kept;
  kept.reserve(places.size());  // `taken` points into it
  for (Place& p : places) {
    auto& same = taken[p.State + Upper(p.Name)];
    bool twice = false;
    for (const Place* q : same) twice = twice || SamePlace(*q, p);
    if (twice) continue;
    // A lake or reservoir first tries its suffix; a town, or a water whose suffixed name is taken,
    // gets a number from 2 up. A second Salem in a state becomes "Salem 2" and a third "Salem 3".
    if (!same.empty()) {
      std::string name;
      if (p.Water) name = WithSuffix(p.Name, p.Kind == "Reservoir" ? " (res.)" : " (lake)");
      for (int n = 2; name.empty() || !taken[p.State + Upper(name)].empty(); ++n)
        name = WithSuffix(p.Name, " " + std::to_string(n));
      p.Name = name;
    }
    kept.push_back(p);
    // The key is built again because the name may have just changed; same still refers to the old
    // one.
    taken[p.State + Upper(p.Name)].push_back(&kept.back());
  }
  // Sorting moves the places, so the pointers in taken no longer match their keys and must not be
  // used from here on. Name and state together are unique by now, which leaves no ties.
  std::sort(kept.begin(), kept.end(), [](const Place& a, const Place& b) {
    std::string ua = Upper(a.Name), ub = Upper(b.Name);
    return ua != ub ? ua < ub : a.State < b.State;
  });
  std::vector<LocationLine> lines;
  for (const Place& p : kept) {
    // With a two-letter state each line has PLACE_NAME_WIDTH + 36 characters: after the name come
    // 2 for the state, 10 blanks, 6 for latitude, 9 blanks, 6 for longitude and 3 blanks.
    std::string line = Padded(p.Name, PLACE_NAME_WIDTH) + p.State + std::string(10, ' ') +
                       Padded(CoordinateText(p.Latitude), 6) + std::string(9, ' ') +
                       Padded(CoordinateText(p.Longitude), 6) + std::string(3, ' ');
    lines.push_back({line, p.Zone});
  }
  return lines;
}

std::vector<std::string> LocationLines(std::vector<Place> places) {
  std::vector<std::string> texts;
  for (LocationLine& l : LocationList(std::move(places))) texts.push_back(std::move(l.Text));
  return texts;
}

// The key is the name and state columns, cut from the list line itself so that it matches exactly.
// The zone follows without a gap and is empty for a table that had no tz column.
std::string ZoneTable(const std::vector<LocationLine>& lines) {
  std::string bytes;
  for (const LocationLine& l : lines)
    bytes += l.Text.substr(0, PLACE_NAME_WIDTH + 2) + l.Zone + "\r\n";
  return bytes;
}

std::string LocationFile(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

}  // namespace rescomp
