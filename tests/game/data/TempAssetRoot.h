#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "engine/assets/Resources.h"

/// A throw-away asset root for one test: points qv::Resources at a fresh folder and puts the old
/// root back (and deletes the folder) when it goes out of scope.
class TempAssetRoot {
  public:
    TempAssetRoot() : previous(qv::Resources::Root()) {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() /
              ("qv_tables_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir / "Data");
        qv::Resources::SetRoot(dir);
    }
    ~TempAssetRoot() {
        qv::Resources::SetRoot(previous);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

    /// Writes (or replaces) the table file Data/<table>.csv with exactly `bytes`.
    void WriteTable(std::string_view table, std::string_view bytes) const {
        std::ofstream out(dir / "Data" / (std::string(table) + ".csv"), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    /// Deletes Data/<table>.csv.
    void RemoveTable(std::string_view table) const {
        std::filesystem::remove(dir / "Data" / (std::string(table) + ".csv"));
    }
    /// The folder.
    const std::filesystem::path& Dir() const { return dir; }

  private:
    std::filesystem::path previous;
    std::filesystem::path dir;
};
