#include "framework/gui/TextEntry.h"

#include "framework/core/IPlugParameter.h"
#include "framework/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>

namespace {

constexpr int kBackspace = 8;

// Whether a decimal number beyond a double's reach lies above its range rather than below it
// (the two are over 600 powers of ten apart): the power of ten of its leading digit, from
// where that digit stands and from the exponent, is not negative.
bool AboveTheDoubleRange(std::string_view number)
{
  constexpr long long kFar = 1000000;
  const size_t e = std::min(number.find_first_of("eE"), number.size());
  const std::string_view digits = number.substr(0, e);
  const auto point = static_cast<long long>(std::min(digits.find('.'), digits.size()));
  const auto lead = static_cast<long long>(digits.find_first_not_of("0."));
  long long exponent = 0;
  if (e < number.size())
  {
    const std::string_view text = number.substr(e + (number[e + 1] == '+' ? 2 : 1));
    if (std::from_chars(text.data(), text.data() + text.size(), exponent).ec != std::errc())
      exponent = text[0] == '-' ? -kFar : kFar;
  }
  return (lead < point ? point - lead - 1 : point - lead) + std::clamp(exponent, -kFar, kFar) >= 0;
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
  if (*text == '-' || result.ec != std::errc::result_out_of_range ||
      !AboveTheDoubleRange(std::string_view(text, size_t(result.ptr - text))))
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
