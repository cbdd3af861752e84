#include "framework/gui/TextEntry.h"

#include "framework/core/IPlugParameter.h"
#include "framework/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace {

constexpr int kBackspace = 8;

// Whether a decimal number that a double cannot hold is too large for it rather than too
// small: counted from its digits and its exponent, it is at least 1.
bool TooLargeForADouble(const char* begin, const char* end)
{
  long long power = 0;  // of ten, one above its leading digit's
  bool point = false;
  bool leading = true;
  const char* p = begin;
  for (; p < end && *p != 'e' && *p != 'E'; ++p)
  {
    if (*p == '.')
      point = true;
    else if (leading && *p == '0')
      power -= point ? 1 : 0;
    else
    {
      leading = false;
      power += point ? 0 : 1;
    }
  }
  long long exponent = 0;
  if (p < end)
  {
    const bool negative = *++p == '-';
    if (*p == '-' || *p == '+')
      ++p;
    for (; p < end; ++p)
      exponent = std::min(exponent * 10 + (*p - '0'), 1000000LL);
    exponent = negative ? -exponent : exponent;
  }
  return power + exponent > 0;
}

// The decimal number the text starts with, in every locale. One too large for a double is
// infinite, which the parameter's range then holds; one too small for it is 0. A text that
// starts with no decimal number ("nan" and "inf" are none) gives 0.
double TypedNumber(const char* text)
{
  double value = 0.0;
  if (!text || ReadNumber(text, &value))
    return value;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
    ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+')
    ++text;
  double read = 0.0;
  const std::from_chars_result result =
    std::from_chars(text, text + std::strlen(text), read, std::chars_format::fixed | std::chars_format::scientific);
  if (*text == '-' || result.ec != std::errc::result_out_of_range || !TooLargeForADouble(text, result.ptr))
    return 0.0;
  return negative ? -HUGE_VAL : HUGE_VAL;
}

}  // namespace

bool TextEntryAccepts(const IPlugParameter* param, int character)
{
  if (!param || character == kBackspace)
    return true;
  const bool sign = character == '+' || character == '-';
  const bool digit = character >= '0' && character <= '9';
  switch (param->Type())
  {
  case IPlugParameter::kTypeBool:
  case IPlugParameter::kTypeInt:
  case IPlugParameter::kTypeEnum:
    return digit || sign;
  case IPlugParameter::kTypeDouble:
    return digit || sign || character == '.';
  default:
    return true;
  }
}

double EnteredValue(const IPlugParameter& param, const char* text)
{
  if (param.Type() == IPlugParameter::kTypeBool || param.Type() == IPlugParameter::kTypeEnum)
  {
    int value = 0;
    return param.ValueForText(text, &value) ? value : 0.0;
  }
  const double value = TypedNumber(text);
  return param.NegateDisplay() ? -value : value;
}
