#include "engine/Resources.h"

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"

namespace rr::engine {

// ---------------------------------------------------------------------------------------------- layers

namespace Layers {
namespace {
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

int NameToLayer(std::string_view name) {
    auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (!names[static_cast<std::size_t>(i)].empty() && names[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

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

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::uint32_t ReadBigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint32_t ReadLittleEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::uint16_t ReadLittleEndian16(const unsigned char* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

// Length of a RIFF/WAVE file from its fmt and data chunks; 0 when it cannot tell. Only the chunk headers
// are read: the samples themselves are skipped over.
float WaveLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0.0f;
    std::error_code error;
    const std::uintmax_t fileSize = std::filesystem::file_size(file, error);
    if (error) return 0.0f;
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return 0.0f;
    std::uint32_t byteRate = 0;
    std::uintmax_t at = 12;
    while (at + 8 <= fileSize) {
        unsigned char chunk[8 + 16];
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) return 0.0f;
        std::uint32_t size = ReadLittleEndian32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && at + 8 + 16 <= fileSize) {
            if (!in.read(reinterpret_cast<char*>(chunk + 8), 16)) return 0.0f;
            byteRate = ReadLittleEndian32(chunk + 8 + 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            std::uintmax_t available = std::min<std::uintmax_t>(size, fileSize - at - 8);
            return byteRate > 0 ? static_cast<float>(available) / static_cast<float>(byteRate) : 0.0f;
        }
        at += 8 + static_cast<std::uintmax_t>(size) + (size & 1u);
    }
    (void)ReadLittleEndian16;
    return 0.0f;
}

}  // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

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
    return Locate(path, {".json", ".png", ".wav", ".ogg", ".mp3", ".txt", ".bytes", ""}).has_value();
}

const Node* Resources::LoadPrefab(std::string_view path) {
    if (auto it = prefabs_.find(path); it != prefabs_.end()) return it->second.get();
    auto file = Locate(path, {".json"});
    if (!file) {
        Log::Warning("Resources: no prefab at " + std::string(path));
        return nullptr;
    }
    auto document = SceneFormat::ParseFile(*file, std::string(path) + ".json");
    if (!document) return nullptr;
    std::unique_ptr<Node> prefab = SceneFormat::ReadPrefab(*document, std::string(path) + ".json");
    if (!prefab) return nullptr;
    const Node* raw = prefab.get();
    prefabs_[std::string(path)] = std::move(prefab);
    return raw;
}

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
    std::ifstream in(*file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (in.gcount() == 24 && std::memcmp(header, kSignature, 8) == 0) {
        texture->width = static_cast<int>(ReadBigEndian32(header + 16));
        texture->height = static_cast<int>(ReadBigEndian32(header + 20));
    } else {
        Log::Error("Resources: " + file->string() + " is not a PNG picture");
        return nullptr;
    }
    const Texture* raw = texture.get();
    textures_[std::string(path)] = std::move(texture);
    return raw;
}

const AudioClip* Resources::LoadAudio(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second.get();
    auto file = Locate(path, {".wav", ".ogg", ".mp3"});
    if (!file) return nullptr;
    auto clip = std::make_unique<AudioClip>();
    clip->path = std::string(path);
    clip->file = *file;
    clip->name = file->stem().string();
    if (file->extension() == ".wav") clip->length = WaveLength(*file);
    const AudioClip* raw = clip.get();
    clips_[std::string(path)] = std::move(clip);
    return raw;
}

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

void Resources::UnloadAll() {
    prefabs_.clear();
    texts_.clear();
    textures_.clear();
    clips_.clear();
}

// ---------------------------------------------------------------------------------------------- scene files

namespace SceneFormat {
namespace {

struct Reader {
    LoadContext& ctx;
    std::string error;

    bool Fail(const std::string& where, const std::string& what) {
        error = ctx.file + ": " + where + ": " + what;
        return false;
    }

