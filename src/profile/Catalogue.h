#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/FieldReader.h"

// What the catalogues of the game (cues, table designs, avatars) do alike: load their file
// strictly, look an entry up by its exact id, and list the ids a profile owns. `List` is the
// catalogue, with `static List Read(engine::FieldReader&)`; `Entry` its record, whose id is the
// member `Id`.
template <class List, class Entry, const std::string Entry::*Id>
class Catalogue {
 public:
  // The catalogue in assets/<relative>; none when the file is missing, is not JSON, or has a
  // missing, misspelt or mistyped key anywhere (each logged with the file, entry and key).
  static std::optional<List> Load(const std::string& relative) {
    return engine::ReadDataFile<List>(relative, &List::Read);
  }
  // The same for a document already parsed; `file` names it in the messages.
  static std::optional<List> FromData(const engine::DataValue& data, const std::string& file) {
    return engine::ReadData<List>(data, file, &List::Read);
  }

  // The entries of the list at `key`, each read by `Entry::Read` and named in messages by its
  // id at `idKey`, then given to `check` (where the list has rules of its own, given the entries
  // read before it). An empty list is a problem.
  static std::vector<Entry> ReadEntries(
      engine::FieldReader& list, const std::string& key, const std::string& idKey,
      const std::function<void(const std::vector<Entry>&, const Entry&, engine::FieldReader&)>&
          check = nullptr) {
    std::vector<Entry> entries;
    list.Objects(key, idKey, [&](engine::FieldReader& reader) {
      Entry entry = Entry::Read(reader);
      if (check) check(entries, entry, reader);
      entries.push_back(std::move(entry));
    });
    if (entries.empty()) list.Problem(key, "holds no entry");
    return entries;
  }

  // The position of the first entry whose id is `id` exactly, or -1.
  static int32_t IndexOf(const std::vector<Entry>& entries, const std::string& id) {
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].*Id == id) return static_cast<int32_t>(i);
    return -1;
  }
  static std::optional<Entry> Find(const std::vector<Entry>& entries, const std::string& id) {
    const int32_t index = IndexOf(entries, id);
    if (index < 0) return std::nullopt;
    return entries[static_cast<std::size_t>(index)];
  }
  // The ids `isOwned` says yes to, in catalogue order.
  static std::vector<std::string> OwnedIds(const std::vector<Entry>& entries,
                                           const std::function<bool(const std::string&)>& isOwned) {
    std::vector<std::string> owned;
    for (const Entry& entry : entries)
      if (isOwned(entry.*Id)) owned.push_back(entry.*Id);
    return owned;
  }
};
