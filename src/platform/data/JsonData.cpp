/*
 * Turns JSON text into a tree of DataValue and answers typed lookups on that tree. LoadAssetData
 * reads the text and hands it to ParseData, which has TooBigOrDeep scan it before the parser runs,
 * then has Convert copy the parsed result into the engine's own types. A failure at any of these
 * steps leaves the document without a root and with an error text. Lookups that miss return
 * references to shared static empties, so a chain such as value["a"]["b"] needs no check in
 * between.
 */
#include "platform/data/JsonData.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// A single static instance, so operator[] can hand out a reference on a miss without it dangling.
const DataValue& EmptyValue() {
  static const DataValue empty;
  return empty;
}

DataValue Convert(const nlohmann::json& json) {
  switch (json.type()) {
    case nlohmann::json::value_t::boolean:
      return DataValue(json.get<bool>());
    // All three number forms become double, so whole numbers are exact only up to 2^53 in
    // magnitude.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return DataValue(json.get<double>());
    case nlohmann::json::value_t::string:
      return DataValue(json.get<std::string>());
    case nlohmann::json::value_t::array: {
      DataValue::Array items;
      items.reserve(json.size());
      for (const auto& item : json) items.push_back(Convert(item));
      return DataValue(std::move(items));
    }
    case nlohmann::json::value_t::object: {
      DataValue::Object members;
      for (const auto& [key, member] : json.items()) members.emplace(key, Convert(member));
      return DataValue(std::move(members));
    }
    // JSON null lands here: a member set to null reads like an absent one, except that Has still
    // finds it.
    default:
      return DataValue();
  }
}

// Authored files are small and shallow; anything past these is not one of ours. The values are
// converted (and later destroyed) recursively, so the depth is bounded before parsing.
constexpr std::size_t kMaxDepth = 64;
constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

// Why `text` is too large or nested too deep to parse, or "" when it is not. Brackets inside
// strings do not count.
std::string TooBigOrDeep(const std::string& text) {
  if (text.size() > kMaxBytes)
    return Str("the file is ", text.size(), " bytes, more than the ", kMaxBytes,
               " a data file may have");
  // Counts the brackets open at each point: 64 nested lists pass, and the 65th opening bracket is
  // refused with its byte position counted from 1.
  std::size_t depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so the escaped quote in "a\"[" does not end
      // the string and the bracket stays uncounted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth)
        return Str("nested more than ", kMaxDepth, " levels deep at byte ", i + 1);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return {};
}

}  // namespace

const DataValue& DataValue::operator[](const std::string& key) const {
  const auto* members = std::get_if<Object>(&value_);
  if (members == nullptr) return EmptyValue();
  auto found = members->find(key);
  return found == members->end() ? EmptyValue() : found->second;
}

bool DataValue::Has(const std::string& key) const {
  const auto* members = std::get_if<Object>(&value_);
  return members != nullptr && members->count(key) > 0;
}

const char* DataValue::TypeName() const {
  // Indexed by the variant's active alternative, so the order here must match the order of types
  // in value_.
  static constexpr const char* names[] = {"null",     "true or false", "a number",
                                          "a string", "a list",        "an object"};
  return names[value_.index()];
}

std::vector<std::string> DataValue::Keys() const {
  std::vector<std::string> keys;
  if (const auto* members = std::get_if<Object>(&value_))
    for (const auto& [key, member] : *members) keys.push_back(key);
  return keys;
}

const DataValue::Array& DataValue::Items() const {
  static const Array none;
  const auto* items = std::get_if<Array>(&value_);
  return items == nullptr ? none : *items;
}

const DataValue::Object& DataValue::Members() const {
  static const Object none;
  const auto* members = std::get_if<Object>(&value_);
  return members == nullptr ? none : *members;
}

std::string DataValue::AsString(const std::string& fallback) const {
  const auto* text = std::get_if<std::string>(&value_);
  return text == nullptr ? fallback : *text;
}

float DataValue::AsFloat(float fallback) const {
  const auto* number = std::get_if<double>(&value_);
  return number == nullptr ? fallback : static_cast<float>(*number);
}

double DataValue::AsDouble(double fallback) const {
  const auto* number = std::get_if<double>(&value_);
  return number == nullptr ? fallback : *number;
}

// Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2. NaN, infinities and numbers
// outside the range of int give the fallback, since casting them would be undefined behaviour.
int DataValue::AsInt(int fallback) const {
  const auto* number = std::get_if<double>(&value_);
  if (number == nullptr || !std::isfinite(*number)) return fallback;
  if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
    return fallback;
  return static_cast<int>(*number);
}

bool DataValue::AsBool(bool fallback) const {
  const auto* flag = std::get_if<bool>(&value_);
  return flag == nullptr ? fallback : *flag;
}

DataDocument ParseData(const std::string& text) {
  DataDocument document;
  document.error = TooBigOrDeep(text);
  if (!document.error.empty()) return document;
  try {
    // The root is set only once both parsing and conversion have finished, so an exception leaves
    // it empty and the document tests false.
    document.root = Convert(nlohmann::json::parse(text));
  } catch (const nlohmann::json::exception& error) {
    document.error = error.what();
  }
  return document;
}

DataDocument LoadAssetData(const std::string& relative) {
  std::string text;
  if (!ReadAssetText(relative, text)) {
    DataDocument missing;
    missing.error = "cannot read " + AssetPath(relative);
    return missing;
  }
  DataDocument document = ParseData(text);
  // ParseData knows only the text, so the path is put in front of its message here.
  if (!document) document.error = AssetPath(relative) + ": " + document.error;
  return document;
}

}  // namespace engine
