/*
 * Sets the global C++ locale and the C library's number and time categories before loading
 * VantrelScene, so later scenes start with them.
 */
#include "boot/SafeareaScene.h"

#include <clocale>
#include <locale>

#include "engine/Engine.h"

namespace rr {

void SafeareaScene::Reflect(engine::TypeBuilder<SafeareaScene>&) {}

void SafeareaScene::UseInvariantCulture() {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
}

void SafeareaScene::Start() {
    UseInvariantCulture();
    engine::Engine::Current().LoadScene("VantrelScene");
}

}  // namespace rr
