// A fixed table of runtime objects named by handle: the entries, the next handle, the checks.
#pragma once

#include <array>
#include <new>

#include "tessaril.h"

namespace tessaril {

// How a table names itself in its diagnostics, and the lowest handle its check lets through.
struct TableNames {
  const char* entry;    // "<operation> - <entry> does not exist"
  const char* entries;  // "<operation> - Maximum number of <entries> exceeded"
  int lowestChecked;    // 0 where entry 0 answers queries, 1 where it is refused
};

// Handles run from 1 to Capacity - 1 in the order the objects are made; entry 0 is never handed
// out and no entry is ever freed, so the count is also the next handle.
template <typename Entry, int Capacity>
class HandleTable {
 public:
  static constexpr int kCapacity = Capacity;

  explicit HandleTable(const TableNames& names) : names_(names) {}

  int Count() const { return count_; }
  Entry& operator[](int handle) { return entries_[handle]; }
  const Entry& operator[](int handle) const { return entries_[handle]; }

  // True for a handle the table's check lets through. Writes nothing.
  bool Holds(int handle) const { return handle >= names_.lowestChecked && handle < count_; }

  // The one handle check of the table's operations: false, with the diagnostic, for a handle
  // that names no entry. Callers give back their failure value.
  bool Exists(int handle, const char* operation) const {
    if (Holds(handle)) return true;
    DebugPrint("%s - %s does not exist\n", operation, names_.entry);
    return false;
  }

  // True when every handle is given out. Writes nothing.
  bool Filled() const { return count_ >= Capacity; }
  // True, with the diagnostic, when every handle is given out. `entries` overrides the table's
  // own word for operations whose message names them otherwise.
  bool Full(const char* operation) const { return Full(operation, names_.entries); }
  bool Full(const char* operation, const char* entries) const {
    if (!Filled()) return false;
    DebugPrint("%s - Maximum number of %s exceeded\n", operation, entries);
    return true;
  }

  // Gives out the next handle with its entry as it was (some entries keep a history across a
  // failed load); the caller has made sure the table is not full.
  int Take() { return count_++; }
  // Gives out the next handle with a fresh entry, or 0 after the diagnostic when full.
  int Add(const char* operation) { return Add(operation, names_.entries); }
  int Add(const char* operation, const char* entries) {
    if (Full(operation, entries)) return 0;
    entries_[count_] = Entry();
    return count_++;
  }
  // Takes the last handle back: the next object gets it again.
  void GiveBack() { --count_; }

 private:
  std::array<Entry, Capacity> entries_{};
  int count_ = 1;
  TableNames names_;
};

// The only instance of one table, made on first use and never destroyed at exit: the native
// fonts of the text tables belong to a font library that may be shut down by then. A table is
// several hundred kilobytes, too large for a temporary on the stack, so a reset rebuilds it in
// place.
template <typename Table>
class TableInstance {
 public:
  Table& Get() {
    if (table_ == nullptr) table_ = new Table();
    return *table_;
  }
  void Reset() {
    Table& table = Get();
    table.~Table();
    new (&table) Table();
  }

 private:
  Table* table_ = nullptr;
};

// The place setter and getters that tables of entries with an x and a y share: each checks the
// handle first; the setter gives back 0 even on success.
template <typename Table>
int SetEntryPlace(Table& table, int handle, const char* operation, int x, int y) {
  if (!table.Exists(handle, operation)) return 0;
  table[handle].x = x;
  table[handle].y = y;
  return 0;
}

template <typename Table>
int EntryX(const Table& table, int handle, const char* operation) {
  return table.Exists(handle, operation) ? table[handle].x : 0;
}

template <typename Table>
int EntryY(const Table& table, int handle, const char* operation) {
  return table.Exists(handle, operation) ? table[handle].y : 0;
}

}  // namespace tessaril
