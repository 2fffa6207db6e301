#pragma once

#include <string>
#include <string_view>

// Calendar dates and times of day as the programs take them from a user
// ("2011-11-16", "14:05:09", "2011-11-16T14:05:09") and print them. The one
// place that knows which dates exist: every command that reads a date asks it.
namespace lum::datetime {

struct Date {
    int year = 2000;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    bool operator==(const Date&) const = default;
};

struct TimeOfDay {
    int hour = 0; // 0..23
    int minute = 0;
    int second = 0;
    bool operator==(const TimeOfDay&) const = default;
};

struct DateTime {
    Date date;
    TimeOfDay time;
    bool operator==(const DateTime&) const = default;
};

bool isLeapYear(int year);
// 28..31 for a month 1..12 of a year, 0 for a month that does not exist.
int daysInMonth(int year, int month);
// A date of the Gregorian calendar with a four-digit year (0..9999).
bool isValid(const Date& date);
bool isValid(const TimeOfDay& time);

// Why a text was not taken.
enum class Problem {
    None,
    Form,       // not in the written form: wrong separators, not digits, wrong length
    NoSuchDate, // in form, but the calendar has no such day ("2023-02-31")
    NoSuchTime, // in form, but no such time of day ("24:00:00")
};

template <class T> struct Parsed {
    T value{};
    Problem problem = Problem::None;
    bool ok() const { return problem == Problem::None; }
};

// "YYYY-MM-DD": exactly four, two and two digits.
Parsed<Date> parseDate(std::string_view text);
// "HH:MM:SS": exactly two digits each.
Parsed<TimeOfDay> parseTime(std::string_view text);
// "YYYY-MM-DDTHH:MM:SS".
Parsed<DateTime> parseDateTime(std::string_view text);

std::string formatDate(const Date& date);          // "2011-11-16"
std::string formatTime(const TimeOfDay& time);     // "14:05:09"
std::string formatDateTime(const DateTime& value); // "2011-11-16 14:05:09"

} // namespace lum::datetime
