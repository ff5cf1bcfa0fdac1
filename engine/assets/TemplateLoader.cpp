/*
 * Turns a resource name into a compiled Template: the name is checked and resolved to a file, the
 * cache is asked, and on a miss the file is read, parsed and compiled. The compiler calls back
 * into LoadNested for a nested template, which goes down the same path again, so loading is
 * recursive. One LoaderState carries the cache and the stack of open files through that recursion,
 * without a lock. Load and LoadNested check names themselves and then share LoadResolved; Parse
 * goes straight to CompileText.
 */
#include "engine/assets/TemplateLoader.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/StrictJson.h"
#include "engine/assets/TemplateCompiler.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qv {
namespace {
// A compiled template with the ComponentRegistry generation it was stored under. LoadResolved uses
// the entry only while that number is still current.
struct CacheEntry {
    std::shared_ptr<const Template> tmpl;
    std::uint64_t generation = 0;
};
struct LoaderState {
    std::map<std::string, CacheEntry, std::less<>> cache;  // by resolved file path
    // Files being compiled right now, outermost first: a nested template already in here
    // includes itself.
    std::vector<std::string> openPaths;
    // Runs index for index with openPaths and serves only to spell out the include chain in the
    // log.
    std::vector<std::string> openNames;
};
LoaderState& S() {
    static LoaderState state;
    return state;
}

// Declared ahead because the calls form a loop: LoadResolved, CompileText, the compiler,
// LoadNested and back.
std::shared_ptr<const Template> LoadResolved(const std::filesystem::path& file, const std::string& name,
                                             const std::string& where);

// The compiler's callback for one nested template. A null return has cost one log line, here or
// further down, because the compiler drops the object without a line of its own.
std::shared_ptr<const Template> LoadNested(const std::string& name, const std::string& context) {
    LoaderState& s = S();
    std::string shown = Log::Printable(name);
    if (!Resources::IsSafeName(name)) {
        Log::Error(context + ": nested template name '" + shown + "' is refused (outside the asset root)");
        return nullptr;
    }
    auto file = Resources::Resolve(name, {".json"});
    if (!file) {
        Log::Error(context + ": nested template '" + shown + "' not found");
        return nullptr;
    }
    // Normalised exactly as in LoadResolved, so that "a/../b.json" and "b.json" give the same key.
    const std::string key = file->lexically_normal().string();
    auto open = std::find(s.openPaths.begin(), s.openPaths.end(), key);
    if (open != s.openPaths.end()) {
        std::string chain;
        // Starts at the repeated file, not the outermost one: with A, B and C open and C naming B,
        // the chain reads "B -> C -> B".
        for (std::size_t i = std::size_t(open - s.openPaths.begin()); i < s.openNames.size(); ++i)
            chain += s.openNames[i] + " -> ";
        Log::Error(context + ": nested template '" + shown + "' includes itself (" + chain + shown +
                   "); dropped");
        return nullptr;
    }
    // The outermost document counts too: with 16 open, the next one is refused. This comes before
    // the cache lookup, so an already cached template is refused at this depth as well.
    if (int(s.openPaths.size()) >= TemplateLoader::kMaxNesting) {
        Log::Error(context + ": nested template '" + shown + "' is more than " +
                   std::to_string(TemplateLoader::kMaxNesting) + " levels deep; dropped");
        return nullptr;
    }
    return LoadResolved(*file, name, context + ": nested template '" + shown + "'");
}

// Parses and compiles one text while its key and name sit on the open stack, where LoadNested
// finds them as an ancestor. Caching is left to LoadResolved.
std::shared_ptr<const Template> CompileText(std::string_view text, const std::string& name,
                                            const std::string& key, const std::string& where) {
    std::string why;
    auto doc = StrictJson::Parse(text, &why, TemplateLoader::kMaxFileBytes);
    if (!doc) {
        Log::Error(where + ": malformed JSON, nothing loaded: " + why);
        return nullptr;
    }
    LoaderState& s = S();
    // Pushed only once the parse has succeeded, so the early return leaves the stack alone. The
    // pops sit after the catch and therefore also run when the compiler threw.
    s.openPaths.push_back(key);
    s.openNames.push_back(name);
    std::shared_ptr<const Template> tmpl;
    try {
        tmpl = TemplateCompiler::Compile(*doc, name, LoadNested);
    } catch (const std::exception& e) {
        // Nothing in the compiler throws by design; this keeps a surprise (e.g. out of memory)
        // from crossing into the game.
        Log::Error(where + ": could not load: " + e.what());
    }
    s.openPaths.pop_back();
    s.openNames.pop_back();
    return tmpl;
}

// `where` starts the log line for file-level faults ("Template 'X'" or the includer's context).
std::shared_ptr<const Template> LoadResolved(const std::filesystem::path& file, const std::string& name,
                                             const std::string& where) {
    LoaderState& s = S();
    const std::string key = file.lexically_normal().string();
    // The cache is asked before the disk, so an edited file is not noticed until ClearCache or a
    // new registry generation.
    auto it = s.cache.find(key);
    if (it != s.cache.end()) {
        if (it->second.generation == ComponentRegistry::Generation())
            return it->second.tmpl;
        s.cache.erase(it);  // component types were registered since: parse again
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    // A failed size query is not reported here: the read below is still tried, and its failure
    // writes the one line.
    if (!ec && size > TemplateLoader::kMaxFileBytes) {
        Log::Error(where + ": file too large (" + std::to_string(size) + " bytes, the limit is " +
                   std::to_string(TemplateLoader::kMaxFileBytes) + "), nothing loaded");
        return nullptr;
    }
    auto bytes = Resources::ReadFile(file, TemplateLoader::kMaxFileBytes);
    if (!bytes) {
        Log::Error(where + ": could not read " + file.string());
        return nullptr;
    }
    // Only a view: bytes must stay alive until CompileText returns.
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    auto tmpl = CompileText(text, name, key, where);
    // Failures are not cached, so a broken file is read and logged again on the next request. The
    // map is indexed by key again because nested loads may have added or erased entries meanwhile.
    if (tmpl)
        s.cache[key] = CacheEntry{tmpl, ComponentRegistry::Generation()};
    return tmpl;
}
}  // namespace

std::shared_ptr<const Template> TemplateLoader::Load(std::string_view resourcePath) {
    // The raw name is used for the lookup; the printable form goes only into log lines.
    const std::string name(resourcePath);
    const std::string shown = Log::Printable(name);
    if (!Resources::IsSafeName(name)) {
        Log::Error("Template '" + shown + "': refused resource name (outside the asset root)");
        return nullptr;
    }
    auto file = Resources::Resolve(name, {".json"});
    if (!file) {
        Log::Error("Template '" + shown + "' not found (no " + shown + ".json below " +
                   Resources::Root().string() + ")");
        return nullptr;
    }
    return LoadResolved(*file, name, "Template '" + shown + "'");
}

std::shared_ptr<const Template> TemplateLoader::Parse(std::string_view jsonText,
                                                      std::string_view sourceName) {
    const std::string name = Log::Printable(sourceName);
    // Not a file: a key no resolved path can equal, so that it never matches a cycle check.
    return CompileText(jsonText, name, "\n" + name, "Template '" + name + "'");
}

GameObject* TemplateLoader::Instantiate(World& world, std::string_view resourcePath, GameObject* parent) {
    auto tmpl = Load(resourcePath);
    if (!tmpl)
        return nullptr;
    return tmpl->Instantiate(world, parent);
}

GameObject* TemplateLoader::Instantiate(std::string_view resourcePath, GameObject* parent) {
    // A parent decides the world, so the new object cannot end up in a different world from its
    // parent.
    World* world = parent ? &parent->GetWorld() : World::Active();
    if (!world) {
        Log::Error("Template '" + Log::Printable(resourcePath) + "': no active world to instantiate in");
        return nullptr;
    }
    return Instantiate(*world, resourcePath, parent);
}

// Uses the same check and resolution as Load, so a refused name reads as absent. True does not
// promise that the file will parse.
bool TemplateLoader::Exists(std::string_view resourcePath) {
    if (!Resources::IsSafeName(resourcePath))
        return false;
    return Resources::Resolve(resourcePath, {".json"}).has_value();
}

// Leaves the open stack alone, since a load in progress still has to pop its own entries.
void TemplateLoader::ClearCache() {
    S().cache.clear();
}

}  // namespace qv
