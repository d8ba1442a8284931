#pragma once
#include <string>

namespace rr::platform {

// The pages the game links to. Each is a small page shipped with the game (assets/Pages/), opened as a
// file, that says what it stands for.
enum class Page { Review, Help, Developer, MoreGames, Promotion };

// "file://" + the page's file in the assets folder.
std::string PageAddress(Page page);
// The page's file name ("review.html").
const char* PageFileName(Page page);

}  // namespace rr::platform
