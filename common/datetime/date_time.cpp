#include "common/datetime/date_time.h"

#include <cstdio>

namespace lum::datetime {

namespace {

// Reads `width` digits at `pos`; false when any is not a digit or the text
// ends first. Signs and spaces, which std::from_chars or sscanf would let
// through, are not digits here.
bool digits(std::string_view text, std::size_t pos, std::size_t width, int& out) {
    if (pos + width > text.size())
        return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// True when text holds exactly "DD<sep>DD<sep>DD"-like fields of the given
// widths, starting at pos, and fills out.
bool fields(std::string_view text, std::size_t pos, const int (&widths)[3], char sep,
            int (&out)[3]) {
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != sep)
                return false;
            ++pos;
        }
        if (!digits(text, pos, static_cast<std::size_t>(widths[i]), out[i]))
            return false;
        pos += static_cast<std::size_t>(widths[i]);
    }
    return true;
}

constexpr std::size_t kDateLength = 10; // "YYYY-MM-DD"
constexpr std::size_t kTimeLength = 8;  // "HH:MM:SS"

} // namespace

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValid(const Date& d) {
    return d.year >= 0 && d.year <= 9999 && d.day >= 1 && d.day <= daysInMonth(d.year, d.month);
}

bool isValid(const TimeOfDay& t) {
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
           t.second <= 59;
}

Parsed<Date> parseDate(std::string_view text) {
    int f[3] = {};
    if (text.size() != kDateLength || !fields(text, 0, {4, 2, 2}, '-', f))
        return {{}, Problem::Form};
    const Date d{f[0], f[1], f[2]};
    return {d, isValid(d) ? Problem::None : Problem::NoSuchDate};
}

Parsed<TimeOfDay> parseTime(std::string_view text) {
    int f[3] = {};
    if (text.size() != kTimeLength || !fields(text, 0, {2, 2, 2}, ':', f))
        return {{}, Problem::Form};
    const TimeOfDay t{f[0], f[1], f[2]};
    return {t, isValid(t) ? Problem::None : Problem::NoSuchTime};
}

Parsed<DateTime> parseDateTime(std::string_view text) {
    if (text.size() != kDateLength + 1 + kTimeLength || text[kDateLength] != 'T')
        return {{}, Problem::Form};
    const Parsed<Date> d = parseDate(text.substr(0, kDateLength));
    const Parsed<TimeOfDay> t = parseTime(text.substr(kDateLength + 1));
    // A wrong form anywhere is reported before an impossible value.
    if (d.problem == Problem::Form || t.problem == Problem::Form)
        return {{}, Problem::Form};
    return {{d.value, t.value}, d.ok() ? t.problem : d.problem};
}

std::string formatDate(const Date& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::string formatTime(const TimeOfDay& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return buf;
}

std::string formatDateTime(const DateTime& v) {
    return formatDate(v.date) + ' ' + formatTime(v.time);
}

} // namespace lum::datetime
