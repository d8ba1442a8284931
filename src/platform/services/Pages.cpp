/*
 * Maps each page to its HTML file in the assets and builds an absolute, normalised file address
 * that does not depend on the working directory.
 */
#include "platform/services/Pages.h"

#include "engine/Paths.h"

namespace rr::platform {

const char* PageFileName(Page page) {
    switch (page) {
        case Page::Review:
            return "review.html";
        case Page::Help:
            return "help.html";
        case Page::Developer:
            return "developer.html";
        case Page::MoreGames:
            return "moregames.html";
        case Page::Promotion:
            return "promotion.html";
    }
    // Reached only by a value outside the enum.
    return "help.html";
}

std::string PageAddress(Page page) {
    std::filesystem::path file =
        std::filesystem::absolute(engine::Paths::AssetsDir() / "Pages" / PageFileName(page));
    return "file://" + file.lexically_normal().string();
}

}  // namespace rr::platform
