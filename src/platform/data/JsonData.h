#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One value of an authored data file (assets/data/*.json), in our own types so game code reads
// catalogues without seeing the parser. Lookups never fail: a missing member or an element of
// the wrong type reads as an empty value, and the typed getters then return their fallback.
class DataValue {
 public:
  using Array = std::vector<DataValue>;
  using Object = std::map<std::string, DataValue>;

  DataValue() = default;
  explicit DataValue(bool value) : value_(value) {}
  explicit DataValue(double value) : value_(value) {}
  explicit DataValue(std::string value) : value_(std::move(value)) {}
  explicit DataValue(Array value) : value_(std::move(value)) {}
  explicit DataValue(Object value) : value_(std::move(value)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsBool() const { return std::holds_alternative<bool>(value_); }
  bool IsNumber() const { return std::holds_alternative<double>(value_); }
  bool IsString() const { return std::holds_alternative<std::string>(value_); }
  bool IsArray() const { return std::holds_alternative<Array>(value_); }
  bool IsObject() const { return std::holds_alternative<Object>(value_); }
  // "null", "true or false", "a number", "a string", "a list" or "an object", for messages.
  const char* TypeName() const;
  // The member names of an object, in order; none when this is not an object.
  std::vector<std::string> Keys() const;

  // Object members; the empty value when absent or when this is not an object.
  const DataValue& operator[](const std::string& key) const;
  bool Has(const std::string& key) const;
  // Array elements, in file order; empty when this is not an array.
  const Array& Items() const;
  // Object members by key; empty when this is not an object (strict readers list unknown keys).
  const Object& Members() const;

  std::string AsString(const std::string& fallback = "") const;
  float AsFloat(float fallback = 0.0f) const;
  double AsDouble(double fallback = 0.0) const;
  int AsInt(int fallback = 0) const;
  bool AsBool(bool fallback = false) const;

  std::string GetString(const std::string& key, const std::string& fallback = "") const {
    return (*this)[key].AsString(fallback);
  }
  float GetFloat(const std::string& key, float fallback = 0.0f) const {
    return (*this)[key].AsFloat(fallback);
  }
  int GetInt(const std::string& key, int fallback = 0) const {
    return (*this)[key].AsInt(fallback);
  }
  bool GetBool(const std::string& key, bool fallback = false) const {
    return (*this)[key].AsBool(fallback);
  }

 private:
  std::variant<std::monostate, bool, double, std::string, Array, Object> value_;
};

// A parsed file, or the reason it could not be read (file missing, syntax error with position).
struct DataDocument {
  std::optional<DataValue> root;
  std::string error;
  explicit operator bool() const { return root.has_value(); }
};

DataDocument ParseData(const std::string& text);
// Reads assets/<relative> (for example "data/cues.json").
DataDocument LoadAssetData(const std::string& relative);

}  // namespace engine
