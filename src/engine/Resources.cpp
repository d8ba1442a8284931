/*
 * Finds files under a root folder by resource path and keeps what it makes of them: prefab node
 * trees, texts, picture sizes and sound lengths, each in its own cache. A prefab goes from Locate
 * through LoadDocument, which keeps parsed JSON, to SceneFormat::ReadPrefab. The reader turns the
 * JSON into detached nodes and comes back to LoadPrefab for each prefab a node names, so loading
 * is recursive and loadingPrefabs_ tracks the chain. References wait as fixups until the whole
 * tree exists. Layer names live in one table for the whole process, which scene and prefab files
 * extend as they are read.
 */
#include "engine/Resources.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>

#include "engine/Engine.h"
#include "engine/JsonGuard.h"
#include "engine/PngHeader.h"
#include "engine/WaveHeader.h"

namespace rr::engine {

// ---------------------------------------------------------------------------------------------- layers

namespace Layers {
namespace {
// Built on first use and shared by the whole process, so a layer number stays the same across
// every Resources object. An empty string marks a free slot; 3, 6 and 7 stay empty because Define
// hands out numbers only from 8.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

// The check for an empty slot keeps an empty name from matching an unnamed layer such as 3; it
// gives -1 instead.
int NameToLayer(std::string_view name) {
    auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (!names[static_cast<std::size_t>(i)].empty() && names[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

// Calling it again with the same name gives the same number, so files may name a layer in any
// order and as often as they like. In a fresh table the first new name gets 8 and the next 9. Once
// 8 to 31 are taken, the error is logged and 0, the "Default" layer, is returned, so the result
// still works as a layer number.
int Define(std::string_view name) {
    int existing = NameToLayer(name);
    if (existing >= 0) return existing;
    auto& names = Names();
    for (int i = 8; i < 32; ++i) {
        if (names[static_cast<std::size_t>(i)].empty()) {
            names[static_cast<std::size_t>(i)] = std::string(name);
            return i;
        }
    }
    Log::Error("Layers: no free layer for " + std::string(name));
    return 0;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

// Names that are not defined add no bit and, unlike in Define, take no slot. {"Default", "UI"}
// gives 1 | 32 = 33. The unsigned 1u keeps the shift valid for layer 31.
std::uint32_t Mask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}
}  // namespace Layers

// ---------------------------------------------------------------------------------------------- files

namespace {

// Nothing is returned only when the file cannot be opened; an empty file gives an empty string.
// Binary mode keeps the bytes as they are on disk, which the WAVE parsing depends on.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Length of a RIFF/WAVE file from its fmt and data chunks; 0 when it cannot tell. Only the start of the file
// is read: the samples themselves are never loaded to learn their length.
float WaveFileLength(const std::filesystem::path& file) {
    // With an error code, a file whose size cannot be read gives length 0 instead of an exception.
    std::error_code error;
    const std::uintmax_t fileSize = std::filesystem::file_size(file, error);
    if (error) return 0.0f;
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0.0f;
    // A file shorter than 4096 bytes gets a buffer of its own size. The resize below then cuts it
    // to what was really read, so no zero padding is parsed as chunk data.
    std::string head(static_cast<std::size_t>(std::min<std::uintmax_t>(fileSize, 4096)), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    // The real file size goes along because the head alone does not tell how far the file extends.
    if (auto length = WaveLengthFromHead(head, fileSize)) return *length;
    // Chunks before the samples fill more than the first bytes: read on.
    if (auto whole = ReadWholeFile(file)) return WaveLength(*whole);
    return 0.0f;
}

}  // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

// Extensions are tried in the order given and the first regular file wins. Each is appended rather
// than substituted, so "icon.v2" with ".png" looks for "icon.v2.png". Any path containing ".." is
// refused, even inside a name such as "a..b".
std::optional<std::filesystem::path> Resources::Locate(std::string_view path,
                                                       std::initializer_list<const char*> extensions) const {
    if (path.empty() || path.find("..") != std::string_view::npos) return std::nullopt;
    for (const char* extension : extensions) {
        std::filesystem::path candidate = root_ / (std::string(path) + extension);
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

bool Resources::Exists(std::string_view path) const {
    // The empty extension at the end lets a path that already carries its own, such as
    // "Data/data.json", match as written.
    return Locate(path, {".json", ".png", ".wav", ".ogg", ".mp3", ".txt", ".bytes", ""}).has_value();
}

// The returned template belongs to the cache and is valid until Unload or UnloadAll drops it, so
// callers clone it rather than keep or change it. Failures are not remembered: the next call looks
// at the disk again.
const Node* Resources::LoadPrefab(std::string_view path) {
    if (auto it = prefabs_.find(path); it != prefabs_.end()) return it->second.get();
    auto file = Locate(path, {".json"});
    if (!file) {
        Log::Warning("Resources: no prefab at " + std::string(path));
        return nullptr;
    }
    // A prefab is read while the prefabs that nest it are still being read: one that comes round again
    // would never end.
    const bool cycle =
        std::find(loadingPrefabs_.begin(), loadingPrefabs_.end(), path) != loadingPrefabs_.end();
    // The path is not yet in the list here, so 16 prefabs may be open at once and a 17th is
    // refused. If A nests B and B nests A, the second request for A finds no cached copy, because
    // A is stored only once finished, and reports "A.json -> B.json -> A.json". The null then
    // makes B fail, and after it A.
    if (cycle || loadingPrefabs_.size() >= kMaxPrefabNesting) {
        std::string chain;
        for (const std::string& outer : loadingPrefabs_)
            chain += outer + ".json -> ";
        chain += std::string(path) + ".json";
        Log::Error("Resources: prefab " + std::string(path) +
                   (cycle ? " includes itself: "
                          : " nests prefabs deeper than " + std::to_string(kMaxPrefabNesting) + " levels: ") +
                   chain);
        return nullptr;
    }
    // Must be in place before ReadPrefab runs, since that calls back into LoadPrefab for nested
    // prefabs. The matching pop comes before the result is checked, so a failed read does not
    // leave its path behind to look like a cycle later.
    loadingPrefabs_.emplace_back(path);
    std::unique_ptr<Node> prefab;
    if (auto document = LoadDocument(*file, std::string(path) + ".json"))
        prefab = SceneFormat::ReadPrefab(*document, std::string(path) + ".json");
    loadingPrefabs_.pop_back();
    if (!prefab) return nullptr;
    // Taken before the move; the node stays at the same address when the map takes over ownership.
    const Node* raw = prefab.get();
    prefabs_[std::string(path)] = std::move(prefab);
    return raw;
}

// Hands out a copy, so the text outlives an Unload. With both "data.json" and "data.txt" present,
// "data" means the JSON file.
std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (auto it = texts_.find(path); it != texts_.end()) return it->second;
    auto file = Locate(path, {".json", ".txt", ".bytes", ""});
    if (!file) {
        Log::Warning("Resources: no text at " + std::string(path));
        return std::nullopt;
    }
    auto text = ReadWholeFile(*file);
    if (!text) return std::nullopt;
    texts_[std::string(path)] = *text;
    return text;
}

const Texture* Resources::LoadTexture(std::string_view path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    auto file = Locate(path, {".png"});
    if (!file) {
        Log::Warning("Resources: no texture at " + std::string(path));
        return nullptr;
    }
    auto texture = std::make_unique<Texture>();
    texture->path = std::string(path);
    texture->file = *file;
    // Only the header is read: a picture's pixels are the renderer's business, its declared size ours.
    std::ifstream in(*file, std::ios::binary);
    // A file shorter than the header leaves the rest zero, and gcount() below tells the parser how
    // many bytes are real. On a bad header the half-filled texture is freed and nothing is cached.
    unsigned char header[kPngHeaderSize] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    std::string error;
    auto size =
        ReadPngHeader(std::span<const unsigned char>(header, static_cast<std::size_t>(in.gcount())), error);
    if (!size) {
        Log::Error("Resources: " + file->string() + ": " + error);
        return nullptr;
    }
    texture->width = size->width;
    texture->height = size->height;
    const Texture* raw = texture.get();
    textures_[std::string(path)] = std::move(texture);
    return raw;
}

// A missing sound gives null without a log line, unlike prefabs, texts and textures.
const AudioClip* Resources::LoadAudio(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second.get();
    auto file = Locate(path, {".wav", ".ogg", ".mp3"});
    if (!file) return nullptr;
    auto clip = std::make_unique<AudioClip>();
    clip->path = std::string(path);
    clip->file = *file;
    clip->name = file->stem().string();
    // Only WAVE files are measured; .ogg and .mp3 clips keep length 0, so callers must take 0 as
    // unknown rather than as a silent clip.
    if (file->extension() == ".wav") clip->length = WaveFileLength(*file);
    const AudioClip* raw = clip.get();
    clips_[std::string(path)] = std::move(clip);
    return raw;
}

// One path may be held in several caches, so all four are cleared of it, and pointers handed out
// for it earlier become invalid. The parsed JSON in documents_ stays: loading the prefab again
// rebuilds its nodes but parses the file only if it has changed.
void Resources::Unload(std::string_view path) {
    if (auto it = prefabs_.find(path); it != prefabs_.end()) prefabs_.erase(it);
    if (auto it = texts_.find(path); it != texts_.end()) texts_.erase(it);
    if (auto it = textures_.find(path); it != textures_.end()) textures_.erase(it);
    if (auto it = clips_.find(path); it != clips_.end()) clips_.erase(it);
}

bool Resources::IsLoaded(std::string_view path) const {
    return prefabs_.find(path) != prefabs_.end() || texts_.find(path) != texts_.end() ||
           textures_.find(path) != textures_.end() || clips_.find(path) != clips_.end();
}

// The result is shared because reading a prefab loads others, which may replace entries in
// documents_ while the outer document is still being walked. The caller's copy keeps it alive.
std::shared_ptr<const Json> Resources::LoadDocument(const std::filesystem::path& file,
                                                    std::string_view label) {
    // The stamp is taken before parsing. If the file changes in between, the kept stamp is the
    // older one, so the next call sees a difference and parses again.
    struct stat info {};
    const bool known = ::stat(file.c_str(), &info) == 0;
    const unsigned long long inode = known ? static_cast<unsigned long long>(info.st_ino) : 0;
    const long long size = known ? static_cast<long long>(info.st_size) : -1;
    // The change time is used rather than the modification time, which programs can set back to an
    // earlier value after writing.
    const long long seconds = known ? static_cast<long long>(info.st_ctim.tv_sec) : 0;
    const long long nanoseconds = known ? static_cast<long long>(info.st_ctim.tv_nsec) : 0;
    if (auto it = documents_.find(file); it != documents_.end()) {
        const ParsedDocument& kept = it->second;
        if (known && kept.inode == inode && kept.size == size && kept.seconds == seconds &&
            kept.nanoseconds == nanoseconds)
            return kept.document;
        // The outdated entry goes before the new parse, so a file that no longer parses gives null
        // and not its former content.
        documents_.erase(it);
    }
    auto parsed = SceneFormat::ParseFile(file, label);
    if (!parsed) return nullptr;
    auto document = std::make_shared<const Json>(std::move(*parsed));
    // Without a stamp there is nothing to compare next time, so the document is returned but not
    // kept.
    if (known) documents_[file] = {inode, size, seconds, nanoseconds, document};
    return document;
}

// Goes further than Unload by dropping the parsed documents too, so the next load parses each file
// afresh. Every template, texture and clip pointer handed out before is invalid afterwards.
void Resources::UnloadAll() {
    documents_.clear();
    prefabs_.clear();
    texts_.clear();
    textures_.clear();
    clips_.clear();
}

// ---------------------------------------------------------------------------------------------- scene files

namespace SceneFormat {
namespace {

// Carries one file's read: the context passed to every field reader and the message of the
// failure. It logs nothing itself; ReadPrefab and ReadScene log the error once the read has
// failed.
struct Reader {
    LoadContext& ctx;
    std::string error;

    // Always returns false, so a bool method can return it directly, while ReadNode writes "return
    // Fail(...), nullptr" to set the message and yield null in one statement.
    bool Fail(const std::string& where, const std::string& what) {
        // Node paths and nested messages come from the file: keep the report short whatever it holds.
        error = ctx.file + ": " + QuoteText(where, 200) + ": " + QuoteText(what, 300);
        return false;
    }

    bool ReadVec3(const Json& j, glm::vec3& out, const std::string& where, const char* key) {
        std::string e;
        // Only "scale" may be a single number: 2 becomes (2, 2, 2). A position or rotation must go
        // through ReadFloats<3>.
        if (std::string_view(key) == "scale" && j.is_number()) {
            out = glm::vec3(j.get<float>());
            return true;
        }
        if (!ReadFloats<3>(&out[0], j, e)) return Fail(where, std::string(key) + ": " + e);
        return true;
    }

    // Builds a node, then its own settings, its components and its children, in that order. On
    // failure it returns null, and the unique_ptrs free whatever was built so far. The depth
    // counts within one document only: a nested prefab is read by a new Reader starting at 1 and
    // is limited by kMaxPrefabNesting instead.
    std::unique_ptr<Node> ReadNode(const Json& j, const std::string& parentPath, int depth = 1) {
        // Files cannot nest this deep (their text is checked first); a document built in code might.
        if (depth > kMaxJsonNesting)
            return Fail(parentPath,
                        "children nest deeper than " + std::to_string(kMaxJsonNesting) + " levels"),
                   nullptr;
        if (!j.is_object())
            return Fail(parentPath.empty() ? "root" : parentPath, "a node must be an object"), nullptr;
        std::string name;
        if (j.contains("name")) {
            if (!j["name"].is_string()) return Fail(parentPath, "\"name\" must be a text"), nullptr;
            name = j["name"].get<std::string>();
        }
        std::unique_ptr<Node> node;
        std::string where;
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string())
                return Fail(parentPath, "\"prefab\" must be a resource path"), nullptr;
            std::string prefabPath = j["prefab"].get<std::string>();
            const Node* prefab = Engine::Current().resources().LoadPrefab(prefabPath);
            if (prefab == nullptr) {
                // The node does not exist yet, so its path is put together from the JSON: parent
                // "Root/Arm" and name "Hand" give "Root/Arm/Hand". Without a name the parent's
                // path has to do, and with neither the message says "root".
                std::string at = name.empty()         ? parentPath
                                 : parentPath.empty() ? name
                                                      : parentPath + "/" + name;
                return Fail(at.empty() ? "root" : "node '" + at + "'",
                            "prefab " + QuoteText(prefabPath) + " cannot be loaded"),
                       nullptr;
            }
            // Works on a clone so that the cached template stays unchanged. The settings,
            // components and children given beside "prefab" are then applied to this copy.
            node = Engine::CloneDetached(*prefab);
            if (!name.empty()) node->SetName(name);
        } else {
            if (name.empty())
                return Fail(parentPath.empty() ? "root" : parentPath, "node without \"name\""), nullptr;
            node = Engine::CreateDetachedNode(name);
        }
        where = parentPath.empty() ? "node '" + node->name() + "'"
                                   : "node '" + parentPath + "/" + node->name() + "'";
        // Uses the node's own name, since a prefab instance without "name" keeps the one from its
        // template. This plain path is passed to the children; "where" is the quoted form for
        // messages.
        std::string path = parentPath.empty() ? node->name() : parentPath + "/" + node->name();

        for (const auto& [key, value] : j.items()) {
            // These members are handled outside the loop. Whatever else is not recognised fails
            // the whole file, so a misspelt key is reported instead of ignored.
            if (key == "name" || key == "prefab" || key == "children" || key == "components") continue;
            if (key == "active") {
                if (!value.is_boolean()) return Fail(where, "\"active\" must be true or false"), nullptr;
                node->SetActive(value.get<bool>());
            } else if (key == "tag") {
                if (!value.is_string()) return Fail(where, "\"tag\" must be a text"), nullptr;
                node->SetTag(value.get<std::string>());
            } else if (key == "layer") {
                // A name not seen before is defined on the spot and takes the next free number.
                // Numbers must be written as integers: 3 is accepted, 3.0 is not.
                if (value.is_string())
                    node->SetLayer(Layers::Define(value.get<std::string>()));
                else if (value.is_number_integer() && value.get<int>() >= 0 && value.get<int>() < 32)
                    node->SetLayer(value.get<int>());
                else
                    return Fail(where, "\"layer\" must be a layer name or 0 to 31"), nullptr;
            } else if (key == "position" || key == "rotation" || key == "scale") {
                glm::vec3 v;
                if (!ReadVec3(value, v, where, key.c_str())) return nullptr;
                if (key == "position")
                    node->SetLocalPosition(v);
                else if (key == "rotation")
                    node->SetLocalEulerAngles(v);
                else
                    node->SetLocalScale(v);
            } else {
                return Fail(where, "unknown member \"" + QuoteText(key) + "\""), nullptr;
            }
        }

        if (j.contains("components")) {
            const Json& list = j["components"];
            if (!list.is_array()) return Fail(where, "\"components\" must be an array"), nullptr;
            for (const Json& entry : list) {
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                    return Fail(where, "each component needs a \"type\""), nullptr;
                std::string type = entry["type"].get<std::string>();
                std::unique_ptr<Component> component = TypeRegistry::Get().Create(type);
                if (!component)
                    return Fail(where, "unknown component type '" + QuoteText(type) + "'"), nullptr;
                const TypeInfo* info = component->type();
                // "type" and "enabled" are dealt with here; every other member must be a field the
                // type has registered, and its reader checks the value.
                for (const auto& [field, value] : entry.items()) {
                    if (field == "type") continue;
                    if (field == "enabled") {
                        if (!value.is_boolean())
                            return Fail(where, "component '" + type + "': \"enabled\" must be true or false"),
                                   nullptr;
                        component->SetEnabled(value.get<bool>());
                        continue;
                    }
                    const FieldInfo* fieldInfo = info->FindField(field);
                    if (fieldInfo == nullptr)
                        return Fail(where,
                                    "component '" + type + "': unknown field '" + QuoteText(field) + "'"),
                               nullptr;
                    std::string e;
                    if (!fieldInfo->read(*component, value, ctx, e))
                        return Fail(where, "component '" + type + "': field '" + field + "': " + e), nullptr;
                }
                // Attached only after all its fields are read, so the node never receives a
                // half-configured component.
                node->AddComponent(std::move(component));
            }
        }

        if (j.contains("children")) {
            const Json& list = j["children"];
            if (!list.is_array()) return Fail(where, "\"children\" must be an array"), nullptr;
            for (const Json& childJson : list) {
                std::unique_ptr<Node> child = ReadNode(childJson, path, depth + 1);
                // The child has already set the message, so it is passed up untouched and names
                // the innermost node at fault.
                if (!child) return nullptr;
                node->AddChild(std::move(child));
            }
        }
        return node;
    }

    // Must run after the whole tree is built and ctx.roots is filled. Stops at the first fixup
    // that fails.
    bool RunFixups() {
        for (auto& fixup : ctx.fixups) {
            std::string e;
            if (!fixup(e)) return Fail("reference", e);
        }
        return true;
    }
};

}  // namespace

// The label stands for the file in messages, so they can show a resource path instead of the
// location on disk.
std::optional<Json> ParseFile(const std::filesystem::path& file, std::string_view label) {
    auto text = ReadWholeFile(file);
    if (!text) {
        Log::Error(std::string(label) + ": cannot be read");
        return std::nullopt;
    }
    return ParseJson(*text, label);
}

std::unique_ptr<Node> ReadPrefab(const Json& document, std::string_view file) {
    LoadContext ctx;
    ctx.file = std::string(file);
    ctx.singleRoot = true;
    Reader reader{ctx, {}};
    std::unique_ptr<Node> root = reader.ReadNode(document, "");
    if (root) {
        // Plain pointers for the fixups to use; "root" still owns the tree, and a failed fixup
        // discards all of it.
        ctx.roots = {root.get()};
        if (!reader.RunFixups()) root.reset();
    }
    // Covers both a failed read and a failed fixup. When a nested prefab is broken, each enclosing
    // prefab logs its own line too, the innermost first.
    if (!root) Log::Error(reader.error);
    return root;
}

// All or nothing: "roots" is emptied at the start and again on failure, so the caller never sees
// part of a scene or the previous one.
bool ReadScene(const Json& document, std::string_view file, std::vector<std::unique_ptr<Node>>& roots) {
    LoadContext ctx;
    ctx.file = std::string(file);
    Reader reader{ctx, {}};
    roots.clear();
    if (!document.is_object() || !document.contains("nodes") || !document["nodes"].is_array()) {
        Log::Error(ctx.file + ": a scene is an object with a \"nodes\" array");
        return false;
    }
    for (const auto& [key, value] : document.items()) {
        // "name" is accepted at the top level but its value is not used.
        if (key != "nodes" && key != "name") {
            Log::Error(ctx.file + ": unknown member \"" + QuoteText(key) + "\"");
            return false;
        }
    }
    for (const Json& nodeJson : document["nodes"]) {
        std::unique_ptr<Node> root = reader.ReadNode(nodeJson, "");
        if (!root) {
            Log::Error(reader.error);
            roots.clear();
            return false;
        }
        roots.push_back(std::move(root));
    }
    // Collected only after the last root is read, so that fixups run against the complete scene
    // and not just the nodes read before them.
    for (auto& root : roots)
        ctx.roots.push_back(root.get());
    if (!reader.RunFixups()) {
        Log::Error(reader.error);
        roots.clear();
        return false;
    }
    return true;
}

}  // namespace SceneFormat
}  // namespace rr::engine
