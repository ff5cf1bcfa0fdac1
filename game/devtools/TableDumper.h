#pragma once
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace quorvex {

/// The developer command `quorvex --dump-table NAME [--file PATH]`: shows a table exactly as the
/// game's loader reads it, for checking a hand-edited file.
class TableDumper {
  public:
    /// Reads table `tableName` (one of the nine table names, e.g. "CharacterData") from the
    /// shipped assets, or from `file` when given (a plain path named by the developer; not confined
    /// to the asset root). Writes to `out`, one JSON object a line: first every record of the list
    /// form in file order with every column field in declared order (an unset text is null; the
    /// parse caches are left out), then every log line the load wrote as
    /// {"log": "plain"|"warning"|"error", "text": ...}. The log is kept off stderr meanwhile.
    /// Returns 0 — also when the file is missing (the log line says so) — or 2 for an unknown
    /// table name (after one error line listing the known names).
    static int Run(const std::string& tableName, const std::optional<std::filesystem::path>& file,
                   std::ostream& out);
};

}  // namespace quorvex
