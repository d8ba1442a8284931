#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/TypeRegistry.h"

namespace rr::engine {

// A picture of the installed package; the renderer loads its pixels, the game only needs it to exist.
struct Texture {
    std::string path;  // resource path, e.g. "Graphics/Texture/man_icon_red"
    std::filesystem::path file;
    int width = 0;
    int height = 0;
};

// A sound of the installed package.
struct AudioClip {
    std::string name;  // the file's stem, e.g. "std_headshot"
    std::string path;  // resource path
    std::filesystem::path file;
    float length = 0.0f;  // seconds (0 when the format does not say)
};

// Resources by path ("Prefabs/UI/ScorePointPopup", "Data/data", "Sound/SFX/std_headshot") under assets/.
// Loaded once and kept until unloaded; templates are detached node trees that never run.
class Resources {
  public:
    // Prefabs nest other prefabs at most this deep; deeper, and any prefab that includes itself, is refused.
    static constexpr std::size_t kMaxPrefabNesting = 16;

    explicit Resources(std::filesystem::path root);

    const Node* LoadPrefab(std::string_view path);
    std::optional<std::string> LoadText(std::string_view path);
    const Texture* LoadTexture(std::string_view path);
    const AudioClip* LoadAudio(std::string_view path);
    // Whether any file exists for the path (with any of the known extensions).
    bool Exists(std::string_view path) const;
    std::optional<std::filesystem::path> Locate(std::string_view path,
                                                std::initializer_list<const char*> extensions) const;
    void Unload(std::string_view path);
    void UnloadAll();
    // Whether a resource for the path is held now (loaded and not unloaded since).
    bool IsLoaded(std::string_view path) const;
    // A scene or prefab file parsed once and kept while the file stays as it was (same inode, size and
    // change time): stages load the same map scene and prefabs again and again. Null, with the error logged,
    // when the file cannot be read or parsed.
    std::shared_ptr<const Json> LoadDocument(const std::filesystem::path& file, std::string_view label);

    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<Node>, std::less<>> prefabs_;
    std::vector<std::string> loadingPrefabs_;  // the prefabs being read now, outermost first
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    struct ParsedDocument {
        unsigned long long inode = 0;
        long long size = -1, seconds = 0, nanoseconds = 0;
        std::shared_ptr<const Json> document;
    };
    std::map<std::filesystem::path, ParsedDocument> documents_;
};

// Scene and prefab files: JSON node trees (see SceneFormat.md in assets/).
namespace SceneFormat {
// Builds one node tree from a node object; null (with the error logged) when anything in it is wrong.
std::unique_ptr<Node> ReadPrefab(const Json& document, std::string_view file);
// Reads a scene document {"nodes": [...]} into detached root nodes; false with the error logged.
bool ReadScene(const Json& document, std::string_view file, std::vector<std::unique_ptr<Node>>& roots);
// Parses a JSON file, reporting the file and the position of a syntax error.
std::optional<Json> ParseFile(const std::filesystem::path& file, std::string_view label);
}  // namespace SceneFormat

// Named layers: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5; others get numbers
// from 8 upward the first time a file names them.
namespace Layers {
int NameToLayer(std::string_view name);  // -1 when unknown
int Define(std::string_view name);
std::string LayerToName(int layer);
std::uint32_t Mask(std::initializer_list<std::string_view> names);
}  // namespace Layers

}  // namespace rr::engine