    bool ReadVec3(const Json& j, glm::vec3& out, const std::string& where, const char* key) {
        std::string e;
        if (std::string_view(key) == "scale" && j.is_number()) {
            out = glm::vec3(j.get<float>());
            return true;
        }
        if (!ReadFloats<3>(&out[0], j, e)) return Fail(where, std::string(key) + ": " + e);
        return true;
    }

    std::unique_ptr<Node> ReadNode(const Json& j, const std::string& parentPath) {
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
            if (prefab == nullptr)
                return Fail(parentPath + "/" + name, "prefab " + prefabPath + " cannot be loaded"), nullptr;
            node = Engine::CloneDetached(*prefab);
            if (!name.empty()) node->SetName(name);
        } else {
            if (name.empty())
                return Fail(parentPath.empty() ? "root" : parentPath, "node without \"name\""), nullptr;
            node = Engine::CreateDetachedNode(name);
        }
        where = parentPath.empty() ? "node '" + node->name() + "'"
                                   : "node '" + parentPath + "/" + node->name() + "'";
        std::string path = parentPath.empty() ? node->name() : parentPath + "/" + node->name();

        for (const auto& [key, value] : j.items()) {
            if (key == "name" || key == "prefab" || key == "children" || key == "components") continue;
            if (key == "active") {
                if (!value.is_boolean()) return Fail(where, "\"active\" must be true or false"), nullptr;
                node->SetActive(value.get<bool>());
            } else if (key == "tag") {
                if (!value.is_string()) return Fail(where, "\"tag\" must be a text"), nullptr;
                node->SetTag(value.get<std::string>());
            } else if (key == "layer") {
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
                return Fail(where, "unknown member \"" + key + "\""), nullptr;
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
                if (!component) return Fail(where, "unknown component type '" + type + "'"), nullptr;
                const TypeInfo* info = component->type();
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
                        return Fail(where, "component '" + type + "': unknown field '" + field + "'"),
                               nullptr;
                    std::string e;
                    if (!fieldInfo->read(*component, value, ctx, e))
                        return Fail(where, "component '" + type + "': field '" + field + "': " + e), nullptr;
                }
                node->AddComponent(std::move(component));
            }
        }

        if (j.contains("children")) {
            const Json& list = j["children"];
            if (!list.is_array()) return Fail(where, "\"children\" must be an array"), nullptr;
            for (const Json& childJson : list) {
                std::unique_ptr<Node> child = ReadNode(childJson, path);
                if (!child) return nullptr;
                node->AddChild(std::move(child));
            }
        }
        return node;
    }

    bool RunFixups() {
        for (auto& fixup : ctx.fixups) {
            std::string e;
            if (!fixup(e)) return Fail("reference", e);
        }
        return true;
    }
};

}  // namespace

std::optional<Json> ParseFile(const std::filesystem::path& file, std::string_view label) {
    auto text = ReadWholeFile(file);
    if (!text) {
        Log::Error(std::string(label) + ": cannot be read");
        return std::nullopt;
    }
    try {
        return Json::parse(*text);
    } catch (const Json::parse_error& e) {
        Log::Error(std::string(label) + ": not valid JSON at byte " + std::to_string(e.byte) + ": " +
                   e.what());
        return std::nullopt;
    }
}

std::unique_ptr<Node> ReadPrefab(const Json& document, std::string_view file) {
    LoadContext ctx;
    ctx.file = std::string(file);
    ctx.singleRoot = true;
    Reader reader{ctx, {}};
    std::unique_ptr<Node> root = reader.ReadNode(document, "");
    if (root) {
        ctx.roots = {root.get()};
        if (!reader.RunFixups()) root.reset();
    }
    if (!root) Log::Error(reader.error);
    return root;
}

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
        if (key != "nodes" && key != "name") {
            Log::Error(ctx.file + ": unknown member \"" + key + "\"");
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
