/*
 * Builds the date field from parts that each have a fixed width, so the text is 19 characters long
 * whatever the input.
 */
#include "output/message_date_text.h"

namespace nodapex {

namespace {

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Two digits, with a leading "0".
Text TwoDigits(int value) {
  // A negative value gives "00"; 123 gives "23".
  int v = value < 0 ? 0 : value % 100;
  return Text(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

}  // namespace

Text MessageDateText(const DateTime& when) {
  // A month outside 1 to 12 becomes January, keeping the kMonths index in range.
  int month = when.month >= 1 && when.month <= 12 ? when.month : 1;
  return TwoDigits(when.day) + " " + kMonths[month - 1] + " " + TwoDigits(when.year % 100) + "  " +
         TwoDigits(when.hour) + ":" + TwoDigits(when.minute) + ":" + TwoDigits(when.second);
}

}  // namespace nodapex
