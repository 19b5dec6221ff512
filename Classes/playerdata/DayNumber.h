#pragma once

// Day numbers: the days from 1 January of the year 1 (proleptic Gregorian
// calendar) to a date, so consecutive calendar days differ by exactly 1
// across month ends, leap days and year ends. The player data and the daily
// challenge store them to tell a new day from the same day.

// The day number of year/month/day. A month outside 1 to 12 counts the
// months of the year up to it that exist (never reads past December).
int dayNumber(int year, int month, int day);

// The day number of today's local date on the engine clock.
int dayNumber();
