#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/data/JsonData.h"

namespace engine {

// The problems found in one authored file, each a line that names the file, the entry and the
// key ("data/cues.json: cues[2] \"cue_ember\": missing key \"maxSpin\"").
using DataProblems = std::vector<std::string>;

// Reads one object of an authored file by name, strictly. A key the code asks for must be there
// with the right type (a key it asks for with a fallback may be left out); a key the object has
// but the code never asked for is a problem too, so a misspelt key is caught instead of silently
// reading as its default. Each problem is added to the file's list; the value read is then the
// type's zero, and the caller drops the whole file (see ReadDataFile).
class FieldReader {
 public:
  // `where` says which object this is within `file` ("" for the file's top object).
  FieldReader(const DataValue& object, std::string file, std::string where, DataProblems& problems);
  // Reports the keys nobody asked for.
  ~FieldReader();
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;

  std::string String(const std::string& key);
  // A string that must not be empty (an id naming an entry elsewhere).
  std::string NonEmptyString(const std::string& key);
  // A number that is finite as a float.
  float Float(const std::string& key);
  // A number from `least` to `most` (both allowed), else a problem that says which end it passed.
  float FloatIn(const std::string& key, float least, float most);
  // A number above 0 and at most `most`.
  float PositiveFloat(const std::string& key, float most);
  // A whole number within the range of int.
  int Int(const std::string& key);
  bool Bool(const std::string& key);

  // The same for keys a file may leave out.
  std::string OptionalString(const std::string& key, const std::string& fallback);
  float OptionalFloat(const std::string& key, float fallback);
  int OptionalInt(const std::string& key, int fallback);
  bool OptionalBool(const std::string& key, bool fallback);

  // A member object, read by `read`.
  void Object(const std::string& key, const std::function<void(FieldReader&)>& read);
  // Each object of a member list, in file order, read by `read`. An element is named by its
  // string at `labelKey` where it has one ("cues[2] \"cue_ember\""), else by its position.
  void Objects(const std::string& key, const std::string& labelKey,
               const std::function<void(FieldReader&)>& read);
  // A member list of strings.
  std::vector<std::string> Strings(const std::string& key);

  // Adds a problem of this object's own (a value out of its range, a duplicate id).
  void Problem(const std::string& key, const std::string& what);

 private:
  const DataValue* Member(const std::string& key, bool required);
  const DataValue* Typed(const std::string& key, bool required, bool (DataValue::*is)() const,
                         const char* expected);

  const DataValue& object_;
  std::string file_;
  std::string where_;
  DataProblems& problems_;
  std::set<std::string> asked_;
};

// Reads a parsed document with `read` on its top object. Answers the result when the file has
// no problem; otherwise none, with every problem logged as an error.
template <class T>
std::optional<T> ReadData(const DataValue& root, const std::string& file,
                          const std::function<T(FieldReader&)>& read);

// Reads assets/<relative> ("data/cues.json") the same way; a file that is missing or not JSON
// is one problem.
template <class T>
std::optional<T> ReadDataFile(const std::string& relative,
                              const std::function<T(FieldReader&)>& read);

// A number as a problem line shows it: whole numbers in full, others in seven significant digits.
std::string DataNumberText(double number);

// ---- Implementation of the templates ----

// Logs the problems; true when there were none.
bool ReportDataProblems(const DataProblems& problems);

template <class T>
std::optional<T> ReadData(const DataValue& root, const std::string& file,
                          const std::function<T(FieldReader&)>& read) {
  DataProblems problems;
  std::optional<T> result;
  if (!root.IsObject()) {
    problems.push_back(file + ": the file should hold one object {...}");
  } else {
    FieldReader reader(root, file, "", problems);
    result = read(reader);
  }
  if (!ReportDataProblems(problems)) return std::nullopt;
  return result;
}

template <class T>
std::optional<T> ReadDataFile(const std::string& relative,
                              const std::function<T(FieldReader&)>& read) {
  DataDocument document = LoadAssetData(relative);
  if (!document) {
    ReportDataProblems({document.error});
    return std::nullopt;
  }
  return ReadData<T>(*document.root, relative, read);
}

}  // namespace engine
