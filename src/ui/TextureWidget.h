#pragma once
#include <string>

#include "engine/Resources.h"
#include "ui/Widget.h"

namespace rr::ui {

// A whole picture: a texture resource by path ("Graphics/Texture/package0"), or a picture handed over at run
// time (a player's portrait, a downloaded banner) that its owner keeps alive.
class TextureWidget : public Widget {
  public:
    static void Reflect(engine::TypeBuilder<TextureWidget>& t);

    std::string texturePath;

    // Loads the picture at once; a missing one logs a line and leaves the widget empty.
    void SetTexturePath(std::string path);
    void SetTexture(const engine::Texture* picture);
    // The picture shown, or null.
    const engine::Texture* texture() const;

  private:
    mutable const engine::Texture* texture_ = nullptr;
    mutable std::string loadedPath_;
};

}  // namespace rr::ui
