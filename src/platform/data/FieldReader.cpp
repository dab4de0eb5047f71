/*
 * Checks a parsed JSON object key by key and gathers a line of text for what is wrong, rather than
 * stopping at the first problem. A getter looks the key up, which also marks it as asked for, then
 * tests its type and, for numbers, its range; on a missing or mistyped value it yields a zero,
 * empty or fallback value. Readers for nested objects write to the same problem list, and a
 * reader's destructor adds the keys that were not asked for. The object and the list are held by
 * reference and must outlive the reader.
 */
#include "platform/data/FieldReader.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/Log.h"

namespace engine {

FieldReader::FieldReader(const DataValue& object, std::string file, std::string where,
                         DataProblems& problems)
    : object_(object), file_(std::move(file)), where_(std::move(where)), problems_(problems) {}

// Runs after the last getter call, when the set of asked keys is complete. Log or test the problem
// list only once the reader is gone, or these entries are missed.
FieldReader::~FieldReader() {
  for (const std::string& key : object_.Keys())
    if (!asked_.count(key)) Problem(key, "is not a key this file has (misspelt?)");
}

// For file "data/cues.json", place "cues[2]" and key "maxSpin" that is absent, the line reads:
// data/cues.json: cues[2]: key "maxSpin" is missing. The place is left out for the top object.
void FieldReader::Problem(const std::string& key, const std::string& what) {
  std::string line = file_ + ": ";
  if (!where_.empty()) line += where_ + ": ";
  line += "key \"" + key + "\" " + what;
  problems_.push_back(std::move(line));
}

const DataValue* FieldReader::Member(const std::string& key, bool required) {
  // Marked even when the key turns out absent or mistyped, so the destructor does not report a
  // mistyped key a second time as unknown.
  asked_.insert(key);
  if (object_.Has(key)) return &object_[key];
  if (required) Problem(key, "is missing");
  return nullptr;
}

// Null means absent or of the wrong type. A wrong type is a problem even for an optional key;
// absence is one only when required.
const DataValue* FieldReader::Typed(const std::string& key, bool required,
                                    bool (DataValue::*is)() const, const char* expected) {
  const DataValue* value = Member(key, required);
  if (!value) return nullptr;
  if ((value->*is)()) return value;
  Problem(key, std::string("should be ") + expected + " but is " + value->TypeName());
  return nullptr;
}

namespace {

// Tested on the double before narrowing: 1e39 is finite as a double but beyond the largest float,
// about 3.4e38, and converting it would be undefined.
bool FitsFloat(double number) {
  return std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max();
}

// Accepts 3.0 but not 3.5, and refuses 2147483648, one above the largest 32-bit int, so the later
// cast stays defined.
bool IsWholeInt(double number) {
  return std::isfinite(number) && number == std::floor(number) &&
         number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

}  // namespace

std::string FieldReader::OptionalString(const std::string& key, const std::string& fallback) {
  const DataValue* value = Typed(key, false, &DataValue::IsString, "a string");
  return value ? value->AsString() : fallback;
}

float FieldReader::OptionalFloat(const std::string& key, float fallback) {
  const DataValue* value = Typed(key, false, &DataValue::IsNumber, "a number");
  if (!value) return fallback;
  // The number as written: a float read of it would already have lost what is wrong.
  const double number = value->AsDouble();
  if (FitsFloat(number)) return static_cast<float>(number);
  Problem(key, "is out of range");
  return fallback;
}

int FieldReader::OptionalInt(const std::string& key, int fallback) {
  const DataValue* value = Typed(key, false, &DataValue::IsNumber, "a number");
  if (!value) return fallback;
  const double number = value->AsDouble();
  if (IsWholeInt(number)) return static_cast<int>(number);
  Problem(key, "should be a whole number");
  return fallback;
}

bool FieldReader::OptionalBool(const std::string& key, bool fallback) {
  const DataValue* value = Typed(key, false, &DataValue::IsBool, "true or false");
  return value ? value->AsBool() : fallback;
}

// A required key is asked for as an optional one once it is known to be there, so that it is
// reported missing only once.
std::string FieldReader::String(const std::string& key) {
  return Member(key, true) ? OptionalString(key, "") : std::string();
}
// A missing key, a wrong type and an empty string each add one problem, and all three return an
// empty string.
std::string FieldReader::NonEmptyString(const std::string& key) {
  if (!Member(key, true)) return std::string();
  const DataValue* value = Typed(key, false, &DataValue::IsString, "a string");
  if (value && value->AsString().empty()) Problem(key, "is empty");
  return value ? value->AsString() : std::string();
}
float FieldReader::Float(const std::string& key) {
  return Member(key, true) ? OptionalFloat(key, 0.0f) : 0.0f;
}
float FieldReader::FloatIn(const std::string& key, float least, float most) {
  const std::size_t before = problems_.size();
  const float number = Float(key);
  if (problems_.size() != before) return number;
  if (number < least) Problem(key, "is " + DataNumberText(number) + ", below " + DataNumberText(least));
  if (number > most) Problem(key, "is " + DataNumberText(number) + ", above " + DataNumberText(most));
  return number;
}

float FieldReader::PositiveFloat(const std::string& key, float most) {
  const std::size_t before = problems_.size();
  const float number = Float(key);
  if (problems_.size() != before) return number;
  // Zero itself is refused while the upper limit is allowed. The offending number is still
  // returned, so only the problem list tells the caller it was bad.
  if (number <= 0.0f) Problem(key, "is " + DataNumberText(number) + "; it should be above 0");
  if (number > most) Problem(key, "is " + DataNumberText(number) + ", above " + DataNumberText(most));
  return number;
}

int FieldReader::Int(const std::string& key) { return Member(key, true) ? OptionalInt(key, 0) : 0; }
bool FieldReader::Bool(const std::string& key) {
  return Member(key, true) ? OptionalBool(key, false) : false;
}

void FieldReader::Object(const std::string& key, const std::function<void(FieldReader&)>& read) {
  const DataValue* value = Typed(key, true, &DataValue::IsObject, "an object");
  if (!value) return;
  // This reader ends with the function, so the member's unknown keys are reported right after the
  // callback returns. The callback must not keep the reference.
  FieldReader member(*value, file_, where_.empty() ? key : where_ + "." + key, problems_);
  read(member);
}

void FieldReader::Objects(const std::string& key, const std::string& labelKey,
                          const std::function<void(FieldReader&)>& read) {
  const DataValue* value = Typed(key, true, &DataValue::IsArray, "a list");
  if (!value) return;
  const std::string prefix = where_.empty() ? key : where_ + "." + key;
  const DataValue::Array& items = value->Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string where = prefix + "[" + std::to_string(i) + "]";
    const DataValue& label = items[i][labelKey];
    if (label.IsString()) where += " \"" + label.AsString() + "\"";
    if (!items[i].IsObject()) {
      problems_.push_back(file_ + ": " + where + " should be an object but is " +
                          items[i].TypeName());
      continue;
    }
    // Looking up the label above does not count as asking for it: this reader starts with no asked
    // keys, so the callback must read the label key itself or it is reported as unknown.
    FieldReader element(items[i], file_, where, problems_);
    read(element);
  }
}

std::vector<std::string> FieldReader::Strings(const std::string& key) {
  std::vector<std::string> strings;
  const DataValue* value = Typed(key, true, &DataValue::IsArray, "a list");
  if (!value) return strings;
  const DataValue::Array& items = value->Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Elements of another type are reported and skipped, so the result can be shorter than the
    // list in the file and positions may shift.
    if (items[i].IsString())
      strings.push_back(items[i].AsString());
    else
      Problem(key, "[" + std::to_string(i) + "] should be a string but is " + items[i].TypeName());
  }
  return strings;
}

std::string DataNumberText(double number) {
  char text[32];
  // Below 1e15 a whole number fits the buffer in full: 12345678 prints as such, where seven digits
  // would give 1.234568e+07. Seven digits also hide float rounding, so 0.1f prints as 0.1.
  if (std::fabs(number) < 1e15 && number == std::floor(number))
    std::snprintf(text, sizeof text, "%.0f", number);
  else
    std::snprintf(text, sizeof text, "%.7g", number);
  return text;
}

bool ReportDataProblems(const DataProblems& problems) {
  for (const std::string& problem : problems) Log::Error(problem);
  return problems.empty();
}

}  // namespace engine
