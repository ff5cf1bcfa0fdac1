#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"

namespace quorvex {

/// A background: one row of the table "BgData". Loaded records are shared and read-only except
/// for the parse cache (main thread only).
class BgData {
  public:
    std::optional<std::string> ID;         ///< key; "4" is the bonus background
    std::optional<std::string> mRes_Name;  ///< background template name below "Prefabs/BG/"
    std::optional<std::string> CamPos;     ///< "x#y#z" camera position, hundredths of a unit
    mutable std::vector<int> campos;       ///< cache: parsed CamPos

    /// The camera position (x, y, z) of CamPos divided by 100, in world units. Parsed into
    /// `campos` on first use; an unset or empty CamPos leaves `campos` as it is. Missing or bad
    /// components count as 0 and are reported once per record.
    glm::vec3 GetCamPos() const;

    /// Registers the columns with the field table (the cache is not a column).
    static void DescribeFields(qv::FieldTableBuilder<BgData>& b);

  private:
    mutable bool camposParsed = false;
    mutable bool camposReported = false;
};

}  // namespace quorvex
