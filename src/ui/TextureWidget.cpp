#include "ui/TextureWidget.h"

#include "engine/Engine.h"

namespace rr::ui {

void TextureWidget::Reflect(engine::TypeBuilder<TextureWidget>& t) {
    t.Base<Widget>().Field("texturePath", &TextureWidget::texturePath);
}

void TextureWidget::SetTexturePath(std::string path) {
    texturePath = std::move(path);
    texture_ = nullptr;
    loadedPath_.clear();
    texture();
}

void TextureWidget::SetTexture(const engine::Texture* picture) {
    texture_ = picture;
    texturePath = picture != nullptr ? picture->path : std::string();
    loadedPath_ = texturePath;
}

const engine::Texture* TextureWidget::texture() const {
    // Files may set the path directly; load it the first time it is asked for.
    if (loadedPath_ != texturePath) {
        loadedPath_ = texturePath;
        texture_ =
            texturePath.empty() ? nullptr : engine::Engine::Current().resources().LoadTexture(texturePath);
    }
    return texture_;
}

}  // namespace rr::ui
