#include "game/devtools/ProfileDumper.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace quorvex {

int ProfileDumper::ShowProfile(const std::filesystem::path& profileDir, std::ostream& out) {
    std::filesystem::path file = qv::KeyValueStore::ProfileFileIn(profileDir);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return 0;  // no profile yet: nothing stored

    qv::KeyValueStore store;
    if (!store.OpenReadOnly(file)) {
        qv::Log::Error("cannot show the profile " + file.string());
        return 1;
    }
    for (const qv::KeyValueStore::Entry& entry : store.All()) {
        nlohmann::ordered_json line;
        line["key"] = entry.key;
        if (entry.kind == qv::KeyValueStore::Kind::Int) {
            line["value"] = entry.intValue;
        } else {
            line["value"] = entry.textValue;
        }
        // Keys and texts may hold any bytes (a typed name, a hand-edited file): never let that throw.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    out.flush();
    return 0;
}

}  // namespace quorvex
